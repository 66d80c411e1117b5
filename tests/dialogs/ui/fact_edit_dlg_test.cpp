/*
 * Drives the fact editor through its controls and checks the widgets, the dialog's Edited copy and
 * the fact in the database. A test builds its own small database, fills the dialog through
 * OpenFactEdit for a stored fact or OpenNew for a fresh one, changes something, and ends with OK,
 * Cancel or reject. The same dialog object is often opened again, so several tests also prove that
 * a new show drops what the last round left behind. The temporary home is shared by the whole
 * class, so settings written by one dialog are still there for the next.
 */
#include "dialogs/editor_options.h"
#include "dialogs/ui/fact_edit_dlg.h"
#include "model/code_tables.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "pickers/ui/pick_list_of_notes_dlg.h"
#include "support/qtest_registry.h"
#include "text/text_tables.h"

#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>

using namespace kestrin;

namespace {

// Values of a fact's Type in the store. Birth and Death carry a place and date, Caste is treated
// as undated, and UserDefined keeps the name of its type inside Detail.
constexpr int32_t Birth = 5, Caste = 8, Death = 17, UserDefined = 39;
constexpr int32_t Marriage = 6, Witness = 14;

// A small database: a person with parents, a wife and facts to edit.
struct FactEditFixture
{
    // The pointers are taken while the store is still being built and are used after
    // ReplaceContents, so the tests rely on facts keeping their addresses through both.
    FactEditFixture()
    {
        RecordStore fresh;
        StoreBuilder b(fresh);
        dad = b.Man("John", "Smith");
        mum = b.Woman("Mary", "Jones");
        const RecordId parents = b.Family(dad, mum);
        me = b.Man("Tom", "Smith");
        b.Child(parents, me);
        wife = b.Woman("Sue", "Brown");
        marriage = b.Family(me, wife);
        // The only death fact in the store; the code word test expects its place, York, for the
        // father.
        b.Fact(dad, Death, {}, "York");
        // Has both a place and a date, so a test can see them blanked, restored, kept or dropped.
        birth = &b.Fact(me, Birth, MakeDate(Part(1900, 1, 2)), "Leeds");
        GenFact& casteFact = b.Fact(me, Caste);
        casteFact.Detail = "Brahmin";
        caste = &casteFact;
        GenFact& tribe = b.Fact(me, UserDefined);
        // The user type sits between the markers and the visible detail follows: type "Tribe",
        // detail "Lakota".
        tribe.Detail = "##_USERTYPE=Tribe_##Lakota";
        userFact = &tribe;
        // Two names that differ only in case, with no detail after them; the dialog's list must
        // keep both.
        b.Fact(wife, UserDefined).Detail = "##_USERTYPE=Guild_##";
        b.Fact(wife, UserDefined).Detail = "##_USERTYPE=guild_##";
        witness = &b.FamilyFact(marriage, Witness, MakeDate(Part(1920)), "Rome");
        note = b.Note("a note");
        database.ReplaceContents(fresh);
        // Tests read Modified() as proof that the dialog changed something, so building the data
        // must not count.
        database.SetModified(false);
    }

    Database database;
    RecordId dad = 0, mum = 0, me = 0, wife = 0, marriage = 0, note = 0;
    // These point at the stored facts, not at copies, so after OK they show what was written. They
    // are const so that a change can come only through the dialog.
    const GenFact* birth = nullptr;
    const GenFact* caste = nullptr;
    const GenFact* userFact = nullptr;
    const GenFact* witness = nullptr;
};

// Edited gets a copy to work on, while Stored keeps the address of the fact that OK writes back
// to. Both must be set before show, because the controls are filled from them at that point.
void OpenFactEdit(TFactEditDlg& dialog, const GenFact* stored)
{
    dialog.Edited = *stored;
    dialog.Stored = stored;
    dialog.show();
}

// A null Stored is what makes the fact new. The flag decides whether owner is read as a family or
// a person, and owner 0 gives a fact that belongs to nobody.
void OpenNew(TFactEditDlg& dialog, RecordId owner, bool family)
{
    GenFact fresh;
    fresh.ReferenceID = owner;
    fresh.Flags = family ? GenFact::FamilyFactFlag : 0;
    dialog.Edited = fresh;
    dialog.Stored = nullptr;
    dialog.show();
}

// Turns a height given for 96 dpi into the widget's own: at 144 dpi, 258 becomes 258 * 144 / 96 =
// 387.
int Scaled(QWidget& w, int pixels)
{
    return pixels * w.logicalDpiY() / 96;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase and
// cleanupTestCase once around them all and init before each test.
class FactEditDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-fact-editor");
        QVERIFY(!home.empty());
    }

    void cleanupTestCase() { std::filesystem::remove_all(home); }

    void init() { options = EditorOptions{}; }

    void aNewFactNeedsAType()
    {
        ScriptedMessages messages;
        FactEditFixture data;
        // Messages are recorded here instead of being shown. The object is declared before the
        // database and the dialog, so it outlives both.
        data.database.UseServices(Services().Use(messages));
        TFactEditDlg dialog(data.database, options);
        OpenNew(dialog, data.me, false);
        auto* types = Control<QComboBox>(dialog, "FactComboBox");
        QCOMPARE(types->currentIndex(), -1);
        QCOMPARE(types->count(), PersonalFacts().Size());
        QCOMPARE(types->toolTip(), QString("Type of fact"));
        QVERIFY(!Control<QComboBox>(dialog, "UserTypeLU")->isVisible());
        // The height without the user type row; with the row it is 279, as a later test checks.
        QCOMPARE(dialog.height(), Scaled(dialog, 258));
        QCOMPARE(Control<QGroupBox>(dialog, "FactGroupBox")->title(), QString("Smith, Tom"));

        // OK without a type gives one error, keeps the dialog open and leaves the database alone.
        dialog.OKBtnClick();
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.Messages().size(), size_t{1});
        QCOMPARE(messages.Messages()[0].Kind, int(MkError));
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_FACTREQD"));
        QVERIFY(!data.database.Modified());

        // A family fact lists the family types; the caption names the couple.
        dialog.reject();
        // The same dialog now serves a family, so the type list and the quick pick menu must be
        // rebuilt; the menu has 4 entries here and 6 for a person's fact.
        OpenNew(dialog, data.marriage, true);
        QCOMPARE(types->count(), FamilyFacts().Size());
        QCOMPARE(dialog.QuickPickPopupMenu().actions().size(), 4);
        QVERIFY(Control<QGroupBox>(dialog, "FactGroupBox")->title().contains("Brown"));
        dialog.reject();
        OpenNew(dialog, 0, false);
        QCOMPARE(Control<QGroupBox>(dialog, "FactGroupBox")->title(), QString("Unassigned"));
        dialog.reject();
    }

    void anUnchangedFactNeverMarksTheDatabase()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        // One fact of each kind: dated, undated, user defined and family. The user defined one is
        // the hardest, as its Detail is split for display and must be joined again to exactly the
        // same text.
        for (const GenFact* stored : {data.birth, data.caste, data.userFact, data.witness}) {
            OpenFactEdit(dialog, stored);
            dialog.OKBtnClick();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!data.database.Modified());
        }
        // The undated mark reached the stored fact all the same.
        QVERIFY(data.caste->Flags & UndatedFactFlag);
    }

    void okWritesAChangedFactBack()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        OpenFactEdit(dialog, data.birth);
        Edit(dialog, "PlaceEdit")->setText("Bradford");
        Edit(dialog, "DetailEdit")->setText("at home");
        dialog.OKBtnClick();
        QVERIFY(data.database.Modified());
        QCOMPARE(data.birth->Place, std::string("Bradford"));
        QCOMPARE(data.birth->Detail, std::string("at home"));
        // Edited takes the accepted values as well, so "Bradford" and not "Leeds" is what the
        // cancelled round below must leave in place.
        QCOMPARE(dialog.Edited.Place, std::string("Bradford"));

        // Cancel after changes leaves Edited and the store alone.
        data.database.SetModified(false);
        OpenFactEdit(dialog, data.birth);
        Edit(dialog, "PlaceEdit")->setText("Hull");
        Control<QPushButton>(dialog, "CancelBtn")->click();
        QCOMPARE(dialog.Edited.Place, std::string("Bradford"));
        QCOMPARE(data.birth->Place, std::string("Bradford"));
        QVERIFY(!data.database.Modified());
    }

    void userTypesShowApartAndJoinAtOk()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        // The list is complete before any fact is opened and takes in the wife's facts too. Its
        // order is by character code, so "guild" comes after "Tribe".
        QCOMPARE(dialog.UserTypes().Items(), (std::vector<std::string>{"Guild", "Tribe", "guild"}));
        OpenFactEdit(dialog, data.userFact);
        auto* userType = Control<QComboBox>(dialog, "UserTypeLU");
        QVERIFY(userType->isVisible());
        QCOMPARE(dialog.height(), Scaled(dialog, 279));
        QCOMPARE(Edit(dialog, "DetailEdit")->text(), QString("Lakota"));
        QCOMPARE(userType->currentText(), QString("Tribe"));
        QCOMPARE(userType->count(), 3);

        // A name that is not in the list is accepted. OK joins it with the detail box, "Clan" and
        // "Lakota" giving "##_USERTYPE=Clan_##Lakota", and adds it to the list. "Tribe" stays
        // listed although no fact uses it now.
        userType->setEditText("Clan");
        dialog.OKBtnClick();
        QCOMPARE(data.userFact->Detail, std::string("##_USERTYPE=Clan_##Lakota"));
        QCOMPARE(dialog.UserTypes().Items(),
                 (std::vector<std::string>{"Clan", "Guild", "Tribe", "guild"}));

        // Choosing another type in the list stores the detail box alone.
        OpenFactEdit(dialog, data.userFact);
        dialog.FactComboBoxSelect(Birth);
        QVERIFY(!userType->isVisible());
        dialog.OKBtnClick();
        QCOMPARE(data.userFact->Type, Birth);
        QCOMPARE(data.userFact->Detail, std::string("Lakota"));
    }

    void quickPickRemovesTheMarkerAndReplacesTypedValues()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        OpenFactEdit(dialog, data.userFact);
        QCOMPARE(dialog.QuickPickPopupMenu().actions().size(), 6);
        // Leaving the user defined type must drop the marker and keep only the text after it.
        dialog.QuickPickPopupMenu().actions()[0]->trigger(); // Birth
        QCOMPARE(Edit(dialog, "DetailEdit")->text(), QString("Lakota"));
        dialog.OKBtnClick();
        QCOMPARE(data.userFact->Detail, std::string("Lakota"));

        // Alt+Q opens the menu; Birth brings back the place the fact had.
        OpenFactEdit(dialog, data.birth);
        // A window becomes active some time after show, so wait for it before sending the key.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Edit(dialog, "PlaceEdit")->setText("Paris");
        QTest::keyClick(Edit(dialog, "PlaceEdit"), Qt::Key_Q, Qt::AltModifier);
        QTRY_VERIFY(dialog.QuickPickPopupMenu().isVisible());
        dialog.QuickPickPopupMenu().actions()[0]->trigger();
        QCOMPARE(Edit(dialog, "PlaceEdit")->text(), QString("Leeds"));
        dialog.reject();
    }

    void undatedTypesKeepAStoredPlaceUntilConfirmed()
    {
        ScriptedMessages messages;
        FactEditFixture data;
        data.database.UseServices(Services().Use(messages));
        TFactEditDlg dialog(data.database, options);
        OpenFactEdit(dialog, data.birth);
        // An undated type blanks and disables place and date, but the stored values are only set
        // aside, as the switch to Death shows.
        dialog.FactComboBoxSelect(Caste);
        QVERIFY(!Edit(dialog, "PlaceEdit")->isEnabled());
        QVERIFY(Edit(dialog, "PlaceEdit")->text().isEmpty());
        QVERIFY(Edit(dialog, "DateEdit")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(dialog, "DateEditSpeedButton")->isEnabled());
        // A dated type again brings them back.
        dialog.FactComboBoxSelect(Death);
        QVERIFY(Edit(dialog, "PlaceEdit")->isEnabled());
        QCOMPARE(Edit(dialog, "PlaceEdit")->text(), QString("Leeds"));
        QVERIFY(!Edit(dialog, "DateEdit")->text().isEmpty());

        // Cancel in the question keeps the dialog open.
        dialog.FactComboBoxSelect(Caste);
        // The answer must be queued before OK, because the question is asked inside OKBtnClick.
        messages.Answer(MrCancel);
        dialog.OKBtnClick();
        QVERIFY(dialog.isVisible());
        QCOMPARE(messages.Messages().back().Kind, int(MkConfirmCancel));
        QCOMPARE(data.birth->Type, Birth);

        // No keeps the place and date.
        messages.Answer(MrNo);
        dialog.OKBtnClick();
        QCOMPARE(data.birth->Type, Caste);
        QCOMPARE(data.birth->Place, std::string("Leeds"));
        QVERIFY(data.birth->Date.IsSet());

        // Yes drops them.
        OpenFactEdit(dialog, data.birth);
        messages.Answer(MrYes);
        dialog.OKBtnClick();
        QCOMPARE(data.birth->Place, std::string());
        QVERIFY(!data.birth->Date.IsSet());

        // A new fact has nothing to keep: no question, typed text gone.
        messages.Clear();
        OpenNew(dialog, data.me, false);
        dialog.FactComboBoxSelect(Birth);
        Edit(dialog, "PlaceEdit")->setText("Typed");
        dialog.FactComboBoxSelect(Caste);
        dialog.FactComboBoxSelect(Birth);
        // With no stored fact behind it, "Typed" was lost on the switch to Caste and cannot come
        // back.
        QVERIFY(Edit(dialog, "PlaceEdit")->text().isEmpty());
        dialog.FactComboBoxSelect(Caste);
        dialog.OKBtnClick();
        QVERIFY(messages.Messages().empty());
        QCOMPARE(dialog.Edited.Place, std::string());
    }

    void codeWordsExpandOnPlainF3Only()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        OpenNew(dialog, data.me, false);
        // The word looks up a relative's fact of the type being edited, so Death must be chosen
        // for the father's "York" to be found.
        dialog.FactComboBoxSelect(Death);
        QLineEdit* place = Edit(dialog, "PlaceEdit");
        place->setText("=f");
        // The cursor stands right behind the two characters of the word.
        place->setCursorPosition(2);
        QTest::keyClick(place, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(place->text(), QString("=f"));
        QTest::keyClick(place, Qt::Key_F3);
        QCOMPARE(place->text(), QString("York"));
        // Nobody on the partner button has a death fact: the word goes.
        place->setText("near =P");
        // Position 7 is the end of "near =P". Only the word is removed, so the space before it
        // remains.
        place->setCursorPosition(7);
        QTest::keyClick(place, Qt::Key_F3);
        QCOMPARE(place->text(), QString("near "));
        dialog.reject();
    }

    void cancelAfterChangingTheNoteLeavesEdited()
    {
        FactEditFixture data;
        TFactEditDlg dialog(data.database, options);
        // Edited starts with a note that the stored fact lacks, so dropping it in the dialog can
        // be told apart from never having had it.
        GenFact withNote = *data.birth;
        withNote.NoteID = data.note;
        dialog.Edited = withNote;
        dialog.Stored = data.birth;
        dialog.show();
        QVERIFY(Control<QPushButton>(dialog, "FactNoteSpeedButton")->font().bold());
        // The button click opens a modal picker and returns only when that closes, so the timer is
        // set first and fires inside the picker's own event loop.
        QTimer::singleShot(0, &dialog, [] {
            auto* picker = qobject_cast<TPickListOfNotesDlg*>(QApplication::activeModalWidget());
            QVERIFY(picker != nullptr);
            picker->findChild<QPushButton*>("NoUseBtn")->click();
        });
        dialog.FactNoteSpeedButtonClick();
        // The change lands in the working copy; Edited would take it only at OK.
        QCOMPARE(dialog.WorkingCopy().NoteID, RecordId{0});
        QVERIFY(!Control<QPushButton>(dialog, "FactNoteSpeedButton")->font().bold());
        dialog.reject();
        QCOMPARE(dialog.Edited.NoteID, data.note);
        QVERIFY(!data.database.Modified());
    }

    void settingsAreWrittenAtTheEndWithoutUserTypes()
    {
        {
            IniFile settings = OpenSettingsFile();
            // Plants a key that the dialog must remove when it writes its settings.
            settings.WriteString("EditFactForm", "UserTypes", "Tribe");
            QVERIFY(UpdateSettingsFile(settings));
        }
        {
            // The dialog writes its settings as it is destroyed, so this block has to end before
            // the file is read. It is never shown, yet its place is still stored.
            FactEditFixture data;
            TFactEditDlg dialog(data.database, options);
            dialog.move(40, 30);
        }
        const IniFile settings = OpenSettingsFile();
        QVERIFY(!settings.ValueExists("EditFactForm", "UserTypes"));
        QVERIFY(settings.ValueExists("EditFactForm", "Width"));
        QVERIFY(settings.ValueExists("EditFactForm", "Left"));
        QVERIFY(settings.ValueExists("EditFactForm", "Top"));
    }

  private:
    std::filesystem::path home;
    EditorOptions options;
};

KESTRIN_QTEST_MAIN(FactEditDlgTest)
#include "fact_edit_dlg_test.moc"

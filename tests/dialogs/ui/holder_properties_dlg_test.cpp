/*
 * Tests the repository editor and the file properties dialog on one kind of small database. Each
 * test opens a dialog, edits it by key strokes or by setting text, closes it, and compares the
 * stored record with the database's Modified mark. Most of the checks turn on what counts as a
 * change: typing does, while defaults filled in by the dialog do not, even when OK stores them.
 * Pickers are modal, so a timer queued beforehand answers them. Settings are written when a dialog
 * is destroyed.
 */
#include "dialogs/ui/file_properties_dlg.h"
#include "dialogs/ui/holder_edit_dlg.h"
#include "model/database.h"
#include "pickers/ui/pick_list_of_people_dlg.h"
#include "support/qtest_registry.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <cstdlib>

using namespace kestrin;

namespace {

struct HolderEditFixture
{
    // The properties test compares record counts with this data: two people, three names because
    // John has a second one, and one each of family, fact, repository, source and note. Adding a
    // record here changes those numbers.
    HolderEditFixture()
    {
        RecordStore fresh;
        StoreBuilder b(fresh);
        person = b.Man("John", "Smith");
        b.Name(person, "Jack", "Smith");
        b.Family(person, b.Woman("Mary", "Jones"));
        b.Fact(person, 5);
        repository = b.Repository("County Archive");
        b.Source("Register", repository);
        b.Note("n");
        database.ReplaceContents(fresh);
        database.SetModified(false);
    }

    // Looks the record up by id at each call, so it shows the current state. The result of Find is
    // dereferenced at once, so the repository must still be in the store.
    const GenHolder& Stored() const { return *database.Store().Repositories.Find(repository); }

    Database database;
    RecordId person = 0, repository = 0;
};

// Stored keeps the address of the argument, so pass the record in the store and not a temporary
// copy.
void OpenHolderEdit(THolderEditDlg& dialog, const GenHolder& stored)
{
    dialog.Edited = stored;
    dialog.Stored = &stored;
    dialog.show();
}

} // namespace

class HolderPropertiesDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-holder-editor");
        QVERIFY(!home.empty());
    }

    void cleanupTestCase() { std::filesystem::remove_all(home); }

    void repositoryChangesCountByTypingNameFlagsAndDetail()
    {
        struct Case
        {
            // Names the row in failure messages, and its first word also matters: the Detail check
            // below expects new memo text only where this starts with "memo".
            const char* what;
            std::function<void(THolderEditDlg&)> edit;
            bool modified;
        };
        const std::vector<Case> cases = {
            {"nothing", [](THolderEditDlg&) {}, false},
            {"memo only",
             [](THolderEditDlg& d) {
                 // A plain text edit signals a change for text set by code too, so the memo counts
                 // without key strokes.
                 Control<QPlainTextEdit>(d, "MemoEdit")->setPlainText("opens Mondays");
             },
             true},
            {"address typed over with the same text",
             [](THolderEditDlg& d) {
                 // The stored address is already "High St". Selecting it all and typing it again
                 // leaves the same text, yet it counts as a change.
                 QLineEdit* line = Edit(d, "Addr1Edit");
                 line->selectAll();
                 QTest::keyClicks(line, "High St");
             },
             true},
            {"address set by the program",
             [](THolderEditDlg& d) { Edit(d, "Addr2Edit")->setText("York"); }, false},
            {"phone typed",
             [](THolderEditDlg& d) { QTest::keyClicks(Edit(d, "PhoneEdit"), "1|2"); }, true},
        };
        for (const Case& c : cases) {
            // Each row gets a fresh database, so one row's change cannot show up in the next.
            HolderEditFixture data;
            {
                // The block ends the edit before Modified is cleared, so only the dialog can set
                // the mark again.
                EditScope scope(data.database);
                GenHolder& stored = scope.Edit(data.Stored());
                stored.AddressLine1 = "High St";
                // Windows line ends on purpose: the dialog gives back "line\nline" in Edited, and
                // that difference alone must not mark the database.
                stored.Detail = "line\r\nline";
            }
            data.database.SetModified(false);
            THolderEditDlg dialog(data.database, options);
            OpenHolderEdit(dialog, data.Stored());
            // Filling the controls on show must not look like an edit.
            QVERIFY2(!dialog.Changed, c.what);
            c.edit(dialog);
            dialog.OkButtonClick();
            QVERIFY2(!dialog.isVisible(), c.what);
            QVERIFY2(data.database.Modified() == c.modified, c.what);
            QCOMPARE(dialog.Edited.Detail == "line\nline",
                     !std::string(c.what).starts_with("memo"));
        }
    }

    void repositoryShowsItsFieldsAndCancelKeepsEdited()
    {
        HolderEditFixture data;
        THolderEditDlg dialog(data.database, options);
        OpenHolderEdit(dialog, data.Stored());
        QCOMPARE(Control<QGroupBox>(dialog, "RepoGroupBox")->title(),
                 QString("ID:%1").arg(data.repository));
        QCOMPARE(Edit(dialog, "NameEdit")->text(), QString("County Archive"));
        // Lets the events queued by show run, so the cursor and selection are checked as the user
        // would find them.
        QCoreApplication::processEvents();
        QCOMPARE(Edit(dialog, "NameEdit")->cursorPosition(), 0);
        QVERIFY(!Edit(dialog, "NameEdit")->hasSelectedText());
        QVERIFY(Edit(dialog, "PhoneEdit")->toolTip().contains("\npager"));
        const QList<QAction*> link = dialog.LinkPopupMenu().actions();
        QCOMPARE(link.size(), 1);
        QCOMPARE(link[0]->objectName(), QString("Openlink"));
        QCOMPARE(Edit(dialog, "WebSiteEdit")->contextMenuPolicy(), Qt::CustomContextMenu);
        // The cursor is at 0, so the box now reads "Old County Archive"; reject must keep that out
        // of both Edited and the store.
        QTest::keyClicks(Edit(dialog, "NameEdit"), "Old ");
        dialog.reject();
        QCOMPARE(dialog.Edited.Name, std::string("County Archive"));
        QCOMPARE(data.Stored().Name, std::string("County Archive"));
        QVERIFY(!data.database.Modified());
    }

    void pickAPersonKeepsWhatWasTyped()
    {
        HolderEditFixture data;
        THolderEditDlg dialog(data.database, options);
        OpenHolderEdit(dialog, data.Stored());
        QTest::keyClicks(Edit(dialog, "Addr1Edit"), "1 Mill Lane");
        Control<QPlainTextEdit>(dialog, "MemoEdit")->setPlainText("memo");
        const RecordId person = data.person;
        const GenPerson* chosen = data.database.Store().People.Find(person);
        // PickPersonButtonClick does not return while the picker is open, so the timer is set
        // first and runs in the picker's event loop. It fills in the selection and closes the
        // picker as if a person had been chosen.
        QTimer::singleShot(0, &dialog, [person, chosen] {
            auto* picker = qobject_cast<TPickListOfPeopleDlg*>(QApplication::activeModalWidget());
            QVERIFY(picker != nullptr);
            QCOMPARE(picker->Mode, 0);
            picker->Selection = {{person, chosen}};
            picker->done(1);
        });
        dialog.PickPersonButtonClick();
        // Only the name is replaced, and by John's first name record, not by "Jack"; the address
        // and memo typed before stay.
        QCOMPARE(Edit(dialog, "NameEdit")->text(), QString("Smith, John"));
        QCOMPARE(Edit(dialog, "Addr1Edit")->text(), QString("1 Mill Lane"));
        QCOMPARE(Control<QPlainTextEdit>(dialog, "MemoEdit")->toPlainText(), QString("memo"));

        // A picker left without a choice changes nothing.
        QTimer::singleShot(0, &dialog, [] {
            auto* picker = qobject_cast<TPickListOfPeopleDlg*>(QApplication::activeModalWidget());
            QVERIFY(picker != nullptr);
            // Any selection aside, a result of 2 is not a choice, unlike the 1 above.
            picker->done(2);
        });
        dialog.PickPersonButtonClick();
        QCOMPARE(Edit(dialog, "NameEdit")->text(), QString("Smith, John"));
        dialog.OkButtonClick();
        QCOMPARE(data.Stored().Name, std::string("Smith, John"));
        QCOMPARE(data.Stored().AddressLine1, std::string("1 Mill Lane"));
        QVERIFY(data.database.Modified());
    }

    void propertiesFillDefaultsAndStoreThemWithoutAChange()
    {
        HolderEditFixture data;
        {
            EditScope scope(data.database);
            GenHeader& header = scope.Header();
            header.Created.StartDate = Part(2016, 3, 1);
            header.Created.EndDate = Part(2018, 5, 2);
            header.Comment = "family tree";
        }
        data.database.SetModified(false);
        TFilePropertiesDlg dialog(data.database, options);
        // Replaces the login lookup, so the result does not depend on the machine. It is set
        // before show, which is when an empty researcher name gets its default.
        dialog.LoginName = [] { return std::string("L"); };
        dialog.show();
        QCOMPARE(Edit(dialog, "NameEdit")->text(), QString("L"));
        QCOMPARE(Edit(dialog, "CopyrightEdit")->text(),
                 QString::fromUtf8("Copyright \u00A9 2016-2018 L"));
        QCOMPARE(Edit(dialog, "CommentEdit")->text(), QString("family tree"));
        QCOMPARE(Edit(dialog, "NameEdit")->maxLength(), 240);
        QCOMPARE(Edit(dialog, "AddrLine5Edit")->maxLength(), 240);
        QCOMPARE(Edit(dialog, "CopyrightEdit")->maxLength(), 240);
        // In the order of the labels Value1 to Value9; the zeros are for kinds the fixture has
        // none of.
        const char* expected[] = {"2", "3", "1", "1", "1", "1", "0", "0", "1"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(Control<QLabel>(dialog, QString("Value%1").arg(i + 1).toLatin1())->text(),
                     QString(expected[i]));
        QCOMPARE(Control<QLabel>(dialog, "CreatedDate")->text(),
                 QString::fromStdString(Part(2016, 3, 1).GetText()));
        QVERIFY(!dialog.Changed);

        // OK writes the defaults into the header, but as nobody typed anything the database stays
        // unmodified.
        dialog.OKBtnClick();
        QCOMPARE(data.database.Header().Researcher, std::string("L"));
        QCOMPARE(data.database.Header().Copyright, std::string("Copyright \u00A9 2016-2018 L"));
        QVERIFY(!data.database.Modified());

        // Typing counts; a later show starts from the header as stored.
        dialog.show();
        QCOMPARE(Edit(dialog, "NameEdit")->text(), QString("L"));
        QTest::keyClicks(Edit(dialog, "DBInfoEdit"), "Smiths");
        QVERIFY(dialog.Changed);
        dialog.OKBtnClick();
        QCOMPARE(data.database.Header().DBInfo, std::string("Smiths"));
        QVERIFY(data.database.Modified());

        // Cancel stores nothing.
        data.database.SetModified(false);
        // The header still holds "family tree", so the typed "!" must vanish with the dialog.
        dialog.show();
        QTest::keyClicks(Edit(dialog, "CommentEdit"), "!");
        dialog.reject();
        QCOMPARE(data.database.Header().Comment, std::string("family tree"));
        QVERIFY(!data.database.Modified());
    }

    void settingsKeepTheRepositorySizeAndThePropertiesPlace()
    {
        {
            // Both dialogs write their settings as they are destroyed, so the block must close
            // before the file is read.
            HolderEditFixture data;
            THolderEditDlg holder(data.database, options);
            // Larger than the minimum, so the size can really be set.
            holder.resize(holder.minimumWidth() + 40, holder.minimumHeight() + 30);
            TFilePropertiesDlg properties(data.database, options);
        }
        const IniFile settings = OpenSettingsFile();
        QVERIFY(settings.ValueExists("EditRepoForm", "Height"));
        QVERIFY(settings.ValueExists("EditRepoForm", "Width"));
        QVERIFY(settings.ValueExists("EditHeadForm", "Left"));
        // The properties dialog stores where it was but not its size.
        QVERIFY(!settings.ValueExists("EditHeadForm", "Width"));
    }

  private:
    std::filesystem::path home;
    const EditorOptions options{};
};

KESTRIN_QTEST_MAIN(HolderPropertiesDlgTest)
#include "holder_properties_dlg_test.moc"

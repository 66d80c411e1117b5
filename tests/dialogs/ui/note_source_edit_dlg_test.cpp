/*
 * Tests the note and source editors together with the text tools, date dialog and repository
 * picker they open. A test copies a record into Edited, and sets Stored as well where OK should
 * write to the store. It then shows the editor, works its controls, and compares the working copy,
 * Edited and the stored record. Changes gather in the working copy and reach Edited on OK, so
 * Cancel can drop them. Modal dialogs block the call that opens them, so their handling is queued
 * beforehand. Messages go to a scripted recorder, which the find and replace tests read.
 */
#include "dialogs/editor_options.h"
#include "dialogs/ui/date_edit_dlg.h"
#include "dialogs/ui/find_replace_dlg.h"
#include "dialogs/ui/note_edit_dlg.h"
#include "dialogs/ui/rich_text_editor.h"
#include "dialogs/ui/source_edit_dlg.h"
#include "model/database.h"
#include "pickers/ui/pick_repositories_dlg.h"
#include "support/qtest_registry.h"
#include "text/text_tables.h"

#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>
#include <functional>

using namespace kestrin;

namespace {

// Holds one note, one repository and one source linked to it. The note contains a carriage return
// and the source a date range, because the tests depend on how the editors treat both.
struct NoteSourceFixture
{
    NoteSourceFixture()
    {
        RecordStore fresh;
        StoreBuilder b(fresh);
        note = b.Note("one\r\ntwo <b>bold</b>");
        repository = b.Repository("Archive");
        source = b.Source("Parish register", repository);
        // The date is set on the record while the store is still local. Its sort value is
        // refreshed after the change, since a later test compares that value.
        GenSource& stored = *fresh.Sources.Find(source);
        stored.Date = MakeDate(Part(1850), Part(1860), GenDate::Range);
        stored.Date.UpdateSortValue();
        database.ReplaceContents(fresh);
        database.SetModified(false);
    }

    // Both accessors look the record up on each call, so a check made after OK reads the current
    // content. They return references into the store, which lets a test pass the record's address
    // as Stored.
    const GenNote& Note() const { return *database.Store().Notes.Find(note); }
    const GenSource& Source() const { return *database.Store().Sources.Find(source); }

    Database database;
    RecordId note = 0, repository = 0, source = 0;
};

// Runs action on the modal dialog of type D once it is up.
template <class D> void WhenModal(QObject& context, std::function<void(D&)> action)
{
    // The zero timer fires when an event loop next runs, which is the one inside the modal dialog.
    // WhenModal must therefore be called before the click that opens the dialog. The action is
    // copied into the lambda because it runs after this function has returned, and anything it
    // captures by reference must live until then. A failed QVERIFY leaves just the lambda.
    QTimer::singleShot(0, &context, [action] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        action(*dialog);
    });
}

QToolButton* Tool(QWidget& dialog, const char* name)
{
    return Control<QToolButton>(dialog, name);
}

} // namespace

class NoteSourceEditDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-note-editor");
        QVERIFY(!home.empty());
    }

    void cleanupTestCase() { std::filesystem::remove_all(home); }

    // Runs before each test, so an option changed in one test can't reach the next.
    void init() { options = EditorOptions{}; }

    void noteChangesIgnoreCarriageReturnsButNotCase()
    {
        // One row of the table: what labels a failure, edit acts on the open dialog, modified is
        // the expected database flag, and stored is the note text expected in the store after OK.
        struct Case
        {
            const char* what;
            std::function<void(TNoteEditDlg&)> edit;
            bool modified;
            const char* stored;
        };
        // Without an edit the store keeps its "\r\n". Once a real change is saved, the whole text
        // is written with plain "\n", as the second row shows. The third row leaves a bold tag
        // open and expects "</b>" to be added at the end.
        const std::vector<Case> cases = {
            {"no edit", [](TNoteEditDlg&) {}, false, "one\r\ntwo <b>bold</b>"},
            {"case of a letter",
             [](TNoteEditDlg& d) {
                 // Selects the first character and types over it, turning "one" into "One". A
                 // comparison that ignores case would miss this edit.
                 QTextCursor c = Control<QTextEdit>(d, "NoteDetailRichEdit")->textCursor();
                 c.setPosition(0);
                 c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                 c.insertText("O");
             },
             true, "One\ntwo <b>bold</b>"},
            {"unbalanced bold closed at the end", [](TNoteEditDlg& d) { LoadText(d, "x <b>open"); },
             true, "x <b>open</b>"},
        };
        for (const Case& c : cases) {
            NoteSourceFixture data;
            TNoteEditDlg dialog(data.database, options);
            dialog.Edited = data.Note();
            // Points at the record in the store, while Edited is a copy. OK needs both: the copy
            // to work on and the record to compare with and update.
            dialog.Stored = &data.Note();
            dialog.show();
            QCOMPARE(Control<QGroupBox>(dialog, "NoteGroupBox")->title(),
                     QString("ID:%1").arg(data.note));
            c.edit(dialog);
            dialog.OkButtonClick();
            QVERIFY2(data.database.Modified() == c.modified, c.what);
            QCOMPARE(data.Note().Detail, std::string(c.stored));
            // Edited loses its carriage returns even when nothing was changed, so it differs from
            // the stored text by those alone. That difference must not mark the database as
            // modified.
            QVERIFY2(dialog.Edited.Detail.find('\r') == std::string::npos, c.what);
        }
    }

    void sourceChangesCountTitleCaseAndCancelKeepsEdited()
    {
        NoteSourceFixture data;
        TSourceEditDlg dialog(data.database, options);
        dialog.Edited = data.Source();
        dialog.Stored = &data.Source();
        dialog.show();
        // Lets pending focus events finish first. Qt selects all text of a line edit that gets the
        // focus by Tab, so the caret and the selection are checked once that has settled.
        QCoreApplication::processEvents();
        QCOMPARE(Edit(dialog, "TitleEdit")->cursorPosition(), 0);
        QVERIFY(!Edit(dialog, "TitleEdit")->hasSelectedText());
        // The tooltip has to contain a real line break and plain quotes, not the escape sequences
        // for them.
        QVERIFY(Edit(dialog, "LocationEdit")->toolTip().contains("number).\nAlso \"identifiers\""));
        // Cancel after changing the repository leaves Edited as it was.
        WhenModal<TPickRepositoriesDlg>(dialog, [](TPickRepositoriesDlg& p) { p.done(7); });
        dialog.HolderSpeedButtonClick();
        // Result 7 clears the link in the working copy at once, while Edited still holds the old
        // repository until OK.
        QCOMPARE(dialog.WorkingCopy().HolderID, RecordId{0});
        dialog.reject();
        QCOMPARE(dialog.Edited.HolderID, data.repository);
        QVERIFY(!data.database.Modified());

        // The dialog is shown again after the Cancel. It must start from Edited anew, otherwise
        // the cleared repository of the first round would be saved together with the title.
        dialog.show();
        // Differs from "Parish register" in the case of one letter, which has to count as a
        // change.
        Edit(dialog, "TitleEdit")->setText("Parish Register");
        dialog.OkBtnClick();
        QVERIFY(data.database.Modified());
        QCOMPARE(data.Source().SourceTitle, std::string("Parish Register"));
        QCOMPARE(data.Source().HolderID, data.repository);
    }

    void dateButtonTakesOnlyAnOkAndOffersNoRange()
    {
        NoteSourceFixture data;
        TSourceEditDlg dialog(data.database, options);
        dialog.Edited = data.Source();
        dialog.show();
        const GenDate range = data.Source().Date;
        // Starts as true, so the check below also fails if the lambda never ran.
        bool rangeBoxEnabled = true;
        WhenModal<TDateEditDlg>(dialog, [&rangeBoxEnabled](TDateEditDlg& d) {
            rangeBoxEnabled = d.findChild<QCheckBox*>("DateRangeCheckBox")->isEnabled();
            d.reject();
        });
        dialog.DateEditSpeedButtonClick();
        QVERIFY(!rangeBoxEnabled);
        // Cancelling the date dialog must leave the range whole, even though that dialog doesn't
        // offer ranges here.
        QCOMPARE(dialog.WorkingCopy().Date.Type, int32_t{GenDate::Range});
        QCOMPARE(dialog.WorkingCopy().Date.SortValue, range.SortValue);
        QCOMPARE(Edit(dialog, "DateEdit")->text(), QString::fromStdString(range.GetText()));

        WhenModal<TDateEditDlg>(
            dialog, [](TDateEditDlg& d) { d.findChild<QPushButton*>("OKBtn")->click(); });
        dialog.DateEditSpeedButtonClick();
        // OK without any edit still turns the range into a single date: 1850 to 1860 becomes 1850,
        // and the end is dropped. The text box has to follow the new value.
        QCOMPARE(dialog.WorkingCopy().Date.Type, int32_t{GenDate::Single});
        QCOMPARE(dialog.WorkingCopy().Date.StartDate.Year, 1850);
        QCOMPARE(Edit(dialog, "DateEdit")->text(),
                 QString::fromStdString(dialog.WorkingCopy().Date.GetText()));
        dialog.reject();
    }

    void repositoryButtonResultsAndLook()
    {
        NoteSourceFixture data;
        GenHolder other;
        // This holder is not in the store, so looking up 77 finds nothing. It is declared before
        // the dialog and stays alive while the picker holds its address.
        other.ID = 77;
        TSourceEditDlg dialog(data.database, options);
        dialog.Edited = data.Source();
        dialog.show();
        auto* button = Control<QPushButton>(dialog, "HolderSpeedButton");
        // Bold type on the button tells the user that a known repository is linked.
        QVERIFY(button->font().bold());

        // Cancel keeps the link; Use Selected without a choice keeps it too.
        WhenModal<TPickRepositoriesDlg>(dialog, [](TPickRepositoriesDlg& p) { p.done(2); });
        dialog.HolderSpeedButtonClick();
        QCOMPARE(dialog.WorkingCopy().HolderID, data.repository);
        WhenModal<TPickRepositoriesDlg>(dialog, [](TPickRepositoriesDlg& p) { p.done(6); });
        dialog.HolderSpeedButtonClick();
        QCOMPARE(dialog.WorkingCopy().HolderID, data.repository);
        // Use Selected with a repository links it; one missing from the store
        // shows the plain look.
        WhenModal<TPickRepositoriesDlg>(dialog, [&other](TPickRepositoriesDlg& p) {
            // Setting Chosen stands in for picking a row, and done(6) for pressing Use Selected.
            // The id 77 is taken over as it is, but the button loses its bold type because the
            // store has no such repository.
            p.Chosen = &other;
            p.done(6);
        });
        dialog.HolderSpeedButtonClick();
        QCOMPARE(dialog.WorkingCopy().HolderID, RecordId{77});
        QVERIFY(!button->font().bold());
        // Use None clears it.
        WhenModal<TPickRepositoriesDlg>(dialog, [](TPickRepositoriesDlg& p) {
            // The picker must open with the link of the working copy, 77 by now, and not with the
            // one still in Edited.
            QCOMPARE(p.PresetID, RecordId{77});
            p.done(7);
        });
        dialog.HolderSpeedButtonClick();
        QCOMPARE(dialog.WorkingCopy().HolderID, RecordId{0});
        dialog.reject();
    }

    void toolButtonsFollowTheFocus()
    {
        NoteSourceFixture data;
        TSourceEditDlg source(data.database, options);
        source.Edited = data.Source();
        source.show();
        // The tool buttons react to focus changes, and a widget gets the focus at once just when
        // its window is active. Without this step and the event run, the setFocus calls below
        // would have no immediate effect.
        QApplication::setActiveWindow(&source);
        QCoreApplication::processEvents();
        // The focus starts in a single-line box. Links can be inserted there, but searching and
        // clearing styles need the rich text box.
        QVERIFY(Tool(source, "LinkToolButton")->isEnabled());
        QVERIFY(!Tool(source, "FindToolButton")->isEnabled());
        QVERIFY(!Tool(source, "CLRToolButton")->isEnabled());
        Control<QTextEdit>(source, "SourceDetailRichEdit")->setFocus(Qt::TabFocusReason);
        QVERIFY(Tool(source, "FindToolButton")->isEnabled());
        QVERIFY(Tool(source, "ReplaceToolButton")->isEnabled());
        QVERIFY(Tool(source, "CLRToolButton")->isEnabled());
        // Spelling waits for its windows.
        QVERIFY(!Tool(source, "SpellToolButton")->isEnabled());
        QVERIFY(!Tool(source, "SpellOptionToolButton")->isEnabled());
        Edit(source, "AuthorEdit")->setFocus(Qt::TabFocusReason);
        QVERIFY(!Tool(source, "FindToolButton")->isEnabled());
        QVERIFY(Tool(source, "LinkToolButton")->isEnabled());
        // A push button takes no text, so the link button is disabled too.
        Control<QPushButton>(source, "CancelBtn")->setFocus(Qt::TabFocusReason);
        QVERIFY(!Tool(source, "LinkToolButton")->isEnabled());
        source.reject();

        TNoteEditDlg note(data.database, options);
        note.Edited = data.Note();
        note.show();
        QVERIFY(Tool(note, "FindToolButton")->isEnabled());
        QVERIFY(Tool(note, "LinkToolButton")->isEnabled());
        // actions() counts separators as well as commands, so adding either one to the menu
        // changes this number.
        QCOMPARE(note.TextTools().PopupMenu1().actions().size(), 15);
        note.reject();
    }

    void clearStylesLeavesOtherFormatting()
    {
        NoteSourceFixture data;
        TNoteEditDlg note(data.database, options);
        // The text is put straight into Edited and has no record in the store, so Stored stays
        // unset and just Edited is checked.
        note.Edited.Detail = "<b><i>styled</i></b>";
        note.show();
        QTextEdit* text = Control<QTextEdit>(note, "NoteDetailRichEdit");
        QTextCursor all = text->textCursor();
        all.select(QTextCursor::Document);
        // The format sets nothing but the colour, so merging it keeps the bold and italic that
        // came from the tags.
        QTextCharFormat red;
        red.setForeground(Qt::red);
        all.mergeCharFormat(red);
        // A cursor taken from the control is a copy. It has to be set back before the selection
        // applies to the control, and the clear command works on that selection.
        text->setTextCursor(all);
        note.TextTools().Clear1Click();
        QTextCursor probe(text->document());
        // charFormat() describes the character before the cursor, so position 2 probes the "t" of
        // "styled". Bold and italic must be gone there, while red stays.
        probe.setPosition(2);
        QVERIFY(probe.charFormat().fontWeight() < QFont::Bold);
        QVERIFY(!probe.charFormat().fontItalic());
        QCOMPARE(probe.charFormat().foreground().color(), QColor(Qt::red));
        note.OkButtonClick();
        // The colour remains on screen but has no tag in the saved text, which is plain "styled".
        QCOMPARE(note.Edited.Detail, std::string("styled"));
    }

    void findGoesForwardWithoutWrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("found"); // -1: not found
        // The offsets count from 0: in "a cat sat" the first "at" starts at 3.
        QTest::newRow("plain") << "a cat sat" << 0 << "at" << false << false << 3;
        // "catalog" begins with "cat" but is not a whole word, so the match is the separate word
        // at 8.
        QTest::newRow("whole word") << "catalog cat" << 0 << "cat" << true << false << 8;
        QTest::newRow("case ignored") << "the Cat" << 0 << "cat" << false << false << 4;
        QTest::newRow("case matched") << "the Cat cat" << 0 << "cat" << false << true << 8;
        QTest::newRow("from the middle") << "cat cat" << 2 << "cat" << false << false << 4;
        // The caret stands behind the one match. The search runs to the end and stops there
        // instead of starting over at the top.
        QTest::newRow("no wrap") << "cat dog" << 3 << "cat" << false << false << -1;
    }

    void findGoesForwardWithoutWrapping()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, found);
        // Declared before the fixture, so the recorder outlives the database that uses it.
        ScriptedMessages messages;
        NoteSourceFixture data;
        data.database.UseServices(Services().Use(messages));
        TNoteEditDlg note(data.database, options);
        note.show();
        QTextEdit* control = Control<QTextEdit>(note, "NoteDetailRichEdit");
        control->setPlainText(text);
        QTextCursor cursor = control->textCursor();
        cursor.setPosition(caret);
        control->setTextCursor(cursor);
        note.TextTools().FindToolButtonClick();
        // The find box is not modal: the click returns at once, and the test goes on to work the
        // box directly.
        TFindReplaceDlg& box = *note.TextTools().FindDialog();
        QVERIFY(box.isVisible());
        QVERIFY(!Control<QLineEdit>(box, "ReplaceEdit")->isVisible());
        Control<QLineEdit>(box, "FindEdit")->setText(find);
        Control<QCheckBox>(box, "WholeWordCheck")->setChecked(wholeWord);
        Control<QCheckBox>(box, "MatchCaseCheck")->setChecked(matchCase);
        Control<QPushButton>(box, "FindNextBtn")->click();
        if (found < 0) {
            // A failed search shows the message and leaves the caret where it was, so the user
            // doesn't lose their place.
            QCOMPARE(messages.LastText(), GetMsgStr("MSG_FIND_NOTFND"));
            QCOMPARE(control->textCursor().position(), caret);
        } else {
            QVERIFY(messages.Messages().empty());
            QCOMPARE(control->textCursor().selectionStart(), found);
            // The expected text is cut from the source text and not taken from find, because with
            // case ignored "cat" may select "Cat".
            QCOMPARE(control->textCursor().selectedText(), text.mid(found, find.size()));
            // The next step starts after this match.
            Control<QPushButton>(box, "FindNextBtn")->click();
            // In "a cat sat" the search moves on from 3 to the next "at" at 7. Where no further
            // match exists, as in "catalog cat", the selection must still have left the old start.
            QVERIFY(control->textCursor().selectionStart() != found);
        }
        note.reject();
        QVERIFY(!box.isVisible());
        // The find text stays for the next show.
        note.show();
        note.TextTools().FindToolButtonClick();
        QCOMPARE(note.TextTools().FindDialog()->FindText(), find);
        note.reject();
    }

    void replaceAllCountsAndEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("count");
        // The replacement contains the search text. Inserted text must not be searched again, or
        // the run would never end; here two matches give "aa b aa".
        QTest::newRow("grows") << "a b a" << 0 << "a"
                               << "aa"
                               << "aa b aa" << 2;
        // The caret at 2 is past the first "x", which stays as it is. The one at 4 is replaced, so
        // the count is 1.
        QTest::newRow("from the middle") << "x y x y" << 2 << "x"
                                         << "z"
                                         << "x y z y" << 1;
        QTest::newRow("none after the caret") << "x y" << 2 << "x"
                                              << "z"
                                              << "x y" << 0;
        QTest::newRow("to nothing") << "abab" << 0 << "ab"
                                    << ""
                                    << "" << 2;
    }

    void replaceAllCountsAndEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QFETCH(int, count);
        ScriptedMessages messages;
        NoteSourceFixture data;
        data.database.UseServices(Services().Use(messages));
        TNoteEditDlg note(data.database, options);
        note.show();
        QTextEdit* control = Control<QTextEdit>(note, "NoteDetailRichEdit");
        control->setPlainText(text);
        // With the undo history empty, the undo further down can take back nothing but Replace
        // All.
        control->document()->clearUndoRedoStacks();
        QTextCursor cursor = control->textCursor();
        cursor.setPosition(caret);
        control->setTextCursor(cursor);
        note.TextTools().ReplaceToolButtonClick();
        TFindReplaceDlg& box = *note.TextTools().ReplaceDialog();
        Control<QLineEdit>(box, "FindEdit")->setText(find);
        Control<QLineEdit>(box, "ReplaceEdit")->setText(replacement);
        Control<QPushButton>(box, "ReplaceAllBtn")->click();
        QCOMPARE(control->toPlainText(), result);
        QVERIFY(!box.isVisible());
        // The closing message appears for a count of 0 too, so the user sees that the search ran.
        QCOMPARE(messages.LastText(),
                 "Finished searching text\n" + std::to_string(count) + " replacements made");
        // One undo must bring back the whole text, which means that all replacements form a single
        // step. With a count of 0 there is no step to undo.
        if (count > 0) {
            control->undo();
            QCOMPARE(control->toPlainText(), text);
        }
        note.reject();
    }

    void replaceTakesTheSelectionAndEmptyFindDoesNothing()
    {
        ScriptedMessages messages;
        NoteSourceFixture data;
        data.database.UseServices(Services().Use(messages));
        TNoteEditDlg note(data.database, options);
        note.show();
        QTextEdit* control = Control<QTextEdit>(note, "NoteDetailRichEdit");
        control->setPlainText("one two");
        QTextCursor cursor = control->textCursor();
        cursor.setPosition(0);
        // KeepAnchor extends the selection from 0 to 3, which covers "one".
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        control->setTextCursor(cursor);
        note.TextTools().ReplaceToolButtonClick();
        TFindReplaceDlg& box = *note.TextTools().ReplaceDialog();
        // The search text differs from the selected "one" on purpose. Replace acts on the
        // selection without comparing the two, so "one two" becomes "1 two" and the caret ends
        // behind the new text.
        Control<QLineEdit>(box, "FindEdit")->setText("two");
        Control<QLineEdit>(box, "ReplaceEdit")->setText("1");
        Control<QPushButton>(box, "ReplaceBtn")->click();
        QCOMPARE(control->toPlainText(), QString("1 two"));
        QCOMPARE(control->textCursor().position(), 1);
        QVERIFY(!control->textCursor().hasSelection());
        // Nothing selected: nothing replaced.
        Control<QPushButton>(box, "ReplaceBtn")->click();
        QCOMPARE(control->toPlainText(), QString("1 two"));
        // An empty search text matches nothing useful, so both buttons must do nothing, without
        // even a message.
        Control<QLineEdit>(box, "FindEdit")->clear();
        Control<QPushButton>(box, "ReplaceAllBtn")->click();
        Control<QPushButton>(box, "FindNextBtn")->click();
        QCOMPARE(control->toPlainText(), QString("1 two"));
        QVERIFY(messages.Messages().empty());
        note.reject();
    }

  private:
    // Stands outside the slots section, so Qt Test doesn't run it as a test.
    static void LoadText(TNoteEditDlg& dialog, const char* text);
    std::filesystem::path home;
    EditorOptions options;
};

void NoteSourceEditDlgTest::LoadText(TNoteEditDlg& dialog, const char* text)
{
    // Set as plain text, so the tags arrive as typed characters and the editor has to interpret
    // them itself on OK.
    Control<QTextEdit>(dialog, "NoteDetailRichEdit")->setPlainText(QString::fromUtf8(text));
}

KESTRIN_QTEST_MAIN(NoteSourceEditDlgTest)
#include "note_source_edit_dlg_test.moc"

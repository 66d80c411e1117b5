/*
 * Sends real key events to Qt edit fields and compares text, caret, undo and signals to pin down
 * how F3 swaps the word at the caret for its autotext. Before each test the fixture installs a
 * list of two entries together with a callback that counts the requests to open the Preferences.
 * The fields are only enabled and never handed the list, so they have to find it through that
 * installation, which must therefore come first and be taken back afterwards.
 */
#include "dialogs/autotext.h"
#include "dialogs/ui/autotext_hook.h"
#include "dialogs/ui/string_dlg.h"
#include "support/qtest_registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

using namespace kestrin;

// A field class of its own (it has keys of its own).
class OwnLineEdit final : public QLineEdit
{
    Q_OBJECT
};

class AutotextHookTest : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        // Qt Test runs all slots on one object, so without clearing, the entries of the previous
        // test would still be in the list.
        list_.Clear();
        list_.Append("BMD", "Births, Marriages and Deaths");
        list_.Append("RO", "Record Office");
        opened_ = 0;
        InstallAutotexts(&list_, [this] { ++opened_; });
    }

    // One test uninstalls the list itself, so this call also has to work when the list is no
    // longer installed.
    void cleanup() { UninstallAutotexts(&list_); }

    void f3ExpandsInPlainLineEditAndComboBox()
    {
        // The replaced word starts at 4 and the expansion is 28 characters long, so the caret
        // belongs at 4 + 28 = 32, right behind it.
        QLineEdit edit("see bmd index");
        EnableAutotext(&edit);
        EnableAutotext(&edit); // once is enough
        // QLineEdit sends textEdited for user edits but not for setText, so a count of one shows
        // that the expansion passes as a single edit by the user.
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        edit.setCursorPosition(6); // inside "bmd"
        QTest::keyClick(&edit, Qt::Key_F3);
        QCOMPARE(edit.text(), QString("see Births, Marriages and Deaths index"));
        QCOMPARE(edit.cursorPosition(), 32);
        QCOMPARE(edited.count(), 1);
        // One undo must bring back the shortcut, so removing the word and inserting the text have
        // to form one undo step.
        edit.undo();
        QCOMPARE(edit.text(), QString("see bmd index"));

        QComboBox combo;
        combo.setEditable(true);
        EnableAutotext(combo.lineEdit());         // hooks the combo box itself
        combo.setEditText("\xF0\x9F\x98\x80 ro"); // a character beyond 16 bits first
        // The emoji takes two UTF-16 units, so the size is 2 + 1 + 2 = 5. A word search counting
        // whole characters would miss the caret by one.
        combo.lineEdit()->setCursorPosition(combo.lineEdit()->text().size());
        QTest::keyClick(&combo, Qt::Key_F3);
        QCOMPARE(combo.currentText(), QString("\xF0\x9F\x98\x80 Record Office"));
    }

    void f3ExpandsInTheCaretsParagraphOfTextFields()
    {
        QPlainTextEdit plain("first RO line\nsecond ro");
        EnableAutotext(&plain);
        QTextCursor cursor = plain.textCursor();
        // A new text field has its caret at the start, where F3 would meet the first paragraph,
        // whose "RO" must stay as it is.
        cursor.movePosition(QTextCursor::End);
        plain.setTextCursor(cursor);
        QTest::keyClick(&plain, Qt::Key_F3);
        QCOMPARE(plain.toPlainText(), QString("first RO line\nsecond Record Office"));
        plain.undo();
        QCOMPARE(plain.toPlainText(), QString("first RO line\nsecond ro"));

        QTextEdit rich;
        rich.setPlainText("bmd");
        EnableAutotext(&rich);
        // setPlainText leaves the caret at 0, so a caret just before the word is enough to expand
        // it.
        QTest::keyClick(&rich, Qt::Key_F3);
        QCOMPARE(rich.toPlainText(), QString("Births, Marriages and Deaths"));
    }

    void otherFieldsAndKeysChangeNothing()
    {
        OwnLineEdit own;
        own.setText("bmd");
        EnableAutotext(&own);
        QTest::keyClick(&own, Qt::Key_F3);
        QCOMPARE(own.text(), QString("bmd"));
        // Ctrl+F3 still opens the Preferences from such a field.
        QTest::keyClick(&own, Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier);
        // Shift was held along with Ctrl, so an extra modifier does not keep the Preferences from
        // opening.
        QCOMPARE(opened_, 1);

        QLineEdit edit("bmd");
        EnableAutotext(&edit);
        for (const Qt::KeyboardModifiers modifiers : {Qt::ShiftModifier, Qt::AltModifier}) {
            QTest::keyClick(&edit, Qt::Key_F3, modifiers);
        }
        QCOMPARE(edit.text(), QString("bmd"));
        QCOMPARE(opened_, 1);

        QSpinBox spin;
        EnableAutotext(&spin);
        QTest::keyClick(&spin, Qt::Key_F3);
        QCOMPARE(opened_, 1);

        // Without an installed list nothing happens.
        UninstallAutotexts(&list_);
        QTest::keyClick(&edit, Qt::Key_F3);
        QTest::keyClick(&edit, Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(edit.text(), QString("bmd"));
        QCOMPARE(opened_, 1);
    }

    void textPromptOpensPreferencesOnlyWhileItsTagIsSet()
    {
        TStringDlg prompt;
        prompt.Mode = 4; // opened from the Preferences themselves
        prompt.show();
        // The prompt's edit is never enabled here, so the dialog has to hook it up itself. In mode
        // 4 only Ctrl+F3 is silent; plain F3 still expands.
        QTest::keyClick(prompt.StringEdit(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(opened_, 0);
        prompt.StringEdit()->setText("ro");
        QTest::keyClick(prompt.StringEdit(), Qt::Key_F3);
        QCOMPARE(prompt.StringEdit()->text(), QString("Record Office"));
        prompt.hide();

        // The same dialog is shown again with another mode, so the mode has to be looked at after
        // construction.
        prompt.Mode = 1;
        prompt.show();
        QTest::keyClick(prompt.StringEdit(), Qt::Key_F3, Qt::ControlModifier);
        QCOMPARE(opened_, 1);
    }

  private:
    AutotextList list_;
    int opened_ = 0;
};

KESTRIN_QTEST_MAIN(AutotextHookTest)
#include "autotext_hook_test.moc"

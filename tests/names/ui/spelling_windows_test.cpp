/*
 * Runs the spelling windows for real with Qt Test and presses their buttons from a timer, because
 * a check returns only when its dialog has been answered. A test builds a DialogScript with its
 * answers first, then starts the check, and afterwards looks at the text, the flags and the steps
 * left over. All tests share one engine with a five-word dictionary, which init reopens before
 * each of them. Message boxes are replaced by ScriptedMessages, whose answers must be queued
 * before the click that asks.
 */
#include "model/database.h"
#include "names/ui/custom_dict_dlg.h"
#include "names/ui/global_spell_dlg.h"
#include "names/ui/spell_checker_dlg.h"
#include "names/ui/spell_options_dlg.h"
#include "names/ui/spell_text_positions.h"
#include "support/format_checks.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <functional>

using namespace kestrin;
using namespace kestrin::test;

namespace {

// Answers the spelling dialog whenever it is up: each step checks the word
// shown and presses a button.
class DialogScript : public QObject
{
  public:
    // One answer to the dialog; press gets the dialog itself, so a step can also inspect windows
    // before it presses anything.
    struct Step
    {
        QString word;
        std::function<void(TSpellChecker&)> press;
    };

    // Has to exist before the check starts, since the timer is then served by the event loop that
    // waits for the dialog. The connection goes to a lambda, so the class manages without
    // Q_OBJECT.
    DialogScript(TSpellChecker& dialog, std::deque<Step> steps)
        : dialog(dialog), steps(std::move(steps))
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this] { Poll(); });
        timer.start();
    }
    std::vector<QString> Shown;
    // Zero after a check means that the dialog stopped at least as often as the script has steps.
    size_t Left() const { return steps.size(); }

  private:
    void Poll()
    {
        // The timer keeps running between stops, and a script that is used up stays silent, so a
        // finished one can share the dialog with a newer one.
        if (!dialog.isVisible() || steps.empty())
            return;
        // The step is taken off the queue before it runs. A press can start event handling of its
        // own, and a poll arriving in the middle of it must not find the same step again.
        Step step = std::move(steps.front());
        steps.pop_front();
        // Read before the press, which may already move the dialog on to the next word.
        Shown.push_back(Control<QLineEdit>(dialog, "WrongWord")->text());
        step.press(dialog);
    }

    // Only a reference, so the dialog must be declared before the script and outlive it.
    TSpellChecker& dialog;
    std::deque<Step> steps;
    QTimer timer;
};

// The name is kept as a bare pointer until the step runs, so pass a literal.
auto Press(const char* button)
{
    return [button](TSpellChecker& d) { Control<QPushButton>(d, button)->click(); };
}

// Types the text and presses one of two buttons: always selects the one that also corrects later
// occurrences. An empty text deletes the word.
auto ReplaceBy(QString text, bool always = false)
{
    return [text, always](TSpellChecker& d) {
        Control<QLineEdit>(d, "ChangeEdit")->setText(text);
        (always ? Control<QPushButton>(d, "ReplaceAllBtn") : Control<QPushButton>(d, "ReplaceBtn"))
            ->click();
    };
}

} // namespace

// Qt Test runs the private slots in order of declaration. initTestCase runs once, init before
// every test and every data row, and a slot ending in _data supplies the rows for its namesake.
class SpellingWindowsTest : public QObject
{
    Q_OBJECT

  private:
    QTemporaryDir home;
    ScriptedMessages messages;
    // Declared after messages, which it uses.
    Services services = Services().Use(messages);
    std::unique_ptr<SpellChecker> engine;

  private slots:
    void initTestCase()
    {
        // Set before any window or database is created, and valid for the whole process.
        qputenv("KESTRIN_HOME", home.path().toUtf8());
        const std::string base = home.filePath("en_XX").toStdString();
        WriteWholeFile(base + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        WriteWholeFile(base + ".dic", "5\nthe\ncat\nsat\ncaf\xC3\xA9\nmat\n");
        std::filesystem::create_directories(home.filePath("user").toStdString());
        engine = std::make_unique<SpellChecker>(messages, home.filePath("user").toStdString(),
                                                std::vector<std::filesystem::path>{});
        engine->DictionaryPath = base;
    }

    void init()
    {
        // Closing drops the custom words in memory, so one test does not inherit them from
        // another. The first call closes an engine that was never opened, which must do no harm.
        engine->CloseDictionary();
        QVERIFY(engine->OpenDictionary());
    }

    // Bytes count UTF-8 and positions count UTF-16 units, as QString and QTextCursor do. In "café
    // mat" the m is at byte 3 + 2 + 1 = 6 but at position 5. The emoji takes four bytes and two
    // units, so with the blank the offsets are 5 and 3. A paragraph break counts one in both.
    void positionsMapBetweenBytesAndCursor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("position");
        QTest::newRow("ascii") << "the cat" << 4 << 4;
        QTest::newRow("accented") << QString::fromUtf8("caf\xC3\xA9 mat") << 6 << 5;
        QTest::newRow("non-BMP") << QString::fromUtf8("\xF0\x9F\x98\x80 cat") << 5 << 3;
        QTest::newRow("paragraphs") << QString::fromUtf8("\xC3\xA9\n\xC3\xA9\ncat") << 6 << 4;
        QTest::newRow("end") << QString::fromUtf8("\xC3\xA9") << 2 << 1;
    }

    void positionsMapBetweenBytesAndCursor()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, position);
        QCOMPARE(Utf8OffsetToPosition(text, bytes), position);
        QCOMPARE(PositionToUtf8Offset(text, position), bytes);
        // Lets Qt do the conversion on its own, which checks the numbers in the row as well as the
        // two functions.
        QCOMPARE(text.left(position).toUtf8().size(), bytes);
    }

    void checksATextInPlaceKeepingItsFormatting()
    {
        TSpellChecker dialog(*engine, services);
        QTextEdit edit;
        edit.setHtml(QString::fromUtf8("<b>teh</b> caf\xC3\xA9 dgo, teh mat on"));
        // Three steps are enough for four refused words, because "teh" is always replaced and its
        // second occurrence passes without a stop.
        DialogScript script(
            dialog,
            {{"teh", ReplaceBy("the", true)}, {"dgo", ReplaceBy("")}, {"on", Press("IgnoreBtn")}});
        const auto result = dialog.CheckEditText(&edit);
        QCOMPARE(script.Left(), size_t(0));
        // The deleted "dgo" leaves its blank and comma in place.
        QCOMPARE(edit.toPlainText(), QString::fromUtf8("the caf\xC3\xA9 , the mat on"));
        QVERIFY(result.Changed && result.Replaced && result.Refused);
        QTextCursor cursor(edit.document());
        // For a cursor, charFormat describes the character before it, so position 1 asks about the
        // first letter of "the". It must still be bold although the word was replaced.
        cursor.setPosition(1);
        QVERIFY(cursor.charFormat().fontWeight() == QFont::Bold);
        QCOMPARE(edit.textCursor().position(), 0);
    }

    void reportsNoErrorsAndStopsOnDoneOrEscape()
    {
        messages.Clear();
        TSpellChecker dialog(*engine, services);
        QTextEdit edit;
        // No script is needed, as a text without errors never brings up the dialog and ends in a
        // message alone.
        edit.setPlainText("the cat sat");
        dialog.CheckEditText(&edit);
        QCOMPARE(messages.LastText(), std::string("No spelling errors found."));

        edit.setPlainText("xx yy");
        DialogScript done(dialog, {{"xx", Press("DoneBtn")}});
        dialog.CheckEditText(&edit);
        QVERIFY(engine->StopRequested);
        QCOMPARE(done.Shown, std::vector<QString>{"xx"});

        // The same "xx" comes up again, because Done ends the check without remembering the word.
        DialogScript escape(
            dialog, {{"xx", [](TSpellChecker& d) { QTest::keyClick(&d, Qt::Key_Escape); }}});
        QCOMPARE(dialog.CheckEditText(&edit).Changed, false);
        QVERIFY(engine->StopRequested);
    }

    void optionsDialogMapsBitsAndCustomDictionaryAddsWords()
    {
        TSpellOptionsDlg options(services);
        options.Options = SpellChecker::IgnoreAllCapitals | SpellChecker::IgnoreWithDigits;
        options.DictionaryPath = "/some/folder/en_XX";
        options.show();
        QVERIFY(Control<QCheckBox>(options, "AllUpperCheckBox")->isChecked());
        QVERIFY(!Control<QCheckBox>(options, "CapitalisedCheckBox")->isChecked());
        // The display adds .dic to the path, which is stored without an extension.
        QVERIFY(Control<QLineEdit>(options, "DictDisplay")->text().endsWith("en_XX.dic"));
        Control<QCheckBox>(options, "NumbersCheckBox")->setChecked(false);
        Control<QCheckBox>(options, "MixedCheckBox")->setChecked(true);
        Control<QPushButton>(options, "OKBtn")->click();
        // The cast is needed because | on these small types gives an int, and QCOMPARE wants equal
        // types on both sides.
        QCOMPARE(options.Options,
                 uint16_t(SpellChecker::IgnoreAllCapitals | SpellChecker::IgnoreMixedCase));

        messages.Clear();
        TCustomDictDlg dict(CUSTOMDICTMAP{{"abc", "APK"}}, services);
        dict.show();
        Control<QLineEdit>(dict, "CustomWordEdit")->setText("abc");
        Control<QPushButton>(dict, "AddButton")->click();
        // Refusals are recognised by one telling word, so the rest of the message can be reworded
        // without breaking the test.
        QVERIFY(messages.LastText().find("already") != std::string::npos);
        Control<QLineEdit>(dict, "CustomWordEdit")->setText("a,b");
        Control<QPushButton>(dict, "AddButton")->click();
        QVERIFY(messages.LastText().find("comma") != std::string::npos);
        // Adding a valid word asks for confirmation during the click, so the answer has to be
        // waiting.
        messages.Answer(MrYes);
        Control<QLineEdit>(dict, "CustomWordEdit")->setText("  Zed ");
        Control<QPushButton>(dict, "AddButton")->click();
        QCOMPARE(dict.Editor().Entries().size(), size_t(2));
        // The blanks around "Zed" are trimmed before the word is stored.
        QCOMPARE(dict.Editor().Entries()[1].Word, std::string("Zed"));
        QVERIFY(Control<QLineEdit>(dict, "CustomWordEdit")->text().isEmpty());
        QVERIFY(!Control<QPushButton>(dict, "AddButton")->isEnabled());
        // Selecting a row is what enables Delete. After the deletion nothing is selected, so the
        // index goes back to -1.
        Control<QListView>(dict, "WordListView")
            ->setCurrentIndex(Control<QListView>(dict, "WordListView")->model()->index(0, 0));
        QCOMPARE(dict.SelectedIndex(), 0);
        QVERIFY(Control<QPushButton>(dict, "DeleteButton")->isEnabled());
        messages.Answer(MrYes);
        Control<QPushButton>(dict, "DeleteButton")->click();
        QCOMPARE(dict.Editor().Entries().size(), size_t(1));
        QCOMPARE(dict.SelectedIndex(), -1);
    }

    void globalCheckShowsContextsCorrectsAndStopsOnEscape()
    {
        // The block ends the edit scope before the windows use the database.
        Database database(services);
        {
            EditScope scope(database);
            StoreBuilder b(scope.Store());
            const RecordId ann = b.Woman("cat", "teh");
            b.Fact(ann, 5, {}, "teh mat");
            b.Note("<b>dgo</b> cat");
            b.Note("the cat");
        }
        // Building the records counts as a change too. Cleared here, the flag checked at the end
        // can come only from the corrections.
        database.SetModified(false);
        TSpellChecker speller(*engine, services);
        TGlobalSpellDlg dialog(database, speller);
        dialog.show();
        // Names with surnames, facts with places, notes.
        Control<QListWidget>(dialog, "ObjectsCheckListBox")->item(0)->setCheckState(Qt::Checked);
        // The attributes list follows the current row, so a row is made current before its
        // attributes are ticked; ticking an object alone does not select it.
        Control<QListWidget>(dialog, "ObjectsCheckListBox")->setCurrentRow(0);
        QVERIFY(Control<QListWidget>(dialog, "AttributesCheckListBox")->isEnabled());
        QCOMPARE(Control<QListWidget>(dialog, "AttributesCheckListBox")->count(), 5);
        Control<QListWidget>(dialog, "AttributesCheckListBox")->item(1)->setCheckState(Qt::Checked);
        Control<QListWidget>(dialog, "ObjectsCheckListBox")->item(2)->setCheckState(Qt::Checked);
        Control<QListWidget>(dialog, "ObjectsCheckListBox")->setCurrentRow(2);
        Control<QListWidget>(dialog, "AttributesCheckListBox")->item(1)->setCheckState(Qt::Checked);
        QCOMPARE(dialog.Choices().FieldBits[0], 1u);
        QCOMPARE(dialog.Choices().FieldBits[1], 2u);
        QCOMPARE(dialog.Choices().FieldBits[2], 1u);

        std::vector<QString> contexts;
        // Two steps cover the whole run: always replacing "teh" corrects the surname and then the
        // place of the fact without another stop, and Escape at "dgo" ends the check.
        DialogScript script(
            speller,
            {{"teh",
              [&](TSpellChecker& d) {
                  // A failure here leaves only the lambda, before its press. The next poll then
                  // runs the second step, whose Escape closes the dialog, so the test does not
                  // hang.
                  QVERIFY(Control<QTextEdit>(dialog, "CheckerRE")->isVisible());
                  // The context is copied during the stop because it belongs to the word being
                  // shown.
                  contexts.push_back(Control<QTextEdit>(dialog, "ContextRichEdit")->toPlainText());
                  ReplaceBy("the", true)(d);
              }},
             {"dgo", [&](TSpellChecker& d) {
                  contexts.push_back(Control<QTextEdit>(dialog, "ContextRichEdit")->toPlainText());
                  QTest::keyClick(&d, Qt::Key_Escape);
              }}});
        // Returns only when the check has ended, so everything below sees the final state.
        Control<QPushButton>(dialog, "SpellBtn")->click();
        QCOMPARE(script.Left(), size_t(0));
        QCOMPARE(Control<QLabel>(dialog, "CheckWhatLabel")->text(),
                 QString("Incomplete (aborted)"));
        QVERIFY(dialog.WasAborted());
        QVERIFY(!Control<QTextEdit>(dialog, "CheckerRE")->isVisible());
        QCOMPARE(contexts.size(), size_t(2));
        QVERIFY(contexts[0].contains("name"));
        QVERIFY(contexts[1].contains("Note"));
        const RecordStore& store = database.Store();
        // Aborting keeps the corrections already made: surname and place are changed, while the
        // note that was on show keeps both its word and its markup.
        QCOMPARE(store.Names.begin()->second.Surname, std::string("the"));
        QCOMPARE(store.PersonalFacts.begin()->second.Place, std::string("the mat"));
        QCOMPARE(store.Notes.begin()->second.Detail, std::string("<b>dgo</b> cat"));
        QVERIFY(database.Modified());
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }
};

// The .moc file has to be included at the end because the class with Q_OBJECT is defined in this
// source file and not in a header.
KESTRIN_QTEST_MAIN(SpellingWindowsTest)
#include "spelling_windows_test.moc"

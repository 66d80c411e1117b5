// The Autotexts page of the Preferences and the "Define Autotext" dialog.

#include "dialogs/ui/autotext_edit_dlg.h"
#include "dialogs/ui/preferences_dlg.h"
#include "model/database.h"
#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <deque>
#include <filesystem>
#include <optional>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Joins each row into "shortcut=text", so that one comparison covers contents, order and number of
// rows.
std::vector<QString> AutotextRows(const QTreeWidget* list)
{
    std::vector<QString> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows.push_back(list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1));
    return rows;
}

} // namespace

// Each test works in a fresh home folder named by KESTRIN_HOME, so the settings it seeds and reads
// back are its own. Questions to the user go to ScriptedMessages, which supplies the answer and
// keeps the text for checking.
class AutotextPageTest : public QObject
{
    Q_OBJECT

  private:
    fs::path home_;

  private slots:
    void init()
    {
        home_ = MakeTempDir("kestrin-autotext-page");
        // Has to be set before the first OpenSettingsFile of a test, which should find the
        // settings in this folder.
        qputenv("KESTRIN_HOME", QByteArray::fromStdString(home_.string()));
    }
    void cleanup() { fs::remove_all(home_); }

    void newEditDeleteAndTheSettingsFile()
    {
        {
            // The file must be written before the dialog is made, because the rows and the column
            // width are expected right after construction, without a show.
            IniFile settings = OpenSettingsFile();
            settings.WriteString("ScutAuto", "BMD", "Births, Marriages and Deaths");
            settings.WriteString("ScutAuto", "RO", "Record Office");
            settings.WriteInteger("Autotexts", "AtxtColW0", 70);
            QVERIFY(UpdateSettingsFile(settings));
        }
        Database db;
        ScriptedMessages messages;
        db.UseServices(Services().Use(messages));
        {
            // The block ends the dialog's life before the settings are read back, since its
            // destructor is what writes them.
            TPreferencesDlg dlg(db);
            auto* list = dlg.findChild<QTreeWidget*>("Autotxt_ListView");
            auto* edit = dlg.findChild<QPushButton*>("Autotxt_EditSpeedButton");
            auto* remove = dlg.findChild<QPushButton*>("Autotxt_DeleteSpeedButton");
            QCOMPARE(AutotextRows(list), (std::vector<QString>{"BMD=Births, Marriages and Deaths",
                                                               "RO=Record Office"}));
            QCOMPARE(list->columnWidth(0), 70);
            // Nothing is selected yet, and both buttons act on the selected row.
            QVERIFY(!edit->isEnabled() && !remove->isEnabled());

            std::deque<std::optional<Autotext>> answers;
            // Takes the place of the "Define Autotext" dialog, so no modal window opens. Every New
            // or Edit click takes one answer from the front; a click with none queued would read
            // from an empty deque.
            dlg.AskAutotext = [&answers](const Autotext&) {
                auto answer = answers.front();
                answers.pop_front();
                return answer;
            };
            // New with an existing shortcut: asked, No changes nothing.
            answers.push_back(Autotext{"RO", "Registry Office"});
            // The question comes up inside the click, so its answer has to be queued beforehand.
            messages.Answer(MrNo);
            dlg.Autotxt_NewSpeedButtonClick();
            QCOMPARE(messages.LastText(),
                     std::string("Autotext \"RO\" already exists.\n\nReplace it?"));
            // The answer was No, so the old text of "RO" stays although the define step had
            // already returned a new one.
            QCOMPARE(dlg.Autotexts.Items()[1].Text, std::string("Record Office"));
            // A new one is appended; the selection ends cleared.
            answers.push_back(Autotext{"GRO", "General Register Office"});
            dlg.Autotxt_NewSpeedButtonClick();
            QCOMPARE(list->topLevelItemCount(), 3);
            QVERIFY(list->selectedItems().isEmpty());
            QVERIFY(!edit->isEnabled());

            // Edit renames in place.
            list->setCurrentItem(list->topLevelItem(0));
            QVERIFY(edit->isEnabled() && remove->isEnabled());
            // The new shortcut "BDM" is not in the list yet, so no reply to a replace question is
            // queued.
            answers.push_back(Autotext{"BDM", "Births, Deaths and Marriages"});
            dlg.Autotxt_EditSpeedButtonClick();
            // Row 0 takes both the new shortcut and the new text; the entry does not move to the
            // end as a new one would.
            QCOMPARE(AutotextRows(list)[0], QString("BDM=Births, Deaths and Marriages"));

            // Delete asks; Yes removes the row.
            list->setCurrentItem(list->topLevelItem(1));
            messages.Answer(MrYes);
            dlg.Autotxt_DeleteSpeedButtonClick();
            QCOMPARE(messages.LastText(), std::string("Delete the autotext \"RO\"?"));
            QCOMPARE(AutotextRows(list), (std::vector<QString>{"BDM=Births, Deaths and Marriages",
                                                               "GRO=General Register Office"}));
        }
        // Written at destruction, in list order.
        const IniFile settings = OpenSettingsFile();
        // The seeded keys "BMD" and "RO" are gone, so the section is replaced as a whole. Merging
        // would bring renamed and deleted entries back at the next start.
        QCOMPARE(settings.ReadSection("ScutAuto"), (std::vector<std::string>{"BDM", "GRO"}));
        QCOMPARE(settings.ReadInteger("Autotexts", "AtxtColW0", 0), 70);
        // This width was never seeded, so 145 comes from the page itself, while the 70 above went
        // in from the file and out again.
        QCOMPARE(settings.ReadInteger("Autotexts", "AtxtColW1", 0), 145);
    }

    void defineDialogTakesLettersAndDigitsInUpperCase()
    {
        ScriptedMessages messages;
        const Services scripted = Services().Use(messages);
        TAutotextEditDlg dlg(scripted);
        dlg.show();
        // Of the six keys, "-" and the blank are dropped and the letters raised, which leaves
        // "AB1C".
        QTest::keyClicks(dlg.ShortcutEdit(), "ab-1 c");
        QCOMPARE(dlg.ShortcutEdit()->text(), QString("AB1C"));
        // Backspace is no letter or digit either, but the key filter has to let it through.
        QTest::keyClick(dlg.ShortcutEdit(), Qt::Key_Backspace);
        QCOMPARE(dlg.ShortcutEdit()->text(), QString("AB1"));
        // Pasted lower case is upper-cased on OK; an empty text is refused.
        dlg.ShortcutEdit()->setText("ro");
        // setText goes past the key filter, so OK has to raise the case again. It does so even
        // though it then refuses the empty text.
        dlg.OKBtnClick();
        QCOMPARE(dlg.ShortcutEdit()->text(), QString("RO"));
        QCOMPARE(messages.LastText(), std::string("The Shortcut or Autotext cannot be empty."));
        QVERIFY(dlg.isVisible());
        // A single blank counts as a text: it is not trimmed away, and the message count stays at
        // the one from before.
        dlg.AutotextEdit()->setText(" ");
        dlg.OKBtnClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(messages.Messages().size(), std::size_t{1});
    }
};

KESTRIN_QTEST_MAIN(AutotextPageTest)
#include "autotext_page_test.moc"

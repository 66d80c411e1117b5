/*
 * Follows a report colour and font scheme from the settings file into the form, on into the shared
 * ReportSettings, and back to the file when the form is destroyed. Each test writes its own
 * settings text first and then creates the form, which applies the preferred scheme at once.
 * Clicks change the live settings, while the stored scheme changes only by saving or deleting.
 * Colour and name prompts are answered from queues filled by the test.
 */
#include "reports/framework/ui/report_template_form.h"
#include "support/qtest_registry.h"

#include "model/ini_file.h"
#include "support/format_checks.h"
#include "support/scripted_messages.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cstdlib>

using namespace kestrin;

class ReportTemplateFormTest : public QObject
{
    Q_OBJECT

  private:
    test::TempFolder home;
    // Each prompt takes one answer from the front. Taking from an empty deque is undefined
    // behaviour, so an answer must be pushed before every click that asks for one.
    std::deque<std::optional<std::string>> names;
    std::deque<std::optional<uint32_t>> colours;

    ReportSetupHooks Hooks()
    {
        ReportSetupHooks hooks;
        hooks.Fonts = [] { return std::vector<std::string>{"Arial", "Courier New", "Verdana"}; };
        hooks.PickColour = [this](uint32_t) -> std::optional<uint32_t> {
            auto answer = colours.front();
            colours.pop_front();
            return answer;
        };
        hooks.AskSchemeName = [this](const std::string&) -> std::optional<std::string> {
            auto answer = names.front();
            names.pop_front();
            return answer;
        };
        return hooks;
    }

    // Has to run before the form is created, since the form reads the settings as it starts. A
    // failed QVERIFY here leaves only this helper, and the calling test goes on.
    void WriteSettings(std::string_view text)
    {
        IniFile file = OpenSettingsFile();
        file.LoadFromText(text);
        QVERIFY(UpdateSettingsFile(file));
    }

  private slots:
    void initTestCase() { qputenv("KESTRIN_HOME", QByteArray(home.Path().c_str())); }

    void storedSchemeIsAppliedAtStartAndWrittenBackAtExit()
    {
        // The numbers 1 to 8 are the scheme's colours. They all differ, so a mixed-up order would
        // show: the name text gets 1 and the odd row gets 6.
        WriteSettings("[ReportThemes]\r\nMine=\"Courier New\",2,1,2,3,4,5,6,7,8\r\n"
                      "[PrefTheme]\r\nIndex=1\r\n");
        ReportSettings settings;
        Database db;
        {
            TReportTemplateForm form(db, nullptr, settings, Hooks());
            QCOMPARE(settings.ReportFontName, std::string("Courier New"));
            QCOMPARE(settings.ReportOptions, 34u);
            QCOMPARE(settings.NameTextColour, 1u);
            // The list holds the default at row 0 and the stored scheme at row 1.
            QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->count(), 2);
            QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->currentIndex(), 1);
            QVERIFY(form.findChild<QPushButton*>("SchemeDeleteButton")->isEnabled());
            QVERIFY(form.findChild<QCheckBox*>("UseIDCheckBox")->isChecked());
            QVERIFY(!form.findChild<QCheckBox*>("OmitSubtitleCheckBox")->isChecked());
            QCOMPARE(form.findChild<QComboBox*>("FontComboBox1")->currentText(),
                     QString("Courier New"));

            // A colour change and a check box follow into the settings.
            colours.push_back(0x0000FF);
            form.findChild<QToolButton*>("IdxOddRowButton")->click();
            QCOMPARE(settings.OddRowColour, 0x0000FFu);
            // The odd row is the sixth colour and each takes three bytes, so its first byte is at
            // 5 * 3 = 15. It receives the low byte of 0x0000FF, which is 255.
            QCOMPARE(settings.SchemeRgb[15], uint8_t{255});
            form.findChild<QCheckBox*>("OmitSubtitleCheckBox")->click();
            // The box sets the bit 256 and leaves the others alone: 34 becomes 290.
            QCOMPARE(settings.ReportOptions, 34u | 256u);

            // Revert brings back the stored values.
            form.findChild<QPushButton*>("SchemeRevertButton")->click();
            QCOMPARE(settings.OddRowColour, 6u);
            QCOMPARE(settings.ReportOptions, 34u);
            QVERIFY(!form.findChild<QCheckBox*>("OmitSubtitleCheckBox")->isChecked());

            // Save As a new name: appended and selected.
            names.push_back(std::string("Second"));
            form.findChild<QPushButton*>("SchemeSaveAsButton")->click();
            QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->count(), 3);
            // The new scheme follows the default at 0 and "Mine" at 1.
            QCOMPARE(form.Schemes.SchemeIndex, 2);
        }
        // Read after the scope has destroyed the form, which is when the schemes and the preferred
        // index are expected in the file. "Mine" is unchanged because the edits were reverted.
        const IniFile file = OpenSettingsFile();
        QCOMPARE(file.ReadSection("ReportThemes"), (std::vector<std::string>{"Mine", "Second"}));
        QCOMPARE(file.ReadString("ReportThemes", "Mine", ""),
                 std::string("\"Courier New\",2,1,2,3,4,5,6,7,8"));
        QCOMPARE(file.ReadInteger("PrefTheme", "Index", 0), 2);
    }

    void saveAsRefusesDefaultAndDeleteReturnsToDefault()
    {
        WriteSettings("[ReportThemes]\r\nMine=\"Arial\",2,1,2,3,4,5,6,7,8\r\n"
                      "[PrefTheme]\r\nIndex=1\r\n");
        ReportSettings settings;
        ScriptedMessages messages;
        Database db;
        db.UseServices(Services().Use(messages));
        TReportTemplateForm form(db, nullptr, settings, Hooks());
        // Lower case is used on purpose: the default's name is refused whatever its letter case.
        names.push_back(std::string("default"));
        form.findChild<QPushButton*>("SchemeSaveAsButton")->click();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_SCHEME_NOT"));
        // An equals sign would end the key too early in a settings line, so such a name is
        // refused.
        names.push_back(std::string("a=b"));
        form.findChild<QPushButton*>("SchemeSaveAsButton")->click();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_SCHEME_BADNAME"));
        QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->count(), 2);

        // Replacing in other letter case asks first.
        messages.Answer(MrNo);
        names.push_back(std::string("MINE"));
        // Makes the live settings differ from the stored scheme, so an overwrite despite the
        // answer No would show in its text.
        settings.KeyRowColour = 99;
        form.findChild<QPushButton*>("SchemeSaveAsButton")->click();
        // SchemeList leaves out the default, so its entry 0 is row 1 of the combo box.
        QCOMPARE(form.Schemes.SchemeList[0].Value, std::string("\"Arial\",2,1,2,3,4,5,6,7,8"));

        messages.Answer(MrYes);
        form.findChild<QPushButton*>("SchemeDeleteButton")->click();
        QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->count(), 1);
        QCOMPARE(form.findChild<QComboBox*>("SchemeComboBox")->currentIndex(), 0);
        QVERIFY(!form.findChild<QPushButton*>("SchemeDeleteButton")->isEnabled());
        QCOMPARE(settings.ReportFontName, std::string("Verdana"));
        // The 99 set above is gone too: deleting the scheme applies the complete default to the
        // settings.
        QCOMPARE(settings.KeyRowColour, DefaultKeyRowColour);
        QVERIFY(form.findChild<QCheckBox*>("UseIDCheckBox")->isChecked());
    }
};

KESTRIN_QTEST_MAIN(ReportTemplateFormTest)
#include "report_template_form_test.moc"

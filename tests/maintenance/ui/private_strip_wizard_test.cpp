/*
 * Walks through the wizard for stripping private data as a user would: turning pages, choosing
 * which facts to strip, cancelling, and running it on a database with no private people. The ticks
 * in the fact list, the options used for a run and the stored settings all describe the same set
 * of fact codes, and the tests compare them in pairs. Stored settings have to be written before
 * the wizard is built. Each test gets its own temporary home, so choices kept by one do not reach
 * the next.
 */
#include "maintenance/ui/private_strip_wizard.h"

#include "model/fact_types.h"
#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// A row's number is its fact code, so the ticked rows can be compared directly with sets of fact
// types. This holds only while the list is filled in code order without gaps.
std::set<int32_t> Ticked(QWidget& wizard)
{
    auto* list = Control<QListWidget>(wizard, "StripFacts_CLB");
    std::set<int32_t> codes;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            codes.insert(row);
    }
    return codes;
}

// Stores choices as an earlier run would have left them. The last call puts the changed settings
// back in the file; the wizard reads them from there.
void WriteSettings(const char* stripFacts, bool stripAll)
{
    IniFile file = OpenSettingsFile();
    file.WriteString("StripPrivateForm", "StripFacts", stripFacts);
    file.WriteBool("StripPrivateForm", "StripAll", stripAll);
    UpdateSettingsFile(file);
}

} // namespace

class PrivateStripWizardTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-strip-wizard"); }
    void cleanup() { fs::remove_all(home_); }

    void buttonsFollowThePage()
    {
        Database db;
        TPrivateStripWizard wizard(db);
        wizard.show();
        auto* pages = Control<QStackedWidget>(wizard, "Notebook1");
        auto* back = Control<QPushButton>(wizard, "BackBtn");
        auto* next = Control<QPushButton>(wizard, "NextBtn");
        auto* strip = Control<QPushButton>(wizard, "StripBtn");
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!back->isEnabled() && next->isEnabled() && !strip->isEnabled());
        // Enter must not start a strip by accident, so the default button is Cancel.
        QVERIFY(Control<QPushButton>(wizard, "CancelBtn")->isDefault());
        next->click();
        QCOMPARE(pages->currentIndex(), 1);
        // Stripping can start only from the last page, where there is no next page to go to.
        QVERIFY(back->isEnabled() && !next->isEnabled() && strip->isEnabled());
        back->click();
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!back->isEnabled() && next->isEnabled() && !strip->isEnabled());
        // 41 rows mean that the valid fact codes run from 0 to 40.
        QCOMPARE(Control<QListWidget>(wizard, "StripFacts_CLB")->count(), 41);
    }

    void presetsAddToTheTicksAndClearEmptiesThem()
    {
        Database db;
        TPrivateStripWizard wizard(db);
        wizard.show();
        // Strip all: the choice of facts is off.
        QVERIFY(Control<QRadioButton>(wizard, "RB_StripAll")->isChecked());
        QVERIFY(!Control<QGroupBox>(wizard, "OptionsGroupBox")->isEnabled());
        Control<QRadioButton>(wizard, "RB_StripSome")->click();
        QVERIFY(Control<QGroupBox>(wizard, "OptionsGroupBox")->isEnabled());
        QVERIFY(Control<QToolButton>(wizard, "Birth_SB")->isEnabled());

        Control<QToolButton>(wizard, "Death_SB")->click();
        // Nothing was ticked before, so the list must hold exactly the preset and no more.
        QCOMPARE(Ticked(wizard), PrivacyDeathFactTypes);
        Control<QToolButton>(wizard, "Birth_SB")->click();
        std::set<int32_t> both = PrivacyDeathFactTypes;
        // The second preset adds to the first: the expected ticks are the union of both sets, and
        // codes found in both count once.
        both.insert(PrivacyBirthFactTypes.begin(), PrivacyBirthFactTypes.end());
        QCOMPARE(Ticked(wizard), both);
        Control<QToolButton>(wizard, "ID_SB")->click();
        QVERIFY(Ticked(wizard).contains(24));
        // A tick by hand counts for the run.
        auto* list = Control<QListWidget>(wizard, "StripFacts_CLB");
        list->item(33)->setCheckState(Qt::Checked);
        // The options follow the list itself and not just the preset buttons.
        QVERIFY(wizard.Options().FactTypes.contains(33));
        Control<QToolButton>(wizard, "Clear_SB")->click();
        QVERIFY(Ticked(wizard).empty());
        QVERIFY(wizard.Options().FactTypes.empty());
    }

    void cancelRestoresTheStoredChoices()
    {
        // Two entries are bad on purpose: x is not a number and 41 is one past the last row. Both
        // are skipped, and the 17 after them is still read, leaving 5 and 17.
        WriteSettings("5,x,41,17", false);
        Database db;
        TPrivateStripWizard wizard(db);
        wizard.show();
        QVERIFY(Control<QRadioButton>(wizard, "RB_StripSome")->isChecked());
        QCOMPARE(Ticked(wizard), (std::set<int32_t>{5, 17}));
        // Changes a tick, an option and the main choice, so that a restore which forgets one of
        // the three is caught.
        Control<QToolButton>(wizard, "ID_SB")->click();
        Control<QCheckBox>(wizard, "NameStripCheckBox")->setChecked(true);
        Control<QRadioButton>(wizard, "RB_StripAll")->click();
        Control<QPushButton>(wizard, "CancelBtn")->click();
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
        // The same wizard object is inspected after the cancel, so its controls themselves must
        // return to the stored choices.
        QCOMPARE(Ticked(wizard), (std::set<int32_t>{5, 17}));
        QVERIFY(!Control<QCheckBox>(wizard, "NameStripCheckBox")->isChecked());
        QVERIFY(Control<QRadioButton>(wizard, "RB_StripSome")->isChecked());
    }

    void aRunWithoutPrivatePeopleChangesNothingButKeepsTheChoices()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            // Ann has a birth fact, which the chosen preset would strip, but she is not private,
            // so her fact must stay.
            b.Fact(b.Person("Ann", "Oak"), 5, DayDate(1950));
        }
        // Building the person was an edit too; without this the check for an unmodified database
        // would prove nothing.
        db.SetModified(false);
        TPrivateStripWizard wizard(db);
        wizard.show();
        Control<QRadioButton>(wizard, "RB_StripSome")->click();
        Control<QToolButton>(wizard, "Birth_SB")->click();
        Control<QCheckBox>(wizard, "KeepUnusedCheckBox")->setChecked(true);
        // Called directly instead of through the button, to get at the counts it returns.
        const StripResult result = wizard.StripPrivateData();
        QCOMPARE(result.PrivatePeople, 0);
        QVERIFY(!wizard.IsStripped());
        QVERIFY(!db.Modified());
        const IniFile file = OpenSettingsFile();
        QCOMPARE(file.ReadString("StripPrivateForm", "StripFacts", ""),
                 JoinStripFactTypes(PrivacyBirthFactTypes));
        // The defaults given here and in the next line are the opposite of the expected values, so
        // a key that was never written fails the test.
        QVERIFY(!file.ReadBool("StripPrivateForm", "StripAll", true));
        QVERIFY(file.ReadBool("StripPrivateForm", "KeepUnused", false));
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(PrivateStripWizardTest)
#include "private_strip_wizard_test.moc"

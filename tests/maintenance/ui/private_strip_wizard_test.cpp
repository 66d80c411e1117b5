#include "maintenance/ui/private_strip_wizard.h"

#include "model/fact_types.h"
#include "model/ini_file.h"
#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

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

template <class W> W* C(QObject& window, const char* name)
{
    W* widget = window.findChild<W*>(QLatin1String(name));
    if (widget == nullptr)
        qFatal("no control %s", name);
    return widget;
}

std::set<int32_t> Ticked(QObject& wizard)
{
    auto* list = C<QListWidget>(wizard, "StripFacts_CLB");
    std::set<int32_t> codes;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            codes.insert(row);
    }
    return codes;
}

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
        auto* pages = C<QStackedWidget>(wizard, "Notebook1");
        auto* back = C<QPushButton>(wizard, "BackBtn");
        auto* next = C<QPushButton>(wizard, "NextBtn");
        auto* strip = C<QPushButton>(wizard, "StripBtn");
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!back->isEnabled() && next->isEnabled() && !strip->isEnabled());
        QVERIFY(C<QPushButton>(wizard, "CancelBtn")->isDefault());
        next->click();
        QCOMPARE(pages->currentIndex(), 1);
        QVERIFY(back->isEnabled() && !next->isEnabled() && strip->isEnabled());
        back->click();
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!back->isEnabled() && next->isEnabled() && !strip->isEnabled());
        QCOMPARE(C<QListWidget>(wizard, "StripFacts_CLB")->count(), 41);
    }

    void presetsAddToTheTicksAndClearEmptiesThem()
    {
        Database db;
        TPrivateStripWizard wizard(db);
        wizard.show();
        // Strip all: the choice of facts is off.
        QVERIFY(C<QRadioButton>(wizard, "RB_StripAll")->isChecked());
        QVERIFY(!C<QGroupBox>(wizard, "OptionsGroupBox")->isEnabled());
        C<QRadioButton>(wizard, "RB_StripSome")->click();
        QVERIFY(C<QGroupBox>(wizard, "OptionsGroupBox")->isEnabled());
        QVERIFY(C<QToolButton>(wizard, "Birth_SB")->isEnabled());

        C<QToolButton>(wizard, "Death_SB")->click();
        QCOMPARE(Ticked(wizard), PrivacyDeathFactTypes);
        C<QToolButton>(wizard, "Birth_SB")->click();
        std::set<int32_t> both = PrivacyDeathFactTypes;
        both.insert(PrivacyBirthFactTypes.begin(), PrivacyBirthFactTypes.end());
        QCOMPARE(Ticked(wizard), both);
        C<QToolButton>(wizard, "ID_SB")->click();
        QVERIFY(Ticked(wizard).contains(24));
        // A tick by hand counts for the run.
        auto* list = C<QListWidget>(wizard, "StripFacts_CLB");
        list->item(33)->setCheckState(Qt::Checked);
        QVERIFY(wizard.Options().FactTypes.contains(33));
        C<QToolButton>(wizard, "Clear_SB")->click();
        QVERIFY(Ticked(wizard).empty());
        QVERIFY(wizard.Options().FactTypes.empty());
    }

    void cancelRestoresTheStoredChoices()
    {
        WriteSettings("5,x,41,17", false);
        Database db;
        TPrivateStripWizard wizard(db);
        wizard.show();
        QVERIFY(C<QRadioButton>(wizard, "RB_StripSome")->isChecked());
        QCOMPARE(Ticked(wizard), (std::set<int32_t>{5, 17}));
        C<QToolButton>(wizard, "ID_SB")->click();
        C<QCheckBox>(wizard, "NameStripCheckBox")->setChecked(true);
        C<QRadioButton>(wizard, "RB_StripAll")->click();
        C<QPushButton>(wizard, "CancelBtn")->click();
        QCOMPARE(wizard.result(), int(QDialog::Rejected));
        QCOMPARE(Ticked(wizard), (std::set<int32_t>{5, 17}));
        QVERIFY(!C<QCheckBox>(wizard, "NameStripCheckBox")->isChecked());
        QVERIFY(C<QRadioButton>(wizard, "RB_StripSome")->isChecked());
    }

    void aRunWithoutPrivatePeopleChangesNothingButKeepsTheChoices()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            b.Fact(b.Person("Ann", "Oak"), 5, DayDate(1950));
        }
        db.SetModified(false);
        TPrivateStripWizard wizard(db);
        wizard.show();
        C<QRadioButton>(wizard, "RB_StripSome")->click();
        C<QToolButton>(wizard, "Birth_SB")->click();
        C<QCheckBox>(wizard, "KeepUnusedCheckBox")->setChecked(true);
        const StripResult result = wizard.StripPrivateData();
        QCOMPARE(result.PrivatePeople, 0);
        QVERIFY(!wizard.IsStripped());
        QVERIFY(!db.Modified());
        const IniFile file = OpenSettingsFile();
        QCOMPARE(file.ReadString("StripPrivateForm", "StripFacts", ""),
                 JoinStripFactTypes(PrivacyBirthFactTypes));
        QVERIFY(!file.ReadBool("StripPrivateForm", "StripAll", true));
        QVERIFY(file.ReadBool("StripPrivateForm", "KeepUnused", false));
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(PrivateStripWizardTest)
#include "private_strip_wizard_test.moc"

/*
 * Checks the family wizard from choosing two people to the page that says what can be done with
 * them. The clicking tests follow the route of a user: the chosen ids and Next decide the result
 * page, Back returns to the selection, and Finish accepts and leaves the ids for the caller. The
 * last test skips the dialog and reads the text that DecideFamilyWizardNext composes.
 */
#include "dialogs/family_wizard.h"
#include "dialogs/ui/family_wizard_dlg.h"
#include "model/database.h"
#include "richtext/ui/rtf_pane.h"
#include "richtext/ui/rtf_reader.h"
#include "support/qtest_registry.h"

#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextDocument>
#include <QtTest>

#include <cstdlib>
#include <deque>

using namespace kestrin;

namespace {

struct FamilyWizardFixture
{
    FamilyWizardFixture()
    {
        RecordStore fresh;
        StoreBuilder b(fresh);
        john = b.Man("John", "Smith");
        mary = b.Woman("Mary", "Jones");
        // Braces and backslashes have a meaning of their own in RTF and the accent lies outside
        // ASCII, so this name comes through only if all three are escaped properly.
        odd = b.Woman("Zo\xC3\xA9 {x}", "Back\\slash");
        database.ReplaceContents(fresh);
    }
    Database database;
    RecordId john = 0, mary = 0, odd = 0;
};

// Gives the text a user would see, so tests can compare names without knowing the RTF around them.
QString Plain(const std::string& rtf)
{
    QTextDocument document;
    ReadRtfIntoDocument(rtf, document);
    return document.toPlainText();
}

} // namespace

class FamilyWizardDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        home = UseTempHome("kestrin-family-wizard");
        QVERIFY(!home.empty());
    }

    void cleanupTestCase() { std::filesystem::remove_all(home); }

    void walksThroughBrowseNextBackAndFinish()
    {
        FamilyWizardFixture data;
        TFamilyWizardDlg wizard(data.database);
        // Stands in for the picker: each Browse click takes the next id, and 0 means cancelled.
        // The clicks and entries must match, since front() on an empty deque is undefined.
        std::deque<RecordId> picks = {data.john, 0, data.mary};
        wizard.ChoosePerson = [&] {
            const RecordId id = picks.front();
            picks.pop_front();
            return id;
        };
        auto* back = wizard.findChild<QPushButton*>("BackBtn");
        auto* next = wizard.findChild<QPushButton*>("NextBtn");
        auto* finish = wizard.findChild<QPushButton*>("FinishBtn");
        auto* first = wizard.findChild<QLineEdit*>("SelectionPerson1Edit");
        auto* second = wizard.findChild<QLineEdit*>("SelectionPerson2Edit");
        // The expected states come in the order Back, Next, Finish.
        const auto buttons = [&](bool b, bool n, bool f) {
            return back->isEnabled() == b && next->isEnabled() == n && finish->isEnabled() == f;
        };

        wizard.FirstPersonID = 0;
        wizard.SecondPersonID = 0;
        wizard.show();
        QCOMPARE(wizard.PageIndex(), int(SelectionPage));
        QVERIFY(buttons(false, true, false));
        QVERIFY(first->text().isEmpty());

        // With both places empty there is nothing to finish, so only Back is offered.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(wizard.PageIndex(), int(NobodyPage));
        QVERIFY(buttons(true, false, false));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(wizard.PageIndex(), int(SelectionPage));

        QTest::mouseClick(wizard.findChild<QPushButton*>("SelectionBrowse1Btn"), Qt::LeftButton);
        QCOMPARE(wizard.FirstPersonID, data.john);
        QVERIFY(first->text().contains("John", Qt::CaseInsensitive));
        QCOMPARE(first->palette().color(QPalette::Text), QColor(0, 0, 255));
        // A cancelled picker leaves the place as it was.
        QTest::mouseClick(wizard.findChild<QPushButton*>("SelectionBrowse2Btn"), Qt::LeftButton);
        QCOMPARE(wizard.SecondPersonID, RecordId(0));

        // One person is enough to finish. A result page is the last one, so Next is disabled
        // there.
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(wizard.PageIndex(), int(OnePartnerPage));
        QVERIFY(buttons(true, false, true));
        QVERIFY(wizard.findChild<RtfPane*>("OnePartnerRTFLabel")
                    ->toPlainText()
                    .contains("Smith", Qt::CaseInsensitive));
        QTest::mouseClick(back, Qt::LeftButton);

        // The third pick, Mary. John must have survived the trip to the result page and back.
        QTest::mouseClick(wizard.findChild<QPushButton*>("SelectionBrowse2Btn"), Qt::LeftButton);
        QCOMPARE(second->palette().color(QPalette::Text), QColor(255, 0, 0));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(wizard.PageIndex(), int(AllOkayPage));
        QVERIFY(buttons(true, false, true));
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QCOMPARE(wizard.FirstPersonID, data.john);
        QCOMPARE(wizard.SecondPersonID, data.mary);
    }

    void clearEmptiesAPlace()
    {
        FamilyWizardFixture data;
        TFamilyWizardDlg wizard(data.database);
        // The same person in both places gives a page of its own that cannot be finished.
        wizard.FirstPersonID = data.john;
        wizard.SecondPersonID = data.john;
        wizard.show();
        auto* next = wizard.findChild<QPushButton*>("NextBtn");
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(wizard.PageIndex(), int(PartnersSamePage));
        QVERIFY(!wizard.findChild<QPushButton*>("FinishBtn")->isEnabled());
        QTest::mouseClick(wizard.findChild<QPushButton*>("BackBtn"), Qt::LeftButton);
        // Clear must reset the id as well as the text, since the id decides the next page.
        QTest::mouseClick(wizard.findChild<QPushButton*>("SelectionClear2Btn"), Qt::LeftButton);
        QCOMPARE(wizard.SecondPersonID, RecordId(0));
        QVERIFY(wizard.findChild<QLineEdit*>("SelectionPerson2Edit")->text().isEmpty());
        wizard.reject();
    }

    // Every result page keeps a name with braces, a backslash and an accent
    // intact through the RTF reader.
    void composedPagesKeepNamesIntact()
    {
        FamilyWizardFixture data;
        const RecordStore& store = data.database.Store();
        const QString given = QString::fromUtf8("Zo\xC3\xA9 {x}");
        // Puts the odd name alone, first and second, so each place that inserts a name into the
        // text is tried.
        const std::pair<RecordId, RecordId> pairs[] = {
            {data.odd, 0}, {data.odd, data.mary}, {data.john, data.odd}};
        for (const auto& [a, b] : pairs) {
            const FamilyWizardNext next = DecideFamilyWizardNext(store, a, b);
            const QString shown = Plain(next.Rtf);
            // The given name must match exactly; the surname may be shown in capitals, so its case
            // is ignored.
            QVERIFY2(shown.contains(given) && shown.contains("Back\\slash", Qt::CaseInsensitive),
                     qPrintable(shown));
        }
    }

  private:
    std::filesystem::path home;
};

KESTRIN_QTEST_MAIN(FamilyWizardDlgTest)
#include "family_wizard_dlg_test.moc"

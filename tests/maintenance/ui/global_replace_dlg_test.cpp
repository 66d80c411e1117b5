/*
 * Drives the global replace dialog through its controls. The first test follows the choice of
 * record kinds and their attributes, which last from one show to the next until a change of
 * language brings the defaults back. The second runs several replacements on one fact and checks
 * the count, the stored text, the search history and the modified flag. Each test has its own
 * database and dialog, and just the temporary home is shared.
 */
#include "maintenance/ui/global_replace_dlg.h"

#include "support/qtest_registry.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTextBrowser>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

QStringList Texts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Pass 1 as first for the attribute list, whose row 0 is a heading with the kind's name and not a
// choice.
QList<bool> Ticks(const QListWidget& list, int first = 0)
{
    QList<bool> ticks;
    for (int i = first; i < list.count(); ++i)
        ticks << (list.item(i)->checkState() == Qt::Checked);
    return ticks;
}

} // namespace

class GlobalReplaceDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-replace-dlg"); }
    void cleanup() { fs::remove_all(home_); }

    void defaultsAtFirstShowAndAfterALanguageChange()
    {
        Database db;
        TGlobalReplaceDlg dlg(db);
        dlg.show();
        QCOMPARE(
            Texts(*Control<QListWidget>(dlg, "ObjectsCheckListBox")),
            (QStringList{"Names", "Facts", "Notes", "Sources", "Attachments", "Repositories"}));
        QCOMPARE(Ticks(*Control<QListWidget>(dlg, "ObjectsCheckListBox")),
                 (QList<bool>{0, 1, 0, 0, 0, 0}));
        QCOMPARE(Texts(*Control<QListWidget>(dlg, "AttributesCheckListBox")),
                 (QStringList{"Facts", "Type", "Place", "Detail"}));
        QCOMPARE(Ticks(*Control<QListWidget>(dlg, "AttributesCheckListBox"), 1),
                 (QList<bool>{0, 1, 0}));
        QVERIFY(Control<QListWidget>(dlg, "AttributesCheckListBox")->isEnabled());
        QVERIFY(Control<QCheckBox>(dlg, "CaseCheckBox")->isChecked() &&
                Control<QCheckBox>(dlg, "WholeCheckBox")->isChecked() &&
                Control<QCheckBox>(dlg, "LogCheckBox")->isChecked());
        QCOMPARE(Control<QLabel>(dlg, "MatchCountLabel")->text(), QString("0 replacements done"));
        QCOMPARE(Control<QProgressBar>(dlg, "ABExtProgressBar1")->format(),
                 QString("Progress - %p%"));

        // Choices last from one show to the next: sources with their author.
        Control<QListWidget>(dlg, "ObjectsCheckListBox")->item(3)->setCheckState(Qt::Checked);
        // Changing the current row swaps the attribute list to that kind. The tick and the current
        // row are separate: ticking a kind alone does not show its attributes.
        Control<QListWidget>(dlg, "ObjectsCheckListBox")->setCurrentRow(3);
        QCOMPARE(Texts(*Control<QListWidget>(dlg, "AttributesCheckListBox")),
                 (QStringList{"Sources", "Title", "Location", "Author", "Detail"}));
        Control<QListWidget>(dlg, "AttributesCheckListBox")->item(3)->setCheckState(Qt::Checked);
        // Unticking the kind disables its list but keeps its mask.
        Control<QListWidget>(dlg, "ObjectsCheckListBox")->item(3)->setCheckState(Qt::Unchecked);
        QVERIFY(!Control<QListWidget>(dlg, "AttributesCheckListBox")->isEnabled());
        Control<QCheckBox>(dlg, "CaseCheckBox")->setChecked(false);
        dlg.hide();
        dlg.show();
        ReplaceOptions options = dlg.Options();
        // Both values are bit masks. Facts is row 1 of the kinds, so it alone gives 2. Author is
        // row 3 of its list, which is bit 2 after the heading is taken off, so it gives 4.
        QCOMPARE(options.Kinds, 2);
        QCOMPARE(options.Masks[ReplaceSources], 4);
        QVERIFY(!options.MatchCase);

        dlg.hide();
        // The flag takes effect at the next show, which then drops the kept choices. The current
        // kind goes back to facts as well, although sources were current before.
        dlg.LanguageChanged = true;
        dlg.show();
        options = dlg.Options();
        QCOMPARE(options.Masks[ReplaceSources], 0);
        QVERIFY(options.MatchCase);
        QCOMPARE(dlg.CurrentKindIndex(), 1);
    }

    void runCountsAndKeepsItsHistoryNewestFirst()
    {
        Database db;
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            const RecordId ann = b.Woman("Ann", "Oak");
            b.Fact(ann, 5, {}, "Oak Hill");
        }
        // Adding the person and the fact was an edit too, so the flag is cleared to let the later
        // check speak for the replacement.
        db.SetModified(false);
        TGlobalReplaceDlg dlg(db);
        dlg.show();
        Control<QCheckBox>(dlg, "LogCheckBox")->setChecked(false);
        // An empty search text runs nothing.
        dlg.ReplaceBtnClick();
        QVERIFY(!dlg.ReplacedAnything());

        Control<QComboBox>(dlg, "FindComboBox")->setEditText("Hill");
        Control<QComboBox>(dlg, "ReplaceComboBox")->setEditText("Vale");
        dlg.ReplaceBtnClick();
        QCOMPARE(Control<QLabel>(dlg, "MatchCountLabel")->text(), QString("1 replacement done"));
        QVERIFY(dlg.ReplacedAnything());
        QVERIFY(db.Modified());
        QCOMPARE(Control<QProgressBar>(dlg, "ABExtProgressBar1")->text(),
                 QString("Progress - 100%"));
        // The replacement is still "Vale", so the place goes from "Oak Hill" over "Oak Vale" to
        // "Vale Vale". That is why the third run, again for "Hill", finds nothing.
        Control<QComboBox>(dlg, "FindComboBox")->setEditText("Oak");
        dlg.ReplaceBtnClick();
        Control<QComboBox>(dlg, "FindComboBox")->setEditText("Hill");
        dlg.ReplaceBtnClick();
        QCOMPARE(Control<QLabel>(dlg, "MatchCountLabel")->text(), QString("0 replacements done"));
        // Three searches leave two entries: the repeated "Hill" moves to the front instead of
        // being listed twice, even though its last run replaced nothing.
        QCOMPARE(Control<QComboBox>(dlg, "FindComboBox")->count(), 2);
        QCOMPARE(Control<QComboBox>(dlg, "FindComboBox")->itemText(0), QString("Hill"));
        QCOMPARE(Control<QComboBox>(dlg, "FindComboBox")->itemText(1), QString("Oak"));
        QCOMPARE(db.Store().PersonalFacts.begin()->second.Place, std::string("Vale Vale"));

        // A replacement that equals the text found changes nothing.
        db.SetModified(false);
        Control<QComboBox>(dlg, "FindComboBox")->setEditText("Vale");
        // Find and replace texts are now both "Vale". The place matches, but writing it back would
        // change nothing, so the dialog gives a message in place of a count and the database stays
        // unmodified.
        dlg.ReplaceBtnClick();
        QCOMPARE(Control<QLabel>(dlg, "MatchCountLabel")->text(),
                 QString("Nothing to replace: the text found\nalready reads as the replacement"));
        QVERIFY(!db.Modified());
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(GlobalReplaceDlgTest)
#include "global_replace_dlg_test.moc"

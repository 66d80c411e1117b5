/*
 * Drives the merge dialog with a scripted person picker and scripted message answers, so no real
 * window waits for input. The picked reference and secondary fill the two outer sides, copy
 * buttons or direct calls move their rows into the merged lists, and the merge button writes the
 * result to the database after a confirmation. A reference has to be picked and rows copied before
 * a merge has anything to do. The tests cover the copying rules, the window size, and the refusals
 * and effects of a merge.
 */
#include "maintenance/ui/person_merge_dlg.h"

#include "model/services.h"
#include "model/ui/window_placement.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Reads the top-level rows from top to bottom as they stand, so the result also shows the current
// sort order.
QStringList Column(QTreeWidget* list, int column)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Ann (sex unknown) with two names and three facts, and Bob (male) with two
// names, a fact and a family with Ann.
struct Pair
{
    // Ann's facts are added out of date order, with the undated one in the middle, so that sorting
    // by date has to move rows. The shared family lets the merge test see what becomes of a couple
    // when one partner is deleted.
    explicit Pair(Database& db)
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        ann = b.Person("Ann", "Oak");
        b.Name(ann, "Annie", "Oak");
        b.Fact(ann, 17, DayDate(1950));
        b.Fact(ann, 24);
        b.Fact(ann, 5, DayDate(1900));
        bob = b.Man("Bob", "Oak");
        b.Name(bob, "Rob", "Oakes");
        b.Fact(bob, 5, DayDate(1901));
        b.Child(b.Family(bob, ann), b.Person("Cy", "Oak"));
    }
    RecordId ann = 0, bob = 0;
};

} // namespace

class PersonMergeDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init() { home_ = UseTempHome("kestrin-merge-dlg"); }
    void cleanup() { fs::remove_all(home_); }

    void copiesFollowShiftTicksAndSexes()
    {
        Database db;
        const Pair p(db);
        ScriptedMessages messages;
        // Sends the dialog's questions to the script; an answer has to be set before the click
        // that asks.
        db.UseServices(Services().Use(messages));
        TPersonMergeDlg dlg(db);
        // Mode 8 is the dialog asking for the reference; the other request is for the secondary.
        dlg.PickPerson = [&p](int mode) { return mode == 8 ? p.ann : p.bob; };
        dlg.show();
        QVERIFY(!Control<QPushButton>(dlg, "DupCopyBtn")->isEnabled());
        dlg.RefSelectBtnClick();
        dlg.DupSelectBtnClick();
        QCOMPARE(Control<QLabel>(dlg, "RefPIDLabel")->text(), QString("PID:%1").arg(p.ann));
        // The merged person takes the reference's ID, even though a secondary is chosen too.
        QCOMPARE(Control<QLabel>(dlg, "MergePIDLabel")->text(), QString("PID:%1").arg(p.ann));
        // A copy button waits for a ticked row on its side.
        auto* refCopy = Control<QPushButton>(dlg, "RefCopyBtn");
        auto* dupCopy = Control<QPushButton>(dlg, "DupCopyBtn");
        QVERIFY(!refCopy->isEnabled());
        QVERIFY(!dupCopy->isEnabled());
        Control<QTreeWidget>(dlg, "DupFactsLV")->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QVERIFY(!refCopy->isEnabled());
        QVERIFY(dupCopy->isEnabled());
        Control<QTreeWidget>(dlg, "DupFactsLV")->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        QVERIFY(!dupCopy->isEnabled());
        auto* mergedNames = Control<QTreeWidget>(dlg, "MergeNamesLV");
        auto* mergedFacts = Control<QTreeWidget>(dlg, "MergeFactsLV");

        // Shift on the reference side copies every row, ticked or not.
        dlg.RefCopyBtnClick(true);
        // Only Ann's two names and three facts arrive; nothing of Bob's is copied along.
        QCOMPARE(mergedNames->topLevelItemCount(), 2);
        QCOMPARE(mergedFacts->topLevelItemCount(), 3);
        // Without Shift only the ticked rows, which are unticked after.
        auto* refNames = Control<QTreeWidget>(dlg, "RefNamesLV");
        refNames->topLevelItem(1)->setCheckState(0, Qt::Checked);
        QVERIFY(refCopy->isEnabled());
        QTest::mouseClick(refCopy, Qt::LeftButton);
        QVERIFY(!refCopy->isEnabled());
        // Annie was already copied with Shift, so this adds her again at the end: copying does not
        // drop duplicates, and the count goes from 2 to 3.
        QCOMPARE(Column(mergedNames, 0).last(), QString("Oak, Annie"));
        QCOMPARE(mergedNames->topLevelItemCount(), 3);
        QCOMPARE(refNames->topLevelItem(1)->checkState(0), Qt::Unchecked);

        // The secondary side copies only ticked rows, and asks first when
        // the sexes differ (unknown is a sex of its own): No copies nothing.
        auto* dupNames = Control<QTreeWidget>(dlg, "DupNamesLV");
        dupNames->topLevelItem(1)->setCheckState(0, Qt::Checked);
        messages.Answer(MrNo);
        dlg.DupCopyBtnClick();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_NOTSAMESEX"));
        QCOMPARE(mergedNames->topLevelItemCount(), 3);
        // Refusing keeps the tick, so the same row can be copied below by answering Yes, without
        // choosing it again.
        QCOMPARE(dupNames->topLevelItem(1)->checkState(0), Qt::Checked);
        messages.Answer(MrYes);
        dlg.DupCopyBtnClick();
        QCOMPARE(mergedNames->topLevelItemCount(), 4);
        QCOMPARE(Column(mergedNames, 0).last(), QString("Oakes, Rob"));
        // The copied name must belong to the reference. If it kept Bob's ID, the merged person
        // would hold a name record pointing at someone else.
        QCOMPARE(dlg.Merged().Names().back().PersonID, p.ann);

        // The Date column sorts by the dates' sort values, undated first.
        dlg.AnyLVColumnClick(mergedFacts, 1);
        // These are Ann's three facts, added as 1950, undated, 1900. Bob's 1901 is missing because
        // his fact was never ticked.
        QCOMPARE(Column(mergedFacts, 1), (QStringList{"", "1900", "1950"}));
        dlg.AnyLVColumnClick(mergedFacts, 0);
        QCOMPARE(Column(mergedFacts, 0).first(), QString("Birth"));
    }

    // The window opens at one size whatever was chosen in it before.
    void itsSizeDoesNotFollowThePeopleChosen()
    {
        InstallScreenKeeper(*qApp);
        Database db;
        const Pair p(db);
        TPersonMergeDlg dlg(db);
        dlg.PickPerson = [&p](int mode) { return mode == 8 ? p.ann : p.bob; };
        dlg.show();
        // Showing a window leaves layout and resize events in the queue. They have to run before
        // the size is read, here and after the second show, or the two sizes could be taken at
        // different stages.
        QCoreApplication::processEvents();
        const QSize first = dlg.size();
        dlg.RefSelectBtnClick();
        dlg.DupSelectBtnClick();
        // Hiding and showing the same dialog opens it a second time after people were chosen,
        // which is when a size fitted to their rows would show.
        dlg.hide();
        dlg.show();
        QCoreApplication::processEvents();
        QCOMPARE(dlg.size(), first);
    }

    void confirmedMergeChangesTheDatabase()
    {
        Database db;
        const Pair p(db);
        // Clears the flag after the fixture's edits, so that a set flag later can only come from
        // the merge.
        db.SetModified(false);
        ScriptedMessages messages;
        db.UseServices(Services().Use(messages));
        TPersonMergeDlg dlg(db);
        // The roles are the reverse of the first test: Bob is the reference who stays and Ann the
        // secondary.
        dlg.PickPerson = [&p](int mode) { return mode == 8 ? p.bob : p.ann; };
        dlg.show();

        // Nothing merged yet: nothing to merge.
        dlg.MergeBtnClick();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_NOTHINGMERGE"));

        dlg.RefSelectBtnClick();
        // The reference cannot be the secondary too.
        dlg.PickPerson = [&p](int) { return p.bob; };
        dlg.DupSelectBtnClick();
        QCOMPARE(messages.LastText(), GetMsgStr("MSG_MERGESAMEPERSON"));
        // A refused choice leaves the secondary empty, so the next pick starts afresh.
        QCOMPARE(dlg.SecondaryId(), RecordId{0});
        dlg.PickPerson = [&p](int) { return p.ann; };
        dlg.DupSelectBtnClick();
        QCOMPARE(dlg.SecondaryId(), p.ann);

        // Copies Bob's two names and one fact. Nothing of Ann's is copied, so her own names and
        // facts are not part of the merged person.
        dlg.RefCopyBtnClick(true);
        Control<QCheckBox>(dlg, "DeleteDupCB")->setChecked(true);
        messages.Answer(MrNo);
        dlg.MergeBtnClick();
        QVERIFY(!db.Modified());
        // Three is the number of Ann's facts, while the merged list holds only Bob's one: the
        // question tells the user what goes with the deleted person. Answering No leaves the
        // database unmodified.
        QVERIFY(messages.LastText().find("3 fact(s)") != std::string::npos);

        messages.Answer(MrYes);
        // The refused attempt kept the people, the copied rows and the tick, so a second click
        // with Yes is enough.
        dlg.MergeBtnClick();
        QVERIFY(db.Modified());
        QVERIFY(!db.Store().People.Contains(p.ann));
        // Bob has exactly the two names copied from his own side; the merge replaces his names and
        // does not add them to the old ones.
        QCOMPARE(db.Store().Names.Count(p.bob), size_t{2});
        // The family outlives Ann, and Bob is still a partner in it.
        QCOMPARE(db.Store().FamiliesOfPartner(p.bob).size(), size_t{1});
        QCOMPARE(messages.LastText(),
                 FormatStr(TextTable::Msg, "MSG_MERGESUCCESS",
                           std::string("Oak, Bob [") + std::to_string(p.bob) + "]"));
        // The window is ready for the next pair.
        QCOMPARE(dlg.ReferenceId(), RecordId{0});
        QCOMPARE(Control<QTreeWidget>(dlg, "MergeNamesLV")->topLevelItemCount(), 0);
        // The merge deletes one person and rewrites another's records, so the store's indexes are
        // compared with its tables at the end.
        QCOMPARE(db.Store().CheckIndexes(), std::string());
    }

  private:
    fs::path home_;
};

KESTRIN_QTEST_MAIN(PersonMergeDlgTest)
#include "person_merge_dlg_test.moc"

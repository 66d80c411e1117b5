/*
 * Drives the dialog that marks people presumed living as private, clears those marks or tags the
 * presumed dead as deceased. Its hooks for the people picker and the progress window are replaced
 * by lambdas, so a test sees what would be offered and decides the answer. Messages go to a
 * scripted service that also supplies the replies to questions. The init slot provides three
 * people: one born in 1800, one without facts and one already private.
 */
#include "maintenance/ui/manage_living_dlg.h"

#include "model/clock.h"
#include "model/progress.h"
#include "model/services.h"
#include "support/qtest_registry.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"
#include "support/widget_controls.h"

#include <QCheckBox>
#include <QFrame>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace kestrin;
namespace fs = std::filesystem;

namespace {

// Stops the check once it has seen the first people.
class AbortingProgress final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override { Started = true; }
    void SetText(std::string_view) override {}
    void SetPosition(int position) override { Position = position; }
    // A report of position 0 does not stop the check, but the first one above it does, so the
    // abort comes after the work has begun.
    bool Aborted() const override { return Position > 0; }
    void Finish() override {}
    bool Started = false;
    int Position = 0;
};

} // namespace

class ManageLivingDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        home_ = UseTempHome("kestrin-living-dlg");
        // Closes what the previous test left, as the database object is shared and cleanup does
        // not close it.
        db_.Close();
        EditScope scope(db_);
        StoreBuilder b(scope.Store());
        old_ = b.Woman("Ann", "Old");
        // This birth lies further back than the highest birth limit the dialog allows, 130 years,
        // so Ann is presumed dead. The two men have no facts at all and so nothing that shows
        // their age.
        b.Fact(old_, 5, DayDate(1800, 1, 1));
        young_ = b.Man("Bob", "Young");
        private_ = b.Man("Cy", "Kept");
        scope.Edit(*scope.Store().People.Find(private_)).IsPrivate = true;
    }
    void cleanup()
    {
        db_.UseServices(Services());
        fs::remove_all(home_);
    }

    void enablingFollowsTheActionAndLimitsKeepTheirRanges()
    {
        TManageLivingDlg dlg(db_);
        dlg.show();
        auto* choice = Control<QListWidget>(dlg, "ManageChoice");
        QCOMPARE(choice->currentRow(), 0);
        const struct
        {
            int Row;
            bool Living;
            bool Options;
            const char* Tip;
        } cases[] = {
            {1, false, false, "Clear \"marked as private\" from everybody"},
            {2, true, false,
             "Add \"Deceased\" user-defined facts to people who are likely to be dead"},
            {0, true, true, "Set all living people to \"private\""},
        };
        // The dialog opens on row 0, so the cases run 1, 2, 0 to make each step a real change of
        // row.
        for (const auto& c : cases) {
            choice->setCurrentRow(c.Row);
            QCOMPARE(Control<QSpinBox>(dlg, "BirthSpinEdit")->isEnabled(), c.Living);
            QCOMPARE(Control<QSpinBox>(dlg, "DescSpinEdit")->isEnabled(), c.Living);
            QCOMPARE(Control<QCheckBox>(dlg, "KeepPrivCheckBox")->isEnabled(), c.Options);
            QVERIFY(Control<QFrame>(dlg, "LivingPanel")->isEnabled()); // the panel itself stays
            QCOMPARE(Control<QPlainTextEdit>(dlg, "TipMemo")->toPlainText(), QString(c.Tip));
        }
        const struct
        {
            const char* Name;
            int Min;
            int Max;
            int Start;
        } spins[] = {{"BirthSpinEdit", 90, 130, 110},
                     {"UnionSpinEdit", 50, 95, 75},
                     {"DescSpinEdit", 3, 6, 4}};
        for (const auto& s : spins) {
            auto* spin = Control<QSpinBox>(dlg, s.Name);
            QCOMPARE(spin->minimum(), s.Min);
            QCOMPARE(spin->maximum(), s.Max);
            QCOMPARE(spin->value(), s.Start);
        }
        Control<QSpinBox>(dlg, "BirthSpinEdit")->setValue(95);
        // Reopening goes back to the first action but keeps the limits, so a changed row and a
        // changed limit are set together here.
        choice->setCurrentRow(2);
        dlg.hide();
        dlg.show();
        QCOMPARE(choice->currentRow(), 0);
        QCOMPARE(dlg.Limits().BirthYears, 95);
    }

    void actionsChangeTheChosenAndSayHowMany()
    {
        ScriptedMessages messages;
        db_.UseServices(Services().Use(messages).Use(clock_));
        TManageLivingDlg dlg(db_);
        dlg.show();
        int shownMode = 0;
        std::vector<char> shownMarks;
        std::optional<std::vector<RecordId>> answer;
        // The lambda reads answer by reference, so each step sets it before the click. A list
        // means the picker was confirmed, even when empty; no value means it was cancelled.
        dlg.Hooks.ChoosePeople = [&](int mode, std::vector<char> marks) {
            shownMode = mode;
            shownMarks = std::move(marks);
            return answer;
        };
        // The marks are indexed by record id, and a mark means the person is not offered. An id
        // beyond the end counts as unmarked, which also keeps the access within bounds.
        auto marked = [&](RecordId id) { return id < shownMarks.size() && shownMarks[id] != 0; };
        auto* execute = Control<QPushButton>(dlg, "ExecuteBtn");

        // Privatise: the old and the kept private are not offered.
        answer = std::vector<RecordId>{young_};
        execute->click();
        QCOMPARE(shownMode, 11);
        QVERIFY(marked(old_) && marked(private_) && !marked(young_));
        QVERIFY(db_.Store().People.Find(young_)->IsPrivate);
        // The sentence is exactly 40 characters long, so the comparison leaves open whatever text
        // follows it.
        QCOMPARE(messages.LastText().substr(0, 40),
                 std::string("1 \"presumed living\" marked as \"private\"."));

        // Nobody chosen, then Cancel.
        messages.Clear();
        answer = std::vector<RecordId>{};
        execute->click();
        QCOMPARE(messages.LastText(),
                 std::string("No \"presumed living\" person\nwas marked as \"private\"."));
        messages.Clear();
        answer.reset();
        execute->click();
        QVERIFY(messages.Messages().empty());

        // Tag deceased: only the old are offered.
        Control<QListWidget>(dlg, "ManageChoice")->setCurrentRow(2);
        answer = std::vector<RecordId>{old_};
        execute->click();
        QCOMPARE(shownMode, 15);
        QVERIFY(marked(old_) && !marked(young_));
        // The two are the birth from init and the new deceased fact.
        QCOMPARE(db_.Store().PersonalFacts.Count(old_), size_t(2));
        QCOMPARE(messages.LastText(), std::string("1 tagged as \"deceased\"."));

        // Clear all asks first.
        Control<QListWidget>(dlg, "ManageChoice")->setCurrentRow(1);
        messages.Answer(MrNo);
        execute->click();
        QVERIFY(db_.Store().People.Find(private_)->IsPrivate);
        QCOMPARE(messages.LastText(), std::string("Clear \"marked as private\" from everybody?"));
        messages.Answer(MrYes);
        execute->click();
        // This covers Cy, private from the start, and Bob, marked by the first action.
        for (const auto& [id, person] : db_.Store().People)
            QVERIFY(!person.IsPrivate);
        QVERIFY(db_.Modified());
    }

    void abortShowsNoPickerAndChangesNothing()
    {
        {
            EditScope scope(db_);
            StoreBuilder b(scope.Store());
            // The progress window comes in for larger databases. Adding as many people as the
            // threshold, on top of the three from init, makes sure that it is used.
            for (size_t i = 0; i < LivingProgressThreshold; ++i)
                b.Nameless();
        }
        db_.SetModified(false);
        ScriptedMessages messages;
        db_.UseServices(Services().Use(messages));
        TManageLivingDlg dlg(db_);
        AbortingProgress progress;
        bool picked = false;
        // The reference return type matters: without it the lambda would return a copy, and the
        // test could not read Started from its own object.
        dlg.Hooks.ProgressWindow = [&]() -> Progress& { return progress; };
        dlg.Hooks.ChoosePeople = [&](int, std::vector<char>) {
            picked = true;
            // Would choose Bob if it were called, so a picker shown by mistake would be noticed
            // through both the flag and his private mark.
            return std::optional<std::vector<RecordId>>(std::vector<RecordId>{young_});
        };
        dlg.show();
        Control<QPushButton>(dlg, "ExecuteBtn")->click();
        QVERIFY(progress.Started);
        QVERIFY(!picked);
        QCOMPARE(messages.LastText(),
                 std::string("The check stopped before the end.\n\nNothing was changed."));
        QVERIFY(!db_.Modified());
        QVERIFY(!db_.Store().People.Find(young_)->IsPrivate);
    }

  private:
    fs::path home_;
    // Lives as long as db_, which reads it once handed in.
    FixedClock clock_{{2026, 6, 15}};
    // Declared after the clock and therefore destroyed before it.
    Database db_;
    RecordId old_ = 0;
    RecordId young_ = 0;
    RecordId private_ = 0;
};

KESTRIN_QTEST_MAIN(ManageLivingDlgTest)
#include "manage_living_dlg_test.moc"

/*
 * Runs MergeDuplicateEvidence on small databases and checks what becomes of notes and sources with
 * the same content: one record of each group stays, references move to it, and a log is written
 * and opened. The fixture supplies the merge's partners: scripted answers to its questions, a
 * fixed clock, and recorders for progress and opened files. Tests queue the answers before they
 * call Merge, which also checks the store's indexes.
 */
#include "maintenance/evidence_merge.h"

#include "maintenance/recording_opener.h"
#include "model/clock.h"
#include "model/database.h"
#include "model/progress.h"
#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

class RecordingProgress final : public Progress
{
  public:
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        Starts.push_back(std::string(text));
        Maximum = maximum;
        CanAbort = canAbort;
    }
    void SetText(std::string_view text) override { Texts.push_back(std::string(text)); }
    void SetPosition(int position) override { Positions.push_back(position); }
    bool Aborted() const override { return false; }
    void Finish() override {}

    std::vector<std::string> Starts;
    std::vector<std::string> Texts;
    std::vector<int> Positions;
    int Maximum = 0;
    // Starts as true, so a false found later must come from Start.
    bool CanAbort = true;
};

class EvidenceMerge : public testing::Test
{
  protected:
    // The fixed time is the one the log's first line must show, and the temporary home keeps that
    // log apart from the user's own files.
    EvidenceMerge() : clock({2026, 12, 17, 9, 5, 3, 0}) { UseTempHome("kestrin-merge"); }

    bool Merge()
    {
        const bool merged = MergeDuplicateEvidence(db, messages, progress, clock, opener);
        // Moving references and deleting records must leave the indexes in agreement with the
        // store; an empty text means that they are.
        EXPECT_EQ(db.Store().CheckIndexes(), "");
        return merged;
    }

    Database db;
    ScriptedMessages messages;
    RecordingProgress progress;
    FixedClock clock;
    RecordingOpener opener;
};

// Takes the ID from the caller, so that sources can go in out of order.
GenSource SourceWith(RecordId id, std::string_view title, std::string_view location = {},
                     RecordId holder = 0)
{
    GenSource source;
    source.ID = id;
    source.SourceTitle = title;
    source.SourceLocation = location;
    source.HolderID = holder;
    return source;
}

TEST_F(EvidenceMerge, KeepsTheLowestIdOfEachIdenticalGroupAndRepointsEveryReference)
{
    RecordId ann = 0;
    {
        // The edits have a block of their own, so the scope has ended before Merge works on the
        // database.
        EditScope scope(db);
        RecordStore& store = scope.Store();
        StoreBuilder b(store);
        ann = b.Person("Ann", "Oak");
        b.Note(" Same text\r\n");                  // 1
        b.Note("Same text");                       // 2: blanks trimmed
        b.Note("Dated");                           // 3
        b.Note("Dated");                           // 4
        store.Notes.Find(3)->Date = DayDate(1900); // different dates stay apart
        store.Notes.Find(4)->Date = DayDate(1901);
        b.Note("");    // 5
        b.Note("");    // 6: empty merges too
        b.Note("Oak"); // 7: never meets the source "Oak"
        const RecordId library = b.Repository("Library");
        const RecordId archive = b.Repository("Library");
        store.Repositories.Find(archive)->AddressLine3 = "Wing B";
        // These three agree in all but the holder: 4 lies in the first repository, 9 and 2 in the
        // second. They still merge, so the holder does not keep sources apart, and the lowest ID
        // wins although it goes in last.
        store.InsertSource(SourceWith(4, "Census", "", library));
        store.InsertSource(SourceWith(9, "Census", "", archive));
        store.InsertSource(SourceWith(2, "Census", "", archive));
        store.InsertSource(SourceWith(5, "ab"));
        store.InsertSource(SourceWith(6, "a", "b")); // only the field boundary differs
        store.InsertSource(SourceWith(7, "Oak"));
        GenFact& birth = b.Fact(ann, 5);
        // Each reference set here points at a record that will be deleted and must end up at the
        // survivor of its group: note 2 at 1, note 6 at 5, sources 9 and 4 at 2.
        store.SetNoteId(birth, 2);
        store.SetSourceId(birth, 9);
        store.SetSourceId(*store.People.Find(ann), 4);
        store.SetNoteId(store.Names.Range(ann).begin()->second, 6);
    }
    // Cleared after building the data, so that the flag checked at the end tells of the merge
    // alone.
    db.SetModified(false);
    messages.Answer(MrYes); // merge
    messages.Answer(MrYes); // view the log
    EXPECT_TRUE(Merge());

    const RecordStore& store = db.Store();
    std::vector<RecordId> notes, sources;
    for (const auto& [id, note] : store.Notes)
        notes.push_back(id);
    for (const auto& [id, source] : store.Sources)
        sources.push_back(id);
    EXPECT_EQ(notes, (std::vector<RecordId>{1, 3, 4, 5, 7}));
    EXPECT_EQ(sources, (std::vector<RecordId>{2, 5, 6, 7}));
    EXPECT_EQ(store.Repositories.size(), 2u);
    EXPECT_EQ(store.Sources.Find(2)->HolderID, 2u); // its own repository
    const GenFact& birth = store.PersonalFacts.Range(ann).begin()->second;
    EXPECT_EQ(birth.NoteID, 1u);
    EXPECT_EQ(birth.SourceID, 2u);
    EXPECT_EQ(store.People.Find(ann)->SourceID, 2u);
    EXPECT_EQ(store.Names.Range(ann).begin()->second.NoteID, 5u);
    EXPECT_TRUE(db.Modified());

    EXPECT_EQ(opener.Files, std::vector<std::filesystem::path>{EvidenceMergeLogPath()});
    // There is one line for each deleted record, notes before sources and each in order of ID. The
    // text ends without a line break.
    EXPECT_EQ(ReadBytes(EvidenceMergeLogPath()), "EVIDENCE MERGE LOG: 2026-12-17 09:05:03\n"
                                                 "---------------------------------------\n"
                                                 "Note 2 was merged into 1\n"
                                                 "Note 6 was merged into 5\n"
                                                 "Source 4 was merged into 2\n"
                                                 "Source 9 was merged into 2\n"
                                                 "\n"
                                                 "Merged evidence records have been deleted from "
                                                 "the database.");
}

TEST_F(EvidenceMerge, DecliningOrFindingNothingChangesNothing)
{
    {
        EditScope scope(db);
        StoreBuilder b(scope.Store());
        b.Note("One");
        b.Note("One");
    }
    db.SetModified(false);
    EXPECT_FALSE(Merge()); // the question is declined
    EXPECT_EQ(db.Store().Notes.size(), 2u);
    EXPECT_FALSE(db.Modified());

    {
        EditScope scope(db);
        // The two notes now differ, so the next run is agreed to and yet finds nothing to merge.
        scope.Edit(*scope.Store().Notes.Find(2)).Detail = "Two";
    }
    db.SetModified(false);
    std::filesystem::create_directories(EvidenceMergeLogPath().parent_path());
    // This text must survive, since a run that merges nothing writes no log.
    WriteBytes(EvidenceMergeLogPath(), "old log");
    messages.Answer(MrYes);
    EXPECT_FALSE(Merge());
    EXPECT_EQ(messages.LastText(), "No evidence merging was done.");
    EXPECT_EQ(ReadBytes(EvidenceMergeLogPath()), "old log");
    EXPECT_FALSE(db.Modified());
}

TEST_F(EvidenceMerge, ShowsProgressAboveAThousandRecords)
{
    // The database carries over between the rounds: the first fills it to 1000 notes and the
    // second adds one, which crosses the limit above which progress is shown.
    for (const int count : {1000, 1001}) {
        {
            EditScope scope(db);
            StoreBuilder b(scope.Store());
            // Each note's text is the number of notes before it, "0", "1" and so on, so no two are
            // equal and none merge away between the rounds.
            while (scope.Store().Notes.size() < static_cast<size_t>(count))
                b.Note(std::to_string(scope.Store().Notes.size()));
        }
        progress = RecordingProgress();
        messages.Answer(MrYes);
        Merge();
        if (count == 1000) {
            EXPECT_TRUE(progress.Starts.empty());
            continue;
        }
        EXPECT_EQ(progress.Starts, std::vector<std::string>{"Merging Evidence (1001 items)"});
        EXPECT_EQ(progress.Maximum, 1001);
        EXPECT_FALSE(progress.CanAbort);
        // Positions count the items from 0, so the last is 1000 and the last text says 1000 of
        // 1001.
        ASSERT_EQ(progress.Positions.size(), 1001u);
        EXPECT_EQ(progress.Positions.front(), 0);
        EXPECT_EQ(progress.Texts.back(), "Merging Evidence (1000 of 1001 items)");
    }
}

TEST_F(EvidenceMerge, LastReportWithoutALogDoesNothing)
{
    // remove does not throw if there is no file, so this just makes sure of the starting state.
    std::filesystem::remove(EvidenceMergeLogPath());
    ShowEvidenceMergeLog(opener, messages);
    EXPECT_TRUE(opener.Files.empty());
}

} // namespace
} // namespace kestrin

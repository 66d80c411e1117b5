// Loads, imports and commands that run out of memory. This test program
// replaces the global operator new with one that can be told to fail
// (failing_new.h), so that every allocation of a load in turn can be made the
// one that fails.

#include "failing_new.h"

#include "exchange/gedcom_database.h"
#include "exchange/gedcom_export.h"
#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"
#include "exchange/gedcom_tag_tree.h"
#include "maintenance/evidence_merge.h"
#include "maintenance/global_replace.h"
#include "maintenance/living.h"
#include "maintenance/person_merge.h"
#include "maintenance/strip_private.h"
#include "maintenance/user_ids.h"
#include "mainwindow/command_followups.h"
#include "model/clock.h"
#include "model/command_result.h"
#include "model/database.h"
#include "model/database_file.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/progress.h"
#include "names/spell_checker.h"
#include "names/surname_grouping.h"
#include "text/text_tables.h"
#include "web/web_commands.h"

#include "support/scripted_messages.h"
#include "support/store_builder.h"
#include "support/test_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// A database with every kind of record.
void BuildFamily(RecordStore& store)
{
    StoreBuilder b(store);
    const RecordId repo = b.Repository("County Record Office");
    const RecordId source = b.Source("Parish register", repo);
    const RecordId note = b.Note("A note");
    for (int i = 0; i < 4; ++i) {
        const RecordId dad = b.Man("John " + std::to_string(i), "Smith");
        const RecordId mum = b.Woman("Mary", "Jones");
        b.Name(dad, "Jack", "Smyth");
        store.SetNoteId(*store.People.Find(dad), note);
        store.SetSourceId(*store.People.Find(mum), source);
        const RecordId family = b.Family(dad, mum);
        b.Child(family, b.Person("Kid", "Smith"));
        b.Fact(dad, 1, MakeDate(Part(1900 + i)), "Leeds");
        b.Attachment(dad, "/photos/john.jpg");
    }
}

// The counts of every container, to tell a whole store from one that lost
// records on the way.
std::vector<size_t> Counts(const RecordStore& store)
{
    return {store.People.size(),        store.Families.size(),
            store.ChildLinks.size(),    store.Names.size(),
            store.PersonalFacts.size(), store.FamilyFacts.size(),
            store.Notes.size(),         store.Sources.size(),
            store.Repositories.size(),  store.PersonalAttachments.size()};
}

class FailingAllocatorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir_ = MakeTempDir("kestrin-memory");
        StoreBuilder(open_).Person("Kept", "Person");
        header_.DBInfo = "open database";
    }
    void TearDown() override { fs::remove_all(dir_); }

    void ExpectOpenDatabaseKept(const std::string& what)
    {
        EXPECT_EQ(open_.People.size(), 1u) << what;
        EXPECT_EQ(open_.Names.size(), 1u) << what;
        EXPECT_EQ(open_.Names.begin()->second.Given, "Kept") << what;
        EXPECT_EQ(header_.DBInfo, "open database") << what;
    }

    fs::path dir_;
    RecordStore open_;
    GenHeader header_;
};

TEST_F(FailingAllocatorTest, LoadThatRunsOutOfMemoryFailsAndChangesNothing)
{
    RecordStore family;
    GenHeader familyHeader;
    BuildFamily(family);
    // Read on the calling thread, and in batches of one item parsed and made
    // into records on worker threads (which may run out of memory too).
    const DatabaseReadLimits here{.ReadChunk = 4096, .Workers = 0};
    const DatabaseReadLimits worker{.ReadChunk = 4096, .BatchSize = 1, .Workers = 2};
    for (const auto& [name, limits] : {std::pair{"family.kvx", here}, std::pair{"family.kvc", here},
                                       std::pair{"family.kvx", worker}}) {
        ASSERT_TRUE(SaveDatabaseXml(dir_ / name, family, familyHeader,
                                    fs::path(name).extension() == ".kvc", SystemTime()));
        RecordStore whole;
        GenHeader wholeHeader;
        const long needed = CountAllocations([&, &name = name, &limits = limits] {
            ASSERT_TRUE(LoadDatabaseXml(dir_ / name, whole, wholeHeader, nullptr, limits));
        });
        ASSERT_EQ(Counts(whole), Counts(family));
        ASSERT_GT(needed, 0);
        // Each allocation in turn fails: once (memory comes back at once,
        // so a failure passed over would go unnoticed), and for good.
        for (const bool once : {true, false}) {
            for (long count = 0; count < needed; ++count) {
                const std::string what = std::string(name) +
                                         (limits.BatchSize == 1 ? " (workers)" : "") +
                                         (once ? " once at " : " from ") + std::to_string(count);
                const fs::path path = dir_ / name;
                DatabaseLoadResult result;
                bool loaded = false;
                {
                    FailingAllocation failing(count, once);
                    loaded = LoadDatabaseXml(path, open_, header_, &result, limits);
                }
                if (loaded) {
                    // Only a load that lost nothing may succeed.
                    EXPECT_EQ(Counts(open_), Counts(family)) << what;
                    EXPECT_TRUE(result.DuplicateIds.empty()) << what;
                    ClearRecordStore(open_);
                    StoreBuilder(open_).Person("Kept", "Person");
                    header_.DBInfo = "open database";
                    continue;
                }
                EXPECT_TRUE(result.OutOfMemory) << what << ": " << result.Error;
                EXPECT_TRUE(result.DuplicateIds.empty()) << what;
                ExpectOpenDatabaseKept(what);
            }
        }
    }
}

const char* const Gedcom =
    "0 HEAD\n1 SOUR Test\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Leeds\n"
    "1 FAMS @F1@\n1 NOTE @N1@\n1 SOUR @S1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Kid /Smith/\n1 FAMC @F1@\n1 OBJE\n2 FILE /photos/kid.jpg\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1920\n"
    "0 @N1@ NOTE A note\n0 @S1@ SOUR\n1 TITL Parish register\n1 REPO @R1@\n"
    "0 @R1@ REPO\n1 NAME County Record Office\n0 TRLR\n";

TEST_F(FailingAllocatorTest, ImportThatRunsOutOfMemoryFailsAndChangesNothing)
{
    // The log goes to memory-backed storage where there is one: it is
    // written, and synced, by every import.
    const fs::path logFolder =
        fs::is_directory("/dev/shm") ? MakeTempDir("/dev/shm/kestrin-memory") : dir_;
    GedcomImportLog log(logFolder / "IMPORT_ERR.TXT");
    NullProgress progress;
    GedcomImportOptions options;
    options.Log = &log;
    RecordStore whole;
    StoreBuilder(whole).Person("Kept", "Person");
    const long needed = CountAllocations(
        [&] { ASSERT_TRUE(ImportGedcomBytes(Gedcom, "test.ged", whole, progress, options).Ok()); });
    ASSERT_GT(needed, 0);
    for (const bool once : {true, false}) {
        // Memory that stays short is tried at every fourth allocation: each
        // run reads, stages and logs a whole file.
        for (long count = 0; count < needed; count += once ? 1 : 4) {
            const std::string what =
                std::string(once ? "once at " : "from ") + std::to_string(count);
            GedcomImportResult result;
            bool threw = false;
            {
                FailingAllocation failing(count, once);
                try {
                    result = ImportGedcomBytes(Gedcom, "test.ged", open_, progress, options);
                } catch (const std::bad_alloc&) {
                    threw = true; // the command that started it tells the user
                }
            }
            if (!threw && result.Ok()) {
                EXPECT_EQ(Counts(open_), Counts(whole)) << what;
                ClearRecordStore(open_);
                StoreBuilder(open_).Person("Kept", "Person");
                continue;
            }
            ExpectOpenDatabaseKept(what);
        }
    }
    if (logFolder != dir_) {
        fs::remove_all(logFolder);
    }
}

// A file large enough to be read by two threads, with memory short from
// each allocation of the reading on: whichever thread runs out, the import
// says that memory ran out (not that the file could not be read), and the
// program and the open database go on as they were.
TEST_F(FailingAllocatorTest, ImportOfAFileReadOnThreadsReportsMemory)
{
    const fs::path file = dir_ / "large.ged";
    {
        std::string text = "0 HEAD\n1 CHAR UTF-8\n";
        for (int i = 1; text.size() < (size_t(17) << 20); ++i)
            text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME John /Smith/\n";
        text += "0 TRLR\n";
        WriteBytes(file, text);
    }
    GedcomImportOptions options;
    options.TreeSplit.Threads = 2;
    GedcomImportLog log(dir_ / "IMPORT_ERR.TXT");
    options.Log = &log;
    const long reading = CountAllocations([&] {
        ASSERT_TRUE(ReadGedcomFileBytes(file, false, GedcomSplitThreads(options.TreeSplit)));
    });
    ASSERT_GT(reading, 0);
    Database db;
    {
        EditScope scope(db);
        StoreBuilder(scope.Store()).Person("Kept", "Person");
    }
    NullProgress progress;
    // The memory message itself is made first; with no memory even for
    // that, the import throws to the command that started it.
    const long saying = CountAllocations([] { (void)CommandResult::OutOfMemory(); });
    for (long count = saying; count <= saying + reading; ++count) {
        GedcomImportOutcome outcome;
        GedcomImportOptions given = options; // copied while there is memory
        {
            FailingAllocation failing(count, false);
            outcome = ImportGedcomIntoDatabase(db, file, progress, std::move(given));
        }
        EXPECT_EQ(outcome.Result.Status, CommandStatus::NotEnoughMemory) << count;
        EXPECT_EQ(outcome.Result.Key, "ERR_NOT_ENOUGH_MEMORY") << count;
        ASSERT_EQ(db.Store().Names.size(), 1u) << count;
        EXPECT_EQ(db.Store().Names.begin()->second.Given, "Kept") << count;
    }
}

// Each run of an append reads, stages and logs a whole file, and there are
// thousands of them: the allocations are shared out among shards that run
// side by side, every allocation still failed in turn by one of them.
constexpr int AppendShards = 8;

class FailingAppendTest : public FailingAllocatorTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(FailingAppendTest, RunsOutOfMemoryLeavingTheOpenDatabaseAsItWas)
{
    const fs::path logFolder =
        fs::is_directory("/dev/shm") ? MakeTempDir("/dev/shm/kestrin-memory") : dir_;
    GedcomImportLog log(logFolder / "IMPORT_ERR.TXT");
    NullProgress progress;
    GedcomImportOptions options;
    options.AppendMode = true;
    options.Log = &log;
    // Every file of the test on memory-backed storage where there is one:
    // each of the thousands of runs writes and syncs the log.
    const fs::path& dir = logFolder;
    const fs::path file = dir / "append.ged";
    WriteBytes(file, Gedcom);
    {
        RecordStore family;
        BuildFamily(family);
        Database scratch;
        scratch.ReplaceContents(family);
        ASSERT_TRUE(scratch.SaveAs(dir / "open.kvx").Ok());
    }
    Database db;
    ASSERT_TRUE(db.Open(dir / "open.kvx").Ok());
    auto saved = [&] {
        EXPECT_TRUE(db.WriteCopy(dir / "copy.kvx", false).Ok());
        return ReadBytes(dir / "copy.kvx");
    };
    const std::string before = saved();
    std::vector<size_t> whole;
    const long needed = CountAllocations([&] {
        ASSERT_TRUE(ImportGedcomIntoDatabase(db, file, progress, options).Result.Ok());
        whole = Counts(db.Store());
    });
    ASSERT_GT(needed, 0);
    ASSERT_TRUE(db.Open(dir / "open.kvx").Ok());
    int notices = 0;
    Subscription subscription = db.Subscribe([&](const ChangeNotice&) { ++notices; });
    for (const bool once : {true, false}) {
        // Memory that stays short is tried at every fourth allocation: each
        // run reads, stages and logs a whole file.
        const long stride = once ? 1 : 4;
        for (long count = stride * GetParam(); count < needed; count += stride * AppendShards) {
            const std::string what =
                std::string(once ? "once at " : "from ") + std::to_string(count);
            GedcomImportOutcome outcome;
            bool threw = false;
            notices = 0;
            {
                FailingAllocation failing(count, once);
                try {
                    outcome = ImportGedcomIntoDatabase(db, file, progress, options);
                } catch (const std::bad_alloc&) {
                    threw = true; // the command that started it tells the user
                }
            }
            if (!threw && outcome.Result.Ok()) {
                EXPECT_EQ(Counts(db.Store()), whole) << what;
                ASSERT_TRUE(db.Open(dir / "open.kvx").Ok());
                continue;
            }
            // One failure to tell, and the database untouched.
            EXPECT_TRUE(threw || !outcome.Result.Ok()) << what;
            EXPECT_EQ(notices, 0) << what;
            EXPECT_FALSE(db.Modified()) << what;
            EXPECT_EQ(db.Store().CheckIndexes(), "") << what;
            EXPECT_EQ(saved(), before) << what;
            // Nor is a half-written log left behind, held open until the
            // next import.
            for (const fs::directory_entry& entry : fs::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
                    << what << ": " << entry.path();
        }
    }
    if (logFolder != dir_) {
        fs::remove_all(logFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, FailingAppendTest, ::testing::Range(0, AppendShards));

// Commands of the windows that change the open database, each run as its
// window runs it: through RunCatchingOutOfMemory.
struct MemoryCase
{
    const char* Name;
    std::function<void(Database&)> Run;
};

// Answers every question Yes (the commands ask before they start) and keeps
// the last error's text in room made beforehand, so that recording it takes no
// memory while memory is short.
class QuietMessages final : public MessageSink
{
  public:
    QuietMessages() = default;
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;

    int ShowMessageBox(std::string_view text, int kind) override
    {
        if (kind == MkError) {
            ++Shown;
            if (text.size() <= Last.capacity())
                Last.assign(text);
        }
        return kind == MkConfirm || kind == MkWarningQuestion ? MrYes : MrOk;
    }
    int ShowMessageWithCheckBox(const CheckBoxMessage&, bool&) override { return MrYes; }
    int ShowMessageWithButtons(const ButtonsMessage&) override { return MrYes; }

    void Reset()
    {
        Shown = 0;
        Last.clear();
        Last.reserve(4096);
    }
    int Shown = 0;
    std::string Last;
};

class NoOpener final : public Opener
{
  public:
    bool OpenFile(const std::filesystem::path&) override { return true; }
    bool OpenUrl(std::string_view) override { return true; }
    bool StartProgram(const std::filesystem::path&, const std::vector<std::string>&) override
    {
        return true;
    }
};

// Private people with facts in order, names, notes and sources cited,
// duplicate notes, sources and repositories, families with children.
void BuildMaintenanceFamily(RecordStore& store)
{
    StoreBuilder b(store);
    const RecordId repo = b.Repository("County Record Office");
    b.Repository("County Record Office");
    const RecordId source = b.Source("Parish register", repo);
    const RecordId copy = b.Source("Parish register", repo);
    const RecordId note = b.Note("A note");
    const RecordId twin = b.Note("A note");
    for (int i = 0; i < 3; ++i) {
        const RecordId dad = b.Man("John " + std::to_string(i), "Smith");
        const RecordId mum = b.Woman("Mary", "Jones");
        b.Name(dad, "Jack", "Smyth");
        store.SetNoteId(*store.People.Find(dad), i == 0 ? note : twin);
        store.SetSourceId(*store.People.Find(mum), i == 0 ? source : copy);
        const RecordId family = b.Family(dad, mum);
        const RecordId kid = b.Person("Kid", "Smith");
        b.Child(family, kid);
        b.Fact(dad, 5, MakeDate(Part(1900 + i)), "Leeds");
        b.Fact(dad, 17, MakeDate(Part(1970 + i)), "York");
        b.FamilyFact(family, 6, MakeDate(Part(1925 + i)), "Leeds");
        b.Fact(kid, 5, MakeDate(Part(1930 + i)), "Leeds");
        b.Attachment(dad, "/photos/john.jpg");
        store.People.Find(dad)->IsPrivate = true;
        store.People.Find(kid)->IsPrivate = i == 1;
    }
}

// Replaces a place in facts and names, with or without the replace log.
void ReplaceLeeds(Database& db, bool logChanges)
{
    ReplaceOptions options;
    options.Search = "Leeds";
    options.Replacement = "Leeds, Yorkshire";
    options.LogChanges = logChanges;
    options.Kinds = 1 << ReplaceFacts | 1 << ReplaceNames;
    options.Masks = {1, 2, 0, 0, 0, 0};
    NoOpener opener;
    PerformGlobalReplace(db, options, opener, nullptr);
}

std::vector<MemoryCase> MaintenanceCases()
{
    return {
        {"user ids",
         [](Database& db) {
             UserIdChoice choice;
             choice.Ok = true;
             choice.Overwrite = true;
             choice.MakeUserID = [&db](RecordId id, bool family) {
                 return MakeUserID(db.Store(), id, family, UserIdFormats{});
             };
             ManageUserIdsFollowUp(db, choice);
         }},
        {"global replace", [](Database& db) { ReplaceLeeds(db, false); }},
        {"global replace with its log", [](Database& db) { ReplaceLeeds(db, true); }},
        {"manage living",
         [](Database& db) {
             EditScope scope(db);
             const std::vector<RecordId> people{2, 3, 4, 7};
             PrivatiseSelected(scope, people);
             TagDeceased(scope, people);
         }},
        {"strip private data",
         [](Database& db) {
             EditScope scope(db);
             StripState state;
             StripPrivateData(scope, StripOptions{}, state);
         }},
        {"manage living with its closing message",
         [](Database& db) {
             ApplyLivingChoice(db, LivingMode::Privatise, std::vector<RecordId>{2, 3, 4, 7});
         }},
        {"strip private data with its closing message",
         [](Database& db) {
             StripState state;
             StripResult result;
             {
                 EditScope scope(db);
                 result = StripPrivateData(scope, StripOptions{}, state);
             }
             TellStripResult(db.Services().Messages(), result);
         }},
        {"person merge",
         [](Database& db) {
             MergedData merged(1);
             for (const auto& [key, name] : db.Store().Names.Range(5))
                 merged.Add(name);
             for (const auto& [key, fact] : db.Store().PersonalFacts.Range(1))
                 merged.Add(fact);
             for (const auto& [key, fact] : db.Store().PersonalFacts.Range(5))
                 merged.Add(fact);
             MergeResult result;
             {
                 EditScope scope(db);
                 result = MergePeople(scope, 1, merged,
                                      MergeOptions{.Secondary = 5, .DeleteSecondary = true});
             }
             // As the window does: Failed is memory that ran out.
             if (result.Status == MergeStatus::Failed)
                 throw std::bad_alloc();
         }},
        {"evidence merge",
         [](Database& db) {
             NullProgress progress;
             NoOpener opener;
             MergeDuplicateEvidence(db, db.Services().Messages(), progress,
                                    FixedClock(ClockDateTime{2024, 5, 6, 7, 8, 9, 0}), opener);
         }},
    };
}

// A command either changes nothing and says so, or keeps its whole change
// and says what is missing after it (its log, its closing message).
TEST_F(FailingAllocatorTest, MaintenanceCommandsThatRunOutOfMemorySayWhetherTheirChangeStands)
{
    const fs::path home = UseTempHome("kestrin-memory-home");
    TextTablesFilled();
    const std::string memoryText = CommandResult::OutOfMemory().Text();
    const std::string keptText =
        CommandResult::Failure(TextTable::Err, "ERR_MEMORY_CHANGE_KEPT").Text();
    const std::string noLogText = CommandResult::Failure(TextTable::Err, "ERR_MEMORY_LOG_MISSING",
                                                         {ReplaceLogPath().string()})
                                      .Text();
    const fs::path file = dir_ / "open.kvx";
    {
        RecordStore family;
        BuildMaintenanceFamily(family);
        Database scratch;
        scratch.ReplaceContents(family);
        ASSERT_TRUE(scratch.SaveAs(file).Ok());
    }
    Database db;
    auto saved = [&] {
        EXPECT_TRUE(db.WriteCopy(dir_ / "copy.kvx", false).Ok());
        return ReadBytes(dir_ / "copy.kvx");
    };
    QuietMessages messages;
    db.UseServices(Services().Use(messages));
    for (const MemoryCase& command : MaintenanceCases()) {
        ASSERT_TRUE(db.Open(file).Ok());
        const std::string before = saved();
        long needed = 0;
        messages.Reset();
        needed = CountAllocations(
            [&] { ASSERT_TRUE(RunCatchingOutOfMemory(db, [&] { command.Run(db); })); });
        ASSERT_EQ(messages.Shown, 0) << command.Name;
        ASSERT_TRUE(db.Modified()) << command.Name;
        const std::string after = saved();
        ASSERT_NE(after, before) << command.Name;
        for (const bool once : {true, false}) {
            for (long count = 0; count < needed; ++count) {
                const std::string what = std::string(command.Name) +
                                         (once ? " once at " : " from ") + std::to_string(count);
                ASSERT_TRUE(db.Open(file).Ok()) << what;
                messages.Reset();
                bool done = false;
                {
                    FailingAllocation failing(count, once);
                    done = RunCatchingOutOfMemory(db, [&] { command.Run(db); });
                }
                EXPECT_EQ(db.Store().CheckIndexes(), "") << what;
                if (messages.Shown == 0) {
                    // Only the whole command may pass in silence.
                    EXPECT_TRUE(done) << what;
                    EXPECT_EQ(saved(), after) << what;
                    continue;
                }
                EXPECT_EQ(messages.Shown, 1) << what;
                if (messages.Last == memoryText) {
                    EXPECT_FALSE(done) << what;
                    EXPECT_FALSE(db.Modified()) << what;
                    EXPECT_EQ(saved(), before) << what;
                    continue;
                }
                // The change was kept before memory ran out: it stands whole.
                EXPECT_TRUE(messages.Last == keptText || messages.Last == noLogText)
                    << what << ": " << messages.Last;
                EXPECT_TRUE(db.Modified()) << what;
                EXPECT_EQ(saved(), after) << what;
            }
        }
    }
    fs::remove_all(home);
}

// A dictionary that fails to load for memory says so, and leaves nothing
// behind that fails the next load: a small dictionary failed at each of its
// allocations in turn, the installed one at points spread over its load.
TEST_F(FailingAllocatorTest, SpellingDictionaryThatRunsOutOfMemoryLoadsNextTime)
{
    WriteBytes(dir_ / "tiny.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    WriteBytes(dir_ / "tiny.dic", "3\ncafe\nhouse\ngarden\n");
    const struct
    {
        fs::path Base;
        long Points; // failure points tried; 0: every allocation
    } dictionaries[] = {{dir_ / "tiny", 0}, {"/usr/share/hunspell/en_US", 12}};
    for (const auto& dictionary : dictionaries) {
        if (!fs::exists(dictionary.Base.string() + ".dic"))
            continue;
        ScriptedMessages messages;
        const auto fresh = [&] {
            auto checker =
                std::make_unique<SpellChecker>(messages, dir_ / "user", std::vector<fs::path>{});
            checker->DictionaryPath = dictionary.Base.string();
            return checker;
        };
        long needed = 0;
        {
            auto checker = fresh();
            needed = CountAllocations([&] { ASSERT_TRUE(checker->OpenDictionary()); });
        }
        const long step = dictionary.Points == 0 ? 1 : std::max(1L, needed / dictionary.Points);
        for (long count = 0; count < needed; count += step) {
            const std::string what = dictionary.Base.string() + " at " + std::to_string(count);
            auto checker = fresh();
            bool threw = false;
            {
                FailingAllocation failing(count, true);
                try {
                    checker->OpenDictionary();
                } catch (const std::bad_alloc&) {
                    threw = true; // the window's command tells the user
                }
            }
            EXPECT_TRUE(messages.Messages().empty()) << what << ": " << messages.LastText();
            messages.Clear();
            if (threw) {
                EXPECT_FALSE(checker->Ready) << what;
            }
            // The next try, with memory back, loads.
            EXPECT_TRUE(checker->OpenDictionary()) << what;
            EXPECT_TRUE(checker->IsWordAccepted("house")) << what;
            EXPECT_FALSE(checker->IsWordAccepted("hosue")) << what;
            EXPECT_TRUE(messages.Messages().empty()) << what << ": " << messages.LastText();
            messages.Clear();
        }
    }
}

// A list cut short by memory must never pass for the whole answer: the
// family's children, or the groups of similar surnames.
TEST_F(FailingAllocatorTest, ListsThatRunOutOfMemoryFailInsteadOfComingBackShort)
{
    RecordStore store;
    StoreBuilder b(store);
    const RecordId family = b.Family(b.Man("John", "Smith"), b.Woman("Mary", "Smyth"));
    for (const char* given : {"Ann", "Bob", "Cat"})
        b.Child(family, b.Person(given, "Smith"));
    std::vector<const GenName*> names;
    for (const auto& [key, name] : store.Names)
        names.push_back(&name);

    const std::function<int()> lists[] = {
        [&] {
            ChildInfoList children;
            return ListFamilyChildren(store, children, family, ChildSortByBirth);
        },
        [&] {
            NameInfoList groups;
            return GroupSimilarSurnames(names, &groups, 0.8);
        },
    };
    for (const auto& list : lists) {
        int whole = 0;
        const long needed = CountAllocations([&] { whole = list(); });
        ASSERT_GT(whole, 0);
        for (long count = 0; count < needed; ++count) {
            FailingAllocation failing(count, true);
            // A sort may do without the memory it asked for; then the whole
            // list comes back.
            try {
                EXPECT_EQ(list(), whole) << count;
            } catch (const std::bad_alloc&) {
            }
        }
    }
}

// A web site that memory stops part-way never says that nothing was
// changed: the one message names how many files were written and that the
// site is incomplete, and no exception leaves the command.
TEST_F(FailingAllocatorTest, WebSiteStoppedByMemorySaysHowManyFilesWereWritten)
{
    const fs::path home = UseTempHome("kestrin-memory-home");
    TextTablesFilled();
    RecordStore store;
    BuildMaintenanceFamily(store);
    FixedClock clock{ClockDateTime{2024, 5, 17, 12, 0, 0, 0}};
    QuietMessages messages;
    NullProgress quiet;
    const auto run = [&](const fs::path& folder) {
        fs::create_directories(folder);
        auto context =
            std::make_unique<WebContext>(store, WebSettings{}, folder, clock, messages, quiet);
        InstallWebTokenHandlers(context->Handlers);
        return context;
    };
    long needed = 0;
    size_t written = 0;
    {
        auto whole = run(dir_ / "whole");
        needed = CountAllocations([&] { DispatchWebCommand(*whole, WebCommand::CompleteWebSite); });
        written = whole->PagesWritten.size();
        ASSERT_GT(written, 10u);
    }
    int stopped = 0;
    // Early, half way and late in the run, once (memory comes back) and
    // for good (only the short text can be shown).
    for (const long count : {needed / 10, needed / 2, needed * 9 / 10}) {
        for (const bool once : {true, false}) {
            const std::string what = (once ? "once at " : "from ") + std::to_string(count);
            auto context = run(dir_ / ("part" + std::to_string(count) + (once ? "a" : "b")));
            messages.Reset();
            {
                FailingAllocation failing(count, once);
                DispatchWebCommand(*context, WebCommand::CompleteWebSite);
            }
            if (messages.Shown == 0) {
                // A failure the run could do without.
                EXPECT_EQ(context->PagesWritten.size(), written) << what;
                continue;
            }
            ++stopped;
            EXPECT_EQ(messages.Shown, 1) << what;
            EXPECT_NE(messages.Last.find("incomplete"), std::string::npos) << what;
            EXPECT_EQ(messages.Last.find("Nothing was changed"), std::string::npos) << what;
            if (once) {
                const std::string count =
                    std::to_string(context->PagesWritten.size()) + " files were written";
                EXPECT_NE(messages.Last.find(count), std::string::npos) << what << messages.Last;
            }
        }
    }
    EXPECT_GT(stopped, 2);
    fs::remove_all(home);
}

} // namespace
} // namespace kestrin

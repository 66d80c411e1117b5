/*
 * Checks the GEDCOM exporter from the outside: a test fills an in-memory store, exports it into a
 * temporary folder and looks at the bytes, the log and the result it gets back. The base fixture
 * owns the clock, folders, log, store and builder, and a derived one adds a small family tree for
 * the selection tests. Broad output is compared with golden files byte for byte, which is why
 * clock and program version are pinned. Narrower tests search the text for lines that must or must
 * not occur. The tests of aborted and failed exports put a file at the destination first and check
 * that it survives.
 */
#include "exchange/gedcom_export.h"

#include "exchange/gedcom_log.h"

#include "model/access.h"
#include "model/clock.h"
#include "model/progress.h"
#include "support/file_size_limit.h"
#include "support/store_builder.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The environment variable is read at run time and wins over the path compiled in, so a test
// binary can be run against a source tree in another place.
fs::path GoldenPath(std::string_view name)
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) /
           "tests/exchange/data" / name;
}

// Compares with a golden file; KESTRIN_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(std::string_view name, const std::string& actual)
{
    const fs::path path = GoldenPath(name);
    // In update mode the function returns before any comparison, so a run with the variable set
    // proves nothing about the output. The rewritten files have to be read through before they are
    // kept.
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
        WriteBytes(path, actual);
        return;
    }
    const std::string expected = ReadBytes(path);
    // An empty golden file fails here with its path instead of showing up as a difference at byte
    // 0. The assertion leaves only this helper; the calling test goes on, so the log is still
    // compared when the file has failed.
    ASSERT_FALSE(expected.empty()) << path;
    if (expected == actual)
        return;
    // Stops at the first differing byte, or at the end of the shorter text when one is the
    // beginning of the other. The position is therefore at most the size of either text, which
    // keeps both substr calls below within range.
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // Shows up to 80 bytes before the difference and 80 from it on: a difference at byte 200
    // prints bytes 120 to 279, one at byte 30 starts from 0 because the unsigned subtraction would
    // wrap.
    const size_t from = at > 80 ? at - 80 : 0;
    FAIL() << name << " differs at byte " << at << "\nexpected: " << expected.substr(from, 160)
           << "\nactual:   " << actual.substr(from, 160);
}

// Owns a fresh directory for the life of the object and deletes it with everything in it at the
// end, so tests need not remove their files one by one.
class TempDir
{
  public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "kestrin-export-XXXXXX").string();
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // string's own writable buffer. The path is copied out of it before the local string goes
        // away.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

// Aborts once the position reaches a given value; records what it was told.
class ScriptedProgress final : public Progress
{
  public:
    // With the default of -1 the test in SetPosition cannot succeed, so such an object only
    // records and does not abort.
    explicit ScriptedProgress(int abortAt = -1) : abortAt_(abortAt) {}
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        Texts.emplace_back(text);
        Maximum = maximum;
        CanAbort = canAbort;
        // Starting again clears an earlier abort, while the texts and the finish count go on
        // growing over the life of the object.
        aborted_ = false;
    }
    void SetText(std::string_view) override {}
    // Only raises a flag that stays up until the next Start. Nothing is interrupted from here: the
    // export has to ask Aborted() to notice it.
    void SetPosition(int position) override
    {
        if (abortAt_ >= 0 && position >= abortAt_)
            aborted_ = true;
    }
    bool Aborted() const override { return aborted_; }
    void Finish() override { ++Finished; }

    // Gets one entry for each Start, so an empty list proves that the progress display was not
    // opened at all.
    std::vector<std::string> Texts;
    int Maximum = 0;
    bool CanAbort = false;
    int Finished = 0;

  private:
    int abortAt_;
    bool aborted_ = false;
};

class GedcomExportTest : public ::testing::Test
{
  protected:
    GedcomExportTest() : clock_({2026, 12, 16, 9, 5, 7, 0}) {}

    // Exports and returns the file's bytes; log entries go to Log.
    std::string Export(GedcomExportOptions options = {}, GedcomExportResult* result = nullptr)
    {
        // The options arrive by value, so filling in log, clock and version here changes nothing
        // for the caller. Whatever a test had set in these fields is replaced.
        options.Log = &log_;
        options.Services.Use(clock_);
        // The golden files hold this version, whatever the program's own.
        options.Program.FileVersion = "0.1.0";
        const fs::path file = dir_.Path() / "out.ged";
        GedcomExportResult local;
        // Binds to the caller's result or to a local one, so that the error text can be printed in
        // both cases.
        GedcomExportResult& r = result != nullptr ? *result : local;
        EXPECT_TRUE(ExportGedcom(store, header, file, options, &r)) << r.Error;
        // Log shows the log file as it stands after the latest export. A test that exports more
        // than once has to look at it before the next call.
        Log = ReadBytes(log_.Path());
        return ReadBytes(file);
    }

    // Runs an export with the test's log.
    bool ExportTo(const fs::path& file, GedcomExportOptions options = {},
                  GedcomExportResult* result = nullptr)
    {
        options.Log = &log_;
        options.Services.Use(clock_);
        return ExportGedcom(store, header, file, options, result);
    }

    // Builds options for a partial export. An empty list of people is a valid choice and means
    // that nobody is exported, not the whole database.
    GedcomExportOptions Selected(std::vector<RecordId> people, bool withFamily = true)
    {
        GedcomExportOptions options;
        options.WholeDatabase = false;
        options.Selection.PersonAndFamily = withFamily;
        options.Selection.SelectedPeople = std::move(people);
        return options;
    }

    // The order of the members matters, since they are built from top to bottom: log_ needs the
    // path of logDir_, and b works on store. The log has a folder of its own because tests count
    // the entries of dir_ and expect just the exported file there.
    FixedClock clock_;
    TempDir dir_;
    TempDir logDir_;
    GedcomExportLog log_{logDir_.Path() / "EXPORT_ERR.TXT"};
    RecordStore store;
    GenHeader header;
    StoreBuilder b{store};
    std::string Log;
};

// Every record kind and tag, and every warning of the log.
TEST_F(GedcomExportTest, EverythingFixtureMatchesGolden)
{
    header.Copyright = "(c) 2026 The Smiths";
    header.Comment = "Family tree\nof the Smiths";
    header.Researcher = "Ann Researcher";
    header.AddressLine1 = "1 Main Street";
    header.AddressLine3 = "Springfield";
    header.Phone = "a | |b";
    header.Email = "ann@example.org";
    header.URL = "https://example.org/tree";

    const RecordId repo = b.Repository("County Archive");
    GenHolder& archive = *store.Repositories.Find(repo);
    archive.AddressLine1 = "Archive Road 2";
    archive.AddressLine2 = "Town";
    archive.Phone = "555-1234";
    archive.Email = "desk@archive.example";
    archive.Abbreviation = "CA";
    archive.Detail = "Open Mondays";
    // This repository has no name, only an abbreviation, so the golden file fixes what is written
    // for it.
    const RecordId abbrevOnly = b.Repository("");
    store.Repositories.Find(abbrevOnly)->Abbreviation = "ABC";

    const RecordId census = b.Source("Census 1881", repo);
    GenSource& source = *store.Sources.Find(census);
    source.SourceAuthor = "Registrar General";
    source.SourceLocation = "London";
    source.Detail = "Piece 123\nFolio 4";
    source.Date = MakeDate(Part(2001, 5, 2));
    // Only two repositories exist in this store, and 77 is the ID of neither, so this source
    // refers to a holder that cannot be found.
    const RecordId lostHolder = b.Source("Parish register", 77);
    store.Sources.Find(lostHolder)->Date =
        MakeDate(Part(1800, 0, 0, 1), Part(1810, 0, 0, 3), GenDate::Range);

    const RecordId note = b.Note("Emails go to a@b.\r\nSecond line\n");
    store.Notes.Find(note)->Date = MakeDate(Part(2020, 1, 31));
    // A note without text. It is linked to John's name below, so the export meets a pointer to an
    // empty record.
    const RecordId emptyNote = b.Note("");

    const RecordId john = b.Man("John", "Smith");
    GenPerson& johnRecord = *store.People.Find(john);
    johnRecord.UserID = "JS-1";
    johnRecord.IsPrivate = true;
    store.SetNoteId(johnRecord, note);
    store.SetSourceId(johnRecord, census);
    GenName& johnName = *GetPreferredName(store.Names, john);
    johnName.Title = "Sir";
    johnName.Familiar = "Jack";
    johnName.Suffix = "Jr.";
    johnName.Surety = 2;
    johnName.Date = MakeDate(Part(1900));
    store.SetNoteId(johnName, emptyNote);
    GenName& alias = b.Name(john, "Johann", "Schmidt\nWeber");
    alias.Type = 2;
    store.SetSourceId(alias, census);

    GenFact& birth = b.Fact(john, 5, MakeDate(Part(1850, 3, 4)), "Leeds,\nYorkshire");
    store.SetSourceId(birth, census);
    b.Fact(john, 17);
    b.Fact(john, 7, {}, "Churchyard");
    b.Fact(john, 29).Detail = "Farmer";
    b.Fact(john, 29);
    // A user-defined fact keeps its type name inside the detail text, between ##_USERTYPE= and
    // _##, with the real detail after it. The three facts of this type cover a named type with a
    // two-line detail, a detail without the marker, and a type name that itself holds a line
    // break.
    b.Fact(john, 39).Detail = "##_USERTYPE=Hobby_##Chess\nand cards";
    b.Fact(john, 39).Detail = "Unnamed";
    b.Fact(john, 39).Detail = "##_USERTYPE=Two\nlines_##x";
    GenFact& range =
        b.Fact(john, 1, MakeDate(Part(1851, 0, 0, 1), Part(1852, 0, 0, 0), GenDate::Range));
    range.Surety = 2;
    range.Detail = "Long\ndetail";
    b.Fact(john, 11, MakeDate(Part(1700, 2, 10, 0, 1)));
    b.Fact(john, 20, MakeDate(Part(1750, 1, 1), Part(1751, 0, 0), GenDate::Dual));
    b.Fact(john, 25, MakeDate(Part(1760, 0, 0, 0, 5)));
    GenAttach& photo = b.Attachment(john, "photos/john.jpg");
    photo.Fileinfo = "#TAGGED4REPORT#||image/jpeg|";
    photo.Detail = "Taken 1890";
    store.SetSourceId(photo, census);

    const RecordId mary = b.Woman("Mary", "Jones");
    const RecordId pat = b.Person("Pat", "Smith", 3);
    const RecordId nameless = b.Nameless(1);

    // Mary as prime and John as partner: HUSB and WIFE change places.
    const RecordId family = b.Family(mary, john);
    GenFamily& familyRecord = *store.Families.Find(family);
    familyRecord.UserID = "F-1";
    store.SetNoteId(familyRecord, note);
    GenFact& marriage = b.FamilyFact(family, 6, MakeDate(Part(1875, 6, 1)), "St Mary's");
    store.SetNoteId(marriage, note);
    b.FamilyFact(family, 1).Detail = "Golden wedding";
    b.FamilyFact(family, 13).Detail = "##_USERTYPE=Blessing_##";
    b.FamilyFact(family, 3, MakeDate(Part(1890, 0, 0, 2))).Surety = 3;
    b.Attachment(family, "wedding.png", true).Fileinfo = "#TAGGED4REPORT#";

    // Adopted by the prime (Mary) only, by both, and a birth child whose
    // link has its own note and source and mixed relations.
    GenChild& adopted = b.Child(family, pat, AdoptedRelation, BirthRelation, 1);
    store.SetSourceId(adopted, census);
    b.Child(family, nameless, AdoptedRelation, AdoptedRelation, 2);
    const RecordId kid = b.Person("Kid", "Smith");
    GenChild& kidLink = b.Child(family, kid, BirthRelation, BirthRelation, 3);
    store.SetNoteId(kidLink, note);

    // An ID of 0 stands for no partner, so this is a family with one parent and no children.
    const RecordId lone = b.Family(kid, 0);
    (void)lone;

    GedcomExportResult result;
    const std::string file = Export({}, &result);
    // The fixture's texts are plain ASCII, so nothing forces the file into UTF-8.
    EXPECT_FALSE(result.Utf8);
    ExpectGolden("export_everything.ged", file);
    ExpectGolden("export_everything.log", Log);
}

// Long values are cut into CONC lines within the 255-byte line, line breaks
// give CONT lines, and no cut sits next to a blank.
TEST_F(GedcomExportTest, ContinuationFixtureMatchesGolden)
{
    // Inserts the notes directly because their IDs have to be chosen: the number is part of the
    // line and so counts towards its length.
    auto note = [this](RecordId id, std::string text) {
        GenNote record;
        record.ID = id;
        record.Detail = std::move(text);
        store.InsertNote(std::move(record));
    };
    // Repeats the alphabet up to 300 characters, so the letter at a cut tells its place within 26:
    // offset 25 is z and offset 26 is a again. It holds no blank, so a cut is free to fall
    // anywhere.
    std::string ruler;
    for (int i = 0; ruler.size() < 300; ++i)
        ruler += static_cast<char>('a' + i % 26);
    // The longest text that fits. "0 @N12@ NOTE " takes 13 bytes and the line end 2, and 13 + 240
    // + 2 is 255. The next note is one byte longer and needs a continuation. A one-digit ID would
    // shift this limit by one.
    note(12, ruler.substr(0, 240));
    note(13, ruler.substr(0, 241));
    note(14, "a\n\nb");
    // The run of blanks is longer than a line, so within it there is no place to cut that has no
    // blank beside it. The next note consists of nothing else.
    note(15, "x" + std::string(300, ' ') + "y");
    note(16, std::string(300, ' '));
    note(17, ruler.substr(0, 230) + " " + ruler.substr(0, 30));
    // At signs in text values are written doubled, so these 200 characters can take 400 bytes. The
    // length has to be reckoned on what is written, not on what is stored.
    note(18, std::string(200, '@'));
    note(19, "ends with a break\n");
    // Even the short prefix "1 TITL " pushes this over the limit: 7 + 250 + 2 is 259 bytes.
    const RecordId title = b.Source(ruler.substr(0, 250));
    store.Sources.Find(title)->Detail = ruler + ruler;
    const RecordId person = b.Person("Ann", ruler.substr(0, 260));
    b.Fact(person, 29).Detail = ruler.substr(0, 250) + "\n" + ruler.substr(0, 10);

    const std::string file = Export();
    ExpectGolden("export_continuation.ged", file);
    // No line of the file is longer than 255 bytes with its line end.
    size_t start = 0;
    // Here start is the first byte after the previous line end, and end + 2 - start counts the
    // current line with its CR and LF.
    for (size_t end = file.find("\r\n"); end != std::string::npos; end = file.find("\r\n", start)) {
        EXPECT_LE(end + 2 - start, 255u) << file.substr(start, end - start);
        start = end + 2;
    }
    // Holds only if the last line also ends in CR LF; otherwise a tail that the loop did not
    // measure would be left over.
    EXPECT_EQ(start, file.size());
}

TEST_F(GedcomExportTest, CharacterSetFollowsTheTexts)
{
    // Both accented letters exist in the one-byte character set, so each is a single byte in the
    // first export: 0xEB and 0xFC.
    const RecordId zoe = b.Person("Zo\u00eb", "M\u00fcller");
    GedcomExportResult result;
    std::string file = Export({}, &result);
    EXPECT_FALSE(result.Utf8);
    EXPECT_NE(file.find("1 CHAR ANSI\r\n"), std::string::npos);
    EXPECT_NE(file.find("1 NAME Zo\xeb/M\xfcller/"), std::string::npos) << file;

    // One person whose letters do not fit turns the whole file to UTF-8, so the names of the first
    // person also change their bytes, as the checks below show.
    const RecordId lodz = b.Person("Wojciech", "\u0141\u00f3d\u017a");
    b.Fact(lodz, 5, {}, "\u0141\u00f3d\u017a \u2013 \u65e5\u672c");
    file = Export({}, &result);
    EXPECT_TRUE(result.Utf8);
    EXPECT_NE(file.find("1 CHAR UTF-8\r\n"), std::string::npos);
    EXPECT_NE(file.find("1 NAME Zo\u00eb/M\u00fcller/"), std::string::npos);
    EXPECT_NE(file.find("2 PLAC \u0141\u00f3d\u017a \u2013 \u65e5\u672c\r\n"), std::string::npos);

    // A selection without the person who does not fit stays Windows-1252.
    file = Export(Selected({zoe}), &result);
    EXPECT_FALSE(result.Utf8);
    EXPECT_NE(file.find("1 CHAR ANSI"), std::string::npos);
}

// Three generations: grandparents gp1+gp2, parents dad+mum (dad a child of
// the grandparents), kid, and kid's own family with a spouse and grandkid;
// an unrelated person stays out of every selection.
class GedcomSelectionTest : public GedcomExportTest
{
  protected:
    // Builds the tree from the top down, because a family needs the IDs of its partners and a
    // child link the ID of its family. Dad ends up as a partner in two families, which shows
    // whether a selection follows all of them.
    GedcomSelectionTest()
    {
        gp1 = b.Man("Gp", "One");
        gp2 = b.Woman("Gm", "One");
        gpFamily = b.Family(gp1, gp2);
        dad = b.Man("Dad", "One");
        b.Child(gpFamily, dad);
        mum = b.Woman("Mum", "Two");
        parents = b.Family(dad, mum);
        kid = b.Man("Kid", "One");
        b.Child(parents, kid);
        spouse = b.Woman("Spouse", "Three");
        kidFamily = b.Family(kid, spouse);
        grandkid = b.Person("Grandkid", "One");
        b.Child(kidFamily, grandkid);
        stranger = b.Person("Stranger", "Four");
        // The step-mother's family: dad with a second wife.
        second = b.Woman("Second", "Five");
        dadSecond = b.Family(dad, second);
    }

    // Calls the collecting step alone, without writing a file, so the sets of people and families
    // can be compared directly.
    GedcomExportSets Collect(GedcomSelectionOptions options)
    {
        GedcomExportSets sets;
        EXPECT_TRUE(CollectGedcomSelection(store, options, sets, NoWaitCursor()));
        return sets;
    }

    RecordId gp1, gp2, gpFamily, dad, mum, parents, kid, spouse, kidFamily, grandkid, stranger,
        second, dadSecond;
};

TEST_F(GedcomSelectionTest, CollectsPeopleAndFamiliesByOption)
{
    using Ids = std::set<RecordId>;
    struct Case
    {
        const char* what;
        bool withFamily;
        int ancestors;
        int descendants;
        Ids people;
        Ids families;
    };
    // All rows start from dad. Each generation walked brings in the people's families with their
    // other partners: one step up reaches gp1 and gp2, while mum and second come along as dad's
    // wives but kid does not. One step down reaches kid and, through kidFamily, spouse; grandkid
    // needs a second step although kidFamily is already in the set.
    const std::vector<Case> cases = {
        {"partners and children", true, 0, 0, {dad, mum, kid, second}, {parents, dadSecond}},
        {"people only", false, 0, 0, {dad}, {}},
        {"one generation of ancestors",
         false,
         1,
         0,
         {dad, gp1, gp2, mum, second},
         {gpFamily, parents, dadSecond}},
        {"one generation of descendants",
         false,
         0,
         1,
         {dad, mum, second, kid, spouse},
         {parents, dadSecond, kidFamily}},
        {"two generations of descendants",
         false,
         0,
         2,
         {dad, mum, second, kid, spouse, grandkid},
         {parents, dadSecond, kidFamily}},
    };
    for (const Case& c : cases) {
        GedcomSelectionOptions options;
        options.PersonAndFamily = c.withFamily;
        // A count of 0 switches the direction off, so one number in the table sets both the flag
        // and the depth.
        options.WithAncestors = c.ancestors > 0;
        options.AncestorGenerations = c.ancestors;
        options.WithDescendants = c.descendants > 0;
        options.DescendantGenerations = c.descendants;
        options.SelectedPeople = {dad};
        const GedcomExportSets sets = Collect(options);
        EXPECT_EQ(sets.People, c.people) << c.what;
        EXPECT_EQ(sets.Families, c.families) << c.what;
    }

    // Two generations of ancestors from the kid: parents and grandparents,
    // every family of theirs with its other partner, but no other children.
    GedcomSelectionOptions options;
    options.PersonAndFamily = false;
    options.WithAncestors = true;
    options.AncestorGenerations = 2;
    options.SelectedPeople = {kid};
    const GedcomExportSets sets = Collect(options);
    EXPECT_EQ(sets.People, (Ids{gp1, gp2, dad, mum, kid, spouse, second}));
    EXPECT_EQ(sets.Families, (Ids{gpFamily, parents, kidFamily, dadSecond}));
}

TEST_F(GedcomSelectionTest, SelectedExportPointsOnlyToExportedRecords)
{
    const RecordId note = b.Note("about dad");
    // The source is linked to dad and the repository only to the source, so the repository must be
    // found through two steps.
    const RecordId source = b.Source("Dad's papers", b.Repository("Attic"));
    store.SetNoteId(*store.People.Find(dad), note);
    store.SetSourceId(*store.People.Find(dad), source);
    b.Note("unused");

    std::string file = Export(Selected({dad}, false));
    EXPECT_EQ(file.find("FAM"), std::string::npos) << "no FAM, FAMC or FAMS: " << file;
    EXPECT_NE(file.find("0 @N1@ NOTE about dad\r\n"), std::string::npos);
    EXPECT_EQ(file.find("@N2@"), std::string::npos);
    EXPECT_NE(file.find("0 @S1@ SOUR\r\n1 TITL Dad's papers\r\n1 REPO @R1@\r\n"),
              std::string::npos);
    EXPECT_NE(file.find("0 @R1@ REPO\r\n1 NAME Attic\r\n"), std::string::npos);

    GedcomExportOptions options = Selected({dad});
    options.Selection.WithEvidence = false;
    file = Export(options);
    EXPECT_EQ(file.find("NOTE"), std::string::npos);
    // Looks for the pointer form because the header of a GEDCOM file has a SOUR line of its own,
    // which names the writing program.
    EXPECT_EQ(file.find("SOUR @"), std::string::npos);
    EXPECT_EQ(file.find("REPO"), std::string::npos);
    EXPECT_NE(file.find("0 @F" + std::to_string(parents) + "@ FAM\r\n"), std::string::npos);
    // The parents' family of dad is not exported: no FAMC to it.
    EXPECT_EQ(file.find("FAMC @F" + std::to_string(gpFamily) + "@"), std::string::npos);
    EXPECT_NE(file.find("FAMC @F" + std::to_string(parents) + "@"), std::string::npos);

    file = Export(Selected({}));
    // The trailer with its line end is 8 bytes long, so this compares the very end of the file.
    EXPECT_EQ(file.substr(file.size() - 8), "0 TRLR\r\n");
    EXPECT_EQ(file.find("INDI"), std::string::npos);
}

TEST_F(GedcomExportTest, ProgressOpensAboveThresholdAndAbortKeepsOldFile)
{
    // 3 steps for header, submitter and trailer plus 1997 people: no progress.
    for (int i = 0; i < 1997; ++i)
        b.Person("P", "Q");
    const fs::path file = dir_.Path() / "tree.ged";
    WriteBytes(file, "old contents");
    GedcomExportOptions options;
    ScriptedProgress quiet;
    options.ProgressWindow = &quiet;
    EXPECT_TRUE(ExportTo(file, options));
    EXPECT_TRUE(quiet.Texts.empty());

    // One more person makes 3 + 1998 = 2001 steps, the smallest count in this test that opens the
    // display, and the same number is expected as its maximum.
    b.Person("P", "Q");
    ScriptedProgress shown;
    options.ProgressWindow = &shown;
    EXPECT_TRUE(ExportTo(file, options));
    ASSERT_EQ(shown.Texts, std::vector<std::string>{"Exporting GEDCOM"});
    EXPECT_EQ(shown.Maximum, 2001);
    EXPECT_TRUE(shown.CanAbort);
    EXPECT_EQ(shown.Finished, 1);
    const std::string written = ReadBytes(file);

    // Aborts about halfway through the people, when a good part of the output has already been
    // produced.
    ScriptedProgress aborting(1000);
    options.ProgressWindow = &aborting;
    GedcomExportResult result;
    EXPECT_FALSE(ExportTo(file, options, &result));
    EXPECT_EQ(result.Status, GedcomExportStatus::Aborted);
    // The counts describe what reached the destination, so they are 0 although the run had got to
    // step 1000.
    EXPECT_EQ(result.PeopleWritten, 0);
    EXPECT_EQ(ReadBytes(file), written);
    // The one entry is tree.ged itself; a temporary file left by the aborted run would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);
}

TEST_F(GedcomExportTest, FailedWriteKeepsOldFile)
{
    // The NAME line alone takes 43 bytes for each person, which makes 129000 for 3000 people and
    // so goes past the limit of 100000 set below.
    for (int i = 0; i < 3000; ++i)
        b.Person("Person", "With a long enough surname");
    const fs::path file = dir_.Path() / "tree.ged";
    WriteBytes(file, "old contents");
    GedcomExportResult result;
    {
        FileSizeLimit limit(100000);
        EXPECT_FALSE(ExportTo(file, {}, &result));
    }
    EXPECT_EQ(result.Status, GedcomExportStatus::WriteFailed);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(result.PeopleWritten, 0);
    EXPECT_EQ(result.FamiliesWritten, 0);
    EXPECT_EQ(ReadBytes(file), "old contents");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 1);

    // A read-only file is not replaced.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(ExportTo(file, {}, &result));
    EXPECT_EQ(result.Status, GedcomExportStatus::OpenFailed);
    EXPECT_NE(result.Error.find("the file is read-only"), std::string::npos) << result.Error;
    EXPECT_EQ(ReadBytes(file), "old contents");

    // A folder that does not exist counts as a failure to open, not as a failed write.
    EXPECT_FALSE(ExportTo(dir_.Path() / "missing" / "tree.ged", {}, &result));
    EXPECT_EQ(result.Status, GedcomExportStatus::OpenFailed);
}

} // namespace
} // namespace kestrin

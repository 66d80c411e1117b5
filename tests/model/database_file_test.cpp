/*
 * Tests writing a record store to a database file and reading it back, in the plain and the
 * compressed layout, and copying one person between stores as a clip. Most data comes from
 * BuildEverything, which fills a store and a header; tests save these, load the result and compare
 * bytes or single records. LoadText goes the other way and loads handwritten sections, to show
 * what the reader accepts, drops or corrects. The fixture gives each test a folder of its own and
 * a clock that stands still, so that saved bytes can be compared. Records are looked up by fixed
 * numbers, which depend on the order in which BuildEverything creates them.
 */
#include "model/clock.h"
#include "model/database_file.h"
#include "model/person_clip.h"
#include "model/progress.h"

#include "support/file_size_limit.h"
#include "support/store_builder.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// Inflates a whole file through zlib. gzread returns 0 at the end and a negative number on an
// error, and the loop stops on both, so a damaged file gives the text read up to the damage. zlib
// also passes a plain file through unchanged, so a correct result alone does not prove that the
// file was compressed.
std::string Gunzip(const fs::path& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    std::string out;
    char buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<size_t>(got));
    }
    gzclose(file);
    return out;
}

// A database that uses every field the file holds, with texts that need
// escaping, characters inside and outside Windows-1252 and line breaks.
void BuildEverything(RecordStore& store, GenHeader& header)
{
    StoreBuilder b(store);
    // Ids count up from 1 for each kind of record in order of creation. This is repository 1, and
    // the persons below become 1, 2 and 3; moving or adding calls changes the numbers other tests
    // look up.
    const RecordId repo = b.Repository("County <Record> Office");
    GenHolder& holder = *store.Repositories.Find(repo);
    holder.AddressLine1 = "1 High St";
    holder.AddressLine3 = "Leeds";
    holder.Phone = "0113 1 | 0113 2";
    holder.Email = "a@b.org";
    holder.URL = "https://example.org/?a=1&b=2";
    holder.Abbreviation = "CRO";
    holder.Detail = "Opening hours\r\nMon-Fri";
    b.Repository("");
    store.Repositories.Find(2)->Abbreviation = "Abbr only";

    // The first two of the special characters exist in Windows-1252 and the third does not. The
    // leading spaces and the line break have to survive as well.
    const RecordId note = b.Note("  indented first line\r\nsecond line with é, € and Ł");
    store.Notes.Find(note)->Date = MakeDate(Part(1900, 5, 6));
    const RecordId source = b.Source("Parish register", repo);
    GenSource& src = *store.Sources.Find(source);
    src.SourceAuthor = "O'Brien & Sons";
    src.SourceLocation = "\"Archive\"";
    src.Detail = "[b]bold[/b] 50%s";
    src.Date = MakeDate(Part(1850), Part(1860, 0, 0, 0, 1), GenDate::Range);

    const RecordId dad = b.Man("John Paul", "Smith");
    const RecordId mum = b.Woman("Mary", "Jones");
    const RecordId kid = b.Person("Zoë", "Smith");
    GenPerson& father = *store.People.Find(dad);
    father.UserID = "JS-1";
    // The same note and source are linked again from the alias, the birth, the family and the
    // child link. The clip test relies on this sharing to show that a note used several times is
    // copied once.
    store.SetNoteId(father, note);
    store.SetSourceId(father, source);
    father.IsPrivate = true;
    store.People.Find(kid)->BirthSex = 3;

    GenName& alias = b.Name(dad, "Jack", "Smyth");
    // Type 3 is the row labelled "Spousal Name", which the file writes as the keyword "Spouse".
    alias.Type = 3;
    alias.DisplayAs = 2;
    alias.Title = "Rev.";
    alias.Suffix = "Jr";
    alias.Familiar = "J";
    alias.Surety = 2;
    alias.Date = MakeDate(Part(1700, 2, 10, 0, 1), Part(1701, 2, 21), GenDate::Dual);
    store.SetNoteId(alias, note);
    store.SetSourceId(alias, source);

    GenFact& birth = b.Fact(dad, 5, MakeDate(Part(1870, 3, 1, 1)), "Leeds, Yorkshire");
    birth.Detail = "at home";
    birth.Surety = 1;
    store.SetNoteId(birth, note);
    store.SetSourceId(birth, source);
    GenFact& own = b.Fact(kid, 39);
    // The name of a user-defined fact type is packed into Detail and taken out again by
    // GetUserType(). Assigning Detail after this line would lose "Sailing".
    own.Detail = own.BuildUserTypeDetail("Sailing");
    own.Date = MakeDate(Part(0), Part(1920), GenDate::Range); // known only by its end
    b.Fact(kid, 17, MakeDate(Part(1950, 0, 0, 3)));

    const RecordId family = b.Family(dad, mum);
    GenFamily& fam = *store.Families.Find(family);
    fam.UserID = "F1";
    store.SetNoteId(fam, note);
    store.SetSourceId(fam, source);
    GenFact& marriage = b.FamilyFact(family, 6, MakeDate(Part(1895, 6, 2, 2)), "St Mary's");
    store.SetSourceId(marriage, source);
    GenChild& link = b.Child(family, kid, 0, 1, 1);
    store.SetNoteId(link, note);
    store.SetSourceId(link, source);

    GenAttach& photo = b.Attachment(dad, "/home/me/photos/john smith.jpg");
    photo.Fileinfo = "JPG|#TAGGED4REPORT#";
    photo.Detail = "Portrait";
    store.SetSourceId(photo, source);
    // Persons and families are numbered separately, so the last argument is needed to tell that
    // this attachment belongs to family 1 and not to person 1.
    b.Attachment(family, "", true).Detail = "no file";

    // Only the first date is given here. Saving makes the date a dual one and puts the day of the
    // save into its second part.
    header.Created = MakeDate(Part(2001, 1, 2));
    header.DBInfo = "Smith family";
    header.Copyright = "© me";
    header.Comment = "Draft";
    header.Researcher = "A. Researcher";
    header.AddressLine2 = "Flat 2";
    header.AddressLine4 = "Yorkshire";
    // The item before the bar is blank. It is kept here for the comparison with the stored file,
    // and replaced in the round trip test because a load would drop it.
    header.Phone = "  | 555";
    header.Email = "me@example.org";
}

// Gives each test a fresh folder, removed with its contents afterwards, so that files of the same
// name in two tests do not meet.
class DatabaseFileTest : public ::testing::Test
{
  protected:
    void SetUp() override { dir_ = MakeTempDir("kestrin-db"); }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    // Saving writes the current date into the header. With a fixed one, two saves of the same
    // store give the same bytes, and the stored reference file stays valid from day to day.
    FixedClock clock_{ClockDateTime{2026, 12, 16, 10, 30, 0, 0}};
};

// The environment variable wins over the path compiled in, so a built test can still find its data
// when the source tree lies elsewhere.
fs::path DataFile(std::string_view name)
{
    const char* source = std::getenv("KESTRIN_SOURCE_DIR");
    return fs::path(source != nullptr ? source : KESTRIN_SOURCE_DIR_DEFAULT) / "tests/model/data" /
           name;
}

TEST_F(DatabaseFileTest, SavesBothLayoutsExactly)
{
    RecordStore store;
    GenHeader header;
    BuildEverything(store, header);
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "family.kvx", store, header, false, clock_));
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "family.kvc", store, header, true, clock_));
    const std::string plain = ReadBytes(dir_ / "family.kvx");
    // With this variable set, the test overwrites its own reference file in the source tree and
    // then compares the output with itself, which passes. Use it after an intended change of the
    // format, and look through the changed reference by hand before keeping it.
    if (std::getenv("KESTRIN_UPDATE_GOLDEN") != nullptr) {
        WriteBytes(DataFile("everything.kvx"), plain);
    }
    EXPECT_EQ(plain, ReadBytes(DataFile("everything.kvx")));

    // The compact layout is the plain one without line ends and indentation.
    std::string compact;
    // Builds the expected compact text: "\r\n\t<Names />" becomes "<Names />". The index moves
    // from the carriage return to the line feed, then over the tabs, and the loop's own step
    // leaves the last skipped character. A line break within a record's text would vanish here too
    // if it stood raw in the file, so the comparison holds only while the writer escapes it.
    for (size_t i = 0; i < plain.size(); ++i) {
        // At the last character, plain[i + 1] reads the terminating null, which std::string
        // allows.
        if (plain[i] == '\r' && plain[i + 1] == '\n') {
            ++i;
            while (i + 1 < plain.size() && plain[i + 1] == '\t') {
                ++i;
            }
        } else {
            compact += plain[i];
        }
    }
    EXPECT_EQ(Gunzip(dir_ / "family.kvc"), compact);
    // The first two bytes are the gzip signature. This check is needed because Gunzip would return
    // the same text for a file that was not compressed at all.
    EXPECT_EQ(ReadBytes(dir_ / "family.kvc").substr(0, 2), "\x1f\x8b");
}

TEST_F(DatabaseFileTest, RoundTripGivesTheSameStoreAndBytes)
{
    RecordStore store;
    GenHeader header;
    BuildEverything(store, header);
    header.Phone = "555"; // an empty contact item is the one thing a load drops
    for (const bool compress : {false, true}) {
        const fs::path first = dir_ / (compress ? "a.kvc" : "a.kvx");
        const fs::path second = dir_ / (compress ? "b.kvc" : "b.kvx");
        ASSERT_TRUE(SaveDatabaseXml(first, store, header, compress, clock_));
        // The file is read through a window that moves on; tiny reads move
        // it across every kind of boundary.
        for (const size_t chunk : {size_t{1}, size_t{7}, size_t{100}}) {
            RecordStore loaded;
            GenHeader loadedHeader;
            DatabaseLoadResult result;
            ASSERT_TRUE(LoadDatabaseXml(first, loaded, loadedHeader, &result, {.ReadChunk = chunk}))
                << result.Error << chunk;
            ASSERT_TRUE(SaveDatabaseXml(second, loaded, loadedHeader, compress, clock_));
            // Compressed files are compared by the text they hold, so this test does not depend on
            // how zlib packed it.
            EXPECT_EQ(compress ? Gunzip(first) : ReadBytes(first),
                      compress ? Gunzip(second) : ReadBytes(second))
                << chunk;
        }
        // Once more with the default limits; this store is kept for the detailed checks below.
        RecordStore loaded;
        GenHeader loadedHeader;
        DatabaseLoadResult result;
        ASSERT_TRUE(LoadDatabaseXml(first, loaded, loadedHeader, &result)) << result.Error;
        EXPECT_TRUE(result.DuplicateIds.empty());
        // An empty text means that the indexes agree with the records.
        EXPECT_EQ(loaded.CheckIndexes(), "");
        ASSERT_TRUE(SaveDatabaseXml(second, loaded, loadedHeader, compress, clock_));
        EXPECT_EQ(compress ? Gunzip(first) : ReadBytes(first),
                  compress ? Gunzip(second) : ReadBytes(second));

        EXPECT_EQ(loaded.Notes.Find(1)->Detail,
                  "  indented first line\r\nsecond line with é, € and Ł");
        const GenFact& own = loaded.PersonalFacts.Range(3).begin()->second;
        EXPECT_EQ(own.GetUserType(), "Sailing");
        // The start of this range has year 0. A date known only by its end still counts as set.
        EXPECT_EQ(own.Date.EndDate.Year, 1920);
        EXPECT_TRUE(own.Date.IsSet());
        // "Leeds" was saved from the third address line while the second was empty. The file does
        // not keep the gap, so the lines move up on loading.
        EXPECT_EQ(loaded.Repositories.Find(1)->AddressLine2, "Leeds");
        EXPECT_EQ(loaded.Repositories.Find(1)->Phone, "0113 1 | 0113 2");
        EXPECT_EQ(loadedHeader.Phone, "555");
        EXPECT_EQ(loadedHeader.Email, "me@example.org");
        EXPECT_EQ(loadedHeader.Created.EndDate, Part(2026, 12, 16));
        // In the store, personal and family records are told apart by a flag. Loading has to set
        // it for records from the family sections, or they would pass for records of the person
        // with the same number.
        EXPECT_EQ(loaded.FamilyFacts.begin()->second.Flags, GenFact::FamilyFactFlag);
        EXPECT_EQ(loaded.FamilyAttachments.begin()->second.Flags, GenAttach::FamilyAttachFlag);
    }
}

TEST_F(DatabaseFileTest, SaveSetsDefaultDescriptionAndEmptyStoreHasTenSections)
{
    RecordStore store;
    GenHeader header;
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "My Family.KVX", store, header, false, clock_));
    // Saving changes the caller's header: an empty description is filled with the file name
    // without folder and extension, here "My Family" from "My Family.KVX".
    EXPECT_EQ(header.DBInfo, "My Family");
    EXPECT_EQ(header.Created.Type, GenDate::Dual);
    const std::string text = ReadBytes(dir_ / "My Family.KVX");
    // Sections without records are still written, as an element that closes itself. Repositories
    // are the exception and are left out when there are none.
    EXPECT_NE(text.find("\t<Names />\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t<FamilyAttachments />\r\n</Kestrin>\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Repositories"), std::string::npos);
    // The extension decides on compression, and its case does not matter.
    EXPECT_TRUE(IsCompressedDatabaseName("x.KvC"));
    EXPECT_FALSE(IsCompressedDatabaseName("x.kvx"));
}

TEST_F(DatabaseFileTest, FailedSaveKeepsTheOldFile)
{
    RecordStore store;
    GenHeader header;
    BuildEverything(store, header);
    const fs::path target = dir_ / "keep.kvx";
    // The old file is there before the first attempt, so a save that wrote straight into it would
    // be noticed.
    WriteBytes(target, "old contents");
    for (const bool compress : {false, true}) {
        // The limit of 200 bytes is far below the size of the document, so the failure comes while
        // writing and not when the file is opened.
        FileSizeLimit limit(200); // as a full disk
        std::string error;
        EXPECT_FALSE(SaveDatabaseXml(target, store, header, compress, clock_, &error));
        EXPECT_FALSE(error.empty());
    }
    // The old contents can survive only if the new text goes into another file until it is
    // complete. That is the file with ".saving-" in its name which StepsAfterFullDisk looks for.
    EXPECT_EQ(ReadBytes(target), "old contents");
    // A missing folder is not created; the save fails instead.
    EXPECT_FALSE(SaveDatabaseXml(dir_ / "no such folder" / "x.kvc", store, header, true, clock_));
}

// Counts the records written (in steps of the progress) after the file being
// written reached its size limit, from which on every write fails.
class StepsAfterFullDisk final : public Progress
{
  public:
    // Takes the folder the save writes to and the size in bytes at which the file counts as full.
    // The size has to equal the limit set by FileSizeLimit, or the steps are counted from the
    // wrong moment.
    StepsAfterFullDisk(fs::path folder, uintmax_t limit) : folder_(std::move(folder)), limit_(limit)
    {
    }
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    // The position itself does not matter, as each call counts as one step. The folder is looked
    // at during the call, so the count follows the state of the file at that step.
    void SetPosition(int) override
    {
        ++Steps;
        if (Full()) {
            ++StepsWhenFull;
        }
    }
    // Never asks to stop, so that the save can end early only by its own failure.
    bool Aborted() const override { return false; }
    void Finish() override {}

    int Steps = 0;
    int StepsWhenFull = 0;

  private:
    // Finds the unfinished file by a part of its name, since the test does not know the whole
    // name. Without such a file, before it is created or after it is removed, the answer is false
    // and the step counts as one before the failure.
    bool Full() const
    {
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename().string().find(".saving-") != std::string::npos &&
                entry.file_size() >= limit_) {
                return true;
            }
        }
        return false;
    }

    fs::path folder_;
    uintmax_t limit_;
};

TEST_F(DatabaseFileTest, SaveStopsSoonAfterTheDiskIsFull)
{
    RecordStore store;
    StoreBuilder builder(store);
    // Enough persons to make the document larger than the limit below, so that the save has to
    // fail on the way. With fewer, it could succeed.
    for (int i = 0; i < 150000; ++i) {
        builder.Person("Given", "Surname");
    }
    // Past the size from which the file is written on a thread of its own.
    constexpr uintmax_t Limit = uintmax_t{6} << 20;
    const fs::path target = dir_ / "large.kvx";
    GenHeader header;
    StepsAfterFullDisk progress(dir_, Limit);
    {
        FileSizeLimit limit(Limit);
        std::string error;
        EXPECT_FALSE(SaveDatabaseXml(target, store, header, false, clock_, &error, &progress));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    }
    // No file of this name existed before, so a failed save must not leave one behind, not even a
    // part of it.
    EXPECT_FALSE(fs::exists(target));
    // The whole document takes 73 steps; a few go by until the failure of
    // the writing thread is seen.
    EXPECT_GT(progress.Steps, progress.StepsWhenFull);
    EXPECT_LE(progress.StepsWhenFull, 3) << "of " << progress.Steps;
}

TEST_F(DatabaseFileTest, BrokenFilesAreRefusedAndTheOpenDatabaseStays)
{
    const std::string good =
        std::string(DatabaseFileProlog) +
        "<Kestrin><People><Person ID=\"PERS1\"><BirthSex>Male</BirthSex></Person>"
        "</People></Kestrin>";
    struct Case
    {
        std::string name;
        std::string contents;
    };
    // A hundred elements inside each other, closed properly, so the depth is the one thing for
    // which this document can be refused.
    std::string deep = std::string(DatabaseFileProlog) + "<Kestrin><People><Person ID=\"PERS2\">";
    for (int i = 0; i < 100; ++i) {
        deep += "<a>";
    }
    for (int i = 0; i < 100; ++i) {
        deep += "</a>";
    }
    deep += "</Person></People></Kestrin>";
    // "</Kestrin>" has 10 characters. Cutting 10 removes just the end of the root element, while
    // cutting 12 also takes the last two characters of "</People>" and leaves a tag unfinished.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 12)},
        {"no root end", good.substr(0, good.size() - 10)},
        {"mismatched", std::string(DatabaseFileProlog) +
                           "<Kestrin><People><Person ID=\"PERS2\"></People></Kestrin>"},
        {"other root", std::string(DatabaseFileProlog) + "<Gramps><People /></Gramps>"},
        {"empty", ""},
        {"garbage", std::string(300, '\x01')},
        {"too deep", deep},
        {"bad inside item",
         std::string(DatabaseFileProlog) +
             "<Kestrin><People><Person ID=\"PERS2\" <x/></Person></People></Kestrin>"},
    };
    RecordStore store;
    GenHeader header;
    // One person and a description stand for the open database. They would change if a load wrote
    // into the store before the whole document was accepted.
    StoreBuilder(store).Person("Kept", "Person");
    header.DBInfo = "open database";
    for (const auto& c : cases) {
        const fs::path path = dir_ / "broken.kvx";
        WriteBytes(path, c.contents);
        DatabaseLoadResult result;
        EXPECT_FALSE(LoadDatabaseXml(path, store, header, &result)) << c.name;
        EXPECT_FALSE(result.Error.empty()) << c.name;
        // The same file in reads of 5 bytes, so that the damage is also met where tags are split
        // between two reads.
        EXPECT_FALSE(LoadDatabaseXml(path, store, header, &result, {.ReadChunk = 5}))
            << c.name << " in small reads";
        EXPECT_EQ(store.People.size(), 1u) << c.name;
        EXPECT_EQ(store.Names.begin()->second.Given, "Kept") << c.name;
        EXPECT_EQ(header.DBInfo, "open database") << c.name;
    }
    EXPECT_FALSE(LoadDatabaseXml(dir_ / "missing.kvx", store, header));

    // A damaged gzip stream is refused too.
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "ok.kvc", store, header, true, clock_));
    std::string gz = ReadBytes(dir_ / "ok.kvc");
    // Half of the file keeps the gzip signature but loses the end of the stream with its checksum
    // and length.
    WriteBytes(dir_ / "cut.kvc", gz.substr(0, gz.size() / 2));
    EXPECT_FALSE(LoadDatabaseXml(dir_ / "cut.kvc", store, header));
    EXPECT_EQ(store.People.size(), 1u);
}

// Loads a document made of the given sections and returns the store.
struct Loaded
{
    RecordStore store;
    GenHeader header;
    DatabaseLoadResult result;
    // Kept for the test to assert on. An ASSERT within LoadText would leave only that function,
    // and the test would go on.
    bool ok = false;
};

// Wraps the sections in the root element, writes them to the path, replacing a file already there,
// and loads them. Without the declaration the document begins with "<Kestrin>", which sends it
// through the other way of reading.
void LoadText(Loaded& loaded, const fs::path& path, std::string_view body, bool declaration = true)
{
    WriteBytes(path, (declaration ? std::string(DatabaseFileProlog) : std::string()) + "<Kestrin>" +
                         std::string(body) + "</Kestrin>\r\n");
    loaded.ok = LoadDatabaseXml(path, loaded.store, loaded.header, &loaded.result);
}

TEST_F(DatabaseFileTest, ReaderIsLenientWithinItems)
{
    Loaded l;
    // An id is four characters of prefix and a number. A missing, zero or too large number drops
    // the person, as does a section with an unknown name. Leading zeros do not count, so PERS007
    // is person 7. The prefix of a person is not compared, so FAMY12 becomes person 12 and PERS12
    // after it is a duplicate. That leaves two persons, 7 and 12.
    LoadText(
        l, dir_ / "x.kvx",
        "<Unknown><Person ID=\"PERS9\" /></Unknown>"
        "<Families><Family ID=\"FAMY1\"><PrimeID ID=\"PERS1\" /></Family></Families>"
        "<People>"
        "<Person ID=\"PERS0\" /><Person ID=\"PERS\" /><Person ID=\"PE\" /><Person />"
        "<Person ID=\"PERS007\"><BirthSex>male</BirthSex><IsPrivate>True</IsPrivate></Person>"
        "<Person ID=\"FAMY12\"><BirthSex>Female</BirthSex></Person>"
        "<Person ID=\"PERS12\"><BirthSex>Male</BirthSex></Person>"
        "<Person ID=\"PERS99999999999\" />"
        "</People>"
        "<Names><Name ID=\"NAME1\" Type=\"Spouse\"><PersonID ID=\"PERS7\" />"
        "<Surname> Smith </Surname><Given>&#x0D;&#x0A;</Given></Name>"
        "<Name ID=\"NAME2\" Type=\"spouse\"><PersonID ID=\"PERS7\" "
        "/><Surname>B</Surname></Name></Names>"
        "<PersonalFacts><Fact ID=\"XXXX1\" Type=\"Birth\"><ReferenceID ID=\"PERS7\" /></Fact>"
        "<Fact ID=\"PFCT2\" Type=\"Birth\"><Place>Nowhere</Place></Fact>"
        "<Fact ID=\"PFCT3\" Type=\"Death\"><ReferenceID ID=\"PERS7\" />"
        "<Date "
        "Type=\"Weird\"><StartDate><DateVal><Year>1900</Year></DateVal></StartDate></Date></Fact>"
        "</PersonalFacts>"
        "<FamilyFacts><Fact ID=\"PFCT1\" Type=\"Marriage\"><ReferenceID ID=\"FAMY1\" "
        "/></Fact></FamilyFacts>"
        "<Children><Child ID=\"CHLD1\"><PersonID ID=\"PERS7\" /><FamilyID ID=\"FAMY1\" />"
        "<Parent2Relation><Relationship ParentID=\"PERS0\" Type=\"Step\" /></Parent2Relation>"
        "<Ordinal>x</Ordinal></Child></Children>"
        "<Header><Created><PeopleCount>5</PeopleCount><Version>1.0</Version></Created></Header>");
    ASSERT_TRUE(l.ok) << l.result.Error;
    EXPECT_EQ(l.store.People.size(), 2u);
    const GenPerson* seven = l.store.People.Find(7);
    ASSERT_NE(seven, nullptr);
    // "male" and "True" are written in the wrong case. Both are ignored without refusing the
    // person, so the fields keep their defaults.
    EXPECT_EQ(seven->BirthSex, 0);
    EXPECT_FALSE(seven->IsPrivate);
    EXPECT_EQ(l.store.People.Find(12)->BirthSex, 2); // the first of the two with id 12 stays
    EXPECT_EQ(l.result.DuplicateIds, std::vector<std::string>{"PERS12"});

    auto names = l.store.Names.Range(7);
    ASSERT_EQ(std::distance(names.begin(), names.end()), 2);
    // Names are trimmed: " Smith " gives "Smith", and a given name of nothing but a line break
    // gives an empty one. The detail of a note is not, as its leading spaces in the round trip
    // test show.
    EXPECT_EQ(names.begin()->second.Surname, "Smith");
    EXPECT_EQ(names.begin()->second.Given, "");
    EXPECT_EQ(names.begin()->second.Type, 3);
    EXPECT_EQ(std::next(names.begin())->second.Type, 0); // keywords are case-sensitive

    std::vector<const GenFact*> facts;
    for (const auto& [key, fact] : l.store.PersonalFacts) {
        facts.push_back(&fact);
    }
    // A wrong prefix, a missing owner and an unknown kind of date cost a fact some of its fields,
    // but not its place in the store.
    ASSERT_EQ(facts.size(), 3u);
    // Facts without an owner are filed under person 0. The range is checked for being empty first,
    // so that a missing fact fails the assertion below instead of reading past the end.
    const GenFact* noOwner =
        l.store.PersonalFacts.Range(0).begin() != l.store.PersonalFacts.Range(0).end()
            ? &l.store.PersonalFacts.Range(0).begin()->second
            : nullptr;
    ASSERT_NE(noOwner, nullptr);
    // Without an owner the fact also loses its type, although the file says "Birth"; its place is
    // kept.
    EXPECT_EQ(noOwner->Type, -1);
    EXPECT_EQ(noOwner->Place, "Nowhere");
    EXPECT_EQ(l.store.PersonalFacts.Range(7).begin()->second.Type, -1); // prefix XXXX
    // An unknown kind of date discards the whole date, including its valid year 1900.
    EXPECT_FALSE(std::next(l.store.PersonalFacts.Range(7).begin())->second.Date.IsSet());
    // The PFCT prefix makes the reader look for "Marriage" among the personal facts, where it is
    // not found, hence -1. The family section still makes it a family fact.
    const GenFact& married = l.store.FamilyFacts.begin()->second;
    EXPECT_EQ(married.Type, -1); // the section decides the kind, the prefix picks the table
    EXPECT_TRUE(married.IsFamilyFact());

    const GenChild& link = l.store.ChildLinks.begin()->second;
    // A relation to person 0 means no parent, and an ordinal that is not a number reads as 0.
    EXPECT_EQ(link.Parent2Relation.ParentID, 0u);
    EXPECT_EQ(link.Ordinal, 0);
    // The count is taken from the file as it stands, although the document holds two persons. The
    // version in the file, 1.0, is not taken over.
    EXPECT_EQ(l.header.PeopleCount, 5);
    EXPECT_EQ(l.header.Version, "6.0.1");
}

// Months and days are 16-bit fields: a number beyond one must not wrap
// round into a real month or day.
TEST_F(DatabaseFileTest, OversizedMonthOrDayStaysOutOfRange)
{
    Loaded l;
    LoadText(l, dir_ / "x.kvx",
             "<PersonalFacts><Fact ID=\"PFCT1\" Type=\"Birth\"><ReferenceID ID=\"PERS1\" />"
             "<Date Type=\"Single\"><StartDate><DateVal><Year>1900</Year><Month>65537</Month>"
             "<Day>-65535</Day></DateVal></StartDate></Date></Fact></PersonalFacts>");
    ASSERT_TRUE(l.ok) << l.result.Error;
    const DateVal& part = l.store.PersonalFacts.begin()->second.Date.StartDate;
    // Cut down to 16 bits, 65537 and -65535 would both become 1, a real month and day. They are
    // held at the ends of the range instead, where they can be recognised as invalid.
    EXPECT_EQ(part.Month, 32767);
    EXPECT_EQ(part.Day, -32768);
}

TEST_F(DatabaseFileTest, LayoutIsDetectedFromTheFirstBytes)
{
    // Without a declaration the file is read through gzip, which passes
    // plain text through.
    Loaded plainWithout;
    // The spaces make the file longer than the 100 bytes by which a plain file is told, so the
    // missing declaration and not the length decides.
    LoadText(plainWithout, dir_ / "a.kvx",
             "<People><Person ID=\"PERS1\" /></People>" + std::string(200, ' '), false);
    EXPECT_TRUE(plainWithout.ok) << plainWithout.result.Error;
    EXPECT_EQ(plainWithout.store.People.size(), 1u);

    Loaded upper;
    // A declaration in capitals is accepted too, and so are spaces after the end of the root
    // element.
    WriteBytes(
        dir_ / "b.kvx",
        "<?XML version=\"1.0\"?><Kestrin><People><Person ID=\"PERS3\" /></People></Kestrin>" +
            std::string(100, ' '));
    EXPECT_TRUE(LoadDatabaseXml(dir_ / "b.kvx", upper.store, upper.header));
    EXPECT_NE(upper.store.People.Find(3), nullptr);
}

TEST_F(DatabaseFileTest, BatchesReadOnWorkerThreadsGiveWhatTheCallingThreadGives)
{
    RecordStore store;
    GenHeader header;
    BuildEverything(store, header);
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "every.kvx", store, header, false, clock_));
    std::string document = ReadBytes(dir_ / "every.kvx");
    // A second person 1, whose id the user is told about.
    const size_t people = document.find("<Person ");
    ASSERT_NE(people, std::string::npos);
    // Inserted ahead of the original person 1, so this one is kept and the original is reported as
    // the duplicate.
    document.insert(people, "<Person ID=\"PERS1\"><BirthSex>Female</BirthSex></Person>\r\n");
    // A link of a later family first, so that the links come out of order.
    const size_t children = document.find("<Child ");
    ASSERT_NE(children, std::string::npos);
    document.insert(children, "<Child ID=\"CHLD9\"><PersonID ID=\"PERS1\" />"
                              "<FamilyID ID=\"FAMY9\" /></Child>\r\n");
    WriteBytes(dir_ / "twice.kvx", document);
    // The same with a stray "<" in the last section, which finding the items
    // tells; and also with attributes without a value in the first, which
    // only parsing does: the first of them is the failure.
    std::string damaged = document;
    damaged.insert(damaged.rfind("</Holder>"), "<");
    WriteBytes(dir_ / "damaged.kvx", damaged);
    // The last and the first given name are damaged, far enough apart to fall into different
    // batches. With several workers the later one may fail first, yet the one nearer the start has
    // to be reported. The 7 is the length of "<Given>".
    damaged.replace(damaged.rfind("<Given>"), 7, "<Given y>");
    damaged.replace(damaged.find("<Given>"), 7, "<Given x>");
    WriteBytes(dir_ / "unparsable.kvx", damaged);

    // Batches of an item or two, and of a few, handed to the workers.
    for (const size_t batch : {size_t{1}, size_t{700}}) {
        for (const char* name : {"twice.kvx", "damaged.kvx", "unparsable.kvx"}) {
            Loaded here;
            Loaded worker;
            // Without workers the calling thread parses everything, which gives the result the
            // workers are measured against.
            here.ok = LoadDatabaseXml(dir_ / name, here.store, here.header, &here.result,
                                      {.BatchSize = batch, .Workers = 0});
            worker.ok = LoadDatabaseXml(dir_ / name, worker.store, worker.header, &worker.result,
                                        {.BatchSize = batch, .Workers = 3});
            ASSERT_EQ(here.ok, worker.ok) << name << batch;
            EXPECT_EQ(here.result.Error, worker.result.Error) << name << batch;
            EXPECT_EQ(here.result.ErrorOffset, worker.result.ErrorOffset) << name << batch;
            EXPECT_EQ(here.result.DuplicateIds, worker.result.DuplicateIds) << name << batch;
            if (!here.ok) {
                // unparsable.kvx contains the stray "<" as well, but its first bad attribute lies
                // in an earlier section, so the message has to be about the attribute.
                EXPECT_NE(here.result.Error.find(std::string(name) == "damaged.kvx" ? "malformed"
                                                                                    : "attribute"),
                          std::string::npos)
                    << here.result.Error;
                // A refused document leaves nothing in the two stores to compare.
                continue;
            }
            EXPECT_EQ(worker.result.DuplicateIds, std::vector<std::string>{"PERS1"});
            EXPECT_EQ(worker.store.CheckIndexes(), "");
            EXPECT_EQ(here.store.CheckIndexes(), "");
            EXPECT_EQ(here.store.ChildLinks.size(), 2u);
            // Saving both stores and comparing the bytes checks their fields and the order of
            // their records in one step.
            ASSERT_TRUE(SaveDatabaseXml(dir_ / "here.kvx", here.store, here.header, false, clock_));
            ASSERT_TRUE(
                SaveDatabaseXml(dir_ / "worker.kvx", worker.store, worker.header, false, clock_));
            EXPECT_EQ(ReadBytes(dir_ / "here.kvx"), ReadBytes(dir_ / "worker.kvx")) << batch;
        }
    }
}

TEST_F(DatabaseFileTest, SectionsWrittenInPiecesOnWorkerThreadsGiveWhatOneThreadWrites)
{
    RecordStore store;
    GenHeader header;
    BuildEverything(store, header);
    StoreBuilder b(store);
    // Makes 12 persons and 13 names in all, as person 1 has an alias. Pieces of two then leave a
    // single name for the last piece.
    for (int i = 0; i < 9; ++i) {
        b.Person("Given" + std::to_string(i), "Surname & Co");
    }
    // Pieces of one record and of two, so that a last piece is short.
    for (const bool compress : {false, true}) {
        const fs::path here = dir_ / (compress ? "here.kvc" : "here.kvx");
        // Written without workers, as the reference for the files written in pieces.
        ASSERT_TRUE(SaveDatabaseXml(here, store, header, compress, clock_, nullptr, nullptr,
                                    nullptr, {.Workers = 0}));
        for (const size_t piece : {size_t{1}, size_t{2}}) {
            const fs::path pieces = dir_ / (compress ? "pieces.kvc" : "pieces.kvx");
            ASSERT_TRUE(SaveDatabaseXml(pieces, store, header, compress, clock_, nullptr, nullptr,
                                        nullptr, {.PieceRecords = piece, .Workers = 3}));
            // Compressed files are compared without inflating them, so the packed bytes must not
            // depend on the size of the pieces or on the threads either.
            EXPECT_EQ(ReadBytes(pieces), ReadBytes(here)) << compress << piece;
        }
    }
}

TEST_F(DatabaseFileTest, ManyItemsAreReadAcrossParsingPieces)
{
    RecordStore store;
    GenHeader header;
    StoreBuilder b(store);
    // 3000 notes of about 3000 characters make some 9 MB of text. The number at the end of each
    // tells whether notes were mixed up between pieces.
    const std::string longText(3000, 'x');
    for (int i = 0; i < 3000; ++i) {
        b.Note(longText + std::to_string(i));
    }
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "big.kvc", store, header, true, clock_));
    ASSERT_TRUE(SaveDatabaseXml(dir_ / "big.kvx", store, header, false, clock_));
    // Whole and in reads smaller than a parsing piece, so that the window
    // moves on while a piece is being collected.
    for (const char* name : {"big.kvc", "big.kvx"}) {
        // The first size takes the file in one read and the second in several. The third, 65539
        // bytes, is an odd number, so that reads do not end at round offsets.
        for (const size_t chunk : {size_t{16} << 20, size_t{1} << 20, size_t{65536} + 3}) {
            Loaded l;
            ASSERT_TRUE(
                LoadDatabaseXml(dir_ / name, l.store, l.header, &l.result, {.ReadChunk = chunk}))
                << l.result.Error;
            ASSERT_EQ(l.store.Notes.size(), 3000u);
            // Ids start at 1 and the numbers in the texts at 0, so note 3000 ends in 2999.
            EXPECT_EQ(l.store.Notes.Find(3000)->Detail, longText + "2999");
            EXPECT_EQ(l.store.Notes.Find(1)->Detail, longText + "0");
        }
    }
}

TEST_F(DatabaseFileTest, PersonClipCarriesThePersonAndItsEvidence)
{
    RecordStore from;
    GenHeader header;
    BuildEverything(from, header);
    const std::string clip = WritePersonClip(from, 1);
    EXPECT_TRUE(clip.starts_with(
        "<?xml version=\"1.0\" ?><NevraPersonClip><Repositories><Holder ID=\"REPO1\">"));
    // The copied note has a line break in its text, so this also shows that the break is escaped
    // and not written raw.
    EXPECT_EQ(clip.find("\r\n"), std::string::npos);
    // An unknown person gives a clip with empty sections, not an empty text.
    EXPECT_NE(WritePersonClip(from, 99).find(
                  "<People /><Names /><PersonalFacts /><PersonalAttachments />"),
              std::string::npos);

    RecordStore to;
    StoreBuilder b(to);
    b.Person("A", "One");
    b.Person("B", "Two");
    b.Person("C", "Four");
    // Leaves ids 1 and 2 in use, and 4 after the insertion below. The first paste then gets 3 and
    // the second 5, the next number after the last.
    to.ErasePerson(3);
    GenPerson four;
    four.ID = 4;
    to.InsertPerson(four);
    b.Note("existing");
    const RecordId first = ReadPersonClip(to, clip);
    EXPECT_EQ(first, 3u); // the gap is filled first
    const RecordId second = ReadPersonClip(to, clip);
    EXPECT_EQ(second, 5u);
    // The note used by the person, a name and a fact is copied once per paste.
    EXPECT_EQ(to.Notes.size(), 3u);
    const GenPerson& pasted = *to.People.Find(first);
    // Note 1 was in the store before, so the copy of the first paste is note 2 and that of the
    // second note 3, three in all. The link has to point at the copy, not at the number used in
    // the clip.
    EXPECT_EQ(pasted.NoteID, 2u);
    for (const auto& [key, name] : to.Names.Range(first)) {
        EXPECT_EQ(name.ID, 0u);
        // The alias carries the note while the person's main name has none, so a name without a
        // note is passed over.
        if (name.NoteID != 0) {
            EXPECT_EQ(name.NoteID, 2u);
        }
    }
    // The target store had no repositories, so the first one pasted gets number 1, and the pasted
    // source has to be linked to it.
    EXPECT_EQ(to.Sources.Find(pasted.SourceID)->HolderID, 1u);
    EXPECT_EQ(to.CheckIndexes(), "");

    // Reordered sections: sources before their repositories lose the link;
    // names before the person are dropped.
    std::string reordered = clip;
    const size_t repoStart = reordered.find("<Repositories>");
    const size_t repoEnd = reordered.find("</Repositories>") + std::strlen("</Repositories>");
    const std::string repos = reordered.substr(repoStart, repoEnd - repoStart);
    reordered.erase(repoStart, repos.size());
    // Puts the repositories behind the sources. Links are resolved while reading, so a source can
    // find only a repository read before it.
    reordered.insert(reordered.find("<Notes>"), repos);
    const RecordId third = ReadPersonClip(to, reordered);
    // The source is still pasted and linked to the person; only its repository is lost.
    EXPECT_EQ(to.Sources.Find(to.People.Find(third)->SourceID)->HolderID, 0u);

    // A whole database has another root element and is not taken for a clip. The result 0 means
    // that nothing was pasted, as it does for text that is not XML; it cannot be mistaken for a
    // person, since ids start at 1.
    EXPECT_EQ(
        ReadPersonClip(
            to,
            "<?xml version=\"1.0\"?><Kestrin><People><Person ID=\"PERS1\"/></People></Kestrin>"),
        0u);
    EXPECT_EQ(ReadPersonClip(to, "not xml at all"), 0u);
}

} // namespace
} // namespace kestrin

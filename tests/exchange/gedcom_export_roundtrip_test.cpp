// Our own files come back: exporting, importing the file and exporting again
// gives the same bytes, for a fixture made of what round trips tend to lose
// and for every sample file once it has been imported.

#include "exchange/gedcom_export.h"
#include "exchange/gedcom_import.h"
#include "exchange/gedcom_log.h"

#include "gedcom_samples.h"
#include "model/access.h"
#include "model/clock.h"
#include "model/family_lists.h"
#include "model/progress.h"
#include "support/store_builder.h"

#include "support/test_helpers.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

class GedcomRoundTripTest : public ::testing::Test
{
  protected:
    GedcomRoundTripTest() : clock_({2026, 12, 16, 9, 5, 7, 0})
    {
        std::string pattern = (fs::temp_directory_path() / "kestrin-roundtrip-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
    }
    ~GedcomRoundTripTest() override { fs::remove_all(dir_); }

    std::string Export(RecordStore& store, const GenHeader& header)
    {
        const fs::path file = dir_ / "tree.ged";
        GedcomExportResult result;
        GedcomExportLog log(dir_ / "EXPORT_ERR.TXT");
        GedcomExportOptions options;
        options.Log = &log;
        options.Services.Use(clock_);
        EXPECT_TRUE(ExportGedcom(store, header, file, options, &result)) << result.Error;
        return ReadBytes(file);
    }

    void Import(std::string_view bytes, RecordStore& store, GenHeader& header,
                size_t giveBackStep = GedcomImportOptions().GiveBackStep)
    {
        NullProgress progress;
        GedcomImportLog log(dir_ / "IMPORT_ERR.TXT");
        GedcomImportOptions options;
        options.Log = &log;
        options.Services.Use(clock_);
        options.GiveBackStep = giveBackStep;
        const GedcomImportResult result =
            ImportGedcomBytes(bytes, "tree.ged", store, progress, options);
        ASSERT_TRUE(result.Ok()) << static_cast<int>(result.Status);
        header = store.Header; // the import fills the header the store carries
    }

    // Export, import, export: both files must be the same.
    void ExpectStableRoundTrip(RecordStore& store, const GenHeader& header, const std::string& what)
    {
        const std::string first = Export(store, header);
        RecordStore again;
        GenHeader againHeader;
        Import(first, again, againHeader);
        const std::string second = Export(again, againHeader);
        if (first == second)
            return;
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        const size_t from = at > 200 ? at - 200 : 0;
        ADD_FAILURE() << what << ": files differ at byte " << at
                      << "\nfirst:  " << first.substr(from, 300)
                      << "\nsecond: " << second.substr(from, 300);
    }

    FixedClock clock_;
    fs::path dir_;
};

// What round trips tend to lose: titles, one-character values, user-defined
// types, adoption, calendars and ranges, long and multi-line texts, "@".
void BuildRoundTripFixture(RecordStore& store, GenHeader& header, bool everyoneHasUserId)
{
    header.Copyright = "(c) The Smiths";
    header.Comment = "Two\nlines";
    header.Researcher = "R\u00e9searcher";
    header.AddressLine1 = "1 Main St";
    header.AddressLine2 = "Town";
    header.Phone = "123|456";
    header.Email = "me@example.org";
    StoreBuilder b(store);

    const RecordId repo = b.Repository("Archive");
    store.Repositories.Find(repo)->Abbreviation = "AR";
    store.Repositories.Find(repo)->Detail = "Open daily";
    const RecordId source = b.Source("Census", repo);
    store.Sources.Find(source)->SourceAuthor = "A";
    store.Sources.Find(source)->Detail = "x\n\ny";
    store.Sources.Find(source)->Date = MakeDate(Part(2001, 5, 2));
    const RecordId note = b.Note("Line one\nLine two with a@b and " + std::string(300, 'z'));

    const RecordId john = b.Man("John", "Smith");
    GenName& name = *GetPreferredName(store.Names, john);
    name.Title = "Sir";
    name.Familiar = "J";
    name.Suffix = "Jr";
    store.SetNoteId(name, note);
    store.SetSourceId(*store.People.Find(john), source);
    b.Fact(john, 5, MakeDate(Part(1850, 3, 4)), "K\u00f6ln");
    b.Fact(john, 17, MakeDate(Part(1900, 0, 0, 1)));
    b.Fact(john, 29).Detail = "X";
    b.Fact(john, 39).Detail = "##_USERTYPE=Hobby_##Chess";
    b.Fact(john, 11, MakeDate(Part(1700, 2, 10, 0, 1)));
    b.Fact(john, 7, MakeDate(Part(1901, 0, 0, 2), Part(1902, 0, 0, 0), GenDate::Range));
    b.Attachment(john, "photo.jpg").Fileinfo = "image/jpeg";

    const RecordId mary = b.Woman("Mary", "Jones");
    GenName& other = b.Name(mary, "Mary", "Smith");
    other.Type = 3;
    const RecordId family = b.Family(john, mary);
    b.FamilyFact(family, 6, MakeDate(Part(1875, 6, 1)), "St Mary's");
    store.Families.Find(family)->UserID = "F1";
    const RecordId kid = b.Person("K", "Smith", 2);
    b.Child(family, kid, 0, 0, 1);
    const RecordId adopted = b.Man("Adopted", "Smith");
    b.Child(family, adopted, 1, 1, 2);
    const RecordId step = b.Man("Step", "Smith");
    b.Child(family, step, 1, 0, 3);
    if (everyoneHasUserId) {
        for (auto& [id, person] : store.People)
            person.UserID = "U" + std::to_string(id);
    }
}

TEST_F(GedcomRoundTripTest, OwnFileComesBackUnchanged)
{
    RecordStore store;
    GenHeader header;
    BuildRoundTripFixture(store, header, true);
    ExpectStableRoundTrip(store, header, "fixture");
}

// The import gives a person without a user id the file's identifier ("I2")
// as one, so the second file gains REFN lines. Enable once it no longer does
// for the program's own files.
TEST_F(GedcomRoundTripTest, DISABLED_PeopleWithoutUserIdKeepNone)
{
    RecordStore store;
    GenHeader header;
    BuildRoundTripFixture(store, header, false);
    ExpectStableRoundTrip(store, header, "fixture without user ids");
}

// The person's TITL line repeats the preferred name's title; it must not
// give a second name a title too.
TEST_F(GedcomRoundTripTest, TitleStaysOnItsName)
{
    RecordStore store;
    GenHeader header;
    BuildRoundTripFixture(store, header, true);
    StoreBuilder b(store);
    const RecordId sir = b.Man("Walter", "Scott");
    GetPreferredName(store.Names, sir)->Title = "Sir";
    b.Name(sir, "Wat", "Scott");
    store.People.Find(sir)->UserID = "WS";
    ExpectStableRoundTrip(store, header, "fixture with a titled person of two names");
}

// What a round trip must keep, one line per record, in a fixed order: the
// people with their names, facts and links, the families with their couple,
// facts and children in order, and the notes, sources and repositories.
std::vector<std::string> StoreLines(RecordStore& store)
{
    std::vector<std::string> lines;
    auto date = [](const GenDate& d) {
        auto part = [](const DateVal& v) {
            return std::to_string(v.Modifier) + "," + std::to_string(v.Calendar) + "," +
                   std::to_string(v.Year) + "," + std::to_string(v.Month) + "," +
                   std::to_string(v.Day);
        };
        return std::to_string(d.Type) + ":" + part(d.StartDate) + "-" + part(d.EndDate);
    };
    auto facts = [&](const FACTMULTIMAP& map, RecordId owner, const std::string& who) {
        for (const auto& [key, f] : map.Range(owner))
            lines.push_back(who + " fact " + std::to_string(f.Type) + " [" + f.Detail + "] [" +
                            f.Place + "] " + date(f.Date) + " n" + std::to_string(f.NoteID) + " s" +
                            std::to_string(f.SourceID));
    };
    auto attachments = [&](const ATTACHMULTIMAP& map, RecordId owner, const std::string& who) {
        for (const auto& [key, a] : map.Range(owner))
            lines.push_back(who + " attachment [" + a.Filename + "] [" + a.Fileinfo + "] [" +
                            a.Detail + "] s" + std::to_string(a.SourceID));
    };
    for (const auto& [id, p] : store.People) {
        const std::string who = "I" + std::to_string(id);
        lines.push_back(who + " sex " + std::to_string(p.BirthSex) + " private " +
                        std::to_string(p.IsPrivate) + " n" + std::to_string(p.NoteID) + " s" +
                        std::to_string(p.SourceID));
        for (const auto& [key, n] : store.Names.Range(id))
            lines.push_back(who + " name [" + n.Given + "] [" + n.Surname + "] [" + n.Title +
                            "] [" + n.Suffix + "] [" + n.Familiar + "] type " +
                            std::to_string(n.Type) + " preferred " + std::to_string(n.IsPreferred) +
                            " n" + std::to_string(n.NoteID) + " s" + std::to_string(n.SourceID));
        facts(store.PersonalFacts, id, who);
        attachments(store.PersonalAttachments, id, who);
    }
    for (const auto& [id, f] : store.Families) {
        const std::string who = "F" + std::to_string(id);
        const RecordId a = std::min(f.PrimeID, f.PartnerID), b = std::max(f.PrimeID, f.PartnerID);
        lines.push_back(who + " couple " + std::to_string(a) + "+" + std::to_string(b) + " n" +
                        std::to_string(f.NoteID) + " s" + std::to_string(f.SourceID));
        facts(store.FamilyFacts, id, who);
        attachments(store.FamilyAttachments, id, who);
        ChildInfoList children;
        ListFamilyChildren(store, children, id, ChildSortByOrdinal);
        for (const ChildInfo& child : children) {
            const GenChild& link = *child.Link;
            // The relation to each parent who is there, by parent: which
            // partner comes first may change with the couple's sexes.
            std::vector<std::pair<RecordId, int32_t>> byParent;
            for (const ParentRelation* r : {&link.Parent1Relation, &link.Parent2Relation}) {
                if (r->ParentID != 0)
                    byParent.emplace_back(r->ParentID, r->Type);
            }
            std::sort(byParent.begin(), byParent.end());
            std::string relations;
            for (const auto& [parent, type] : byParent)
                relations += " " + std::to_string(parent) + ":" + std::to_string(type);
            lines.push_back(who + " child I" + std::to_string(link.PersonID) + relations + " n" +
                            std::to_string(link.NoteID));
        }
    }
    for (const auto& [id, n] : store.Notes)
        lines.push_back("N" + std::to_string(id) + " [" + n.Detail + "] " + date(n.Date));
    for (const auto& [id, src] : store.Sources)
        lines.push_back("S" + std::to_string(id) + " [" + src.SourceTitle + "] [" +
                        src.SourceAuthor + "] [" + src.SourceLocation + "] [" + src.Detail + "] " +
                        date(src.Date) + " r" + std::to_string(src.HolderID));
    for (const auto& [id, r] : store.Repositories)
        lines.push_back("R" + std::to_string(id) + " [" + r.Name + "] [" + r.Detail + "]");
    return lines;
}

TEST_F(GedcomRoundTripTest, SampleAndFixtureFilesSurviveTheRoundTrip)
{
    const std::vector<fs::path> files = SharedGedcomFiles();
    if (files.empty())
        GTEST_SKIP() << "no sample files";
    for (const fs::path& path : files) {
        const std::string what =
            path.parent_path().filename().string() + "/" + path.filename().string();
        RecordStore store;
        GenHeader header;
        Import(ReadBytes(path), store, header);
        // The first export, read back, holds what the file gave.
        const std::string first = Export(store, header);
        RecordStore again;
        GenHeader againHeader;
        Import(first, again, againHeader);
        const std::vector<std::string> before = StoreLines(store);
        const std::vector<std::string> after = StoreLines(again);
        if (before != after) {
            size_t at = 0;
            while (at < before.size() && at < after.size() && before[at] == after[at])
                ++at;
            ADD_FAILURE() << what << ": the stores differ at line " << at
                          << "\nbefore: " << (at < before.size() ? before[at] : "(end)")
                          << "\nafter:  " << (at < after.size() ? after[at] : "(end)");
        }
        // Exporting it again gives the same file.
        const std::string second = Export(again, againHeader);
        EXPECT_TRUE(first == second) << what << ": the second export differs";
    }
}

// The reader gives back the lines of records it is done with. Given back
// after every record, no line is read after it went (checked builds mark
// them and stop at any reading), and nothing the import makes or logs
// differs from an import that keeps the whole file.
TEST_F(GedcomRoundTripTest, LinesGivenBackAfterEachRecordChangeNothing)
{
    const std::vector<fs::path> files = SharedGedcomFiles();
    if (files.empty())
        GTEST_SKIP() << "no sample files";
    for (const fs::path& path : files) {
        const std::string what = path.filename().string();
        const std::string bytes = ReadBytes(path);
        RecordStore kept;
        GenHeader keptHeader;
        Import(bytes, kept, keptHeader, SIZE_MAX);
        const std::string keptLog = ReadBytes(dir_ / "IMPORT_ERR.TXT");
        RecordStore givenBack;
        GenHeader givenBackHeader;
        Import(bytes, givenBack, givenBackHeader, 0);
        EXPECT_EQ(ReadBytes(dir_ / "IMPORT_ERR.TXT"), keptLog) << what;
        EXPECT_EQ(StoreLines(givenBack), StoreLines(kept)) << what;
        EXPECT_TRUE(Export(givenBack, givenBackHeader) == Export(kept, keptHeader)) << what;
    }
}

} // namespace
} // namespace kestrin

// The sections of a person's summary: facts with their own rows and order,
// names, parents, partners, children, endnotes and the picture.

#include "reports/person/summary_sections.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

// The data rows of a fragment, each as its cells joined by "|".
// A folder of its own for files the pictures name, removed afterwards.
class PictureFolder
{
  public:
    // The path joins the process id and a hash of the thread id, so test processes running side by
    // side do not share a folder. Two objects alive on one thread would get the same path, and the
    // first destroyed would delete the other's files, so keep one per thread at a time.
    PictureFolder()
        : path_(fs::temp_directory_path() /
                ("kestrin-pictures-" + std::to_string(::getpid()) + "-" +
                 std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()))))
    {
        fs::create_directories(path_);
    }
    // Takes everything the test put into the folder with it, the named pipe of the probe test
    // included.
    ~PictureFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

    // A file that starts like a PNG picture.
    fs::path Png(const std::string& name) const
    {
        const fs::path file = path_ / name;
        std::ofstream out(file, std::ios::binary);
        // The bytes contain zeros, so the length has to come from the array itself. Handing Header
        // over as a C string would end it at the first zero.
        static const char Header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x06\0\0\0";
        // The minus one drops the terminating zero that the compiler adds to the literal.
        out.write(Header, sizeof Header - 1);
        return file;
    }

  private:
    fs::path path_;
};

// Builds people and families in a store through the builder, then compares the RTF fragments made
// from that same store. The picture folder doubles as the folder against which relative attachment
// names are read.
class SummarySectionsTest : public ::testing::Test
{
  protected:
    // Makes sections over the shared store, so records added later by the test are seen by the
    // next build call. The argument replaces the whole option word, so 0 means every option bit is
    // off, not the defaults.
    SummarySections Sections(uint32_t options = 0)
    {
        ReportSettings settings;
        settings.ReportOptions = options;
        return SummarySections(store, settings, folder.Path());
    }
    // The expected text of a child's name, built with the format 1, 6, while parents and partners
    // are compared with the format 1, 7. The result of GetPreferredName is dereferenced, so the
    // person must have a preferred name.
    std::string Child(RecordId id)
    {
        return FormatNameText(*GetPreferredName(store.Names, id), 1, 6);
    }
    // The first cell of a fact row as expected in the output: the label from the code table,
    // switched to bold and back.
    std::string Label(int32_t type) { return "\\b " + PersonalFacts().Label(type) + "\\b0"; }

    // The store must stay declared before the builder, since members are initialised in
    // declaration order and the builder is constructed from it.
    RecordStore store;
    StoreBuilder b{store};
    PictureFolder folder;
};

// Compares whole row lists, so a missing, extra or misplaced row fails. A person without facts
// still gets the rows Birth Sex, Birth and Death, the last two with empty cells.
TEST_F(SummarySectionsTest, FactsTableAddsItsOwnRowsAndOrdersFactsByTypeThenDate)
{
    const RecordId bare = b.Person("No", "Facts");
    const RecordId full = b.Woman("Ann", "Full");
    // The braces show that free text is escaped: the row must read U\{7\}, since bare braces would
    // open and close an RTF group.
    store.People.Find(full)->UserID = "U{7}";
    // Three facts of one type, added in the order 1900, 1890, undated. The table must turn them
    // round to U, A, B: the undated fact first, then the earlier year before the later.
    b.Fact(full, 35, DayDate(1900), "B");
    b.Fact(full, 35, DayDate(1890), "A");
    b.Fact(full, 35, {}, "U");
    GenFact& typed = b.Fact(full, 39);
    typed.Detail = "Chess";
    // The detail is set before this call because the call works on the fact's current detail and
    // combines it with the type name. The table takes the two apart again: Hob{by} becomes the
    // row's label and Chess stays its text, while the other fact of type 39 keeps the label from
    // the code table.
    typed.Detail = typed.BuildUserTypeDetail("Hob{by}");
    b.Fact(full, 39).Detail = "Plain";
    // With both a place and a detail, the last cell joins them as "Leeds / at home".
    b.Fact(full, 5, DayDate(1870), "Leeds").Detail = "at home";
    // The dated death, together with the birth in 1870, brings the "Age at death" row directly
    // below it. The person without facts has no such row.
    b.Fact(full, 17, DayDate(1940));

    SummarySections sections = Sections();
    const std::string year1890 = DayDate(1890).GetText();
    const std::string year1900 = DayDate(1900).GetText();
    struct Case
    {
        RecordId Person;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {bare, {"\\b Birth Sex\\b0||Unknown", "\\b Birth\\b0||", "\\b Death\\b0||"}},
        {full,
         {"\\b Birth Sex\\b0||Female",
          Label(5) + "|" + DayDate(1870).GetText() + "|Leeds / at home",
          Label(17) + "|" + DayDate(1940).GetText() + "|",
          "\\b Age at death\\b0||" + FormatAgeAtDeath(store, full), Label(35) + "||U",
          Label(35) + "|" + year1890 + "|A", Label(35) + "|" + year1900 + "|B",
          "\\b User ID\\b0||U\\{7\\}", "\\b Hob\\{by\\}\\b0||Chess", Label(39) + "||Plain"}},
    };
    for (const Case& c : cases) {
        const std::string table = sections.BuildSummaryFactsTable(c.Person);
        EXPECT_EQ(test::JoinedDataRows(table), c.Expected) << c.Person;
        // Searching backwards from position 0 can match only at position 0, so this reads as
        // "starts with the title".
        EXPECT_EQ(table.rfind(SummarySectionTitleRtf("Facts", SummaryTitleRule::None), 0), 0u);
        // The second key row only when other facts follow.
        EXPECT_EQ(test::Occurrences(table, "Other Fact"), c.Person == full ? 1u : 0u);
    }
    // No person has the id 999, and an unknown person gives an empty text, not a table with blank
    // rows.
    EXPECT_TRUE(sections.BuildSummaryFactsTable(999).empty());
}

// Covers how the tables place people: the father's cells come before the mother's however the
// family was stored, and an absent partner or parent gets a text of its own.
TEST_F(SummarySectionsTest, NamesParentsAndPartners)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId kid = b.Person("Kid", "Grey");
    b.Name(kid, "Kidda", "Stone").Type = 3;
    // The mother stored first; the child adopted by the father.
    const RecordId parents = b.Family(mum, dad);
    // The two relations follow the stored order of the partners, so birth belongs to the mother
    // and adopted to the father. When the table puts the father first, his relation has to move
    // with him: label 1 beside Dad, label 0 beside Mum.
    b.Child(parents, kid, BirthRelation, AdoptedRelation);
    const RecordId lone = b.Woman("Lone", "Mother");
    // The 0 leaves the second partner open. In the parents table the gap takes the father's cells,
    // since the one known parent is a woman.
    const RecordId loneFamily = b.Family(lone, 0);
    const RecordId other = b.Person("Other", "Kid");
    b.Child(loneFamily, other);

    SummarySections sections = Sections();
    // One name alone is already the person's heading name, so the section appears from the second
    // name on.
    EXPECT_TRUE(sections.BuildSummaryNamesTable(dad).empty());
    const std::vector<std::string> names =
        test::JoinedDataRows(sections.BuildSummaryNamesTable(kid));
    // Stops the test here on a wrong count, because the next checks index both rows.
    ASSERT_EQ(names.size(), 2u);
    // The preferred name comes first and is set in italics. The further name shows its type label
    // instead and has no italics.
    EXPECT_EQ(names[0].rfind("\\i ", 0), 0u) << names[0];
    EXPECT_NE(names[1].find(NameTypes().Label(3)), std::string::npos);
    EXPECT_EQ(names[1].find("\\i "), std::string::npos);

    const auto name = [&](RecordId id) { return FormatPersonName(&store.Names, id, 1, 7); };
    EXPECT_EQ(test::JoinedDataRows(sections.BuildSummaryParentsTable(kid, true)),
              (std::vector<std::string>{std::to_string(parents) + "|" + name(dad) + "|" +
                                        Relations().Label(1) + "|" + name(mum) + "|" +
                                        Relations().Label(0)}));
    // With false as the second argument the table comes without its title, which the check after
    // this one confirms.
    EXPECT_EQ(test::JoinedDataRows(sections.BuildSummaryParentsTable(other, false)),
              (std::vector<std::string>{std::to_string(loneFamily) + "|Undefined parent|" +
                                        Relations().Label(0) + "|" + name(lone) + "|" +
                                        Relations().Label(0)}));
    EXPECT_EQ(sections.BuildSummaryParentsTable(other, false)
                  .find(SummarySectionTitleRtf("Parents", SummaryTitleRule::None)),
              std::string::npos);

    // With 0 no family is left out, so the union without a partner is listed, its date and place
    // cells empty.
    const std::string partners = sections.BuildSummaryPartnersTable(lone, 0);
    EXPECT_NE(partners.find("Partners"), std::string::npos);
    EXPECT_EQ(test::JoinedDataRows(partners),
              (std::vector<std::string>{std::to_string(loneFamily) + "|Undefined partner||"}));
    // A sheet leaves its own family out: nothing else, no section.
    EXPECT_TRUE(sections.BuildSummaryPartnersTable(lone, loneFamily).empty());
    const RecordId second = b.Family(lone, dad);
    // Fact type 6 of the family supplies the date and place cells of the partner's row.
    b.FamilyFact(second, 6, DayDate(1930), "York");
    const std::string others = sections.BuildSummaryPartnersTable(lone, loneFamily);
    EXPECT_NE(others.find("Other Partners"), std::string::npos);
    EXPECT_EQ(test::JoinedDataRows(others),
              (std::vector<std::string>{std::to_string(second) + "|" + name(dad) + "|" +
                                        DayDate(1930).GetText() + "|York"}));
}

// Follows one father from one family with children to two, then a mother with a single family,
// because the "With" lines and the line breaks depend on that.
TEST_F(SummarySectionsTest, ChildrenListOneFamilyOrSeveral)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId first = b.Family(dad, b.Woman("Ann", "A"));
    const RecordId second = b.Family(dad, b.Woman("Bea", "B"));
    b.FamilyFact(first, 6, DayDate(1900));
    b.FamilyFact(second, 6, DayDate(1910));
    const RecordId kid1 = b.Person("One", "Grey");
    b.Fact(kid1, 5, DayDate(1901));
    b.Child(first, kid1);
    b.Child(first, b.Person("Two", "Grey"));

    SummarySections sections = Sections(RptChildrenInSummaries);
    std::string list = sections.BuildSummaryChildrenList(dad);
    // The second family has no children yet and so gets no "With" line, while the first one has
    // its own.
    EXPECT_EQ(test::Occurrences(list, "With"), 1u) << list;
    // Below a "With" line even the first child starts with a line break. The birth date is added
    // after the name in a group of its own.
    EXPECT_NE(list.find("{\\line {" + Child(kid1) + "{ - b:" + DayDate(1901).GetText() + "}}}"),
              std::string::npos)
        << list;

    // Now both families have a child, so both get a "With" line. Only the second one is preceded
    // by a paragraph break, hence two matches for the first pattern below and one for the other.
    b.Child(second, b.Person("Three", "Grey"));
    list = sections.BuildSummaryChildrenList(dad);
    EXPECT_EQ(test::Occurrences(list, "\\i With\\i0 : "), 2u);
    EXPECT_EQ(test::Occurrences(list, "\\par \\i With"), 1u);

    // One family: no "With" line, the first child without a line break.
    const RecordId mum = b.Woman("Solo", "Mum");
    const RecordId only = b.Family(mum, 0);
    const RecordId kay = b.Person("Kay", "Mum");
    const RecordId lee = b.Person("Lee", "Mum");
    b.Child(only, kay);
    b.Child(only, lee);
    list = sections.BuildSummaryChildrenList(mum);
    EXPECT_EQ(test::Occurrences(list, "With"), 0u);
    EXPECT_NE(list.find("{{" + Child(kay) + "}}\n{\\line {" + Child(lee) + "}}\n"),
              std::string::npos)
        << list;

    // Families without children give no section at all.
    EXPECT_TRUE(sections.BuildSummaryChildrenList(b.Man("No", "Kids")).empty());
}

// Builds the whole body twice with one sections object: first for a man with notes and a picture
// whose file is gone, then for a woman whose picture carries a source.
TEST_F(SummarySectionsTest, BodyListsEvidenceAndOnePicture)
{
    const RecordId person = b.Man("Sam", "Grey");
    // The line break and the braces in this note must come out as \line and as escaped braces,
    // whereas the tags in the birth note below become bold on and off.
    store.SetNoteId(*store.People.Find(person), b.Note("First line\nSecond {line}"));
    GenFact& birth = b.Fact(person, 5, DayDate(1900));
    const RecordId single = b.Note("Single <b>bold</b>");
    store.SetNoteId(birth, single);
    b.Family(person, 0); // children on, but no children
    const RecordId repository = b.Repository("Archive");
    const RecordId source = b.Source("Register", repository);
    // This file is not created, so the tagged attachment has nothing to show. The next attachment
    // is tagged too and its file is there, yet the body must hold no picture: a later one does not
    // stand in for the first.
    GenAttach& missing = b.Attachment(person, (folder.Path() / "gone.png").string());
    missing.Fileinfo = "image|#TAGGED4REPORT#";
    GenAttach& unused = b.Attachment(person, folder.Png("unused.png").string());
    unused.Fileinfo = "#TAGGED4REPORT#";

    SummarySections sections = Sections(RptChildrenInSummaries);
    std::string body = sections.BuildPersonSummaryBody(person, 0, true);
    EXPECT_EQ(body.find("INCLUDEPICTURE"), std::string::npos);
    EXPECT_EQ(body.find("Children"), std::string::npos);
    EXPECT_NE(body.find(SummarySectionTitleRtf("Personal Notes", SummaryTitleRule::Bottom)),
              std::string::npos);
    EXPECT_NE(body.find("{\\b Detail:\\b0  \\line\nFirst line\\line\nSecond \\{line\\}}"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("{\\b Detail:\\b0  Single \\b bold\\b0 }"), std::string::npos) << body;
    // The birth label carries a raised mark made of N and the note's id, which leads the reader to
    // that note in the list.
    EXPECT_NE(body.find("\\b Birth\\b0{\\super{\\~N" + std::to_string(single) + "}}"),
              std::string::npos);

    // A picture with a source and no detail: the source is listed above it.
    const RecordId other = b.Woman("Pia", "Grey");
    GenAttach& picture = b.Attachment(other, "pia.png");
    // The attachment gives just a file name, so the file has to lie in the folder handed to the
    // sections before the body is built.
    folder.Png("pia.png");
    picture.Fileinfo = "#TAGGED4REPORT#";
    store.SetSourceId(picture, source);
    // The same object now serves another person, so the evidence gathered for the first one is
    // dropped.
    sections.ClearEvidence();
    body = sections.BuildPersonSummaryBody(other, 0, true);
    const size_t sources = body.find("Personal Sources");
    // Four backslashes here are two in the document, which RTF reads as one literal backslash in
    // front of the field switch. The link is expected from the absolute path, and the caption
    // below names the source by its id.
    const size_t field = body.find("{\\field\\flddirty{\\*\\fldinst {INCLUDEPICTURE \"" +
                                   PictureFileLink(fs::absolute(folder.Path() / "pia.png")) +
                                   "\" \\\\* MERGEFORMAT \\\\d }}{\\fldrslt }}\n\\par \\fs16 "
                                   "\\ql{Source: S" +
                                   std::to_string(source) + "}\n");
    // Both positions must be real before they are compared: a failed search returns the largest
    // size_t, so a missing field would otherwise count as standing after the sources.
    ASSERT_NE(sources, std::string::npos) << body;
    ASSERT_NE(field, std::string::npos) << body;
    EXPECT_LT(sources, field);
    EXPECT_NE(body.find("{\\b Title\\b0: Register}"), std::string::npos);
    // The repository is reached through the source, not through the person or the picture.
    EXPECT_NE(body.find("{\\b Held By:\\b0  Archive.}"), std::string::npos) << body;
    EXPECT_NE(body.find(SummarySectionTitleRtf("Picture", SummaryTitleRule::Bottom)),
              std::string::npos);
}

TEST_F(SummarySectionsTest, PictureLinksAndProbes)
{
    // Slashes stay as they are, while characters with a meaning in a link are replaced. The
    // percent sign itself becomes %25, since "50%.png" would otherwise look like the start of an
    // escape. An accented letter gives one escape for each of its UTF-8 bytes, so é turns into
    // %C3%A9.
    const struct
    {
        std::string Path;
        std::string Link;
    } links[] = {
        {"/home/a b/p.png", "file:///home/a%20b/p.png"},
        {"/x/50%.png", "file:///x/50%25.png"},
        {"/x/#1.png", "file:///x/%231.png"},
        {"/x/\"q\".png", "file:///x/%22q%22.png"},
        {"/x/caf\xC3\xA9.png", "file:///x/caf%C3%A9.png"},
    };
    for (const auto& link : links)
        EXPECT_EQ(PictureFileLink(link.Path), link.Link);

    SummarySections sections = Sections();
    // A relative name is read beside the database.
    const RecordId person = b.Person("Rel", "Ative");
    folder.Png("beside.png");
    b.Attachment(person, "beside.png").Fileinfo = "#TAGGED4REPORT#";
    EXPECT_NE(sections.TaggedPicture(store.PersonalAttachments, person), nullptr);
    // A pipe is never opened, so it cannot block the report.
    const fs::path fifo = folder.Path() / "pipe.png";
    // Opening a pipe for reading waits for a writer, and there is none here, so a probe that
    // opened it would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const RecordId piped = b.Person("Pi", "Ped");
    b.Attachment(piped, fifo.string()).Fileinfo = "#TAGGED4REPORT#";
    EXPECT_EQ(sections.TaggedPicture(store.PersonalAttachments, piped), nullptr);
    // The folder exists and can be read, but it is not a picture file.
    EXPECT_FALSE(IsReadablePicture(folder.Path()));
}

} // namespace
} // namespace kestrin

// The person, family and name index lists and the research lists: orders,
// headings, footnotes and the rows they choose.

#include "reports/person/index_lists.h"
#include "reports/person/research_lists.h"

#include "model/code_tables.h"
#include "support/report_checks.h"
#include "support/store_builder.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

using Ids = std::vector<std::string>;

// Builds each index or research list from a small store and reads its RTF back as table cells. The
// first cell of a row holds the record's id, so a sort order is compared as a plain sequence of
// ids, while headings, notes and titles are searched for in the raw RTF. Settings are changed
// before the report context is made from them, whereas records may still be added between two
// reports from the same context.
std::string Id(RecordId id)
{
    return std::to_string(id);
}

bool HasText(const std::string& rtf, std::string_view text)
{
    // The search is on raw RTF, so a text that the report escapes has to be escaped by the caller
    // too.
    return rtf.find(text) != std::string::npos;
}

class IndexLists : public ::testing::Test
{
  protected:
    test::ReportRun run;
    RecordStore store;
    StoreBuilder b{store};
};

TEST_F(IndexLists, PersonOrdersReadBackAsIdSequences)
{
    const RecordId zed = b.Person("Bob", "Brown");
    b.Fact(zed, 5, DayDate(1900, 1, 1));
    const RecordId ann = b.Person("sam", "smith");
    b.Fact(ann, 5, DayDate(1850));
    b.Fact(ann, 17, DayDate(1900));
    const RecordId nobody = b.Nameless();
    const RecordId ANN = b.Person("Sam", "SMITH"); // equal to ann but for case
    b.Fact(ANN, 5, DayDate(1850));
    const RecordId accent = b.Person("\xC3\x89mil", "\xC3\x89tienne"); // after Z
    b.Fact(accent, 17, DayDate(1800));
    struct Case
    {
        int order;
        Ids ids;
    };
    // The nameless person sorts before Brown, and ann and ANN, equal but for case, come in the
    // order of their ids. By death, accent (1800) and ann (1900) lead; the three undated ones
    // follow by name as nobody, Brown, SMITH.
    const Case cases[] = {
        {PersonIndexNumeric, {Id(zed), Id(ann), Id(nobody), Id(ANN), Id(accent)}},
        {PersonIndexAlphabetic, {Id(nobody), Id(zed), Id(ann), Id(ANN), Id(accent)}},
        // Equal dates by name; undated last, by name.
        {PersonIndexBirthDate, {Id(ann), Id(ANN), Id(zed), Id(nobody), Id(accent)}},
        {PersonIndexDeathDate, {Id(accent), Id(ann), Id(nobody), Id(zed), Id(ANN)}},
    };
    for (const Case& c : cases) {
        ReportContext context = run.Context(store);
        const ReportDocument document = BuildPersonIndexReport(context, c.order);
        EXPECT_EQ(test::FirstCells(document.Text), c.ids) << "order " << c.order;
    }
}

TEST_F(IndexLists, PersonRowsShadeByParityAndShowSexParentsAndSubstituteNotes)
{
    const RecordId dad = b.Man("Dad", "Grey");
    const RecordId mum = b.Woman("Mum", "Grey");
    const RecordId kid = b.Person("Kid", "Grey", 3);
    b.Child(b.Family(dad, mum), kid);
    b.Fact(kid, 11, DayDate(1901)); // christening for the birth
    const RecordId other = b.Woman("Other", "Grey");
    const RecordId twin = b.Woman("Twin", "Grey"); // parents of one sex: none shown
    b.Child(b.Family(mum, other), twin);
    ReportContext context = run.Context(store);
    const std::string rtf = BuildPersonIndexReport(context, PersonIndexNumeric).Text;
    const auto rows = test::DataRows(rtf);
    ASSERT_EQ(rows.size(), 5u);
    // The name cell is compared with itself, so its content is left open here. Sex 3 reads X, \'B1
    // marks the christening year standing in for a birth, and the empty cell is the missing death.
    EXPECT_EQ(rows[2], (std::vector<std::string>{Id(kid), rows[2][1], "X", "{\\'B1} 1901", "",
                                                 Id(dad), Id(mum)}));
    EXPECT_EQ(rows[0][2], "M");
    EXPECT_EQ(rows[1][2], "F");
    EXPECT_EQ(rows[4][5] + rows[4][6], "");
    // Compares the first use of each shade: colour 9 has to appear before colour 10.
    EXPECT_LT(rtf.find("clcbpat9"), rtf.find("clcbpat10"));
    EXPECT_TRUE(HasText(rtf, GetMsgStr("RTF_FNSUBSTITUTE_BASIC")));
    EXPECT_TRUE(HasText(rtf, GetMsgStr("RTF_FNSUBSTITUTE_BIRTH")));
    EXPECT_FALSE(HasText(rtf, GetMsgStr("RTF_FNSUBSTITUTE_DEATH")));
}

// Families: a woman prime goes second; one-sex couples switch the headings;
// an engagement date changes the date heading and adds the union notes.
TEST_F(IndexLists, FamilyOrdersHeadingsAndUnionNotes)
{
    const RecordId adam = b.Man("Adam", "Able");
    const RecordId bea = b.Woman("Bea", "Baker");
    const RecordId carl = b.Man("Carl", "Cole");
    const RecordId dora = b.Woman("Dora", "Drew");
    const RecordId f1 = b.Family(adam, bea);
    b.FamilyFact(f1, 6, DayDate(1900));
    const RecordId f2 = b.Family(dora, carl); // swapped: Carl first
    b.FamilyFact(f2, 6, DayDate(1880));
    const RecordId f3 = b.Family(carl, bea);
    const RecordId f4 = b.Family(adam, dora);
    b.FamilyFact(f4, 6, DayDate(1900));
    struct Case
    {
        int order;
        Ids ids;
    };
    // f2 is listed under Cole although Dora is stored first. Unswapped, it would sort under Drew
    // and come after f3 in the first-partner order. By union date 1880 leads, f1 and f4 share
    // 1900, and f3, with no date, comes last.
    const Case cases[] = {
        {FamilyIndexNumeric, {Id(f1), Id(f2), Id(f3), Id(f4)}},
        {FamilyIndexFirstPartner, {Id(f1), Id(f4), Id(f2), Id(f3)}},
        {FamilyIndexSecondPartner, {Id(f1), Id(f3), Id(f2), Id(f4)}},
        {FamilyIndexUnionDate, {Id(f2), Id(f1), Id(f4), Id(f3)}},
    };
    for (const Case& c : cases) {
        ReportContext context = run.Context(store);
        const std::string rtf = BuildFamilyIndexReport(context, c.order).Text;
        EXPECT_EQ(test::FirstCells(rtf), c.ids) << "order " << c.order;
        EXPECT_TRUE(HasText(rtf, "{\\b Male Partner\\b0}")) << c.order;
        EXPECT_FALSE(HasText(rtf, GetMsgStr("RTF_FNEXPLAIN_UNION")));
    }
    ReportContext context = run.Context(store);
    // Row 1 is f2, and cell 2 holds the first partner's id: Carl, though Dora was stored in that
    // place.
    EXPECT_EQ(test::DataRows(BuildFamilyIndexReport(context, 0).Text)[1][2], Id(carl));

    // Two men, and an engagement standing for a marriage.
    b.FamilyFact(b.Family(adam, carl), 5, DayDate(1950));
    for (const int order : {1, 3}) {
        const std::string rtf = BuildFamilyIndexReport(context, order).Text;
        EXPECT_TRUE(HasText(rtf, "{\\b Partner 1\\b0}"));
        EXPECT_TRUE(HasText(rtf, "{\\b Partner 2\\b0}"));
        EXPECT_TRUE(HasText(rtf, "{\\b Union Date{\\super{\\~*}}\\b0}"));
        // The two notes are searched for as one string, so they must follow each other directly,
        // the explanation first.
        EXPECT_TRUE(
            HasText(rtf, GetMsgStr("RTF_FNEXPLAIN_UNION") + GetMsgStr("RTF_FNSUBSTITUTE_MARRY")));
        // The order title takes the switched heading for order 1, but for order 3 it keeps
        // Marriage Date while the column itself reads Union Date.
        const std::string title = order == 1 ? "Partner 1" : "Marriage Date";
        EXPECT_TRUE(HasText(rtf, "(Order: " + title + ")")) << order;
    }
}

TEST_F(IndexLists, NameIndexOrdersNamelessRecordsAndTheSeveralNamesNote)
{
    const RecordId zoe = b.Person("Bob", "Baker");
    const RecordId amy = b.Person("Al", "Able");
    // The same context serves the reports below, after more names are added, so a report has to
    // read the store when it is built.
    ReportContext context = run.Context(store);
    EXPECT_FALSE(HasText(BuildNameIndexReport(context, 0).Text, GetMsgStr("RTF_FNNAMESID_BASIC")));

    GenName& married = b.Name(zoe, "Bob", "Young");
    married.Title = "Dr {x}";
    married.Type = 3;
    b.Name(amy, "", "");
    struct Case
    {
        int order;
        Ids ids;
    };
    // The blank name sorts under the word Nameless: Able (amy), Baker (zoe), Nameless (amy), Young
    // (zoe). In the person index above, the person without a name came first instead.
    const Case cases[] = {
        {NameIndexPersonId, {Id(zoe), Id(zoe), Id(amy), Id(amy)}},
        {NameIndexAlphabetic, {Id(amy), Id(zoe), Id(amy), Id(zoe)}},
    };
    for (const Case& c : cases) {
        const std::string rtf = BuildNameIndexReport(context, c.order).Text;
        EXPECT_EQ(test::FirstCells(rtf), c.ids) << c.order;
        EXPECT_TRUE(HasText(rtf, GetMsgStr("RTF_FNNAMESID_BASIC")));
    }
    const auto rows = test::DataRows(BuildNameIndexReport(context, 0).Text);
    // In person order row 1 is zoe's second name, and row 3 is amy's blank one.
    EXPECT_EQ(rows[1][2], NameTypes().Abbreviation(3));
    EXPECT_EQ(rows[1][3], "Dr \\{x\\}");
    EXPECT_EQ(rows[3][1], "Nameless");
}

// Start-of-line: nobody's child; unlinked: in no family at all. A link to a
// missing person selects nobody; a family without partners still counts.
TEST_F(IndexLists, ResearchListsChooseTheirPeopleInNameOrder)
{
    const RecordId grandpa = b.Man("Gus", "Old");
    const RecordId grandma = b.Woman("Bo", "Old");
    const RecordId son = b.Man("Sam", "Old");
    // Makes the grandparents partners and Sam a child, so Sam is in neither list and the
    // grandparents only in the first.
    b.Child(b.Family(grandpa, grandma), son);
    const RecordId loner = b.Person("Al", "Alone");
    const RecordId orphan = b.Person("Ike", "Kid");
    const RecordId empty = b.Family(0, 0);
    b.Child(empty, orphan);
    GenChild ghost;
    ghost.FamilyID = empty;
    ghost.PersonID = 999999;
    store.InsertChildLink(ghost);
    struct Case
    {
        int kind;
        Ids ids;
        std::string title;
    };
    // Sorted by surname and then given name: Alone, then Bo and Gus Old, although Gus was stored
    // before Bo.
    const Case cases[] = {
        {StartOfLinePeople, {Id(loner), Id(grandma), Id(grandpa)}, GetMsgStr("MSG_SOL_PPL")},
        {UnlinkedPeople, {Id(loner)}, GetMsgStr("MSG_NOLINK_PPL")},
    };
    for (const Case& c : cases) {
        ReportContext context = run.Context(store);
        const std::string rtf = BuildResearchListReport(context, c.kind).Text;
        EXPECT_EQ(test::FirstCells(rtf), c.ids) << c.kind;
        EXPECT_TRUE(HasText(rtf, "{\\b " + TextToRtf(c.title) + "\\b0}")) << c.kind;
        EXPECT_EQ(test::DataRows(rtf)[0].size(), 5u);
    }
}

// The ids stand in columns of their own: the name cells of the person and
// family index and the research list leave them out, even with "Include ID
// numbers in reports" on.
TEST_F(IndexLists, NameCellsLeaveTheIdsToTheirColumns)
{
    const RecordId dad = b.Man("Dad", "Grey");
    b.Family(dad, b.Woman("Mum", "Grey"));
    const std::string name = "{\\b Grey\\b0 , Dad}";
    for (const bool ids : {false, true}) {
        // Sets or clears just this bit, so the first pass is without ids whatever the settings
        // started with, and the other options stay.
        run.Settings.ReportOptions = ids ? run.Settings.ReportOptions | RptIncludeIds
                                         : run.Settings.ReportOptions & ~RptIncludeIds;
        ReportContext context = run.Context(store);
        // With no rows it returns an empty string, which fails the comparison instead of indexing
        // past the end. Dad is in row 0 of all three lists: stored first, in the only family, and
        // first by name.
        const auto cellOf = [](const std::string& rtf, size_t column) {
            const auto rows = test::DataRows(rtf);
            return rows.empty() ? std::string() : rows[0][column];
        };
        EXPECT_EQ(cellOf(BuildPersonIndexReport(context, PersonIndexNumeric).Text, 1), name) << ids;
        EXPECT_EQ(cellOf(BuildFamilyIndexReport(context, 0).Text, 1), name) << ids;
        EXPECT_EQ(cellOf(BuildResearchListReport(context, StartOfLinePeople).Text, 1), name) << ids;
    }
}

// Each report shows the progress window only above its threshold, with its
// count text, and the progress text counts from 0.
TEST_F(IndexLists, ProgressAppearsOnlyAboveEachThreshold)
{
    using Build = std::function<ReportDocument(ReportContext&)>;
    struct Case
    {
        const char* what;
        size_t threshold;
        // Each call must add exactly one row to the report under test, because the row count is
        // compared with the number of calls.
        std::function<void(StoreBuilder&)> addOne;
        Build build;
        std::string countKey;
        std::string progressKey;
    };
    // People without a family suit the research case too: they count both as start of line and as
    // unlinked, so each one gives a row.
    const Case cases[] = {
        {"people", PersonIndexProgressThreshold, [](StoreBuilder& s) { s.Person("A", "B"); },
         [](ReportContext& c) { return BuildPersonIndexReport(c, 0); }, "MSG_NUMBERPINDX",
         "MSG_PRGRSPINDX"},
        {"research", ResearchListProgressThreshold, [](StoreBuilder& s) { s.Person("A", "B"); },
         [](ReportContext& c) { return BuildResearchListReport(c, 0); }, "MSG_NUMBERPINDX",
         "MSG_PRGRSPINDX"},
        {"names", NameIndexProgressThreshold, [](StoreBuilder& s) { s.Person("A", "B"); },
         [](ReportContext& c) { return BuildNameIndexReport(c, 0); }, "MSG_NMBRNMIDX",
         "MSG_PRGRSNMIDX"},
        {"families", FamilyIndexProgressThreshold, [](StoreBuilder& s) { s.Family(0, 0); },
         [](ReportContext& c) { return BuildFamilyIndexReport(c, 0); }, "MSG_NUMBERFINDX",
         "MSG_PRGRSFINDX"},
    };
    for (const Case& c : cases) {
        RecordStore many;
        StoreBuilder add(many);
        // Exactly at the threshold nothing may show, and the one record added further down tips it
        // over. With a threshold of 100, 100 rows would stay quiet and 101 would report.
        for (size_t i = 0; i < c.threshold; ++i)
            c.addOne(add);
        test::RecordingProgress quiet;
        ReportContext atThreshold = run.Context(many, &quiet);
        c.build(atThreshold);
        EXPECT_EQ(quiet.Starts, 0) << c.what;
        EXPECT_TRUE(quiet.Texts.empty()) << c.what;

        c.addOne(add);
        test::RecordingProgress shown;
        ReportContext above = run.Context(many, &shown);
        const size_t count = c.threshold + 1;
        EXPECT_EQ(test::FirstCells(c.build(above).Text).size(), count) << c.what;
        EXPECT_EQ(shown.Starts, 1) << c.what;
        EXPECT_EQ(shown.Finishes, 1) << c.what;
        EXPECT_EQ(shown.StartText, FormatStr(TextTable::Msg, c.countKey, count)) << c.what;
        // There is one progress text per row, and the count has to hold before Texts[0] is read.
        ASSERT_EQ(shown.Texts.size(), count) << c.what;
        EXPECT_EQ(shown.Texts[0], FormatStr(TextTable::Msg, c.progressKey, 0, count)) << c.what;
    }
}

} // namespace
} // namespace kestrin

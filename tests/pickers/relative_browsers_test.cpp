// The relative browsers' lists: the ancestor chart's slots, the descendant
// tree's nodes and caption, the close relatives' rows and offsets, and the
// immediate-family pop-up's rows.

#include "pickers/ancestor_chart.h"
#include "pickers/close_relatives.h"
#include "pickers/descendant_tree.h"
#include "pickers/immediate_family.h"
#include "pickers/relative_browser_settings.h"

#include "model/access.h"
#include "model/display_texts.h"
#include "model/family_lists.h"
#include "model/ini_file.h"
#include "model/services.h"
#include "support/store_builder.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Every character 10 pixels wide.
class FixedWidth final : public TextMeasurer
{
  public:
    // The width depends on the characters alone, so an expected offset can be worked out by hand:
    // a label of eight characters is 80 pixels wide.
    int TextWidth(std::string_view text) const override
    {
        return 10 * static_cast<int>(CharCount(text));
    }
};

// GoogleTest builds a new fixture object for each test, so record ids and links made in one test
// cannot reach the next.
class RelativeBrowsers : public ::testing::Test
{
  protected:
    // The tests compare literal labels and captions, so they start from reset text tables whatever
    // an earlier test left in them.
    void SetUp() override { ResetTextTables(); }

    // Collects the captions in node order, so one comparison checks wording, order and number of
    // nodes together.
    std::vector<std::string> Texts(const DescendantTree& tree)
    {
        std::vector<std::string> texts;
        for (const DescendantNode& node : tree.Nodes)
            texts.push_back(node.Text);
        return texts;
    }

    RecordStore store;
    // Declared after the store it is bound to, because members are constructed in the order of
    // their declaration.
    StoreBuilder b{store};
};

TEST_F(RelativeBrowsers, AncestorButtonIndexCoversTheChart)
{
    // Generation g holds 2^g slots and starts at index 2^g - 2, so generation 3, number 7 gives 6
    // + 7 = 13. A generation past the fourth, or a number past the end of its generation (number 2
    // in generation 1), gives -1.
    const struct
    {
        int Generation, Number, Index;
    } cases[] = {{1, 0, 0},  {1, 1, 1},  {2, 0, 2},   {2, 3, 5},  {3, 0, 6},
                 {3, 7, 13}, {4, 0, 14}, {4, 15, 29}, {5, 0, -1}, {1, 2, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AncestorButtonIndex(c.Generation, c.Number), c.Index)
            << c.Generation << "/" << c.Number;
    }
    // The way back from index to generation, tried at the first slot of the chart and at the last
    // slots of generations 2, 3 and 4, where an error of one would show.
    EXPECT_EQ(AncestorSlotGeneration(0), 1);
    EXPECT_EQ(AncestorSlotGeneration(5), 2);
    EXPECT_EQ(AncestorSlotGeneration(13), 3);
    EXPECT_EQ(AncestorSlotGeneration(29), 4);
}

// The father of number n stands at number 2n + 1 of the next generation. The pure father's line
// therefore runs through numbers 1, 3, 7 and 15, the last slot of each generation, at indices 1,
// 5, 13 and 29.
TEST_F(RelativeBrowsers, AncestorChartFollowsBirthFathersLine)
{
    const RecordId base = b.Person("Base", "X");
    RecordId person = base;
    std::vector<RecordId> fathers;
    // Five fathers are one more than the chart's four generations, so the last one gets no slot
    // and can only show up as MoreAncestors.
    for (int g = 1; g <= 5; ++g) {
        const RecordId father = b.Man("F" + std::to_string(g), "X");
        // The 0 stands for the absent partner, so the mother's slots have to stay empty.
        b.Child(b.Family(father, 0), person);
        fathers.push_back(father);
        person = father;
    }
    const AncestorChart chart = BuildAncestorChart(store, base, Services());
    EXPECT_EQ(chart.BasePersonId, base);
    for (int slot = 0; slot < AncestorChartSlots; ++slot) {
        // Turns a slot into the generation of the father expected there, or 0 for a slot that must
        // stay empty; the list of fathers counts from 0, hence the minus one below.
        const int expected = slot == 1 ? 1 : slot == 5 ? 2 : slot == 13 ? 3 : slot == 29 ? 4 : 0;
        EXPECT_EQ(chart.Slots[slot].PersonId, expected ? fathers[expected - 1] : 0) << slot;
    }
    // The great-great-grandfather has a father of his own.
    EXPECT_TRUE(chart.Slots[29].MoreAncestors);
    // An id that is not in the store yields a chart without a base person.
    EXPECT_EQ(BuildAncestorChart(store, 9999, Services()).BasePersonId, 0u);
}

// The base person has two sets of parents, one by adoption and one of two men. Neither may supply
// a slot, so the whole chart has to stay empty although parents are recorded.
TEST_F(RelativeBrowsers, AncestorChartLeavesOutSameSexAndAdoptiveParents)
{
    const RecordId base = b.Person("Base", "X");
    const RecordId adopter = b.Man("Adopter", "X");
    b.Child(b.Family(adopter, 0), base, AdoptedRelation);
    // Same-sex birth parents.
    b.Child(b.Family(b.Man("Parent", "X"), b.Man("Dad", "Two")), base);
    const AncestorChart chart = BuildAncestorChart(store, base, Services());
    for (const AncestorSlot& slot : chart.Slots)
        EXPECT_EQ(slot.PersonId, 0u);
}

// Each union of the base person opens a root of its own, and the children of that union hang below
// it. Nodes are stored depth first: root 0 with node 1 below it, then root 2 with nodes 3 and 4.
TEST_F(RelativeBrowsers, DescendantTreeOfTwoUnionsAndMissingPartners)
{
    const RecordId base = b.Man("Base", "X");
    const RecordId wife1 = b.Woman("First", "Wife");
    const RecordId wife2 = b.Woman("Second", "Wife");
    const RecordId union1 = b.Family(base, wife1);
    // The dates of 1900 and 1910 fix the order of the two unions, and with it the order of the
    // roots.
    b.FamilyFact(union1, 6, DayDate(1900));
    const RecordId union2 = b.Family(base, wife2);
    b.FamilyFact(union2, 6, DayDate(1910));
    const RecordId kid1 = b.Woman("Kid", "One");
    b.Child(union1, kid1);
    b.Family(kid1, 0); // a union without partner
    const RecordId kid2 = b.Nameless(1);
    b.Child(union2, kid2);
    const RecordId kidWife = b.Woman("Kid", "Wife");
    // Both unions of this child are undated and are expected in the order in which they were made.
    // The first shares the child's own node; the second becomes an extra node that names only the
    // partner.
    b.Family(kid2, b.Woman("Early", "Wife"));
    b.Family(kid2, kidWife);

    const DescendantTree tree = BuildDescendantTree(store, {}, base, Services());
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{
                               "X, Base & Wife, First",
                               "One, Kid & Undefined partner",
                               "[X, Base] & Wife, Second",
                               "Unnamed & Wife, Early",
                               "Other Partner: Wife, Kid",
                           }));
    // Has to hold before Roots[0] is used, so it is an assertion that ends the test.
    ASSERT_EQ(tree.Roots.size(), 2u);
    EXPECT_EQ(tree.Nodes[tree.Roots[0]].Image, 6);
    EXPECT_EQ(tree.Nodes[1].Image, 11);
    EXPECT_TRUE(tree.Nodes[2].Italic);
    // The repeated root shows the base person in brackets, but the record it stands for is the
    // second wife.
    EXPECT_EQ(tree.Nodes[2].PersonId, wife2);
    EXPECT_EQ(tree.Nodes[2].Generation, 0);
    // The extra-union node is a sibling of the child's first node, not a child of it: both have
    // node 2 as parent.
    EXPECT_EQ(tree.Nodes[3].Parent, 2);
    EXPECT_EQ(tree.Nodes[4].Parent, 2);
    EXPECT_EQ(tree.Nodes[4].Image, DescendantCoupleImage(1, 2));
    // Five nodes but only two descendants: partners, the repeated root and the extra-union node do
    // not count.
    EXPECT_EQ(tree.DescendantCount, 2);
    EXPECT_EQ(DescendantCaptionSuffix(tree), "");
    // The second wife is of generation 0: her summary counts the
    // descendants, not the extra-union node.
    const std::string summary = DescendantNodeSummary(store, tree, 2);
    EXPECT_TRUE(summary.ends_with(" [2 Descendants]")) << summary;
}

// The base person leads the caption even though the husband is the first partner of the family
// record. With no children the tree is a single node, and its summary still states a count of 0.
TEST_F(RelativeBrowsers, DescendantTreeOfACoupleWithoutChildren)
{
    const RecordId base = b.Woman("Base", "X");
    b.Family(b.Man("Hus", "Band"), base);
    const DescendantTree tree = BuildDescendantTree(store, {}, base, Services());
    EXPECT_EQ(Texts(tree), (std::vector<std::string>{"X, Base & Band, Hus"}));
    EXPECT_EQ(tree.Nodes[0].Image, 7);
    EXPECT_TRUE(DescendantNodeSummary(store, tree, 0).ends_with(" [0 Descendants]"));
}

// The line is 21 generations long and the tree stops at 20. From the base person the last child is
// cut off, so the caption speaks of a limit; from a later start the line ends by itself and the
// caption gives its real depth.
TEST_F(RelativeBrowsers, DescendantCaptionTellsWhetherTheLimitCutTheTree)
{
    const RecordId base = b.Person("Base", "X");
    RecordId parent = base;
    std::vector<RecordId> line;
    for (int g = 1; g <= 21; ++g) {
        const RecordId child = b.Person("G" + std::to_string(g), "X");
        b.Child(b.Family(parent, 0), child);
        line.push_back(child);
        parent = child;
    }
    const DescendantTree cut = BuildDescendantTree(store, {}, base, Services());
    EXPECT_EQ(cut.DescendantCount, 20);
    EXPECT_EQ(DescendantCaptionSuffix(cut), " (limited to 20 generations)");

    // Index 1 is G2, which leaves G3 to G21 below it: 21 - 2 = 19 generations, one short of the
    // limit.
    const DescendantTree ends = BuildDescendantTree(store, {}, line[1], Services());
    EXPECT_EQ(ends.Depth, 19);
    EXPECT_EQ(DescendantCaptionSuffix(ends), " (from 19 generations)");
}

// The family is built to make people turn up twice: two unions with the same wife and one with the
// base person's own sister. A person already listed gets a row with id 0 instead, so that each
// union keeps its row.
TEST_F(RelativeBrowsers, CloseRelativesRowsAndOffsets)
{
    const RecordId base = b.Man("Base", "X");
    const RecordId dad1 = b.Man("Dad", "One");
    const RecordId dad2 = b.Man("Dad", "Two");
    const RecordId parents = b.Family(dad1, dad2);
    b.Child(parents, base);
    const RecordId sister = b.Woman("Sis", "X");
    b.Child(parents, sister);
    const RecordId wife = b.Woman("Wife", "Y");
    const RecordId first = b.Family(base, wife);
    b.FamilyFact(first, 6, DayDate(1900));
    // This is the later union with the same wife, so its partner row has id 0. The child belongs
    // to this union and follows that row.
    const RecordId second = b.Family(base, wife);
    b.FamilyFact(second, 6, DayDate(1910));
    const RecordId kid = b.Person("Kid", "X");
    b.Child(second, kid);
    b.Family(sister, base);

    const CloseRelativesList list = BuildCloseRelativesList(store, base);
    const std::vector<CloseRelativeRow> expected = {
        {CloseRole::Person, base},
        {CloseRole::Parent, dad2},
        {CloseRole::Parent, dad1},
        // The union with the sister is undated and comes first; she is
        // listed as a sibling already.
        {CloseRole::Sibling, sister},
        {CloseRole::Partner, 0},
        {CloseRole::Partner, wife},
        {CloseRole::Partner, 0},
        {CloseRole::Child, kid},
    };
    // The loop below indexes both lists by the same counter, so a difference in length must stop
    // the test here.
    ASSERT_EQ(list.Rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.Rows[i].Role, expected[i].Role) << i;
        EXPECT_EQ(list.Rows[i].PersonId, expected[i].PersonId) << i;
    }
    EXPECT_FALSE(list.NoParentsShown);
    // No record carries a mark.
    for (const auto& [id, person] : store.People)
        EXPECT_EQ(person.Flags, 0) << id;

    const FixedWidth measurer;
    const CloseRelativeOffsets offsets = MeasureCloseRelativeOffsets(measurer);
    // "Parent: " takes 80 pixels and X1 adds 2. Half is 82 / 2 = 41, and X2 is 41 plus the 90 of
    // "Partner: ".
    EXPECT_EQ(offsets.X1, 82); // "Parent: "
    EXPECT_EQ(offsets.Half, 41);
    EXPECT_EQ(offsets.X2, 131); // "Partner: "
    // X1 plus the 50 pixels of "Sib: ".
    EXPECT_EQ(offsets.SiblingName, 132);
    // X2 plus 70 pixels, the width of seven characters.
    EXPECT_EQ(offsets.ChildName, 201);
    const auto sib = CloseRelativeRowLayout(store, {}, list.Rows[3], offsets, false, measurer);
    EXPECT_EQ(sib.Label, "Sib: ");
    EXPECT_EQ(sib.LabelX, 82);
    EXPECT_EQ(sib.NameX, 132);
    // Row 4 is the union with the sister, whose id was replaced by 0. The row still gets a name
    // text, and -1 as the sex because there is no person to take it from.
    const auto empty = CloseRelativeRowLayout(store, {}, list.Rows[4], offsets, true, measurer);
    EXPECT_EQ(empty.Name, "Undefined");
    EXPECT_EQ(empty.LabelX, 0);
    EXPECT_EQ(empty.NameX, 90);
    EXPECT_EQ(empty.BirthSex, -1);
    const auto self = CloseRelativeRowLayout(store, {}, list.Rows[0], offsets, true, measurer);
    EXPECT_EQ(self.LabelX, 2);
    EXPECT_EQ(self.NameX, 22);
}

// The base person's own row is present even when there are no relatives, and the flag reports the
// lack of parents. An unknown id differs from that: it gives no rows at all.
TEST_F(RelativeBrowsers, CloseRelativesWithoutParents)
{
    const RecordId base = b.Woman("Alone", "X");
    const CloseRelativesList list = BuildCloseRelativesList(store, base);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_TRUE(list.NoParentsShown);
    EXPECT_TRUE(BuildCloseRelativesList(store, 9999).Rows.empty());
    EXPECT_EQ(CloseRelativesCaption(store, {}, base),
              "Select a close relative of " + store.Names.Range(base).begin()->second.GetText(18));
}

// The rows must name the partner who is not the base person. Here he is the second partner of one
// family and the first of the other, so the choice cannot rest on position.
TEST_F(RelativeBrowsers, ImmediateRowsAndChoices)
{
    const RecordId base = b.Man("Base", "X");
    const RecordId wife = b.Woman("Wilhelmina Augusta Theodora", "Longname");
    b.Fact(wife, 5, DayDate(1880));
    const RecordId married = b.Family(wife, base);
    b.FamilyFact(married, 6, DayDate(1900));
    const RecordId alone = b.Family(base, 0);
    FamilyList families;
    ListFamiliesOfPartnerSorted(store, families, base, true);
    const ImmediateRelatives partners = families;
    ASSERT_EQ(ImmediateRowCount(partners), 2);

    // The union without a date comes first.
    const ImmediateRow first = ImmediateFamilyRow(store, {}, partners, 1, base);
    EXPECT_EQ(first.PersonId, wife);
    EXPECT_EQ(first.DatePart, "  - m:1900");
    const FixedWidth measurer;
    const std::string fitted = FitImmediateRowText(first, measurer, 200);
    // The name is shortened and the date part kept whole. Of the 192 pixels allowed, "..." takes
    // 30 and the date part 100, which leaves 62, or six characters of the name.
    EXPECT_TRUE(fitted.ends_with("...  - m:1900")) << fitted;
    EXPECT_LE(measurer.TextWidth(fitted), 192) << fitted;

    const ImmediateRow second = ImmediateFamilyRow(store, {}, partners, 0, base);
    EXPECT_EQ(second.PersonId, 0u);
    EXPECT_EQ(second.Name, "Undefined");
    EXPECT_TRUE(store.Families.Find(alone) != nullptr);

    // A child link to a person who is not in the store. The list holds only a pointer, so this
    // object has to outlive it.
    GenChild broken;
    broken.PersonID = 4242;
    const ImmediateRelatives children = ChildLinkList{&broken};
    EXPECT_EQ(ImmediateFamilyRow(store, {}, children, 0, base).PersonId, 0u);
    // A broken link gives an empty name, unlike a missing partner, who is shown as "Undefined".
    EXPECT_EQ(ImmediateFamilyRow(store, {}, children, 0, base).Name, "");
}

} // namespace
} // namespace kestrin

namespace kestrin {
namespace {

// Sizes are given for 96 pixels per inch and scaled by 144 / 96 = 1.5: 519 becomes 778.5 and is
// expected as 778, 467 becomes 700.5 and is expected as 700.
TEST(RelativeBrowserSettings, DefaultsCentreAndRoundTrip)
{
    PlacementContext context;
    context.MainLeft = 100;
    context.MainTop = 50;
    context.MainWidth = 800;
    context.MainHeight = 600;
    context.PixelsPerInch = 144;
    IniFile file;
    const BrowserDefaults chart{519, 467, 480, false};
    BrowserSettings settings = ReadBrowserSettings(file, "PickAncForm", chart, context);
    EXPECT_EQ(settings.Width, 778);
    EXPECT_EQ(settings.Height, 700);
    EXPECT_EQ(settings.Left, 100 + (800 - 778) / 2);
    // The scaled window is taller than the main one, so centring moves it up: 50 + (-100) / 2 = 0.
    EXPECT_EQ(settings.Top, 50 + (600 - 700) / 2);
    EXPECT_FALSE(settings.BrowserMode);

    settings.Width = 300; // below the minimum width
    settings.Height = 999;
    settings.BrowserMode = true;
    WriteBrowserSettings(file, "PickAncForm", settings, chart);
    EXPECT_EQ(file.ReadInteger("PickAncForm", "Height", -1), -1); // the chart's height is fixed
    const BrowserSettings read = ReadBrowserSettings(file, "PickAncForm", chart, context);
    // The stored 300 lies below the minimum, which is scaled as well: 480 * 1.5 = 720.
    EXPECT_EQ(read.Width, 720);
    EXPECT_EQ(read.Height, 700);
    EXPECT_TRUE(read.BrowserMode);
}

} // namespace
} // namespace kestrin

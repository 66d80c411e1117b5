/*
 * Checks how one record and one column id become a cell with a text and a sort value. The fixture
 * fills a small store once per test, and Cell runs FillCustomCell on an empty cell with the
 * current options, so a test can change the options before it asks for a cell. The main table goes
 * through person and family columns, including columns asked of the wrong kind of record. The last
 * test covers the sort value of an ages text and needs no store.
 */
#include "reports/framework/custom_report_cells.h"

#include "model/code_tables.h"
#include "reports/framework/custom_report_catalogue.h"
#include "support/store_builder.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Al Grey and Bea Lee with a birth son Cy and an adopted daughter Di; Al
// has two residences (the first without a place) and is private; Bea's
// preferred name has no surname.
class CustomCells : public ::testing::Test
{
  protected:
    CustomCells() : b(store)
    {
        al = b.Man("Al", "Grey");
        bea = b.Woman("Bea", "");
        family = b.Family(al, bea);
        cy = b.Man("Cy", "Grey");
        di = b.Woman("Di", "Grey");
        b.Child(family, cy);
        b.Child(family, di, AdoptedRelation, AdoptedRelation);
        // Looked up by tag, so the test does not depend on the numeric code of the residence fact.
        residence = PersonalFacts().FindByTag("RESI")->Code;
        b.Fact(al, residence, DayDate(1900));
        b.Fact(al, residence, DayDate(1910), "Rye");
        b.Fact(al, 5, DayDate(1870, 4, 3), "Kent");
        b.Fact(al, 8).Detail = "Smith"; // caste, no date or place
        b.Fact(al, 9).Detail = "Fever"; // cause of death
        store.People.Find(al)->IsPrivate = true;
        store.People.Find(al)->UserID = "U1";
        options.Soundex = [](std::string_view s) { return s.empty() ? "" : "S" + std::string(s); };
    }

    CustomCell Cell(RecordId id, uint16_t column, bool isFamily = false)
    {
        // Starts with an empty text and sort value 0, so a column that does not apply to the
        // record shows up as exactly that.
        CustomCell cell{column, {}, 0};
        FillCustomCell(store, id, isFamily, options, cell);
        return cell;
    }

    // Must be declared before b: members are initialised in declaration order, and b is built from
    // store.
    RecordStore store;
    StoreBuilder b;
    CustomCellOptions options;
    RecordId al = 0, bea = 0, cy = 0, di = 0, family = 0;
    int residence = 0;
};

TEST_F(CustomCells, TextsAndSortValuesByColumn)
{
    // The residence code is known only at run time, so these ids are composed from it; the last
    // argument selects date (1) or place (2).
    const uint16_t resDate = MakeColumnId(1, residence, 1);
    const uint16_t resPlace = MakeColumnId(1, residence, 2);
    struct Case
    {
        RecordId record;
        bool family;
        uint16_t column;
        std::string text;
        int32_t sort; // -1: any non-zero
    };
    // A fact without a value still takes its place in a joined text: the first residence has no
    // place, so the cell reads as an empty piece, the separator and then "Rye". The adopted
    // daughter is marked in Al's child columns but not in the family's own child list.
    const Case cases[] = {
        {al, false, resPlace, ";\nRye", 0},
        {al, false, 0x1080, "Smith", 0},
        {al, false, 0x1090, "Fever", 0},
        {al, false, 0x5000, std::to_string(al), static_cast<int32_t>(al)},
        {al, false, 0x5010, "U1", 0},
        {al, false, 0x5020, "M", 0},
        {bea, false, 0x5020, "F", 0},
        {al, false, 0x5080, "Yes", 1},
        {cy, false, 0x5080, "No", 0},
        {al, false, 0x5090, "SGrey", 0},
        {bea, false, 0x5090, "---", 0},
        {al, false, 0x3020, "Grey", 0},
        {al, false, 0x3030, "Al", 0},
        {al, false, 0x5060, "2", 2},
        {al, false, 0x30D0, "Grey, Cy", 0},
        {al, false, 0x30E0, "Grey, Di [Adopted]", 0},
        {al, false, 0x30F0, "Grey, Cy;\nGrey, Di [Adopted]", 0},
        {cy, false, 0x3090, "Grey, Al", 0},
        {cy, false, 0x30B0, "Grey, Di", 0},
        {di, false, 0x5030, "1", 1},
        {cy, false, 0x50B0, std::to_string(family), static_cast<int32_t>(family)},
        {al, false, 0x30C0, "Bea", 0},
        {family, true, 0x60C0, std::to_string(family), static_cast<int32_t>(family)},
        {family, true, 0x60E0, "2", 2},
        {family, true, 0x4110, "Grey, Cy;\nGrey, Di", 0},
        {family, true, 0x5000, "", 0}, // a person column on a family row
        {cy, false, 0x60C0, "", 0},
    };
    for (const Case& c : cases) {
        const CustomCell cell = Cell(c.record, c.column, c.family);
        EXPECT_EQ(cell.Text, c.text) << std::hex << c.column;
        EXPECT_EQ(cell.SortValue, c.sort) << std::hex << c.column;
    }
    // Dates: every residence joined, sorted by the last one.
    const CustomCell dates = Cell(al, resDate);
    // Checks just that the two dates are joined; their wording is left open here.
    EXPECT_EQ(dates.Text.find(";\n") != std::string::npos, true);
    EXPECT_EQ(dates.SortValue, DayDate(1910).GetSortValue());
    EXPECT_EQ(Cell(al, 0x5101).SortValue, DayDate(1870, 4, 3).GetSortValue());
    // Cy has no birth fact, so the cell stays empty.
    EXPECT_EQ(Cell(cy, 0x5101).Text, "");
}

TEST_F(CustomCells, IdsAppearInFullNamesOnlyWhenAsked)
{
    options.IncludeIds = true;
    EXPECT_EQ(Cell(al, 0x30D0).Text, "Grey, Cy [" + std::to_string(cy) + "]");
    // A surname column stays bare even with ids switched on; full names carry the id in brackets.
    EXPECT_EQ(Cell(al, 0x3020).Text, "Grey");
    EXPECT_NE(Cell(al, 0x3010).Text.find("[" + std::to_string(al) + "]"), std::string::npos);
}

TEST(CustomCellValues, AgesSortValue)
{
    struct Case
    {
        std::string_view text;
        int32_t value;
    };
    // Two ages give their mean, rounded down: (45 + 50) / 2 = 47.5 becomes 47. With one age that
    // age counts alone, and signs such as "~" and "<" are skipped. Without a semicolon the value
    // is 0, and a number too large for the type is ignored, which leaves 7 in the last case.
    const Case cases[] = {{"45;50", 47}, {"~45;50", 47}, {";50", 50}, {"45;", 45},
                          {"<1;", 1},    {"", 0},        {"45", 0},   {"99999999999;7", 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(AgesSortValue(c.text), c.value) << c.text;
    }
}

} // namespace
} // namespace kestrin

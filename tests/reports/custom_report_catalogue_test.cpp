/*
 * Pins down the column catalogue of the custom report: the rows of each part for personal (0) and
 * family (1) reports, how captions are put together, and the default columns and titles. Find
 * turns a column id into a pointer into the row list, and the first test compares neighbouring
 * pointers to prove the order of rows. Captions come from shared, writable name lists, so the
 * second test must reset them after its change.
 */
#include "reports/framework/custom_report_catalogue.h"

#include "model/code_tables.h"
#include "reports/framework/custom_columns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrin {
namespace {

size_t Marked(const std::vector<ColumnCatalogueEntry>& rows)
{
    return static_cast<size_t>(std::count_if(rows.begin(), rows.end(),
                                             [](const auto& row) { return row.Caption == "#"; }));
}

// The result points into rows, so that list must stay alive and unchanged while the pointer is
// used. An id that is not listed gives null, which a caller must not dereference.
const ColumnCatalogueEntry* Find(const std::vector<ColumnCatalogueEntry>& rows, uint16_t id)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [id](const auto& row) { return row.ColumnId == id; });
    return found == rows.end() ? nullptr : &*found;
}

TEST(CustomReportCatalogue, PartsHoldTheirRowsAndMarkers)
{
    struct Case
    {
        int type;
        CataloguePart part;
        size_t rows;
        size_t marked;
    };
    const Case cases[] = {
        {0, CataloguePart::Names, 16, 0},   {1, CataloguePart::Names, 2, 0},
        {0, CataloguePart::Other, 12, 0},   {1, CataloguePart::Other, 4, 0},
        {0, CataloguePart::Facts, 187, 43}, {1, CataloguePart::Facts, 72, 18},
    };
    for (const Case& c : cases) {
        const auto rows = ColumnCatalogue(c.type, c.part);
        EXPECT_EQ(rows.size(), c.rows);
        EXPECT_EQ(Marked(rows), c.marked);
        for (const auto& row : rows) {
            EXPECT_EQ(row.Descriptor, ColumnDescriptor(row.ColumnId));
        }
    }
    const auto personal = ColumnCatalogue(0, CataloguePart::Facts);
    // Caste has one row without descriptor; Birth has no age; the special
    // rows follow Birth and Death.
    ASSERT_NE(Find(personal, 0x1080), nullptr);
    EXPECT_EQ(Find(personal, 0x1081), nullptr);
    EXPECT_EQ(Find(personal, 0x1055), nullptr);
    // Both pointers come from the same list, so adding 1 tests that 0x5101 follows 0x1054
    // directly, which presence alone would not show.
    EXPECT_EQ(Find(personal, 0x1054) + 1, Find(personal, 0x5101));
    EXPECT_EQ(Find(personal, 0x1115) + 1, Find(personal, 0x5111));
    EXPECT_EQ(Find(personal, 0x5115)->Caption, "");
    const auto family = ColumnCatalogue(1, CataloguePart::Facts);
    EXPECT_EQ(Find(family, 0x2046) + 1, Find(family, 0x6131));
    // Three rows on: two other rows stand between 0x2066 and 0x6140.
    EXPECT_EQ(Find(family, 0x2066) + 3, Find(family, 0x6140));
    EXPECT_EQ(Find(family, 0x2066)->Descriptor, 6);
    EXPECT_EQ(Find(family, 0x20E0)->Caption, "#"); // witness: undated
}

TEST(CustomReportCatalogue, CaptionsAndDescriptorTexts)
{
    EXPECT_EQ(ColumnDescriptorText(1), "- Date");
    EXPECT_EQ(ColumnDescriptorText(4), "- Place/Detail");
    EXPECT_EQ(ColumnDescriptorText(6), "- Ages");
    // 0 and 7 lie just outside the descriptors that have a text and give an empty string instead
    // of failing.
    EXPECT_EQ(ColumnDescriptorText(0), "");
    EXPECT_EQ(ColumnDescriptorText(7), "");

    const auto personal = ColumnCatalogue(0, CataloguePart::Facts);
    const std::string birth = PersonalFacts().Label(5);
    EXPECT_EQ(CatalogueFactCaption(*Find(personal, 0x1051)), birth);
    EXPECT_EQ(CatalogueFactCaption(*Find(personal, 0x1052)), "");
    EXPECT_EQ(CatalogueFactCaption(*Find(personal, 0x5101)), "Born (incl. inferred)");
    // The catalogue names the fact on 0x1051 and leaves 0x1052 blank, but an added column stands
    // alone and needs the name again. 0x1052 holds type 5 and descriptor 2, hence the label of
    // type 5 with "- Place".
    EXPECT_EQ(AddedColumnCaption(*Find(personal, 0x1052), CataloguePart::Facts),
              birth + " - Place");
    // Descriptor 0 has no text, so the joining space is left at the end of the caption.
    EXPECT_EQ(AddedColumnCaption(*Find(personal, 0x1080), CataloguePart::Facts),
              PersonalFacts().Label(8) + " ");
    EXPECT_EQ(AddedColumnCaption(*Find(personal, 0x5115), CataloguePart::Facts),
              "Died (incl. inferred) - Age");
    const auto family = ColumnCatalogue(1, CataloguePart::Facts);
    EXPECT_EQ(AddedColumnCaption(*Find(family, 0x6140), CataloguePart::Facts), "Years Married ");

    // A language file's caption reaches the catalogue and the added column.
    CustomColumnNames(CustomColumnList::PersOther)[0].Name = "Numéro";
    const auto other = ColumnCatalogue(0, CataloguePart::Other);
    EXPECT_EQ(other[0].ColumnId, 0x5000);
    EXPECT_EQ(AddedColumnCaption(other[0], CataloguePart::Other), "Numéro");
    EXPECT_EQ(DefaultCustomColumns(0)[0].Caption, "Numéro");
    // The caption lists outlive this test, so "Numéro" would otherwise leak into later ones.
    ResetCustomColumnNames();

    EXPECT_EQ(DefaultCustomColumns(1),
              (std::vector<CustomReportColumn>{{0x60C0, "Family ID", false},
                                               {0x4100, "Family couple", false}}));
    EXPECT_EQ(DefaultCustomTitle(0), "Custom Personal Report");
    EXPECT_EQ(DefaultCustomTitle(1), "Custom Family Report");
}

} // namespace
} // namespace kestrin

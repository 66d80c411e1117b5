/*
 * Checks the sizes of the custom column lists, a sample id and key, and that overwriting a caption
 * leaves its column id alone. The lists are shared, writable state, so the test resets them before
 * reading and again after its change.
 */
#include "reports/framework/custom_columns.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(CustomColumns, ListsKeepTheirIdsWhenNamesChange)
{
    ResetCustomColumnNames();
    EXPECT_EQ(CustomColumnNames(CustomColumnList::PersName).size(), 16u);
    EXPECT_EQ(CustomColumnNames(CustomColumnList::FamName).size(), 2u);
    EXPECT_EQ(CustomColumnNames(CustomColumnList::PersOther).size(), 12u);
    EXPECT_EQ(CustomColumnNames(CustomColumnList::FamOther).size(), 4u);
    EXPECT_EQ(CustomColumnNames(CustomColumnList::PersOther)[6].Name, "Parental Family ID (FID)");
    EXPECT_EQ(CustomColumnNames(CustomColumnList::PersOther)[6].ColumnId, 0x50B0);

    // Writes through the returned reference, so the new caption stays until the next reset.
    CustomColumnNames(CustomColumnList::FamName)[0].Name = "Couple familial";
    EXPECT_EQ(CustomColumnNames(CustomColumnList::FamName)[0].ColumnId, 0x4100);
    ResetCustomColumnNames();
    EXPECT_EQ(CustomColumnNames(CustomColumnList::FamName)[0].Name, "Family couple");
    EXPECT_EQ(CustomColumnListKey(CustomColumnList::FamOther), "FamOther");
}

} // namespace
} // namespace kestrin

/*
 * Checks the stored form of custom report definitions, from a single comma-separated value up to
 * the list kept in an INI file. Values are written and read back, and damaged ones must report the
 * first bad field while keeping what was read before it. The last test takes one list through
 * load, save as, save, reload and delete; its steps build on each other, so their order matters.
 */
#include "reports/framework/custom_report_definition.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(CustomReportDefinition, ValuesRoundTrip)
{
    // Each case strains one part of the format: quotes and commas inside texts, leading and
    // trailing blanks, the largest 16-bit column id with a non-ASCII caption, and a definition
    // with no title and no columns.
    const CustomReportDefinition cases[] = {
        {"Custom Personal Report", 0, 0, {{0x5000, "Person ID", false}, {0x3010, "Name", true}}},
        {"Say \"hi\", all", 1, 1, {{0x60C0, "A, \"B\" and C", false}}},
        {"  blanks  ", 0, 1, {{0x1051, "", true}, {65535, "\xC3\xA9t\xC3\xA9", false}}},
        {"", 1, 0, {}},
    };
    for (const CustomReportDefinition& definition : cases) {
        const std::string value = WriteCustomReportValue(definition);
        const CustomReportValue read = ReadCustomReportValue(value);
        EXPECT_EQ(read.BadField, -1) << value;
        EXPECT_EQ(read.Definition, definition) << value;
    }
    // The order is title, type, layout, column count, then id, caption and sort flag for each
    // column. Ids are written in decimal, so 0x60C0 appears as 24768, and a quote inside a text is
    // doubled.
    EXPECT_EQ(WriteCustomReportValue(cases[1]),
              "\"Say \"\"hi\"\", all\",1,1,1,24768,\"A, \"\"B\"\" and C\",0");
}

TEST(CustomReportDefinition, DamagedValuesStopAtTheirBadField)
{
    struct Case
    {
        std::string_view value;
        int badField;
        bool hasType, hasLayout, hasTitle;
        size_t columns;
    };
    // Fields count from 0: title 0, type 1, layout 2, column count 3, and column k begins at 4 +
    // 3k. A count of 2 with one column present therefore fails at field 7. A column is kept once
    // its three fields are good, so "yes" as sort flag at field 6 leaves none. The title is not
    // reported as present while type or layout is bad, although it comes first.
    const Case cases[] = {
        {"", 1, false, false, false, 0},
        {"\"T\",x,0,0", 1, false, false, false, 0},
        {"\"T\",1,?,0", 2, true, false, false, 0},
        {"\"T\",1,0", 3, true, true, true, 0},
        {"\"T\",1,0,-1", 3, true, true, true, 0},
        {"\"T\",0,0,2,20480,\"ID\",0", 7, true, true, true, 1},
        {"\"T\",0,0,2,20480,\"ID\",0,99999,\"X\",0", 7, true, true, true, 1},
        {"\"T\",0,0,1,20480,\"ID\",yes", 6, true, true, true, 0},
        {"\"T\",0,0,1,20480", 5, true, true, true, 0},
    };
    for (const Case& c : cases) {
        const CustomReportValue read = ReadCustomReportValue(c.value);
        EXPECT_EQ(read.BadField, c.badField) << c.value;
        EXPECT_EQ(read.HasType, c.hasType) << c.value;
        EXPECT_EQ(read.HasLayout, c.hasLayout) << c.value;
        EXPECT_EQ(read.HasTitle, c.hasTitle) << c.value;
        EXPECT_EQ(read.Definition.Columns.size(), c.columns) << c.value;
    }
    // Two ticks: the first one is the sort column.
    const CustomReportValue two = ReadCustomReportValue("\"T\",0,0,2,20480,\"A\",1,12304,\"B\",1");
    ASSERT_EQ(two.Definition.Columns.size(), 2u);
    EXPECT_TRUE(two.Definition.Columns[0].Sort);
    EXPECT_FALSE(two.Definition.Columns[1].Sort);
}

TEST(CustomReportDefinitions, SaveAsDeleteAndThePreferredIndex)
{
    IniFile file;
    file.LoadFromText("[CustomReport]\r\nBirths=\"B\",0,0,0\r\n[PrefCustom]\r\nIndex=4\r\n");
    CustomReportDefinitions definitions;
    definitions.Load(file);
    EXPECT_EQ(definitions.PreferredIndex, 0); // beyond the stored definitions
    // Index 0 is the built-in "Default" entry, so stored definitions begin at 1 here but at 0 in
    // DefinitionList.
    EXPECT_EQ(definitions.EntryNames(), (std::vector<std::string>{"Default", "Births"}));

    const CustomReportDefinition families{"F", 1, 1, {{0x4100, "Couple", true}}};
    // Names are compared without regard to case, so "DEFAULT" meets the built-in entry. A null
    // callback will do where no existing definition is to be replaced.
    EXPECT_EQ(definitions.SaveAs("DEFAULT", families, nullptr), SchemeSaveResult::RefusedDefault);
    EXPECT_EQ(definitions.SaveAs("x=y", families, nullptr), SchemeSaveResult::InvalidName);
    // The callback decides about overwriting; on false the stored value must stay as it was, which
    // the next line checks.
    EXPECT_EQ(definitions.SaveAs("births", families, [] { return false; }), SchemeSaveResult::Kept);
    EXPECT_EQ(definitions.ValueOf(1), "\"B\",0,0,0");
    EXPECT_EQ(definitions.SaveAs("Families", families, nullptr), SchemeSaveResult::Added);
    EXPECT_EQ(definitions.PreferredIndex, 2);
    EXPECT_EQ(ReadCustomReportValue(definitions.ValueOf(2)).Definition, families);
    EXPECT_EQ(definitions.SaveAs("BIRTHS", families, [] { return true; }),
              SchemeSaveResult::Replaced);
    // Replacing entry 1 does not move the selection, whereas adding "Families" did. The entry
    // keeps its position and takes the new spelling.
    EXPECT_EQ(definitions.PreferredIndex, 2);
    EXPECT_EQ(definitions.DefinitionList[0].Name, "BIRTHS");

    ASSERT_TRUE(definitions.Save(file));
    CustomReportDefinitions again;
    again.Load(file);
    EXPECT_EQ(again.DefinitionList, definitions.DefinitionList);
    EXPECT_EQ(again.PreferredIndex, 2);

    EXPECT_TRUE(again.DeleteSelected());
    // Deleting the selected entry falls back to "Default", which cannot be deleted itself, so the
    // second call returns false.
    EXPECT_EQ(again.PreferredIndex, 0);
    EXPECT_EQ(again.DefinitionList.size(), 1u);
    EXPECT_FALSE(again.DeleteSelected());
}

} // namespace
} // namespace kestrin

/*
 * Checks that the label and button wording for a working mode is looked up in the text tables
 * under the expected keys, and that numbers outside 1 to 4 fall back to the general texts.
 */
#include "mainwindow/query_animation_form_logic.h"

#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(WorkingTexts, FollowTheModeInTheCurrentLanguage)
{
    const struct
    {
        int Mode;
        TextTable ButtonTable;
        const char* LabelKey;
        const char* ButtonKey;
        const char* Label;
        const char* Button;
    } cases[] = {
        {1, TextTable::Msg, "MSG_KID_VALID", "MSG_CHK_BYPASS", "Checking child's validity",
         "Bypass Check"},
        {2, TextTable::Msg, "MSG_REL_CALC", "MSG_CALC_ABORT", "Calculating relationship",
         "Abort Calculation"},
        {3, TextTable::Msg, "MSG_DESC_COLCT", "MSG_COLCT_ABORT", "Collecting descendants",
         "Abort Collection"},
        {4, TextTable::Msg, "MSG_RLTV_COLCT", "MSG_COLCT_ABORT", "Collecting relatives",
         "Abort Collection"},
        {0, TextTable::General, "MSG_WORKING", "STR_ABORT", "Working", "Abort"},
        {5, TextTable::General, "MSG_WORKING", "STR_ABORT", "Working", "Abort"},
        {-1, TextTable::General, "MSG_WORKING", "STR_ABORT", "Working", "Abort"},
    };
    for (const auto& c : cases) {
        // Modes 3 and 4 share a button key, as do the fallback modes, so without this reset the
        // English check would meet the replacement text of the previous case.
        ResetTextTables();
        const WorkingTexts english = WorkingTextsForMode(c.Mode);
        EXPECT_EQ(english.Label, c.Label) << c.Mode;
        EXPECT_EQ(english.Button, c.Button) << c.Mode;
        // A translation of the keys shows.
        ASSERT_TRUE(SetTextStr(TextTable::Msg, c.LabelKey, "label"));
        // The label key is in Msg for every case, but the fallback button key is in General, hence
        // the table column.
        ASSERT_TRUE(SetTextStr(c.ButtonTable, c.ButtonKey, "button"));
        const WorkingTexts translated = WorkingTextsForMode(c.Mode);
        EXPECT_EQ(translated.Label, "label") << c.Mode;
        EXPECT_EQ(translated.Button, "button") << c.Mode;
    }
    // Keeps the last case's replacements from reaching later tests in the same process.
    ResetTextTables();
}

} // namespace
} // namespace kestrin

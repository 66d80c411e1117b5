/*
 * Checks the keyed text tables through their public functions: lookup by table and key, replacing
 * a text at run time, going back to the English, and the make-up of the key lists. The tables are
 * state shared by the whole test program, so a text replaced in one test would be seen by the
 * next. The fixture therefore resets them after each test, and the tests that replace texts need
 * no cleanup of their own. Lookup tests walk rows of expected data and print the key, so a failure
 * names its row.
 */
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "text/word_lists.h"

namespace kestrin {
namespace {

class TextTablesTest : public ::testing::Test
{
  protected:
    // GoogleTest also calls this after a failed expectation. Without it "Ja" could still stand
    // under STR_YES when another test expects "Yes", and the outcome would depend on the order of
    // the tests.
    void TearDown() override { ResetTextTables(); }
};

// One row for the two lookup tests. Expected is the whole answer, which for a miss is the marker
// text CS_ERR.
struct LookupCase
{
    TextTable Table;
    const char* Key;
    const char* Expected;
};

TEST_F(TextTablesTest, LookupsAnswerTheEnglishText)
{
    const LookupCase cases[] = {
        {TextTable::General, "STR_YES", "Yes"},
        {TextTable::General, "STR_THE_PREVOWEL", "the_"},
        {TextTable::General, "STR_LESSTHANONE", "<1"},
        {TextTable::General, "STR_KEY_UC", "KEY"},
        {TextTable::General, "STR_USERID", "User ID"},
        {TextTable::Kin, "REL_CUZ_MALE", "Cousin"},
        {TextTable::Kin, "REL_CUZ_FEMALE", "Cousin"},
        {TextTable::Kin, "REL_GD", "Grand-daughter"},
        {TextTable::Kin, "REL_GS", "Grandson"},
        {TextTable::Err, "ERR_DATEERROR_STR", "DATE ERROR"},
        {TextTable::Err, "ERR_SINGLE_DATE_STR", "DATE ERROR"},
        {TextTable::Err, "ERR_PAT_REGEXCHRPOS_STR", "\nat character position %d"},
        {TextTable::Err, "ERR_DB_NOTNEVRA_STR", "Not a valid Kestrin database"},
        {TextTable::Msg, "GED_MEDCLCOND", "Medical condition"},
        {TextTable::Msg, "AUD_MOTHERAGE", "Mother's age"},
        {TextTable::Msg, "AUD_FATHERAGE", "Father's age"},
        {TextTable::Msg, "MSG_REL_TXTWHAT", "%0:s is %1:s of %2:s%3:s"},
        {TextTable::Msg, "MSG_OTD_SIG", "File signature. Must be first line in file.\n"},
        {TextTable::Msg, "STAT_FATHAVGPLUS",
         "Father average = %1.1f years\t[\u00b1%1.1f years, %d children]"},
        {TextTable::Msg, "STAT_PMYRSPPL", "[&plusmn;%1.1f years, %d people]"},
        {TextTable::Msg, "RTF_PRVCY_NAMEOF", "Name of \\ldblquote Private\\rdblquote  Person"},
        {TextTable::Msg, "GED_READ3", "Reading GEDCOM (Step 3 of 4) ... [50% - 75%]"},
        {TextTable::Rpt, "F_NRTV_BIRT", "was born"},
        {TextTable::Rpt, "M_NRTV_BIRT", "was born"},
        {TextTable::Rpt, "U_NRTV_BIRT", "was born"},
        {TextTable::Rpt, "U_NRTV_DEAT", "died"},
        {TextTable::Rpt, "C_NRTV_MARR", "were married"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(GetTextStr(c.Table, c.Key), c.Expected) << c.Key;
    }
    // These functions take no table. A key lives in one table only, so the right text shows that
    // each function asks the right one.
    EXPECT_EQ(GetGeneralStr("STR_YES"), "Yes");
    EXPECT_EQ(GetKinStr("REL_F"), "Father");
    EXPECT_EQ(GetErrStr("ERR_NO_YEAR_STR"), "A year is required");
    EXPECT_EQ(GetMsgStr("MSG_PRGM_MSG"), "Program Message");
    EXPECT_EQ(GetRptStr("C_NRTV_DIVC"), "were divorced");
}

TEST_F(TextTablesTest, MissingOrForeignKeyAnswersMarker)
{
    // A miss is answered with a marker text, and the empty key counts as a miss. M_NRTV_BIRTH is
    // an existing key plus one letter, so a lookup that matched only the beginning would be
    // caught.
    const LookupCase cases[] = {
        {TextTable::General, "str_yes", "CS_ERR"}, // keys are case-sensitive
        {TextTable::General, "", "CS_ERR"},
        {TextTable::Msg, "STR_YES", "CS_ERR"}, // a key belongs to one table only
        {TextTable::General, "GED_MEDCLCOND", "CS_ERR"},
        {TextTable::Err, "GED_MEDCLCOND", "CS_ERR"},
        {TextTable::Rpt, "F_NRTV_MARR", "CS_ERR"}, // no sex forms of couple phrases
        {TextTable::Rpt, "C_NRTV_BIRT", "CS_ERR"}, // no couple form of personal phrases
        {TextTable::Rpt, "M_NRTV_BIRTH", "CS_ERR"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(GetTextStr(c.Table, c.Key), c.Expected) << c.Key;
    }
    // Here a missing key gives a null pointer, not the marker, so callers must test the result
    // before using it.
    EXPECT_EQ(FindEnglishStr(TextTable::Msg, "STR_YES"), nullptr);
}

TEST_F(TextTablesTest, TablesHoldTheirKeyCountsInByteOrder)
{
    // These counts are lower limits. General is also held to exactly 231 in
    // SetGeneralStrChangesOnlyExistingGeneralKeys, so a new General key means changing the number
    // there.
    const std::pair<TextTable, size_t> counts[] = {{TextTable::General, 231},
                                                   {TextTable::Kin, 59},
                                                   {TextTable::Err, 41},
                                                   {TextTable::Msg, 788},
                                                   {TextTable::Rpt, 47}};
    // Kept across all five tables to find a key used twice. It holds views that outlive each keys
    // vector, so the characters behind them must live longer than the vector.
    std::set<std::string_view> seen;
    for (auto [table, count] : counts) {
        const std::vector<std::string_view> keys = TextTableKeys(table);
        // Every key of the built-in tables, and the program's own additions.
        EXPECT_GE(keys.size(), count) << TextTableName(table);
        // is_sorted accepts equal neighbours; the insert below is what rejects a repeated key.
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        for (std::string_view key : keys) {
            EXPECT_TRUE(seen.insert(key).second) << key << " is in two tables";
            EXPECT_NE(GetTextStr(table, key), "CS_ERR") << key;
        }
    }
    // Byte order puts upper case before lower case and '_' between them.
    const std::vector<std::string_view> msgKeys = TextTableKeys(TextTable::Msg);
    // Gives a key's index in the list; a key that is not there gets the index one past the last.
    auto pos = [&](std::string_view key) {
        return std::find(msgKeys.begin(), msgKeys.end(), key) - msgKeys.begin();
    };
    // After the shared "AUD_KID" come 'N' (78), '_' (95) and 'b' (98), which fixes the order of
    // these three keys. A sort that ignores case would put 'b' before 'N'.
    EXPECT_LT(pos("AUD_KIDNUM"), pos("AUD_KID_BADREL"));
    EXPECT_LT(pos("AUD_KID_BADREL"), pos("AUD_KIDb4MARR_STR"));
    EXPECT_TRUE(TextTablesFilled());
}

TEST_F(TextTablesTest, SetGeneralStrChangesOnlyExistingGeneralKeys)
{
    const std::string held = GetGeneralStr("STR_YES");
    SetGeneralStr("STR_YES", "Ja");
    EXPECT_EQ(GetGeneralStr("STR_YES"), "Ja");
    EXPECT_EQ(held, "Yes"); // earlier results are copies
    // The English text stays available beside its replacement.
    EXPECT_EQ(*FindEnglishStr(TextTable::General, "STR_YES"), "Yes");
    EXPECT_EQ(GetKinStr("REL_F"), "Father");

    SetGeneralStr("STR_NOSUCHKEY", "x");
    EXPECT_EQ(GetGeneralStr("STR_NOSUCHKEY"), "CS_ERR");
    SetGeneralStr("REL_F", "x"); // another table's key
    EXPECT_EQ(GetKinStr("REL_F"), "Father");
    EXPECT_EQ(TextTableKeys(TextTable::General).size(), 231u);
}

TEST_F(TextTablesTest, SetTextStrReplacesButNeverAdds)
{
    // Taken from the table instead of written as 788, because the table may hold more keys than
    // that.
    const size_t msgKeys = TextTableKeys(TextTable::Msg).size();
    EXPECT_TRUE(SetTextStr(TextTable::Msg, "MSG_PRGM_MSG", "Programmnachricht"));
    EXPECT_EQ(GetMsgStr("MSG_PRGM_MSG"), "Programmnachricht");
    // False means the key is not in the given table, whether it is unknown everywhere or belongs
    // to another table, as in the next line.
    EXPECT_FALSE(SetTextStr(TextTable::Msg, "MSG_NEW_KEY", "x"));
    EXPECT_FALSE(SetTextStr(TextTable::Kin, "MSG_PRGM_MSG", "x"));
    EXPECT_EQ(GetMsgStr("MSG_NEW_KEY"), "CS_ERR");
    EXPECT_EQ(TextTableKeys(TextTable::Msg).size(), msgKeys);

    ResetTextTables();
    EXPECT_EQ(GetMsgStr("MSG_PRGM_MSG"), "Program Message");
}

TEST_F(TextTablesTest, RefillRestoresEnglish)
{
    SetTextStr(TextTable::Rpt, "F_NRTV_DEAT", "starb");
    // Filling a table that is already in use succeeds and overwrites the replaced text.
    EXPECT_TRUE(FillRptStrings());
    EXPECT_EQ(GetRptStr("F_NRTV_DEAT"), "died");
}

TEST_F(TextTablesTest, WordListsAreStoredAsGiven)
{
    EXPECT_EQ(GetGeneralStr("OMITTED_NAMES"), OmittedNamesList);
    EXPECT_EQ(GetGeneralStr("PLACE_PREPOSITIONS"), PlacePrepositionsList);
    EXPECT_EQ(GetMsgStr("AUD_NAMEALTS"), NameAlternativesList);
    EXPECT_EQ(GetMsgStr("AUD_NAMEDESCRIPT"), NameDescriptionsList);

    const std::string prepositions = GetGeneralStr("PLACE_PREPOSITIONS");
    // The commas on both sides make the search match whole entries. The last one has no closing
    // comma, so it can also match at the end of the list.
    for (const char* entry : {",en route,", ",not far,", ",south of,", ",lost at sea"}) {
        EXPECT_NE(prepositions.find(entry), std::string::npos) << entry;
    }
    const std::pair<std::string_view, size_t> lists[] = {{OmittedNamesList, 23},
                                                         {PlacePrepositionsList, 53},
                                                         {NameAlternativesList, 11},
                                                         {NameDescriptionsList, 12}};
    for (auto [list, entries] : lists) {
        // Entries are one more than the commas: 53 entries need 52. The cast avoids comparing a
        // signed count with an unsigned one.
        EXPECT_EQ(static_cast<size_t>(std::count(list.begin(), list.end(), ',')) + 1, entries)
            << list;
        EXPECT_TRUE(
            std::none_of(list.begin(), list.end(), [](char c) { return c >= 'A' && c <= 'Z'; }));
    }
}

TEST_F(TextTablesTest, TableNamesAreLanguageFilePrefixes)
{
    // General has no "Str" ending while the other four do, so a name cannot be built by adding a
    // fixed ending to the enumerator.
    EXPECT_EQ(TextTableName(TextTable::General), "General");
    EXPECT_EQ(TextTableName(TextTable::Kin), "KinStr");
    EXPECT_EQ(TextTableName(TextTable::Err), "ErrStr");
    EXPECT_EQ(TextTableName(TextTable::Msg), "MsgStr");
    EXPECT_EQ(TextTableName(TextTable::Rpt), "RptStr");
}

} // namespace
} // namespace kestrin

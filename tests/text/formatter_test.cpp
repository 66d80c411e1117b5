#include "text/formatter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <random>

namespace kestrin {
namespace {

TEST(Formatter, FillsTheConversionsOfTheTexts)
{
    EXPECT_EQ(FormatChecked("%d of %d", "%d of %d", 3, 10), "3 of 10");
    EXPECT_EQ(FormatChecked("To %s: %s", "To %s: %s", "Mary", std::string("Mother")),
              "To Mary: Mother");
    EXPECT_EQ(FormatChecked("[FID:%s%d]", "[FID:%s%d]", std::string_view("F"), 12u), "[FID:F12]");
    EXPECT_EQ(FormatChecked("= %1.1f years", "= %1.1f years", 37.26), "= 37.3 years");
    EXPECT_EQ(FormatChecked("= %1.2f : 1", "= %1.2f : 1", 1.0 / 3), "= 0.33 : 1");
    EXPECT_EQ(FormatChecked("%1.1f", "%1.1f", 4),
              "4.0");                               // a whole number fills a decimal conversion
    EXPECT_EQ(FormatChecked("%s", "%s", 42), "42"); // and a text conversion
    EXPECT_EQ(FormatChecked("%-5s|%3d|%u", "%-5s|%3d|%u", "ab", 7, 9), "ab   |  7|9");
    EXPECT_EQ(FormatChecked("100%% done", "100%% done"), "100% done");
    // A text its caller shows unformatted passes through unchanged.
    EXPECT_EQ(FormatChecked("Reading (Step 3 of 4) ... [50% - 75%]",
                            "Reading (Step 3 of 4) ... [50% - 75%]"),
              "Reading (Step 3 of 4) ... [50% - 75%]");
}

TEST(Formatter, IndexedConversionsPickTheirArgument)
{
    const char* english = "%0:s is %1:s of %2:s%3:s";
    EXPECT_EQ(FormatChecked(english, english, "Ann", "the Mother", "Bob", "."),
              "Ann is the Mother of Bob.");
    EXPECT_EQ(FormatChecked(english, english, "Ann", "the Mother", "Bob", ""),
              "Ann is the Mother of Bob");
    // A translation may reorder indexed arguments, and use one twice.
    EXPECT_EQ(FormatChecked("%2:s: %0:s (%1:s, %0:s)%3:s", english, "Ann", "Mother", "Bob", "!"),
              "Bob: Ann (Mother, Ann)!");
}

TEST(Formatter, TranslationWithOtherConversionsFallsBackToEnglish)
{
    struct Case
    {
        const char* Text;
        const char* Expected;
    };
    const char* english = "Delete note %d named \"%s\"?";
    const Case cases[] = {
        {"Notiz %d \"%s\" l\u00f6schen?", "Notiz 7 \"Tree\" l\u00f6schen?"},  // same conversions
        {"Notiz \"%s\" (%d) l\u00f6schen?", "Delete note 7 named \"Tree\"?"}, // order swapped
        {"Notiz %d l\u00f6schen?", "Delete note 7 named \"Tree\"?"},          // one dropped
        {"Notiz %d %s %s?", "Delete note 7 named \"Tree\"?"},                 // one added
        {"Notiz %s %s?", "Delete note 7 named \"Tree\"?"},                    // type changed
        {"Notiz %1.1f %s?", "Delete note 7 named \"Tree\"?"},
        {"Notiz %1:s %0:d?", "Notiz Tree 7?"}, // reordered by index
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatChecked(c.Text, english, 7, "Tree"), c.Expected) << c.Text;
    }
}

TEST(Formatter, HostileFormatsNeverReadMissingArguments)
{
    struct Case
    {
        const char* Text;
        const char* English;
        const char* Expected;
    };
    // Each runs with the single argument "x"; the sanitizers watch the rest.
    const Case cases[] = {
        {"%n%s", "%s", "%nx"},               // %n is no conversion: copied as it stands
        {"%s%s%s", "%s", "x"},               // reads no second argument
        {"%d", "%s", "x"},                   // a number conversion given a text
        {"%s%s%s", "%s%s%s", "x%s%s"},       // even the English text asks for too many
        {"%d items", "%d items", "x items"}, // the English conversion does not fit a text
        {"%*d%s", "%s", "%*dx"},
        {"%999999999d", "%s", "x"},
        {"%.9999f", "%s", "x"},
        {"%5$s %s", "%s", "%5$s x"},     // positional forms are not conversions
        {"%hhn %ls %p %c %", "%s", "x"}, // none of these is a conversion
        {"%", "%s", "x"},
        {"abc%", "abc%", "abc%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatChecked(c.Text, c.English, "x"), c.Expected) << c.Text;
    }
    EXPECT_EQ(FormatChecked("%s and %d", "%s and %d"), "%s and %d");
}

// A locale that writes numbers the German way, so a formatter that followed
// the global locale would show it.
struct CommaPunct : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(Formatter, NumbersUseAPointWhateverTheLocale)
{
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name))
            break;
    }
    EXPECT_EQ(FormatChecked("%1.1f|%1.2f|%d", "%1.1f|%1.2f|%d", 1234.56, 0.5, 1234567),
              "1234.6|0.50|1234567");
    EXPECT_EQ(FormatChecked("%s", "%s", 2.5), "2.5");
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

TEST(Formatter, ConversionsMatchRule)
{
    EXPECT_TRUE(FormatConversionsMatch("%d von %d", "%d of %d"));
    EXPECT_TRUE(FormatConversionsMatch("keine", "none"));
    EXPECT_TRUE(FormatConversionsMatch("%1:s %0:s", "%s %s"));
    EXPECT_TRUE(FormatConversionsMatch("%5.2f%%", "%1.1f"));
    EXPECT_FALSE(FormatConversionsMatch("%s", "%d"));
    EXPECT_FALSE(FormatConversionsMatch("%d", "%d %d"));
    EXPECT_FALSE(FormatConversionsMatch("%d %d %d", "%d %d"));
    EXPECT_FALSE(FormatConversionsMatch("%s", "none"));
}

// Random texts made of the characters that matter to conversions, filled as
// translations and as English texts with too few arguments. The sanitizers
// catch any read past the arguments.
TEST(Formatter, RandomTextsAreSafe)
{
    const std::string_view alphabet = "%%%%sdufxXeEgGnpc*$:.-+ #0123456789lhqLzjtab";
    std::mt19937 random(20261216);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n)
            text += alphabet[pick(random)];
        const std::string asTranslation = FormatChecked(text, "%s has %d at %1.1f", "x", 5, 2.5);
        const bool matches = FormatConversionsMatch(text, "%s has %d at %1.1f");
        if (!matches) {
            EXPECT_EQ(asTranslation, "x has 5 at 2.5") << text;
        }
        FormatChecked(text, text, "x");
        FormatChecked(text, text);
        FormatChecked(text, text, 1, 2.0, "y", -3, 4u);
    }
}

class FormatStrTest : public ::testing::Test
{
  protected:
    void TearDown() override { ResetTextTables(); }
};

TEST_F(FormatStrTest, FillsTheCurrentTextCheckedAgainstEnglish)
{
    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_NUMBERMATCHES", 3, 12), "3 of 12 entries");
    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_REL_TXTWHAT", "Ann", "the Aunt", "Bob", "."),
              "Ann is the Aunt of Bob.");

    ASSERT_TRUE(SetTextStr(TextTable::Msg, "MSG_NUMBERMATCHES", "%d von %d Eintr\u00e4gen"));
    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_NUMBERMATCHES", 3, 12), "3 von 12 Eintr\u00e4gen");
    ASSERT_TRUE(SetTextStr(TextTable::Msg, "MSG_NUMBERMATCHES", "%s von %n Eintr\u00e4gen"));
    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_NUMBERMATCHES", 3, 12), "3 of 12 entries");

    EXPECT_EQ(FormatStr(TextTable::Msg, "MSG_NO_SUCH_KEY", 1), "CS_ERR");
    EXPECT_EQ(FormatStr(TextTable::Err, "ERR_PATREGEX_STR", "missing )", 4),
              "Error in regular expression -\nmissing )\nat character position 4");
}

} // namespace
} // namespace kestrin

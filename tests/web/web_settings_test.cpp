/*
 * Checks how web settings are read from and written to INI text and how record pages get their
 * names. The style is one quoted, comma-separated line that is parsed item by item over existing
 * values, so each case starts from a known style. The settings tests work on INI data in memory.
 * The file tests go through the real save and load calls, and for that they first move the home
 * folder to a temporary one.
 */
#include "web/web_settings.h"

#include "model/display_texts.h"
#include "model/ini_file.h"
#include "model/paths.h"
#include "support/scripted_messages.h"
#include "support/test_helpers.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace kestrin {
namespace {

namespace fs = std::filesystem;

struct StyleCase
{
    // The stored line, followed by the style expected after reading it over the old one.
    const char* Text;
    WebStyle Expected;
    // The expected return value. It can be false although some items were taken over.
    bool Whole;
};

TEST(WebStyle, ReadsWhatItCanAndKeepsTheRest)
{
    // Each field gets a value of its own, so a field that was kept can be told from one that was
    // read.
    WebStyle before;
    before.Font = "Old";
    before.Options = 1;
    before.KeyColour = 1;
    before.HiliteColour = 2;
    before.OddRowColour = 3;
    before.BarColour = 4;
    // Reading stops at the first bad item and the later fields keep their old values. Options that
    // are read gain the bit 32, so 640 becomes 672 and 7 becomes 39, while 127 already has it.
    // Options that cannot be read, such as x7 or a number too large, stay at 1 without that bit.
    const StyleCase cases[] = {
        {"\"Arial\",640,10,20,30,40", {"Arial", 672, 10, 20, 30, 40}, true},
        // Five items: the fifth is read, the sixth is missing.
        {"\"Arial\",128,10,20,30", {"Arial", 160, 10, 20, 30, 4}, false},
        // Four items keep the odd-row and bar colours.
        {"\"Arial\",128,10,20", {"Arial", 160, 10, 20, 3, 4}, true},
        {"\"Arial\",x7,10,20,30,40", {"Arial", 1, 1, 2, 3, 4}, false},
        {"\"Arial\",7,-5,bad,30,40", {"Arial", 39, -5, 2, 3, 4}, false},
        {"\"Times New Roman\",127,1,2,3,4", {"Times New Roman", 127, 1, 2, 3, 4}, true},
        // Blanks outside quotes separate items too.
        {"Times New Roman,127,1,2", {"Times", 1, 1, 2, 3, 4}, false},
        {"\"Ar\"\"ial\" , 127 , 1 , 2", {"Ar\"ial", 127, 1, 2, 3, 4}, true},
        {"\"Arial", {"Arial", 1, 1, 2, 3, 4}, false},
        {"", {"Old", 1, 1, 2, 3, 4}, false},
        {"\"Arial\",", {"Arial", 1, 1, 2, 3, 4}, false},
        {"\"Arial\",99999999999,1,2", {"Arial", 1, 1, 2, 3, 4}, false},
    };
    for (const StyleCase& c : cases) {
        WebStyle style = before;
        EXPECT_EQ(ParseWebStyle(c.Text, style), c.Whole) << c.Text;
        EXPECT_EQ(style, c.Expected) << c.Text;
    }
}

TEST(WebStyle, DefaultRoundTrip)
{
    const WebStyle defaults;
    EXPECT_EQ(ComposeWebStyle(defaults), "\"Verdana\",127,16770764,16775408,16119285,13395456");
    // Starts with a different font and options, so that equality afterwards shows they were really
    // read.
    WebStyle read;
    read.Font = "x";
    read.Options = 0;
    ASSERT_TRUE(ParseWebStyle(ComposeWebStyle(defaults), read));
    EXPECT_EQ(read, defaults);
    // A font name holding quotes and a comma reads back whole.
    WebStyle quoted;
    // Quotes inside the name are doubled when written, and the comma is protected by the enclosing
    // quotes.
    quoted.Font = "My \"Best\", font\"";
    ASSERT_TRUE(ParseWebStyle(ComposeWebStyle(quoted), read));
    EXPECT_EQ(read, quoted);
    // Colours keep red in the lowest byte, so the bytes swap on the way to hex: 16770764 is FFE6CC
    // as a number and CCE6FF as a web colour.
    EXPECT_EQ(ColourToHex(WebDefaultKeyColour), "CCE6FF");
    EXPECT_EQ(ColourToHex(WebDefaultBarColour), "0066CC");
}

TEST(WebSettings, QuotesAndClamping)
{
    // Quotes are removed only as a pair at both ends. A lone quote counts as both ends and gives
    // an empty text.
    const std::pair<const char*, const char*> quotes[] = {
        {"\"/tmp/a b\"", "/tmp/a b"},
        {"\"", ""},
        {"\"\"", ""},
        {"\"x", "\"x"},
        {"x\"", "x\""},
        {"", ""},
    };
    for (const auto& [in, out] : quotes)
        EXPECT_EQ(StripEnclosingQuotes(in), out) << in;

    IniFile file;
    // The two limits lie outside the accepted range on either side: 3 is raised to 10 and 40
    // lowered to 15. The note page holds a lone quote, which reads as an empty path.
    file.LoadFromText("[WebTemplates]\r\nMaxGenAnc=3\r\nMaxGenDesc=40\r\n"
                      "OutDirectory=\"/srv/web\"\r\nNotePage=\"\r\n");
    WebSettings settings = DefaultWebSettings();
    ReadWebSettings(file, settings);
    EXPECT_EQ(settings.MaxGenAnc, 10);
    EXPECT_EQ(settings.MaxGenDesc, 15);
    EXPECT_EQ(settings.OutDirectory, "/srv/web");
    EXPECT_EQ(settings.Template(WebTemplate::NotePage), "");
    // Nothing stored: the defaults, with the child-order bit.
    EXPECT_EQ(settings.Style.Options, web_options::Default | web_options::ChildOrder);

    IniFile written;
    // The clamped values are what gets written, not the numbers that were read.
    WriteWebSettings(written, settings);
    EXPECT_EQ(written.ReadInteger(WebSettingsSection, "MaxGenAnc", 0), 10);
    EXPECT_EQ(written.ReadInteger(WebSettingsSection, "MaxGenDesc", 0), 15);
}

TEST(WebSettings, BuiltInSwitchKeepsTheGroupsKeys)
{
    IniFile file;
    file.LoadFromText("[WebTemplates]\r\nNameIndex=/old/index.htm\r\nNameLetter=/old/l.htm\r\n"
                      "PeopleList=/old/p.htm\r\nPersonalPage=/old/person.htm\r\n");
    WebSettings settings;
    settings.Templates.fill("/new.htm");
    // This replaces all the options, so the names group is the one switched to built-in. Its three
    // keys keep their old paths, while PersonalPage is overwritten and StatisticsPage is added.
    settings.Style.Options = web_options::BuiltInNames;
    WriteWebSettings(file, settings);
    EXPECT_EQ(file.ReadString(WebSettingsSection, "NameIndex", ""), "/old/index.htm");
    EXPECT_EQ(file.ReadString(WebSettingsSection, "NameLetter", ""), "/old/l.htm");
    EXPECT_EQ(file.ReadString(WebSettingsSection, "PeopleList", ""), "/old/p.htm");
    EXPECT_EQ(file.ReadString(WebSettingsSection, "PersonalPage", ""), "/new.htm");
    EXPECT_EQ(file.ReadString(WebSettingsSection, "StatisticsPage", ""), "/new.htm");

    // Unticked later, the old paths come back.
    WebSettings reread;
    ReadWebSettings(file, reread);
    EXPECT_EQ(reread.Template(WebTemplate::NameLetter), "/old/l.htm");
}

class WebSettingsFile : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        home_ = UseTempHome("kestrin-web-settings");
        ResetTextTables();
    }
    void TearDown() override
    {
        // A failed removal is ignored. The variable is cleared afterwards so that later tests do
        // not use a home folder that is gone.
        std::error_code error;
        fs::remove_all(home_, error);
        ::unsetenv("KESTRIN_HOME");
    }
    fs::path home_;
};

TEST_F(WebSettingsFile, SavedSettingsReadBack)
{
    ScriptedMessages messages;
    WebSettings settings = DefaultWebSettings();
    settings.Style.Options |= web_options::HtmlExtension;
    settings.Style.Font = "Times New Roman";
    settings.Templates[0] = "/t/person.htm";
    // While a group is built-in its paths are not written, as the names group shows above, so the
    // switch is cleared to let the person path reach the file.
    settings.Style.Options &= ~web_options::BuiltInPerson;
    ASSERT_TRUE(SaveWebSettings(settings, messages));
    EXPECT_TRUE(messages.Messages().empty());

    WebSettings loaded = DefaultWebSettings();
    LoadWebSettings(loaded);
    EXPECT_EQ(loaded, settings);
}

TEST(WebSettings, RecordPagesAreNamedWithTheRunsExtension)
{
    WebSettings settings;
    const struct
    {
        bool Html;
        char Kind;
        RecordId Id;
        std::string_view Suffix;
        std::string_view Name;
    } cases[] = {
        {false, 'P', 12, "", "P12.htm"}, {true, 'P', 12, "", "P12.html"},
        {false, 'F', 3, "A", "F3A.htm"}, {true, 'S', 40, "", "S40.html"},
        {false, 'N', 7, "", "N7.htm"},
    };
    for (const auto& c : cases) {
        // The options are set afresh for each case, so the .html bit of one case does not carry
        // over to the next.
        settings.Style.Options =
            c.Html ? web_options::Default | web_options::HtmlExtension : web_options::Default;
        // The name is the kind, the number, the suffix and the extension in that order, so F, 3
        // and A give F3A.htm.
        EXPECT_EQ(RecordPageName(settings, c.Kind, c.Id, c.Suffix), c.Name);
    }
}

TEST_F(WebSettingsFile, FailedSaveNamesTheFileAndTheReason)
{
    // A folder where the file should be: neither read nor replaced.
    ASSERT_TRUE(EnsureFolder(SettingsFilePath()));
    ScriptedMessages messages;
    EXPECT_FALSE(SaveWebSettings(DefaultWebSettings(), messages));
    // Exactly one message has to be there before it is read by index.
    ASSERT_EQ(messages.Messages().size(), 1u);
    const std::string& text = messages.Messages()[0].Text;
    EXPECT_EQ(messages.Messages()[0].Kind, MkInformation);
    EXPECT_TRUE(text.starts_with(GetErrStr("ERR_INIWEBEXCEPTION"))) << text;
    EXPECT_NE(text.find(SettingsFilePath().string()), std::string::npos) << text;
}

} // namespace
} // namespace kestrin

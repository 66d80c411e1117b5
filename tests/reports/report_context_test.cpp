// The helpers every report generator shares: name option words, translated
// RTF texts and messages filled with RTF.

#include "reports/framework/report_context.h"

#include "text/text_tables.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(ReportContext, NameOptionWordsFollowTheReportSettings)
{
    struct Case
    {
        uint32_t options;
        bool makesIndexEntries;
        uint16_t person;
        uint16_t family;
    };
    // Showing ids raises the person word from 7 to 15 and the family word from 8199 to 24583. The
    // index bit 0x400 needs both the option and a report that makes entries: the third row has the
    // option alone and stays at 7 and 8199.
    const Case cases[] = {
        {0, false, 7, 8199},
        {RptIncludeIds, false, 15, 24583},
        {RptWordProcessorIndex, false, 7, 8199},
        {RptWordProcessorIndex, true, 7 | 0x400, 8199 | 0x400},
        {RptIncludeIds | RptWordProcessorIndex, true, 15 | 0x400, 24583 | 0x400},
    };
    for (const Case& c : cases) {
        ReportSettings settings;
        settings.ReportOptions = c.options;
        const ReportNameOptionWords words = ReportNameOptions(settings, c.makesIndexEntries);
        EXPECT_EQ(words.Person, c.person) << c.options << " " << c.makesIndexEntries;
        EXPECT_EQ(words.Family, c.family) << c.options << " " << c.makesIndexEntries;
    }
}

// A translated RTF text is used only when it cannot break the document.
TEST(ReportContext, TranslatedRtfTextsFallBackWhenUnsafe)
{
    // Read before the first translation is set, because SetTextStr changes the table that
    // GetMsgStr reads.
    const std::string english = GetMsgStr("RTF_FNNAMESID_BASIC");
    struct Case
    {
        std::string translation;
        bool used;
    };
    // The third text has as many closing as opening braces but closes first, so counting them is
    // not enough. The last two contain a letter outside ASCII, once plain and once right after a
    // backslash.
    const Case cases[] = {
        {"{\\b NOTE:\\b0  Die PID}", true},
        {"{\\b NOTE:\\b0  Die PID", false},
        {"}{\\b NOTE", false},
        {"{Die PID ist \xC3\xBC}", false},
        {"{Die \\\xC3\xBC}", false},
    };
    for (const Case& c : cases) {
        SetTextStr(TextTable::Msg, "RTF_FNNAMESID_BASIC", c.translation);
        EXPECT_EQ(RtfText("RTF_FNNAMESID_BASIC"), c.used ? c.translation : english)
            << c.translation;
    }
    // The tables are shared by the whole program, so the English texts are put back for the tests
    // that follow.
    ResetTextTables();
}

TEST(ReportContext, MessagesFilledWithRtfEscapeOnlyTheirOwnWords)
{
    // The name holds RTF and a %s of its own. Both must arrive unchanged, so the filled text is
    // not escaped or formatted a second time.
    const std::string name = "{\\b Grey\\b0 , Ann %s}";
    EXPECT_EQ(FormatMsgWithRtf("MSG_DESC_FOR", name), "Descendant Chart for " + name);
    // The translation's own braces are escaped and its ü becomes a code in a group, while the
    // inserted name keeps its markup.
    SetTextStr(TextTable::Msg, "MSG_DESC_FOR", "Nachkommen {von} %s \xC3\xBC");
    EXPECT_EQ(FormatMsgWithRtf("MSG_DESC_FOR", name), "Nachkommen \\{von\\} " + name + " {\\'FC}");
    // Wrong conversions: the English text.
    SetTextStr(TextTable::Msg, "MSG_DESC_FOR", "Nachkommen %d");
    EXPECT_EQ(FormatMsgWithRtf("MSG_DESC_FOR", name), "Descendant Chart for " + name);
    ResetTextTables();
}

} // namespace
} // namespace kestrin

/*
 * Checks the logic behind three prompts without opening a window: the texts and measures chosen by
 * a mode number, the reading of a typed number, and the phonetic codes of a name. The functions
 * under test take plain values and return their results, so the tests share no state and need no
 * order. Where a test loops over cases, the mode or text is streamed into the message, because a
 * failing line alone would not tell which case broke.
 */
#include "dialogs/number_dlg_logic.h"
#include "dialogs/soundex_dlg_logic.h"
#include "dialogs/string_dlg_logic.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(NumberDlgLogic, ModeTable)
{
    // Modes 0 and 7 stand for numbers outside 1 to 3 and must both get the generic texts. In
    // either layout the edit ends at the same place, 101 + 80 = 111 + 70 = 181, and the label
    // stays 9 narrower than the edit's left. Only mode 3 shows the tip, and its window is 11
    // higher.
    const struct
    {
        int Mode;
        std::string_view Caption;
        std::string_view Label;
        std::string_view Hint;
        int EditLeft, EditWidth, LabelWidth, Height;
        bool Tip;
    } cases[] = {
        {1, "CAP_NUMREQ_PERSON", "CAP_NUMREQ_PID", "CAP_NUMREQ_SPECIFIC", 101, 80, 92, 125, false},
        {2, "CAP_NUMREQ_FAMILY", "CAP_NUMREQ_FID", "CAP_NUMREQ_SPECIFIC", 101, 80, 92, 125, false},
        {3, "CAP_NUMREQ_REPGENS", "CAP_NUMREQ_GENS", "CAP_NUMREQ_MAXGENS", 111, 70, 102, 136, true},
        {0, "CAP_NUMREQ_ID", "CAP_NUMREQ_GENERICID", "CAP_NUMREQ_SPECIFIC", 101, 80, 92, 125,
         false},
        {7, "CAP_NUMREQ_ID", "CAP_NUMREQ_GENERICID", "CAP_NUMREQ_SPECIFIC", 101, 80, 92, 125,
         false},
    };
    for (const auto& c : cases) {
        const NumberDlgLayout layout = NumberDlgModeLayout(c.Mode);
        EXPECT_EQ(layout.CaptionKey, c.Caption) << c.Mode;
        EXPECT_EQ(layout.LabelKey, c.Label) << c.Mode;
        EXPECT_EQ(layout.EditHintKey, c.Hint) << c.Mode;
        EXPECT_EQ(layout.EditLeft, c.EditLeft) << c.Mode;
        EXPECT_EQ(layout.EditWidth, c.EditWidth) << c.Mode;
        EXPECT_EQ(layout.LabelWidth, c.LabelWidth) << c.Mode;
        EXPECT_EQ(layout.WindowHeight, c.Height) << c.Mode;
        EXPECT_EQ(layout.TipShown, c.Tip) << c.Mode;
        EXPECT_EQ(layout.TipKey, c.Tip ? "CAP_NUMREQ_EMPTY" : "") << c.Mode;
    }
}

TEST(NumberDlgLogic, ReadsDigitsAndNothingElse)
{
    // Zero doubles as "no number", so a typed 0 and unreadable text give the same result.
    // 2147483647 is the largest 32-bit int. 4294967297 is 2^32 + 1, which a plain cut to 32 bits
    // would turn into 1, the number of another record.
    const struct
    {
        const char* Text;
        int Number;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"42", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        // Too large for an id: finds nothing rather than another record.
        {"2147483648", 0},
        {"4294967297", 0},
        {"99999999999999999999999", 0},
        {"12a", 0},
        {"-5", 0},
        {" 5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadNumberEntry(c.Text), c.Number) << '"' << c.Text << '"';
}

TEST(StringDlgLogic, ModeTable)
{
    // Modes 0 and 6 lie just outside the known range 1 to 5 and share the fallback texts with tag
    // 0.
    const struct
    {
        int Mode;
        std::string_view Caption;
        std::string_view Prompt;
        int Tag;
    } cases[] = {
        {1, "DLG_SCHM_DEFN", "MSG_SCHM_UNIQUE", 1},  {2, "DLG_RPT_DEFN", "MSG_RPT_UNIQUE", 1},
        {3, "DLG_USERFACT", "MSG_USERFACT_TYPE", 1}, {4, "DLG_APPNAME", "MSG_EDITAPP_TYPE", 0},
        {5, "DLG_SURNEXCEP", "MSG_SNEXCEP_TYPE", 0}, {0, "DLG_STRDLG", "MSG_STRDLG_LBL", 0},
        {6, "DLG_STRDLG", "MSG_STRDLG_LBL", 0},
    };
    for (const auto& c : cases) {
        const StringDlgTexts texts = StringDlgModeTexts(c.Mode);
        EXPECT_EQ(texts.CaptionKey, c.Caption) << c.Mode;
        EXPECT_EQ(texts.PromptKey, c.Prompt) << c.Mode;
        EXPECT_EQ(texts.Tag, c.Tag) << c.Mode;
    }
}

TEST(SoundexDlgLogic, EightCodesInTheirRows)
{
    // One long name with a consonant cluster gives a different code in each row, so a result
    // placed in the wrong row fails here.
    const SoundexRows rows = CalculateSoundexRows("Schwarzenegger");
    EXPECT_EQ(rows.Russell, "S625");
    EXPECT_EQ(rows.Phonex, "S252");
    EXPECT_EQ(rows.Phonix, "S852");
    EXPECT_EQ(rows.DaitchMokotoff, "474659");
    EXPECT_EQ(rows.Metaphone, "SKWR");
    // Both double metaphone codes, primary first.
    EXPECT_EQ(rows.DoubleMetaphone, "XRSN, XFRTSN");
    EXPECT_EQ(rows.Caverphone, "SKWSNKA");
    EXPECT_EQ(rows.Nysiis, "SWARSA");
    // Without an alternate code only the primary shows.
    EXPECT_EQ(CalculateSoundexRows("Ashcat").DoubleMetaphone, "AXKT");
}

TEST(SoundexDlgLogic, EmptyResultsShowAsEmpty)
{
    // Nothing to code: the bare codes that mean "no code" are not shown.
    for (const char* text : {"", " ", "   "}) {
        const SoundexRows rows = CalculateSoundexRows(text);
        EXPECT_EQ(rows.Russell, "") << '"' << text << '"';
        EXPECT_EQ(rows.DaitchMokotoff, "") << '"' << text << '"';
        EXPECT_EQ(rows.Metaphone, "") << '"' << text << '"';
        EXPECT_EQ(rows.Caverphone, "") << '"' << text << '"';
    }
    // A leading blank before coded letters is kept.
    EXPECT_EQ(CalculateSoundexRows(" Smith").Russell, " 253");
}

} // namespace
} // namespace kestrin

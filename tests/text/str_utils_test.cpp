/*
 * Fixes the behaviour of the text helpers by example: letters and case, trimming, abbreviating,
 * fitting to a width, tokens, name searches and ordering. Texts are UTF-8, while limits and
 * positions count characters, not bytes. FixedWidth replaces a real font so that pixel widths can
 * be worked out by hand. Name searches take two steps, PrepareNameSearchExpression and then
 * BuildNameSearchPatterns on its result. The comparison tests hold CompareText and TextSortKey to
 * the same order. The number words are shared, changeable state, so the test that alters them also
 * resets them.
 */
#include "text/str_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// ---- Characters -----------------------------------------------------------

TEST(StrUtilsChars, LettersFollowWin1252AndUnicode)
{
    struct Case
    {
        char32_t c;
        bool letter;
    };
    // Unicode classes ª and µ as letters, but here they are not. The last row shows that lying
    // outside Windows-1252 is not enough to make a character a letter.
    const Case cases[] = {
        {U'a', true},  {U'Z', true},  {U'1', false}, {U'_', false},
        {U'À', true},  {U'ÿ', true},  {U'×', false}, {U'÷', false}, // 0xC0-0xFF less 0xD7, 0xF7
        {U'Š', true},  {U'œ', true},  {U'Ÿ', true},                 // other Win1252 letters
        {U'ª', false}, {U'µ', false}, {U'¿', false}, {U'€', false}, // Win1252 non-letters
        {U'Ł', true},  {U'ő', true},  {U'Ж', true},  {U'中', true}, // beyond Win1252
        {U'‐', false}, {U'→', false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsTextLetter(c.c), c.letter) << std::hex << static_cast<unsigned>(c.c);
}

TEST(StrUtilsChars, Vowels)
{
    for (char32_t c : std::u32string(U"AEIOUaeiouÀÅÆÈÏÒÖÙÜàæèïòöùü"))
        EXPECT_TRUE(IsVowel(c)) << std::hex << static_cast<unsigned>(c);
    // Y in all its forms counts as a consonant, and so do Ø, ø, Œ and ő, although À or ö in the
    // list above are vowels.
    for (char32_t c : std::u32string(U"yYbÇçÐÑ×ØÝßñøýÿŒő"))
        EXPECT_FALSE(IsVowel(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(StrUtilsChars, CaseMappingIsUnicode)
{
    // Each character maps to one character: ß stays as it is instead of growing to SS. ÿ becomes Ÿ
    // although the two lie in different Unicode blocks.
    EXPECT_EQ(ToUpperText("ébène ÿ œ łódź ß"), "ÉBÈNE Ÿ Œ ŁÓDŹ ß");
    EXPECT_EQ(ToLowerText("ÉBÈNE Ÿ ŁÓDŹ ΑΒΓ"), "ébène ÿ łódź αβγ");
    // The micro sign keeps its form, though Unicode gives it the Greek capital mu as upper case.
    EXPECT_EQ(ToUpperText("5µm"), "5µM");
}

TEST(StrUtilsChars, TrimRemovesControlsAndSpaceOnly)
{
    // Control characters go from both ends as blanks do, while the blank between the letters
    // stays. The no-break space in the next two checks is kept and also shields what lies behind
    // it.
    EXPECT_EQ(Trim("\t\r\n x y \x01\x1f"), "x y");
    EXPECT_EQ(TrimLeft("  \xC2\xA0x "), "\xC2\xA0x ");
    EXPECT_EQ(TrimRight(" x\xC2\xA0 "), " x\xC2\xA0");
}

// ---- Small text operations ------------------------------------------------

TEST(StrUtils, RomanNumerals)
{
    // Built from the largest value down, with the subtractive pairs: M 1000, CM 900, XC 90, IV 4.
    EXPECT_EQ(IntToRoman(1994), "MCMXCIV");
    EXPECT_EQ(IntToRoman(3999), "MMMCMXCIX");
    EXPECT_EQ(IntToRoman(1), "I");
    EXPECT_EQ(IntToRoman(4), "IV");
    // Numbers outside 1 to 3999 give an empty text, not an error.
    EXPECT_EQ(IntToRoman(0), "");
    EXPECT_EQ(IntToRoman(4000), "");
    EXPECT_EQ(IntToRoman(-5), "");
}

TEST(StrUtils, NumberWordsAreReplaceable)
{
    EXPECT_EQ(NumberAsWord(0), "zero");
    EXPECT_EQ(NumberAsWord(9), "nine");
    // Only 0 to 9 have words; other numbers, negative ones included, come back as digits.
    EXPECT_EQ(NumberAsWord(10), "10");
    EXPECT_EQ(NumberAsWord(-3), "-3");
    // The call hands out the live table, so this assignment changes what NumberAsWord returns from
    // here on.
    NumberWords()[3] = "drei";
    EXPECT_EQ(NumberAsWord(3), "drei");
    // Without this the German word would stay in the table for later tests in the same process.
    ResetNumberWords();
    EXPECT_EQ(NumberAsWord(3), "three");
}

TEST(StrUtils, PunctuationHelpers)
{
    std::string text = "Born";
    EnsureFullStop(text);
    EXPECT_EQ(text, "Born.");
    EnsureFullStop(text);
    EXPECT_EQ(text, "Born.");
    text.clear();
    // An empty text gets no full stop, so a missing part does not leave a lone dot behind.
    EnsureFullStop(text);
    EXPECT_EQ(text, "");

    EXPECT_EQ(AppendCommaSeparator("a"), "a, ");
    // A text that already ends in a comma is returned as it is, without even a blank added.
    EXPECT_EQ(AppendCommaSeparator("a,"), "a,");
    EXPECT_EQ(AppendCommaSeparator(""), "");

    // The whole run at the end goes, not just one character. The character is a code point, so
    // each é takes its two bytes with it.
    EXPECT_EQ(StripTrailingChar("path\\\\", U'\\'), "path");
    EXPECT_EQ(StripTrailingChar("caféééé", U'é'), "caf");
    EXPECT_EQ(StripTrailingChar("xxx", U'x'), "");
}

TEST(StrUtils, Counting)
{
    EXPECT_EQ(CountChar("a@b@", U'@'), 2); // the last character counts
    EXPECT_EQ(CountChar("ééa", U'é'), 2);
    EXPECT_EQ(CountChar("", U'a'), 0);

    // The search moves on by one character after a hit: matches start at 0 and at 1.
    EXPECT_EQ(CountOccurrencesNoCase("aaa", "AA"), 2); // overlapping
    EXPECT_EQ(CountOccurrencesNoCase("Émile émile", "ÉMILE"), 2);
    EXPECT_EQ(CountOccurrencesNoCase("abc", "abcd"), 0);
    // An empty search text counts as not found, instead of matching at each position.
    EXPECT_EQ(CountOccurrencesNoCase("abc", ""), 0);
}

TEST(StrUtils, LettersAndDigits)
{
    // Only what stands before the first letter is dropped; the closing bracket in the next check
    // stays.
    EXPECT_EQ(SkipToFirstLetter("12. Émile"), "Émile");
    EXPECT_EQ(SkipToFirstLetter("(Šimon)"), "Šimon)");
    EXPECT_EQ(SkipToFirstLetter("1234 ¿?"), "");
    EXPECT_TRUE(ContainsDigit("abc7"));
    // Superscript digits do not count as digits.
    EXPECT_FALSE(ContainsDigit("abc ²³"));
}

struct CaseChange
{
    const char* text;
    // 1 capitalises the first letter of the text, 2 that of each sentence, 3 that of each word; 4
    // makes all upper and 5 all lower case. The tested values outside these, 0 and 6, leave the
    // text alone.
    int mode;
    const char* expected;
};

// Adds nothing to its base; it ties the parameter type to the TEST_P below.
class ChangeTextCaseTest : public testing::TestWithParam<CaseChange>
{
};

TEST_P(ChangeTextCaseTest, Converts)
{
    EXPECT_EQ(ChangeTextCase(GetParam().text, GetParam().mode), GetParam().expected);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CaseChange. Without it a failure would show the raw bytes of the struct.
void PrintTo(const CaseChange& c, std::ostream* os)
{
    *os << c.mode << ": " << c.text;
}

// Mode 1 looks past leading digits for its letter, but in modes 2 and 3 a digit at the start uses
// up the capital, so 3rd stays small. The signs × and ÷, a no-break space and an opening guillemet
// separate words just as a blank does.
INSTANTIATE_TEST_SUITE_P(
    Modes, ChangeTextCaseTest,
    testing::Values(CaseChange{"hELLO wORLD. again", 1, "Hello world. again"},
                    CaseChange{"12 ÉCOLE", 1, "12 École"}, // digits do not take the capital
                    CaseChange{"¿qué? sí.", 2, "¿Qué? Sí."},
                    CaseChange{"one. two! 3rd place", 2, "One. Two! 3rd place"},
                    CaseChange{"o'brien-smith", 3, "O'Brien-Smith"},
                    CaseChange{"3rd street", 3, "3rd Street"},
                    CaseChange{"anne×bob÷carl", 3, "Anne×Bob÷Carl"},
                    CaseChange{"jean\xC2\xA0paul «émile»", 3, "Jean\xC2\xA0Paul «Émile»"},
                    CaseChange{"šárka żółć", 3, "Šárka Żółć"},
                    CaseChange{"mixed Ünïcode", 4, "MIXED ÜNÏCODE"},
                    CaseChange{"MIXED Ünïcode", 5, "mixed ünïcode"}, CaseChange{"KeEp", 0, "KeEp"},
                    CaseChange{"KeEp", 6, "KeEp"}));

TEST(StrUtils, CommonFolderPrefix)
{
    // Case is ignored in the comparison, and the result takes its spelling from the first path.
    EXPECT_EQ(CommonFolderPrefix("C:\\Photos\\Old\\a.jpg", "c:\\photos\\old\\b.jpg"),
              "C:\\Photos\\Old\\");
    // The texts agree up to /home/ann/pi, but the result is cut back to the last delimiter so that
    // it names a whole folder.
    EXPECT_EQ(CommonFolderPrefix("/home/ann/pics/a.jpg", "/home/ann/pix/b.jpg"), "/home/ann/");
    EXPECT_EQ(CommonFolderPrefix("x:\\a", "y:\\a"), "");
    // Even equal texts share no folder when they hold no delimiter.
    EXPECT_EQ(CommonFolderPrefix("same", "same"), "");
}

// ---- Abbreviations and previews -------------------------------------------

TEST(AbbreviateText, CutsAtWordBreakBackwardThenForward)
{
    EXPECT_EQ(AbbreviateText("", 10, 0), "");
    // The first ten characters are "one two th"; the last blank among them is at position 8, so
    // the cut falls after "two".
    EXPECT_EQ(AbbreviateText("one two three four", 10, 0), "one two...");
    // The backward search stops at position 3; the forward search finds the
    // blank at 14.
    EXPECT_EQ(AbbreviateText("a abcdefghijk lm", 10, 0), "a abcdefghijk...");
    // Trailing blanks are dropped without an ellipsis, as no visible text is lost.
    EXPECT_EQ(AbbreviateText("short text   ", 700, 10), "short text");
}

TEST(AbbreviateText, LongWordIsCutAtTheLimit)
{
    std::string text(1000, 'x');
    text[99] = ' '; // position 100, below the backward search's end at 176
    // The backward search gives up before it reaches the blank, and the forward search finds none
    // after 700, so the word is cut at the limit itself.
    const std::string result = AbbreviateText(text, 700, 10);
    EXPECT_EQ(result, std::string(700, 'x').replace(99, 1, " ") + "...");
}

TEST(AbbreviateText, CountsCharactersNotBytes)
{
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "é";
    // Ten characters of two bytes each make the 20 bytes taken here.
    EXPECT_EQ(AbbreviateText(text, 10, 0), text.substr(0, 20) + "...");
}

TEST(AbbreviateText, LineLimit)
{
    EXPECT_EQ(AbbreviateText("one\ntwo", 700, 2), "one\ntwo");
    // The newline at the end opens a third line, so the ellipsis appears although no text follows.
    EXPECT_EQ(AbbreviateText("one\ntwo\n", 700, 2), "one\ntwo...");
    EXPECT_EQ(AbbreviateText("one\ntwo\nthree", 700, 2), "one\ntwo...");
    // A line limit of 0 means no limit.
    EXPECT_EQ(AbbreviateText("one\ntwo\nthree", 700, 0), "one\ntwo\nthree");
}

TEST(MakeTextPreview, OneLineWithoutMarkup)
{
    // Each line end or tab becomes one blank, CR LF counting as one, and blanks at both ends are
    // dropped.
    EXPECT_EQ(MakeTextPreview("  <B>Bold</b>\r\nnext\tline\rend\n", 100), "Bold next line end");
    EXPECT_EQ(MakeTextPreview("keep <a> and <hr>rule", 100), "keep <a> and rule");
    // Longer than N before the tags go: the ending stays.
    EXPECT_EQ(MakeTextPreview("<b>abc</b>de", 10), "abcde...");
    // The limit covers the text alone: the dots come on top, so the result may be three characters
    // longer.
    EXPECT_EQ(MakeTextPreview("ééééééééééé", 10), "éééééééééé...");
}

// ---- Fitting text to a width ----------------------------------------------

// Every character is 10 pixels wide.
class FixedWidth final : public TextMeasurer
{
  public:
    int TextWidth(std::string_view text) const override
    {
        // Counts characters so that é is as wide as e; a width of 80 then means eight characters.
        return 10 * static_cast<int>(CharCount(text));
    }
};

TEST(FitTextToWidth, EndEllipsis)
{
    const FixedWidth m;
    EXPECT_EQ(FitTextToWidth("Hello", m, 50), "Hello");
    // Eight characters fit: five of the text and three dots.
    EXPECT_EQ(FitTextToWidth("Hello world", m, 80), "Hello...");
    EXPECT_EQ(FitTextToWidth("Ångström", m, 60), "Ång...");
    // The dots alone need 30 pixels, yet they are returned for 10, so a caller can get a text
    // wider than it asked for.
    EXPECT_EQ(FitTextToWidth("Hello", m, 10), "...");
    EXPECT_EQ(FitTextToWidth("", m, 0), "");
}

TEST(FitTextToWidth, PathEllipsisKeepsFileName)
{
    const FixedWidth m;
    // The folders are shortened first: /home/ with the dots and /a.jpg makes exactly 15
    // characters.
    EXPECT_EQ(FitTextToWidth("/home/ann/photos/a.jpg", m, 150, true), "/home/.../a.jpg");
    EXPECT_EQ(FitTextToWidth("C:\\Data\\Family\\tree.kvx", m, 140, true), "C:...\\tree.kvx");
    // With the folders reduced to dots, the file name is still too long and is shortened at its
    // end as well.
    EXPECT_EQ(FitTextToWidth("/a/verylongname.txt", m, 100, true), ".../ver...");
    // Without a path delimiter the result is the same as with an end ellipsis.
    EXPECT_EQ(FitTextToWidth("no delimiter here", m, 80, true), "no de...");
}

TEST(FitCoupleNamesToWidth, ShortensFirstNameThenCaption)
{
    const FixedWidth m;
    const std::string ann = "Ann";
    const std::string bob = "Bob";
    // The ampersand is doubled because a single one in a Qt caption marks the shortcut key.
    EXPECT_EQ(FitCoupleNamesToWidth(&ann, &bob, "Undefined", m, 100), "Ann && Bob");
    // A null name is replaced by the given word.
    EXPECT_EQ(FitCoupleNamesToWidth(&ann, nullptr, "Undefined", m, 200), "Ann && Undefined");
    const std::string longName = "Bartholomew Fitzgerald";
    // width 200: the first name goes to 80 pixels ("Barth..."), then the
    // caption "Barth... && Bob" (15 characters) to 200.
    EXPECT_EQ(FitCoupleNamesToWidth(&longName, &bob, "Undefined", m, 200), "Barth... && Bob");
    EXPECT_EQ(FitCoupleNamesToWidth(&longName, &bob, "Undefined", m, 120), "B... && Bob");
    // The first name is short enough to stay whole, so the caption is cut at its end to 12
    // characters, which takes the loss from the second name.
    EXPECT_EQ(FitCoupleNamesToWidth(&bob, &longName, "Undefined", m, 120), "Bob && Ba...");
}

// ---- Words and tokens -----------------------------------------------------

TEST(Tokenizer, SkipsRunsOfDelimiters)
{
    Tokenizer tokens(",,one,,two", ",");
    EXPECT_EQ(tokens.NextToken(), "one");
    // The remainder keeps the delimiters in front of the next token; they are skipped when that
    // token is asked for.
    EXPECT_EQ(tokens.Remainder(), ",,two");
    EXPECT_EQ(tokens.NextToken(), "two");
    EXPECT_EQ(tokens.Remainder(), "");
    // An empty token means the end. Empty fields between delimiters are therefore not reported.
    EXPECT_EQ(tokens.NextToken(), "");
}

TEST(Tokenizer, EndKeepsRemainder)
{
    Tokenizer tokens("a;;", ";");
    EXPECT_EQ(tokens.NextToken(), "a");
    EXPECT_EQ(tokens.NextToken(), "");
    // The call that found no token left the remainder untouched.
    EXPECT_EQ(tokens.Remainder(), ";;");
}

TEST(Tokenizer, TwoTokenizationsDoNotMeet)
{
    // Each object keeps its own place, so one text can be split while another is still being read.
    Tokenizer outer("a b", " ");
    Tokenizer inner("x,y", ",");
    EXPECT_EQ(outer.NextToken(), "a");
    EXPECT_EQ(inner.NextToken(), "x");
    EXPECT_EQ(outer.NextToken(), "b");
    EXPECT_EQ(inner.NextToken(), "y");
}

TEST(Tokenizer, MultiByteDelimitersAndText)
{
    // The delimiter takes two bytes in UTF-8 but is matched as one character, and two in a row
    // give no empty token.
    Tokenizer tokens("Ærø·Ålborg··Öland", "·");
    EXPECT_EQ(tokens.NextToken(), "Ærø");
    EXPECT_EQ(tokens.NextToken(), "Ålborg");
    EXPECT_EQ(tokens.NextToken(), "Öland");
    EXPECT_EQ(tokens.NextToken(), "");
}

TEST(GetWordBounds, AroundCaret)
{
    struct Case
    {
        const char* text;
        int position;
        bool equals;
        int start;
        int length;
    };
    // Positions start at 1 and name the character the caret stands before. In "ab cd", 3 is the
    // blank, so the word behind the caret is taken: start 1, length 2. The flag lets an equals
    // sign belong to a word, which makes "x=1" one word of length 3.
    const Case cases[] = {
        {"abc", 4, false, 1, 3},                              // caret after the whole text
        {"abc", 0, false, 1, 3},   {"ab cd", 4, false, 4, 2}, // caret before "cd"
        {"ab cd", 3, false, 1, 2},                            // caret after "ab"
        {"x=1 y", 2, false, 1, 1},                            // "=" is no word character
        {"x=1 y", 2, true, 1, 3},  {"é ab", 3, false, 3, 2},  // positions count characters
        {"", 1, false, 1, 0},
    };
    for (const auto& c : cases) {
        const WordBounds bounds = GetWordBounds(c.text, c.position, c.equals);
        EXPECT_EQ(bounds.Start, c.start) << c.text << " @" << c.position;
        EXPECT_EQ(bounds.Length, c.length) << c.text << " @" << c.position;
    }
}

TEST(StrUtils, ReverseCommaParts)
{
    // The parts are trimmed and empty ones dropped before the order is turned round.
    EXPECT_EQ(ReverseCommaParts("  Leeds , , England "), "England, Leeds");
    EXPECT_EQ(ReverseCommaParts("Town, County, Country"), "Country, County, Town");
    EXPECT_EQ(ReverseCommaParts(""), "");
    EXPECT_EQ(ReverseCommaParts(" , "), "");
}

// ---- Name search expressions ----------------------------------------------

TEST(NameSearch, PrepareEscapesInsideQuotesAndSpacesMarks)
{
    // Outside quotes a mark gets a blank on each side, so that it stands as a word of its own;
    // blanks already there are not doubled.
    EXPECT_EQ(PrepareNameSearchExpression("<john"), " < john");
    EXPECT_EQ(PrepareNameSearchExpression("\"van der\" >berg"), "\"van\\sder\" > berg");
    // The results serve as regular expressions. Quoted text is meant literally, so its blanks and
    // dots are escaped, while the dot in J.R keeps its special meaning.
    EXPECT_EQ(PrepareNameSearchExpression("\"St. John\" J.R"), "\"St\\.\\sJohn\" J.R");
    EXPECT_EQ(PrepareNameSearchExpression("a < b"), "a < b");
    EXPECT_EQ(PrepareNameSearchExpression("a>"), "a >");
    // Inside quotes a mark is ordinary text and gets no blanks.
    EXPECT_EQ(PrepareNameSearchExpression("\"a<b\""), "\"a<b\"");
}

TEST(NameSearch, PatternsByMark)
{
    // Words before any mark search the whole name, words after > the surname and words after < the
    // given names. A mark holds until the next one, so ann and mary both fall under given names,
    // joined as alternatives.
    const NameSearchPatterns p =
        BuildNameSearchPatterns(PrepareNameSearchExpression("john >smith< ann mary"));
    EXPECT_EQ(p.WholeName, "(john)");
    EXPECT_EQ(p.Surname, "(smith)");
    EXPECT_EQ(p.GivenNames, "(ann)|(mary)");

    // A comma separates words as a blank does. The quotes are gone from the pattern, but the blank
    // inside them survives as \s and keeps the two words together.
    const NameSearchPatterns quoted =
        BuildNameSearchPatterns(PrepareNameSearchExpression("> \"van der\",berg"));
    EXPECT_EQ(quoted.WholeName, "");
    EXPECT_EQ(quoted.Surname, "(van\\sder)|(berg)");

    const NameSearchPatterns empty = BuildNameSearchPatterns("");
    EXPECT_TRUE(empty.WholeName.empty() && empty.Surname.empty() && empty.GivenNames.empty());
}

TEST(StrUtilsCompare, CompareTextFoldsOnlyAsciiAndRanksByWin1252Byte)
{
    struct Case
    {
        const char* A;
        const char* B;
        int Sign;
    };
    const Case cases[] = {
        {"smith", "SMITH", 0},
        {"Smith", "Smyth", -1},
        {"Smith", "Smithson", -1}, // a beginning comes first
        {"", "a", -1},
        {"", "", 0},
        {"[", "a", 1},                // 'a' counts as 'A' (0x41), '[' is 0x5B
        {"Zoe", "\xC3\xA9mile", -1},  // é is 0xE9, after every ASCII letter
        {"\xC3\xA4", "\xC3\x84", 1},  // ä (0xE4) and Ä (0xC4) are not folded
        {"\xC5\xA0", "\xC3\xA9", -1}, // Š is 0x8A in Windows-1252, before é
        {"\xC3\xBF", "\xCE\xA9", -1}, // ÿ (0xFF) before Ω, which has no byte
        {"\xCE\xA9", "\xCE\xB1", -1}, // outside the code page: by code point
        {"M\xC3\xBCller", "Muller", 1},
        {"a\x80", "a\xE2\x82\xAC", 0}, // a stray byte reads as its Windows-1252 character (€)
    };
    for (const Case& c : cases) {
        const int result = CompareText(c.A, c.B);
        // Swapping the texts must turn the sign round, which sorting relies on.
        const int reverse = CompareText(c.B, c.A);
        // Reduces the result to -1, 0 or 1, since only its sign is compared, not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.A << " / " << c.B;
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.Sign) << c.B << " / " << c.A;
        const int keyed = TextSortKey(c.A).compare(TextSortKey(c.B));
        EXPECT_EQ((keyed > 0) - (keyed < 0), c.Sign) << c.A << " / " << c.B;
    }
}

TEST(StrUtilsCompare, SortKeysOrderAsCompareText)
{
    // Every pair of short texts over letters of each kind, the last byte of
    // the code page, characters outside it, a stray byte and NUL.
    const std::vector<std::string> pieces = {"a",
                                             "A",
                                             "z",
                                             "[",
                                             "\xC3\xBF",
                                             "\xC3\xA9",
                                             "\xC5\xA0",
                                             "\xCE\xA9",
                                             "\xF0\x9F\x98\x80",
                                             "\x80",
                                             std::string(1, '\0')};
    // With the empty text, the 11 pieces and their 121 pairs this makes 133 texts, or 17689
    // comparisons. The NUL piece is built by length because a plain literal would end at the NUL
    // and be empty.
    std::vector<std::string> texts = {""};
    for (const std::string& p : pieces) {
        texts.push_back(p);
        for (const std::string& q : pieces)
            texts.push_back(p + q);
    }
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            const int plain = CompareText(a, b);
            const int keyed = TextSortKey(a).compare(TextSortKey(b));
            // Stops at the first mismatch, so that one faulty rule does not report thousands of
            // pairs.
            ASSERT_EQ((plain > 0) - (plain < 0), (keyed > 0) - (keyed < 0)) << a << " / " << b;
        }
    }
}

TEST(StrUtilsCompare, EmptyLastPutsEmptyAfterEveryText)
{
    // CompareText puts an empty text first; here it comes last, even after characters outside the
    // code page.
    EXPECT_GT(CompareTextEmptyLast("", "\xCE\xA9"), 0);
    EXPECT_GT(CompareTextEmptyLast("", "\xC3\xBF\xC3\xBF\xC3\xBF"), 0);
    EXPECT_LT(CompareTextEmptyLast("a", ""), 0);
    EXPECT_EQ(CompareTextEmptyLast("", ""), 0);
    // Texts that are not empty are still compared without regard to ASCII case.
    EXPECT_LT(CompareTextEmptyLast("abc", "ABD"), 0);
}

} // namespace
} // namespace kestrin

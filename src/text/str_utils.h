#pragma once

// Text helpers shared by every part of the program.
//
// Texts are UTF-8. Lengths and positions count characters (code points) and
// start at 1. Rules about "letters", "vowels" and punctuation follow the
// Windows-1252 characters (é, Š, ¿ ...); other characters are letters where
// Unicode says so. Case mapping is Unicode's, one character at a time.

#include <array>
#include <string>
#include <string_view>

namespace kestrin {

// ---- Characters -----------------------------------------------------------

// Trimming removes the characters 0 to 32 (controls and the space).
constexpr bool IsTrimChar(char32_t c)
{
    return c <= 32;
}
// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsAsciiSpace(char32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsAsciiDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}
constexpr bool IsAsciiLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// Case folding of A-Z and a-z only; every other byte stays as it is (also
// the bytes of UTF-8 sequences).
constexpr char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
// True when text holds word at pos, the letters A-Z matched without regard to
// case. Comparing bytes never splits a UTF-8 character that word does not.
constexpr bool MatchesAsciiNoCaseAt(std::string_view text, size_t pos, std::string_view word)
{
    if (pos > text.size() || text.size() - pos < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (AsciiLower(text[pos + i]) != AsciiLower(word[i]))
            return false;
    return true;
}
// The value of a hexadecimal digit in either case, or -1.
constexpr int HexDigitValue(char32_t c)
{
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}

// A-Z, a-z, the letters À-ÿ without × and ÷, the other letters of
// Windows-1252 (Š š Œ œ Ž ž Ÿ ƒ), and any letter outside Windows-1252.
bool IsTextLetter(char32_t c);
// AEIOUaeiou and the accented vowels À-Å Æ È-Ï Ò-Ö Ù-Ü à-å æ è-ï ò-ö ù-ü.
bool IsVowel(char32_t c);

char32_t ToUpperChar(char32_t c);
char32_t ToLowerChar(char32_t c);
std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);

std::u32string ToChars(std::string_view text);
std::string FromChars(std::u32string_view chars);
// Number of characters of a UTF-8 text.
size_t CharCount(std::string_view text);
// The first count characters of text.
std::string LeftChars(std::string_view text, size_t count);

std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string Trim(std::string_view text);

// ---- Comparing texts -------------------------------------------------------

// Three-way comparison of two texts as the lists and reports order them:
// character by character with only a-z folded to A-Z (no locale); a
// character of Windows-1252 ranks by its byte there, any other after all of
// them by its code point; a text that is the beginning of the other comes
// first. Negative when a comes first, 0 when equal, positive otherwise.
int CompareText(std::string_view a, std::string_view b);
// The same, with an empty text after every other text.
int CompareTextEmptyLast(std::string_view a, std::string_view b);
// A byte string whose plain byte order is the order of CompareText, for
// sorting many texts: CompareText(a, b) and TextSortKey(a) <=> TextSortKey(b)
// have the same sign.
std::string TextSortKey(std::string_view text);
// TextSortKey(text) added to the end of `key`: many keys in one buffer
// without a string each.
void AppendTextSortKey(std::string& key, std::string_view text);

// ---- Small text operations ------------------------------------------------

// Roman numeral of 1 to 3999; the empty text otherwise.
std::string IntToRoman(int value);

// The program's ten number words, "zero" to "nine" until a language file
// replaces them.
std::array<std::string, 10>& NumberWords();
void ResetNumberWords();
// The number word of 0 to 9; other values in decimal digits.
std::string NumberAsWord(int value);

// Appends "." to a non-empty text that does not end with ".".
void EnsureFullStop(std::string& text);
// The text followed by ", ", unchanged when empty or ending with ",".
std::string AppendCommaSeparator(std::string_view text);
std::string StripTrailingChar(std::string_view text, char32_t c);
int CountChar(std::string_view text, char32_t c);
// Occurrences of sub in text ignoring case, overlapping ones included.
int CountOccurrencesNoCase(std::string_view text, std::string_view sub);
// The text from its first letter on; empty when it has none.
std::string SkipToFirstLetter(std::string_view text);
bool ContainsDigit(std::string_view text);

// Case modes of ChangeTextCase.
enum TextCaseMode : int {
    CaseFirstLetter = 1,
    CaseSentence = 2,
    CaseEachWord = 3,
    CaseUpper = 4,
    CaseLower = 5,
};
std::string ChangeTextCase(std::string_view text, int mode);

// The longest common leading folder of two paths, closing delimiter kept
// ("/" or "\"), with a-z equal to A-Z; empty when they share no folder.
std::string CommonFolderPrefix(std::string_view path1, std::string_view path2);

// Shortened at a word break to about maxLength characters and at most
// maxLines lines (0 or less: no limit), with "..." when shortened.
std::string AbbreviateText(std::string_view text, int maxLength, int maxLines);

// One line of at most maxLength characters from a stored note, markup tags
// removed, with "..." when the note was longer.
std::string MakeTextPreview(std::string_view text, int maxLength);

// ---- Fitting text to a width ----------------------------------------------

// Measures text in the font of the control that will show it.
class TextMeasurer
{
  public:
    virtual ~TextMeasurer() = default;
    virtual int TextWidth(std::string_view text) const = 0;
};

// The text shortened with "..." so that it fits width pixels: at its end, or
// with pathEllipsis in the middle of a path, keeping the last component.
std::string FitTextToWidth(std::string_view text, const TextMeasurer& measurer, int width,
                           bool pathEllipsis = false);

// A couple's caption "first && second" fitted to width; a name that is
// missing (nullptr) shows as undefinedText.
std::string FitCoupleNamesToWidth(const std::string* firstName, const std::string* secondName,
                                  std::string_view undefinedText, const TextMeasurer& measurer,
                                  int width);

// ---- Words and tokens -----------------------------------------------------

// Reads the tokens of one text: runs of characters between delimiters.
class Tokenizer
{
  public:
    Tokenizer(std::string_view text, std::string_view delimiters);

    // The next token, or "" when no more remain.
    std::string NextToken();
    // The text from the delimiter after the last token on.
    const std::string& Remainder() const { return buffer_; }

  private:
    bool IsDelimiter(char32_t c) const;

    std::string buffer_;
    std::u32string delimiters_;
};

struct WordBounds
{
    int Start = 1;
    int Length = 0;
};
// The word around position (the character just after a caret): ASCII letters
// and digits, and "=" when withEquals.
WordBounds GetWordBounds(std::string_view text, int position, bool withEquals);

// "town, county, country" -> "country, county, town"; blank parts dropped.
std::string ReverseCommaParts(std::string_view text);

// ---- Name search expressions ----------------------------------------------

// Inside quotes a space becomes \s and "." becomes \.; outside quotes "<" and
// ">" get a blank on either side.
std::string PrepareNameSearchExpression(std::string_view expression);

struct NameSearchPatterns
{
    std::string WholeName;
    std::string Surname;
    std::string GivenNames;
};
// Splits a prepared expression into alternations "(word)|(word)": words
// before ">" or "<" match the whole name, after ">" the surname, after "<" the
// given names.
NameSearchPatterns BuildNameSearchPatterns(std::string_view prepared);

} // namespace kestrin

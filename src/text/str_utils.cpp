/*
 * Works on UTF-8 text: classifies and maps characters, trims, counts, shortens and recases texts,
 * fits them to a measured width, compares them and builds name search patterns. Where whole
 * characters matter, a text is decoded with ToChars, changed as code points and encoded again with
 * FromChars; where ASCII alone decides, the bytes are read directly. Two static values are shared,
 * the locale behind the character classes and the replaceable number words. CompareText and the
 * sort keys have to keep the same order, and PrepareNameSearchExpression has to run before
 * BuildNameSearchPatterns.
 */
#include "text/str_utils.h"

#include "text/win1252.h"

#include <locale.h>

#include <algorithm>
#include <cwctype>
#include <vector>

namespace kestrin {

namespace {

// Unicode character classes and case mapping come from the C library's
// UTF-8 locale, independent of the user's LC_ALL, so results never depend on
// how the program was started.
locale_t Utf8Locale()
{
    // Built once, on the first call, and never freed, so the handle stays valid for later callers.
    // It is null when neither locale can be opened; the _l functions must not be given a null
    // locale, so each caller tests it first.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t{});
        return l;
    }();
    return locale;
}

// Windows-1252 letters outside À-ÿ.
bool IsWin1252ExtraLetter(int byte)
{
    switch (byte) {
    case 0x83: // ƒ
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
    case 0x9F: // Ÿ
        return true;
    default:
        return false;
    }
}

// Separators of the each-word case mode: white space and punctuation.
bool IsCaseSeparator(char32_t c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 9 && c <= 13) || (c >= 0x21 && c <= 0x2F) ||
               (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
    // Characters of the code page are settled by their byte, so the locale is asked only about
    // characters outside it.
    const int byte = ToWin1252(c);
    if (byte >= 0)
        return byte == 0xA0 || (byte >= 0xA1 && byte <= 0xBF) || byte == 0xD7 || byte == 0xF7;
    const locale_t l = Utf8Locale();
    return l && (iswspace_l(static_cast<wint_t>(c), l) || iswpunct_l(static_cast<wint_t>(c), l));
}

bool IsLetterOrDigit(char32_t c)
{
    return IsAsciiDigit(c) || IsTextLetter(c);
}

bool IsLineBreakChar(char32_t c)
{
    return c == '\r' || c == '\n';
}

// The word must already be in lower case, since only the text is folded. The position must not lie
// beyond the end of the text, or the unsigned subtraction wraps round and the length check passes.
bool StartsWithNoCase(std::u32string_view text, size_t at, std::u32string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (ToLowerChar(text[at + i]) != word[i])
            return false;
    return true;
}

std::u32string TrimRightChars(std::u32string chars)
{
    while (!chars.empty() && IsTrimChar(chars.back()))
        chars.pop_back();
    return chars;
}

std::u32string TrimLeftChars(std::u32string_view chars)
{
    size_t start = 0;
    while (start < chars.size() && IsTrimChar(chars[start]))
        ++start;
    return std::u32string(chars.substr(start));
}

} // namespace

// ---- Characters -----------------------------------------------------------

bool IsTextLetter(char32_t c)
{
    if (c < 0x80)
        return IsAsciiLetter(c);
    const int byte = ToWin1252(c);
    // From 0xC0 on the code page holds letters except for × (0xD7) and ÷ (0xF7). Deciding by byte
    // keeps the answer for these characters the same when no locale could be opened; characters
    // outside the code page then count as no letters.
    if (byte >= 0)
        return (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) || IsWin1252ExtraLetter(byte);
    const locale_t l = Utf8Locale();
    return l && iswalpha_l(static_cast<wint_t>(c), l);
}

// Y and Ý are not counted, and neither are vowels outside ASCII and Latin-1. The gaps in the
// ranges below skip consonants such as Ç (0xC7) and Ñ (0xD1) and the signs × and ÷.
bool IsVowel(char32_t c)
{
    switch (c) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
        return true;
    default:
        break;
    }
    // The accented vowels of Latin-1, Æ and æ with them (same code points as
    // their Windows-1252 bytes).
    return (c >= 0xC0 && c <= 0xC6) || (c >= 0xC8 && c <= 0xCF) || (c >= 0xD2 && c <= 0xD6) ||
           (c >= 0xD9 && c <= 0xDC) || (c >= 0xE0 && c <= 0xE6) || (c >= 0xE8 && c <= 0xEF) ||
           (c >= 0xF2 && c <= 0xF6) || (c >= 0xF9 && c <= 0xFC);
}

char32_t ToUpperChar(char32_t c)
{
    if (c < 0x80)
        return static_cast<char32_t>(AsciiUpper(static_cast<char>(c)));
    // The micro sign is a symbol here, not a Greek letter to capitalise.
    if (c == 0xB5)
        return c;
    // The mapping gives one character for one, so a text keeps its character count. ChangeTextCase
    // depends on this when it uses one index for the original and the changed text.
    if (const locale_t l = Utf8Locale())
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), l));
    // Without a locale, small Latin-1 letters are mapped by distance: é (0xE9) becomes É (0xC9).
    // The range stops before ÿ (0xFF), which has its capital outside Latin-1 and would turn into
    // ß.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    return c;
}

char32_t ToLowerChar(char32_t c)
{
    if (c < 0x80)
        return static_cast<char32_t>(AsciiLower(static_cast<char>(c)));
    if (const locale_t l = Utf8Locale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l));
    // The range ends before ß (0xDF), which is a small letter already; adding 32 would make it ÿ.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    return c;
}

std::string ToUpperText(std::string_view text)
{
    std::u32string chars = ToChars(text);
    for (char32_t& c : chars)
        c = ToUpperChar(c);
    return FromChars(chars);
}

std::string ToLowerText(std::string_view text)
{
    std::u32string chars = ToChars(text);
    for (char32_t& c : chars)
        c = ToLowerChar(c);
    return FromChars(chars);
}

std::u32string ToChars(std::string_view text)
{
    std::u32string chars;
    chars.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
        chars.push_back(NextCodePoint(text, pos));
    return chars;
}

std::string FromChars(std::u32string_view chars)
{
    std::string text;
    text.reserve(chars.size());
    for (char32_t c : chars)
        AppendUtf8(text, c);
    return text;
}

size_t CharCount(std::string_view text)
{
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        NextCodePoint(text, pos);
        ++count;
    }
    return count;
}

// Counts characters but cuts bytes: pos stands after the last character read, so a multi-byte
// character is never split. A text shorter than count comes back whole.
std::string LeftChars(std::string_view text, size_t count)
{
    size_t pos = 0;
    for (size_t i = 0; i < count && pos < text.size(); ++i)
        NextCodePoint(text, pos);
    return std::string(text.substr(0, pos));
}

std::string TrimLeft(std::string_view text)
{
    size_t start = 0;
    // The cast matters where char is signed: the bytes of a multi-byte character would be negative
    // there, pass as <= 32 and be trimmed away.
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32)
        ++start;
    return std::string(text.substr(start));
}

std::string TrimRight(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text)
{
    return TrimLeft(TrimRight(text));
}

// ---- Small text operations ------------------------------------------------

std::string IntToRoman(int value)
{
    // Without a numeral above M, 4000 would need four of them, and zero has no numeral, so both
    // ends give an empty text.
    if (value < 1 || value > 3999)
        return {};
    static constexpr struct
    {
        int Value;
        const char* Numeral;
    } numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                    {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                    {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string roman;
    // Takes the largest value that still fits, again and again. With the subtractive pairs in the
    // table and the values falling, 1994 gives M (994 left), CM (94), XC (4) and IV.
    for (const auto& numeral : numerals) {
        while (value >= numeral.Value) {
            roman += numeral.Numeral;
            value -= numeral.Value;
        }
    }
    return roman;
}

namespace {

std::array<std::string, 10> DefaultNumberWords()
{
    return {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
}

} // namespace

// The reference leads to the one shared array, so words written through it change what
// NumberAsWord returns from then on, until ResetNumberWords puts the English ones back. Nothing
// here locks it.
std::array<std::string, 10>& NumberWords()
{
    static std::array<std::string, 10> words = DefaultNumberWords();
    return words;
}

void ResetNumberWords()
{
    NumberWords() = DefaultNumberWords();
}

// Words cover 0 to 9 only: 7 gives "seven" with the built-in words, 10 gives "10" and -3 gives
// "-3".
std::string NumberAsWord(int value)
{
    if (value >= 0 && value <= 9)
        return NumberWords()[static_cast<size_t>(value)];
    return std::to_string(value);
}

void EnsureFullStop(std::string& text)
{
    if (!text.empty() && text.back() != '.')
        text += '.';
}

std::string AppendCommaSeparator(std::string_view text)
{
    if (text.empty() || text.back() == ',')
        return std::string(text);
    return std::string(text) + ", ";
}

std::string StripTrailingChar(std::string_view text, char32_t c)
{
    std::u32string chars = ToChars(text);
    // Removes the whole run at the end, not just one character: "end..." without '.' becomes
    // "end".
    while (!chars.empty() && chars.back() == c)
        chars.pop_back();
    return FromChars(chars);
}

int CountChar(std::string_view text, char32_t c)
{
    int count = 0;
    size_t pos = 0;
    while (pos < text.size())
        if (NextCodePoint(text, pos) == c)
            ++count;
    return count;
}

int CountOccurrencesNoCase(std::string_view text, std::string_view sub)
{
    std::u32string haystack = ToChars(text);
    std::u32string needle = ToChars(sub);
    // An empty sub-text is found nowhere.
    if (needle.empty() || needle.size() > haystack.size())
        return 0;
    for (char32_t& c : needle)
        c = ToLowerChar(c);
    int count = 0;
    // The start moves on by one character even after a hit, so overlapping hits count: "aa" is
    // found twice in "aaa".
    for (size_t start = 0; start + needle.size() <= haystack.size(); ++start)
        if (StartsWithNoCase(haystack, start, needle))
            ++count;
    return count;
}

std::string SkipToFirstLetter(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        // Decoding moves pos past the character, so its start is kept for the cut: "(1) Smith"
        // gives "Smith".
        const size_t at = pos;
        if (IsTextLetter(NextCodePoint(text, pos)))
            return std::string(text.substr(at));
    }
    return {};
}

bool ContainsDigit(std::string_view text)
{
    // Looking at single bytes is enough, because the bytes of a multi-byte UTF-8 character are all
    // 0x80 or higher and can't look like an ASCII digit.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return IsAsciiDigit(static_cast<unsigned char>(c)); });
}

std::string ChangeTextCase(std::string_view text, int mode)
{
    // An unknown mode leaves the text as it is. The check relies on CaseFirstLetter and CaseLower
    // being the lowest and highest mode values.
    if (mode < CaseFirstLetter || mode > CaseLower)
        return std::string(text);
    const std::u32string chars = ToChars(text);
    std::u32string result = chars;
    if (mode == CaseUpper) {
        for (char32_t& c : result)
            c = ToUpperChar(c);
        return FromChars(result);
    }
    for (char32_t& c : result)
        c = ToLowerChar(c);
    if (mode == CaseLower)
        return FromChars(result);

    // From here on the result is all lower case and only capitals are put back, while the
    // characters are examined in the original. "heLLo World" gives "Hello world" by first letter
    // and "Hello World" by each word.
    bool capitalNext = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        switch (mode) {
        case CaseFirstLetter:
            if (IsTextLetter(c)) {
                result[i] = ToUpperChar(c);
                return FromChars(result);
            }
            break;
        case CaseSentence:
            // A digit uses up the pending capital as a letter does, so "3 cats. two dogs" becomes
            // "3 cats. Two dogs".
            if (capitalNext && IsLetterOrDigit(c)) {
                result[i] = ToUpperChar(c);
                capitalNext = false;
            } else if (c == '.' || c == '!' || c == '?' || c == 0xA1 || c == 0xBF) {
                capitalNext = true;
            }
            break;
        default: // CaseEachWord
            if (IsCaseSeparator(c)) {
                capitalNext = true;
            } else if (IsLetterOrDigit(c)) {
                if (capitalNext)
                    result[i] = ToUpperChar(c);
                capitalNext = false;
            }
            break;
        }
    }
    return FromChars(result);
}

std::string CommonFolderPrefix(std::string_view path1, std::string_view path2)
{
    const auto fold = AsciiUpper;
    const size_t shorter = std::min(path1.size(), path2.size());
    size_t common = 0;
    while (common < shorter && fold(path1[common]) == fold(path2[common]))
        ++common;
    // The matching part can end inside a folder name, so it is cut back to its last delimiter.
    // "C:\Data\Photos\a" and "c:\data\Pictures\b" agree up to "C:\Data\P", which gives "C:\Data\"
    // in the spelling of the first path.
    const size_t lastDelimiter = path1.substr(0, common).find_last_of("/\\");
    if (lastDelimiter == std::string_view::npos)
        return {};
    return std::string(path1.substr(0, lastDelimiter + 1));
}

std::string AbbreviateText(std::string_view text, int maxLength, int maxLines)
{
    if (text.empty())
        return {};
    std::u32string chars = ToChars(text);
    bool shortened = false;
    const long n = std::max(0, maxLength);
    const long length = static_cast<long>(chars.size());
    if (length > n) {
        shortened = true;
        // Looks for white space to cut at, first backwards from the limit to about a quarter of
        // it, then forwards to less than one and a half times it; failing both, the cut falls at
        // the limit. "The quick brown fox" with a limit of 12 has a blank at position 10, keeps 9
        // characters and becomes "The quick...".
        long keep = n;
        bool found = false;
        // Positions are 1-based: chars[pos - 1] is the character at pos.
        for (long pos = n; pos >= std::max(1L, n / 4) + 1; --pos) {
            if (IsAsciiSpace(chars[static_cast<size_t>(pos - 1)])) {
                keep = pos - 1;
                found = true;
                break;
            }
        }
        if (!found) {
            for (long pos = n + 1; pos < std::min(length, n + n / 2); ++pos) {
                if (IsAsciiSpace(chars[static_cast<size_t>(pos - 1)])) {
                    keep = pos - 1;
                    break;
                }
            }
        }
        chars.resize(static_cast<size_t>(keep));
    }
    if (maxLines > 0) {
        int lineFeeds = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            // The text ends before the line feed numbered maxLines, so 1 keeps the first line
            // alone. Zero or a negative maxLines sets no line limit.
            if (chars[i] == '\n' && ++lineFeeds == maxLines) {
                chars.resize(i);
                shortened = true;
                break;
            }
        }
    }
    // White space is trimmed before the dots go on, so they follow the last word directly. They
    // come on top of maxLength.
    std::string result = FromChars(TrimRightChars(std::move(chars)));
    if (shortened)
        result += "...";
    return result;
}

std::string MakeTextPreview(std::string_view text, int maxLength)
{
    const size_t n = static_cast<size_t>(std::max(0, maxLength));
    std::u32string chars = ToChars(text);
    std::string ending;
    if (chars.size() > n) {
        // Tags still to be removed could make the text fit; keep some spare.
        chars.resize(std::min(chars.size(), n + 50));
        ending = "...";
    }
    chars = TrimLeftChars(chars);

    // Every line break (CR LF, LF or CR alone) and every tab becomes a blank.
    std::u32string line;
    line.reserve(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (IsLineBreakChar(c)) {
            // Steps over the LF of a CR LF pair, so that the pair gives one blank instead of two.
            if (c == '\r' && i + 1 < chars.size() && chars[i + 1] == '\n')
                ++i;
            line += U' ';
        } else if (c == '\t') {
            line += U' ';
        } else {
            line += c;
        }
    }

    // StartsWithNoCase folds only the text, so these entries must stay in lower case; "<B>" is
    // then removed as well.
    static constexpr std::u32string_view tags[] = {U"<b>", U"</b>", U"<i>", U"</i>",
                                                   U"<u>", U"</u>", U"<hr>"};
    std::u32string plain;
    plain.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
        bool removed = false;
        if (line[i] == '<') {
            for (std::u32string_view tag : tags) {
                if (StartsWithNoCase(line, i, tag)) {
                    i += tag.size();
                    removed = true;
                    break;
                }
            }
        }
        if (!removed)
            plain += line[i++];
    }
    // The limit is applied again after the tags are gone, since the first cut left up to 50
    // characters more. The dots are not counted in it.
    if (plain.size() > n)
        plain.resize(n);
    return FromChars(TrimRightChars(std::move(plain))) + ending;
}

// ---- Fitting text to a width ----------------------------------------------

namespace {

constexpr std::u32string_view ellipsis = U"...";

// The longest keep in [0, limit] for which makeText(keep) fits, found by
// bisection (a longer prefix is never narrower); -1 when even 0 does not fit.
template <class MakeText>
long LongestFitting(long limit, const TextMeasurer& measurer, int width, MakeText makeText)
{
    if (measurer.TextWidth(FromChars(makeText(0))) > width)
        return -1;
    long low = 0;
    long high = limit;
    while (low < high) {
        // The middle is rounded up so that the search ends: with low 3 and high 4 it tries 4,
        // while rounding down would try 3 and leave low unchanged for ever.
        const long mid = low + (high - low + 1) / 2;
        if (measurer.TextWidth(FromChars(makeText(mid))) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

std::string FitEnd(std::u32string_view chars, const TextMeasurer& measurer, int width)
{
    const auto makeText = [&](long keep) {
        std::u32string text(chars.substr(0, static_cast<size_t>(keep)));
        text += ellipsis;
        return text;
    };
    // The limit is one less than the length, because callers come here with a text already known
    // not to fit. When not even the dots fit, -1 is raised to 0 and the bare "..." is returned,
    // which is then wider than asked.
    const long keep =
        LongestFitting(static_cast<long>(chars.size()) - 1, measurer, width, makeText);
    return FromChars(makeText(std::max(0L, keep)));
}

} // namespace

std::string FitTextToWidth(std::string_view text, const TextMeasurer& measurer, int width,
                           bool pathEllipsis)
{
    if (text.empty() || measurer.TextWidth(text) <= width)
        return std::string(text);
    const std::u32string chars = ToChars(text);
    // A delimiter at the very start leaves no folders to shorten, so such a path is cut at its end
    // like plain text.
    const size_t lastDelimiter = pathEllipsis ? chars.find_last_of(U"/\\") : std::u32string::npos;
    if (lastDelimiter == std::u32string::npos || lastDelimiter == 0)
        return FitEnd(chars, measurer, width);

    // Shorten the folders, keep the last component whole.
    const std::u32string_view head(chars.data(), lastDelimiter);
    const std::u32string_view tail(chars.data() + lastDelimiter, chars.size() - lastDelimiter);
    const auto makeText = [&](long keep) {
        std::u32string result(head.substr(0, static_cast<size_t>(keep)));
        result += ellipsis;
        result += tail;
        return result;
    };
    const long keep = LongestFitting(static_cast<long>(head.size()) - 1, measurer, width, makeText);
    if (keep >= 0)
        return FromChars(makeText(keep));
    // Not even the dots with the last component fit, so that shorter text is itself cut at its
    // end: "...\report.txt" can become "...\rep...".
    return FitEnd(makeText(0), measurer, width);
}

std::string FitCoupleNamesToWidth(const std::string* firstName, const std::string* secondName,
                                  std::string_view undefinedText, const TextMeasurer& measurer,
                                  int width)
{
    std::string first = firstName ? *firstName : std::string(undefinedText);
    const std::string second = secondName ? *secondName : std::string(undefinedText);
    // "&&" so that a caption shows one "&".
    std::string caption = first + " && " + second;
    if (measurer.TextWidth(caption) <= width)
        return caption;
    // Holds the first name to a little under half the width, 130 out of 300, so that a long one
    // can't push the second out. The joined caption is then cut at its end if it is still too
    // wide.
    first = FitTextToWidth(first, measurer, width / 2 - 20);
    caption = first + " && " + second;
    return FitTextToWidth(caption, measurer, width);
}

// ---- Words and tokens -----------------------------------------------------

Tokenizer::Tokenizer(std::string_view text, std::string_view delimiters)
    : buffer_(text), delimiters_(ToChars(delimiters))
{
}

bool Tokenizer::IsDelimiter(char32_t c) const
{
    return delimiters_.find(c) != std::u32string::npos;
}

// Skips leading delimiters and returns the run up to the next one, so "a,,b" yields "a" and "b".
// Tokens are never empty, which makes an empty result the sign that nothing is left.
std::string Tokenizer::NextToken()
{
    size_t pos = 0;
    size_t start = std::string::npos;
    while (pos < buffer_.size()) {
        const size_t at = pos;
        if (!IsDelimiter(NextCodePoint(buffer_, pos))) {
            start = at;
            break;
        }
    }
    if (start == std::string::npos)
        return {};
    size_t end = buffer_.size();
    while (pos < buffer_.size()) {
        const size_t at = pos;
        if (IsDelimiter(NextCodePoint(buffer_, pos))) {
            end = at;
            break;
        }
    }
    std::string token = buffer_.substr(start, end - start);
    // The delimiter after the token stays in the buffer and is skipped by the next call.
    buffer_.erase(0, end);
    return token;
}

// Positions count characters from 1, and the position is clamped into the text. The result is the
// start and length of the word; an empty text gives start 1 and length 0.
WordBounds GetWordBounds(std::string_view text, int position, bool withEquals)
{
    const std::u32string chars = ToChars(text);
    const int length = static_cast<int>(chars.size());
    if (length == 0)
        return {1, 0};
    const auto isWord = [&](int pos) {
        const char32_t c = chars[static_cast<size_t>(pos - 1)];
        return IsAsciiLetter(c) || IsAsciiDigit(c) || (withEquals && c == '=');
    };
    const int p = position <= 0 ? 1 : std::min(position, length);
    // The search to the left starts one before the position, so a position just after a word still
    // finds it: in "ab cd" position 3, the blank, gives start 1 and length 2. With no word on
    // either side the length is 0.
    int start = p - 1;
    while (start >= 1 && isWord(start))
        --start;
    ++start;
    int end = p;
    while (end <= length && isWord(end))
        ++end;
    return {start, std::max(0, end - start)};
}

std::string ReverseCommaParts(std::string_view text)
{
    std::vector<std::string> parts;
    Tokenizer tokens(text, ",");
    for (std::string part = tokens.NextToken(); !part.empty(); part = tokens.NextToken()) {
        // A part of blanks alone is a real token, so it doesn't end the loop; it is dropped only
        // after trimming. "Town, , Country" becomes "Country, Town".
        part = Trim(part);
        if (!part.empty())
            parts.push_back(std::move(part));
    }
    std::string result;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!result.empty())
            result += ", ";
        result += *it;
    }
    return result;
}

// ---- Comparing texts -------------------------------------------------------

namespace {

// The rank of one character in CompareText.
uint32_t TextOrderRank(char32_t c)
{
    // Only ASCII letters are folded; É and é keep different ranks. Characters outside the code
    // page rank from 0x100 up, after all those in it.
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    const int byte = ToWin1252(c);
    return byte >= 0 ? static_cast<uint32_t>(byte) : 0x100 + static_cast<uint32_t>(c);
}

} // namespace

int CompareText(std::string_view a, std::string_view b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        uint32_t ra;
        uint32_t rb;
        // This short cut has to fold case just as TextOrderRank does, or the order would depend on
        // which branch a pair of characters takes.
        if (ca < 0x80 && cb < 0x80) {
            // Plain ASCII on both sides, the common case.
            ra = static_cast<unsigned char>(AsciiUpper(static_cast<char>(ca)));
            rb = static_cast<unsigned char>(AsciiUpper(static_cast<char>(cb)));
            ++i;
            ++j;
        } else {
            ra = TextOrderRank(NextCodePoint(a, i));
            rb = TextOrderRank(NextCodePoint(b, j));
        }
        if (ra != rb)
            return ra < rb ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

std::string TextSortKey(std::string_view text)
{
    std::string key;
    key.reserve(text.size());
    AppendTextSortKey(key, text);
    return key;
}

// Appends bytes whose plain unsigned comparison gives the same order as CompareText, so a change
// to one needs the same change to the other. A key can contain zero bytes and must be handled with
// its length.
void AppendTextSortKey(std::string& key, std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            key += AsciiUpper(text[pos]);
            ++pos;
            continue;
        }
        const uint32_t rank = TextOrderRank(NextCodePoint(text, pos));
        if (rank < 0xFF) {
            key += static_cast<char>(rank);
        } else if (rank == 0xFF) {
            // 0xFF also opens the longer form below, so a second byte tells them apart: 0 for the
            // code page's last character, 1 for characters outside it, which therefore sort after
            // it.
            key += "\xFF";
            key += '\0';
        } else {
            // After every byte of the code page, by code point.
            const uint32_t cp = rank - 0x100;
            // Three bytes, highest first, hold any code point and keep numeric order: U+0416
            // becomes FF 01 00 04 16.
            key += "\xFF\x01";
            key += static_cast<char>((cp >> 16) & 0xFF);
            key += static_cast<char>((cp >> 8) & 0xFF);
            key += static_cast<char>(cp & 0xFF);
        }
    }
}

int CompareTextEmptyLast(std::string_view a, std::string_view b)
{
    // Two empty texts are equal, and an empty one comes after any other, the reverse of what
    // CompareText does.
    if (a.empty() || b.empty())
        return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
    return CompareText(a, b);
}

// ---- Name search expressions ----------------------------------------------

std::string PrepareNameSearchExpression(std::string_view expression)
{
    const std::u32string chars = ToChars(expression);
    std::u32string result;
    result.reserve(chars.size() + 8);
    bool inQuotes = false;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (c == '"') {
            inQuotes = !inQuotes;
            result += c;
        } else if (inQuotes) {
            // Blanks are delimiters in BuildNameSearchPatterns, so a quoted phrase survives as one
            // token only with them rewritten: "van der Berg" in quotes becomes van\sder\sBerg. The
            // dot is escaped to stand for itself.
            if (c == ' ')
                result += U"\\s";
            else if (c == '.')
                result += U"\\.";
            else
                result += c;
        } else if (c == '<' || c == '>') {
            // Sets the marks apart with blanks, turning a<b into a < b, so that each becomes a
            // token of its own.
            if (i == 0 || chars[i - 1] != ' ')
                result += U' ';
            result += c;
            if (i + 1 < chars.size() && chars[i + 1] != ' ')
                result += U' ';
        } else {
            result += c;
        }
    }
    return FromChars(result);
}

NameSearchPatterns BuildNameSearchPatterns(std::string_view prepared)
{
    NameSearchPatterns patterns;
    std::string* current = &patterns.WholeName;
    Tokenizer tokens(prepared, " ~@#%&_;:,/\t\r\n\"");
    for (std::string token = tokens.NextToken(); !token.empty(); token = tokens.NextToken()) {
        // A mark sends the tokens after it to another pattern until the next mark, and the mark's
        // token itself is dropped. Anna < Maria > Smith Jones gives (Anna) for the whole name,
        // (Maria) for the given names and (Smith)|(Jones) for the surname.
        if (token.front() == '>') {
            current = &patterns.Surname;
        } else if (token.front() == '<') {
            current = &patterns.GivenNames;
        } else {
            if (!current->empty())
                *current += '|';
            *current += '(' + token + ')';
        }
    }
    return patterns;
}

} // namespace kestrin

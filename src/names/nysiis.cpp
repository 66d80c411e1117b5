/*
 * Computes a short letter code under which names that sound alike tend to meet. The name is
 * decoded, trimmed and upper-cased; rules for its beginning and end rewrite it in place, and one
 * pass then codes it letter by letter, dropping repeats. Endings of the finished code are removed
 * last, before the cut to length.
 */
#include "names/nysiis.h"

#include "names/code_points.h"

namespace kestrin {

namespace {

constexpr size_t NysiisMaxCodeLength = 6;

bool IsNysiisVowel(char32_t c)
{
    return c == U'A' || c == U'E' || c == U'I' || c == U'O' || c == U'U';
}

bool StartsWith(const std::u32string& text, std::u32string_view prefix)
{
    return std::u32string_view(text).substr(0, prefix.size()) == prefix;
}

// Needs a non-empty text. The replacements keep the length, and the longer ones repeat a letter
// that the encoder collapses: PH becomes FF and leaves one F.
void NysiisPrefixRules(std::u32string& text)
{
    const size_t n = text.size();
    switch (text[0]) {
    case U'S':
        if (n > 2 && StartsWith(text, U"SCH"))
            text.replace(0, 3, U"SSS");
        break;
    case U'M':
        if (n > 2 && StartsWith(text, U"MAC"))
            text.replace(0, 3, U"MCC");
        break;
    case U'P':
        if (n > 1 && (StartsWith(text, U"PH") || StartsWith(text, U"PF")))
            text.replace(0, 2, U"FF");
        break;
    case U'K':
        if (n > 1 && StartsWith(text, U"KN"))
            text.replace(0, 2, U"NN");
        else if (n == 1)
            text[0] = U'C';
        break;
    default:
        break;
    }
}

void NysiisSuffixRules(std::u32string& text)
{
    const size_t n = text.size();
    if (n < 3)
        return;
    const std::u32string_view tail = std::u32string_view(text).substr(n - 2);
    if (tail == U"EE" || tail == U"IE")
        text[n - 2] = U'Y';
    else if (tail == U"DT" || tail == U"RT" || tail == U"RD" || tail == U"NT" || tail == U"ND")
        text[n - 2] = U'D';
    else
        return;
    // The blank keeps the length and is skipped by the encoder, so LEE gives LY.
    text[n - 1] = U' ';
}

std::string NysiisEncode(std::u32string text)
{
    NysiisPrefixRules(text);
    NysiisSuffixRules(text);
    const size_t n = text.size();
    const auto at = [&](size_t i) { return i < n ? text[i] : U'\0'; };

    std::u32string code(1, text[0]);
    for (size_t j = 1; j < n; ++j) {
        const char32_t p = text[j - 1];
        const char32_t c = text[j];
        const char32_t q = at(j + 1);
        const char32_t r = at(j + 2);
        char32_t k = c;
        if (c == U'E' && q == U'V') {
            k = U'F';
            ++j;
        } else if (IsNysiisVowel(c)) {
            k = U'A';
        } else if (c == U'Q') {
            k = U'G';
        } else if (c == U'Z') {
            k = U'S';
        } else if (c == U'M') {
            k = U'N';
        } else if (c == U'K' && q == U'N') {
            k = U'N';
            ++j;
        } else if (c == U'C') {
            k = U'K';
        } else if (c == U'S' && q == U'C' && r == U'H') {
            k = U'S';
            // Uses up the whole SCH: FISCHER gives FASAR, the same as FISHER.
            j += 2;
        } else if (c == U'P' && q == U'H') {
            k = U'F';
            ++j;
        } else if (c == U'H') {
            // An H not between vowels counts as A, which disappears after a coded vowel: JOHN
            // gives JAN.
            k = IsNysiisVowel(p) && IsNysiisVowel(q) ? U'H' : U'A';
        } else if (c == U'W') {
            k = IsNysiisVowel(p) ? U'A' : U'W';
        }
        // Compares with the last letter of the code, not of the text, so different letters with
        // one code merge as well.
        if (k != code.back() && IsAsciiUpper(k))
            code.push_back(k);
    }

    // The order matters: HAYS loses its S, and only then ends in AY, which leaves H. The size
    // tests keep the first letter.
    if (code.size() > 1 && code.back() == U'S')
        code.pop_back();
    if (code.size() > 2 && code.ends_with(U"AY"))
        code.resize(code.size() - 2);
    if (code.size() > 1 && code.back() == U'A')
        code.pop_back();
    return FromChars(std::u32string_view(code).substr(0, NysiisMaxCodeLength));
}

} // namespace

std::string NysiisCode(std::string_view name)
{
    const std::u32string all = ToChars(name);
    std::u32string text(TrimCodePoints(all));
    if (text.empty())
        return {};
    for (char32_t& c : text)
        c = AsciiUpper(c);
    return NysiisEncode(std::move(text));
}

} // namespace kestrin

/*
 * Codes a name as one letter and three digits, padded with zeros, or as nothing if no text is left
 * after preparation. The name is trimmed and upper-cased, its beginning and trailing S letters are
 * normalised, and a single pass then adds digits by letter class until three are found or a blank
 * or comma ends the word.
 */
#include "names/phonex.h"

#include "names/code_points.h"

namespace kestrin {

namespace {

constexpr char32_t NoDigit = 0;
// A first letter of the one text and the letter of its group below it.
constexpr std::u32string_view FirstLetters = U"EIOUYJKQPVZ";
// Matched by position with the string above, so both must have the same length: J at index 5
// becomes G.
constexpr std::u32string_view FirstLetterGroups = U"AAAAAGCCBFS";

bool PhonexIsVowel(char32_t c)
{
    return c == U'A' || c == U'E' || c == U'I' || c == U'O' || c == U'U' || c == U'Y';
}

void PrepareText(std::u32string& text)
{
    while (!text.empty() && text.back() == U'S')
        text.pop_back();
    if (text.size() >= 2) {
        const std::u32string_view pair = std::u32string_view(text).substr(0, 2);
        if (pair == U"KN")
            text[0] = U'N';
        else if (pair == U"PH")
            text[0] = U'F';
        else if (pair == U"WR")
            text[0] = U'R';
    }
    // A leading H is overwritten by its neighbour, not removed: HOLMES, already without its S,
    // becomes OOLME and then AOLME.
    if (!text.empty() && text[0] == U'H') {
        if (text.size() == 1)
            text.clear();
        else
            text[0] = text[1];
    }
    if (text.empty())
        return;
    // The first letter stands for its group.
    if (const size_t at = FirstLetters.find(text[0]); at != std::u32string_view::npos)
        text[0] = FirstLetterGroups[at];
}

std::string PhonexEncode(std::u32string text)
{
    PrepareText(text);
    if (text.empty())
        return {};
    std::u32string code(4, U'0');
    code[0] = text[0];
    char32_t running = NoDigit;
    char32_t lastDigit = NoDigit;
    size_t i = 1;
    for (size_t k = 0; k < text.size() && i < 4; ++k) {
        const char32_t c = text[k];
        if (c == U' ' || c == U',')
            break;
        const bool hasNext = k + 1 < text.size();
        const char32_t n = hasNext ? text[k + 1] : U'\0';
        const bool nextIsVowelOrEnd = !hasNext || PhonexIsVowel(n);
        switch (const int letterClass = SoundexLetterClass(c)) {
        case 0:
            running = NoDigit;
            break;
        case 3: // D T, not before C
            if (n != U'C')
                running = U'3';
            break;
        case 4: // L
        case 6: // R
            if (nextIsVowelOrEnd)
                running = static_cast<char32_t>(U'0' + letterClass);
            break;
        case 5: // M N, which take the place of a D or G after them
            running = U'5';
            // Overwriting the D or G makes it repeat the 5, which is then dropped as a duplicate.
            // n is zero at the end of the text, so k + 1 is a valid index here.
            if (n == U'D' || n == U'G')
                text[k + 1] = c;
            break;
        default:
            running = static_cast<char32_t>(U'0' + letterClass);
            break;
        }
        // The first letter adds no digit, but its own digit still blocks an equal one right after
        // it. Where a case above leaves running unchanged, it is NoDigit or equals lastDigit, so
        // nothing is added.
        if (running != NoDigit && running != lastDigit && k != 0)
            code[i++] = running;
        // Once a digit is written, later letters are compared with it even if running was reset in
        // between.
        lastDigit = i == 1 ? running : code[i - 1];
    }
    return FromChars(code);
}

} // namespace

std::string PhonexCode(std::string_view name)
{
    const std::u32string all = ToChars(name);
    std::u32string text(TrimCodePoints(all));
    for (char32_t& c : text)
        c = AsciiUpper(c);
    return PhonexEncode(std::move(text));
}

} // namespace kestrin

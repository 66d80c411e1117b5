/*
 * Turns a name into a code under which names that sound alike can meet. PhonixCode trims the name,
 * cuts it to length and puts it in capitals, PhonixTransform rewrites the spelling through the
 * rule table from top to bottom, and PhonixEncode makes the first letter and digits out of the
 * result. The steps must run in that order, since the patterns are written in capitals and the
 * digits describe the rewritten text. KNIGHT becomes KNIT, then NIT, and is coded N300.
 */
#include "names/phonix.h"

#include "names/code_points.h"

#include <array>

namespace kestrin {

namespace {

// Counted in characters after trimming and before the rules run, so the rewritten text may be
// longer, as when X becomes ECS.
constexpr size_t MaxNameLength = 49;

// Middle means that the match touches neither end of the text. A rule meant for both inner and
// final matches therefore stands in the table twice, as WSK does.
enum class Place { Start, Middle, End, Any };
// None also holds at the edge of the text, while the other two need a character to be there.
enum class Neighbour { None, Vowel, Consonant };

// Replaces Pattern where its position and both neighbours fit. Before and After look at the
// characters just outside the match, which stay unchanged.
struct PhonixRule
{
    Place Where;
    std::u32string_view Pattern;
    std::u32string_view Replacement;
    Neighbour Before;
    Neighbour After;
};

// Short names that keep the table's columns readable.
constexpr Place S = Place::Start;
constexpr Place M = Place::Middle;
constexpr Place E = Place::End;
constexpr Place A = Place::Any;
constexpr Neighbour NoCond = Neighbour::None;
constexpr Neighbour V = Neighbour::Vowel;
constexpr Neighbour C = Neighbour::Consonant;

// Order matters: each rule works on the result of the ones before it.
constexpr std::array<PhonixRule, 93> PhonixRules = {{
    {A, U"DG", U"G", NoCond, NoCond},
    {A, U"CO", U"KO", NoCond, NoCond},
    {A, U"CA", U"KA", NoCond, NoCond},
    {A, U"CU", U"KU", NoCond, NoCond},
    {A, U"CY", U"SI", NoCond, NoCond},
    {A, U"CI", U"SI", NoCond, NoCond},
    {A, U"CE", U"SE", NoCond, NoCond},
    {S, U"CL", U"KL", NoCond, V},
    {A, U"CK", U"K", NoCond, NoCond},
    {E, U"GC", U"K", NoCond, NoCond},
    {E, U"JC", U"K", NoCond, NoCond},
    {S, U"CHR", U"KR", NoCond, V},
    {S, U"CR", U"KR", NoCond, V},
    {S, U"WR", U"R", NoCond, NoCond},
    {A, U"NC", U"NK", NoCond, NoCond},
    {A, U"CT", U"KT", NoCond, NoCond},
    {A, U"PH", U"F", NoCond, NoCond},
    {A, U"AA", U"AR", NoCond, NoCond},
    {A, U"SCH", U"SH", NoCond, NoCond},
    {A, U"BTL", U"TL", NoCond, NoCond},
    {A, U"GHT", U"T", NoCond, NoCond},
    {A, U"AUGH", U"ARF", NoCond, NoCond},
    {M, U"LJ", U"LD", V, V},
    {A, U"LOUGH", U"LOW", NoCond, NoCond},
    {S, U"Q", U"KW", NoCond, NoCond},
    {S, U"KN", U"N", NoCond, NoCond},
    {E, U"GN", U"N", NoCond, NoCond},
    {A, U"GHN", U"N", NoCond, NoCond},
    {E, U"GNE", U"N", NoCond, NoCond},
    {A, U"GHNE", U"NE", NoCond, NoCond},
    {E, U"GNES", U"NS", NoCond, NoCond},
    {S, U"GN", U"N", NoCond, NoCond},
    {M, U"GN", U"N", NoCond, C},
    {E, U"GN", U"N", NoCond, NoCond},
    {S, U"PS", U"S", NoCond, NoCond},
    {S, U"PT", U"T", NoCond, NoCond},
    {S, U"CZ", U"C", NoCond, NoCond},
    {M, U"WZ", U"Z", V, NoCond},
    {M, U"CZ", U"CH", NoCond, NoCond},
    {A, U"LZ", U"LSH", NoCond, NoCond},
    {A, U"RZ", U"RSH", NoCond, NoCond},
    {M, U"Z", U"S", NoCond, V},
    {A, U"ZZ", U"TS", NoCond, NoCond},
    {M, U"Z", U"TS", C, NoCond},
    {A, U"HROUG", U"REW", NoCond, NoCond},
    {A, U"OUGH", U"OF", NoCond, NoCond},
    {M, U"Q", U"KW", V, V},
    {M, U"J", U"Y", V, V},
    {S, U"YJ", U"Y", NoCond, V},
    {S, U"GH", U"G", NoCond, NoCond},
    {E, U"E", U"GH", V, NoCond},
    {S, U"CY", U"S", NoCond, NoCond},
    {A, U"NX", U"NKS", NoCond, NoCond},
    {S, U"PF", U"F", NoCond, NoCond},
    {E, U"DT", U"T", NoCond, NoCond},
    {E, U"TL", U"TIL", NoCond, NoCond},
    {E, U"DL", U"DIL", NoCond, NoCond},
    {A, U"YTH", U"ITH", NoCond, NoCond},
    {S, U"TJ", U"CH", NoCond, V},
    {S, U"TSJ", U"CH", NoCond, V},
    {S, U"TS", U"T", NoCond, V},
    {A, U"TCH", U"CH", NoCond, NoCond},
    {M, U"WSK", U"VSKIE", V, NoCond},
    {E, U"WSK", U"VSKIE", V, NoCond},
    {S, U"MN", U"N", NoCond, V},
    {S, U"PN", U"N", NoCond, V},
    {M, U"STL", U"SL", V, NoCond},
    {E, U"STL", U"SL", V, NoCond},
    {E, U"TNT", U"ENT", NoCond, NoCond},
    {E, U"EAUX", U"OH", NoCond, NoCond},
    {A, U"EXCI", U"ECS", NoCond, NoCond},
    {A, U"X", U"ECS", NoCond, NoCond},
    {E, U"NED", U"ND", NoCond, NoCond},
    {A, U"JR", U"DR", NoCond, NoCond},
    {E, U"EE", U"EA", NoCond, NoCond},
    {A, U"ZS", U"S", NoCond, NoCond},
    {M, U"R", U"AH", V, C},
    {E, U"R", U"AH", V, NoCond},
    {M, U"HR", U"AH", V, C},
    {E, U"HR", U"AH", V, NoCond},
    {E, U"HR", U"AH", V, NoCond},
    {E, U"RE", U"AR", NoCond, NoCond},
    {E, U"R", U"AH", V, NoCond},
    {A, U"LLE", U"LE", NoCond, NoCond},
    {E, U"LE", U"ILE", C, NoCond},
    {E, U"LES", U"ILES", C, NoCond},
    {E, U"E", U"", NoCond, NoCond},
    {E, U"ES", U"S", NoCond, NoCond},
    {E, U"SS", U"AS", V, NoCond},
    {E, U"MB", U"M", V, NoCond},
    {A, U"MPTS", U"MPS", NoCond, NoCond},
    {A, U"MPS", U"MS", NoCond, NoCond},
    {A, U"MPT", U"MT", NoCond, NoCond},
}};

// Y counts as a vowel. The umlauts are listed in both cases, so the test does not depend on
// upper-casing them.
bool PhonixIsVowel(char32_t c)
{
    switch (c) {
    case U'A':
    case U'E':
    case U'I':
    case U'O':
    case U'U':
    case U'Y':
    case 0xC4:
    case 0xD6:
    case 0xDC:
    case 0xE4:
    case 0xF6:
    case 0xFC: // Ä Ö Ü ä ö ü
        return true;
    default:
        return false;
    }
}

// The index is read only when exists is true, so a caller may pass one outside the text together
// with false.
bool NeighbourQualifies(Neighbour condition, const std::u32string& text, size_t index, bool exists)
{
    switch (condition) {
    case Neighbour::None:
        return true;
    case Neighbour::Vowel:
        return exists && PhonixIsVowel(text[index]);
    case Neighbour::Consonant:
        // A blank, hyphen or digit passes as a consonant too, because whatever is not a vowel
        // does.
        return exists && !PhonixIsVowel(text[index]);
    }
    return false;
}

// For the inner R rule in KLARK, pos is 3 and end is 4 of 5, so the match is in the middle. A
// before it is a vowel and K after it a consonant, and the text becomes KLAAHK.
bool Qualifies(const PhonixRule& rule, const std::u32string& text, size_t pos)
{
    const size_t end = pos + rule.Pattern.size();
    const bool atStart = pos == 0;
    const bool atEnd = end == text.size();
    switch (rule.Where) {
    case Place::Start:
        if (!atStart)
            return false;
        break;
    case Place::Middle:
        if (atStart || atEnd)
            return false;
        break;
    case Place::End:
        if (!atEnd)
            return false;
        break;
    case Place::Any:
        break;
    }
    return NeighbourQualifies(rule.Before, text, pos == 0 ? 0 : pos - 1, !atStart) &&
           NeighbourQualifies(rule.After, text, end, !atEnd);
}

// Applies one rule from left to right until no further match qualifies.
void PhonixSubstitute(std::u32string& text, const PhonixRule& rule)
{
    size_t scan = 0;
    while (true) {
        const size_t pos = text.find(rule.Pattern, scan);
        if (pos == std::u32string::npos)
            return;
        if (Qualifies(rule, text, pos)) {
            text.replace(pos, rule.Pattern.size(), rule.Replacement);
            // The search resumes at the replacement, so a replacement must not qualify again on
            // the same spot or the loop would not end. LE to ILE stops because TABLE becomes
            // TABILE, where LE now follows a vowel.
            scan = pos;
        } else {
            scan = pos + 1;
        }
    }
}

// A rule is finished with the whole text before the next one starts.
void PhonixTransform(std::u32string& text)
{
    for (const PhonixRule& rule : PhonixRules)
        PhonixSubstitute(text, rule);
}

// Expects capitals. The digit 0 marks characters that PhonixEncode leaves out, such as vowels, H
// and W.
char PhonixDigit(char32_t c)
{
    switch (c) {
    case U'B':
    case U'P':
        return '1';
    case U'C':
    case U'G':
    case U'J':
    case U'K':
    case U'Q':
        return '2';
    case U'D':
    case U'T':
        return '3';
    case U'L':
        return '4';
    case U'M':
    case U'N':
        return '5';
    case U'R':
        return '6';
    case U'F':
    case U'V':
        return '7';
    case U'S':
    case U'X':
    case U'Z':
        return '8';
    default:
        return '0';
    }
}

// The text can be empty here although the name was not: a lone E is removed by the rule for a
// final E.
std::string PhonixEncode(const std::u32string& text)
{
    if (text.empty())
        return {};
    // Room for the first character and seven digits; the loop below stops when these are filled.
    std::u32string code = U"Z0000000";
    code[0] = PhonixIsVowel(text[0]) ? U'$' : text[0];
    char32_t lastLetter = text[0];
    size_t next = 1;
    for (size_t i = 1; i < text.size() && next < code.size(); ++i) {
        const char32_t c = text[i];
        // Compares letters, not digits: BB is coded once, but B followed by P gives two 1s.
        // Skipped characters leave lastLetter alone, whereas a vowel replaces it, so the two Ts of
        // TAT are both coded.
        if (!IsAsciiLetter(c) || c == lastLetter)
            continue;
        lastLetter = c;
        const char digit = PhonixDigit(c);
        if (digit != '0')
            code[next++] = static_cast<char32_t>(digit);
    }
    if (code[0] == U'$')
        code[0] = U'v';
    // Removes the unused places. ABBOTT has v1300000 here, is cut to v13 and then padded to v130.
    // A text starting with the character 0 and holding no coded letter loses everything and gives
    // an empty code.
    while (!code.empty() && code.back() == U'0')
        code.pop_back();
    if (!code.empty() && code.size() < 4)
        code.append(4 - code.size(), U'0');
    return FromChars(code);
}

} // namespace

std::string PhonixCode(std::string_view name)
{
    const std::u32string all = ToChars(name);
    std::u32string text(TrimCodePoints(all).substr(0, MaxNameLength));
    for (char32_t& c : text)
        c = AsciiUpper(c);
    PhonixTransform(text);
    return PhonixEncode(text);
}

} // namespace kestrin

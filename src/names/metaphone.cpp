/*
 * Turns a name into a short code for its sound and tests names for equal codes. A word is first
 * reduced to upper-case letters between zero guards; the encoder then rewrites special beginnings
 * and walks once from left to right, choosing each letter's code from its neighbours. Looking
 * ahead and back depends on those guards, so the encoder needs text that a working copy has
 * prepared. Generating and matching share this path, which makes their codes comparable.
 */
#include "names/metaphone.h"

#include <array>

namespace kestrin {

namespace {

constexpr size_t MaxLetters = 509;
constexpr size_t MetaphoneCodeLength = 4;

// Bits, so that one letter can carry several roles: a Vowel is coded only as the first letter, a
// Kept letter codes as itself, a Silencing letter mutes an H after it, a FrontVowel softens C and
// G, and a GhBlocker can mute a later GH.
enum LetterFlag : unsigned {
    Vowel = 1,
    Kept = 2,
    Silencing = 4,
    FrontVowel = 8,
    GhBlocker = 16,
};

constexpr std::array<unsigned, 26> LetterFlags = {
    Vowel,              // A
    GhBlocker,          // B
    Silencing,          // C
    GhBlocker,          // D
    Vowel | FrontVowel, // E
    Kept,               // F
    Silencing,          // G
    GhBlocker,          // H
    Vowel | FrontVowel, // I
    Kept,               // J
    0,                  // K
    Kept,               // L
    Kept,               // M
    Kept,               // N
    Vowel,              // O
    Silencing,          // P
    0,                  // Q
    Kept,               // R
    Silencing,          // S
    Silencing,          // T
    Vowel,              // U
    0,                  // V
    0,                  // W
    0,                  // X
    FrontVowel,         // Y
    0,                  // Z
};

// The letters of a word, upper-cased, with a zero before the first and after
// the last so that looking past either end finds no letter.
class WorkingCopy
{
  public:
    explicit WorkingCopy(std::string_view word)
    {
        letters.push_back('\0');
        // Characters other than letters A-Z are dropped, so O'Brien becomes OBRIEN.
        for (const char c : word) {
            if (letters.size() > MaxLetters)
                break;
            if (c >= 'a' && c <= 'z')
                letters.push_back(static_cast<char>(c - 32));
            else if (c >= 'A' && c <= 'Z')
                letters.push_back(c);
        }
        letters.append(4, '\0');
    }

    bool Empty() const { return letters.size() == 5; }
    std::string letters;
};

bool Has(char c, unsigned flag)
{
    return c >= 'A' && c <= 'Z' && (LetterFlags[static_cast<size_t>(c - 'A')] & flag) != 0;
}

std::string Encode(std::string letters)
{
    // letters[0] and the last four are the zero guards.
    size_t first = 1;
    const auto at = [&](size_t i) { return letters[i]; };
    const char a = at(1);
    const char b = at(2);
    if (a == 'A' && b == 'E') {
        letters.erase(1, 1);
    } else if ((a == 'G' || a == 'K' || a == 'P') && b == 'N') {
        letters.erase(1, 1);
    } else if (a == 'W' && b == 'R') {
        letters.erase(1, 1);
    } else if (a == 'W' && b == 'H') {
        // The W goes and the H is overwritten, so WHITE is coded as WITE.
        letters.erase(1, 1);
        letters[1] = 'W';
    } else if (a == 'X') {
        letters[1] = 'S';
    }
    // Taken after the erasures, because they shift the end of the word. The four trailing guards
    // keep letters[i + 3] inside the string.
    const size_t lastLetter = letters.size() - 5;

    std::string code;
    const auto add = [&](std::string_view part) {
        for (const char c : part) {
            if (code.size() < MetaphoneCodeLength)
                code.push_back(c);
        }
    };
    for (size_t i = first; i <= lastLetter && code.size() < MetaphoneCodeLength; ++i) {
        const char l = letters[i];
        const char p = letters[i - 1];
        const char n1 = letters[i + 1];
        const char n2 = letters[i + 2];
        const char n3 = letters[i + 3];
        const bool isFirst = i == first;
        // Doubled letters count once. CC is exempt because each C can sound different: ACCENT
        // gives K, then S.
        if (l == p && l != 'C')
            continue;
        if (Has(l, Kept)) {
            add(std::string_view(&l, 1));
            continue;
        }
        if (Has(l, Vowel)) {
            if (isFirst)
                add(std::string_view(&l, 1));
            continue;
        }
        switch (l) {
        case 'B':
            if (!(i == lastLetter && p == 'M'))
                add("B");
            break;
        case 'C':
            if (p == 'S' && Has(n1, FrontVowel))
                break;
            if (n1 == 'I' && n2 == 'A')
                add("X");
            else if (Has(n1, FrontVowel))
                add("S");
            else if (n1 == 'H')
                add((isFirst && !Has(n2, Vowel)) || p == 'S' ? "K" : "X");
            else
                add("K");
            break;
        case 'D':
            add(n1 == 'G' && Has(n2, FrontVowel) ? "J" : "T");
            break;
        case 'G': {
            // G is silent in a final GN, in GNED, and in DGE, where the D has already given J:
            // SIGN becomes SN and EDGE becomes EJ.
            const bool coded = (n1 != 'H' || Has(n2, Vowel)) &&
                               (n1 != 'N' || (i + 1 != lastLetter && !(n2 == 'E' && n3 == 'D'))) &&
                               (p != 'D' || !Has(n1, FrontVowel));
            if (coded) {
                add(Has(n1, FrontVowel) && n2 != 'G' ? "J" : "K");
            } else if (n1 == 'H') {
                // GH without a vowel after it is F unless B, D or H stands three letters back or H
                // four back: LAUGH gives LF, but DAUGHTER gives TTR. The index checks stop the
                // look-back from leaving the string.
                const char threeBack = i >= 3 ? letters[i - 3] : '\0';
                const char fourBack = i >= 4 ? letters[i - 4] : '\0';
                if (!Has(threeBack, GhBlocker) && fourBack != 'H')
                    add("F");
            }
            break;
        }
        case 'H':
            // H is mute after C, G, P, S or T, and after a vowel unless another vowel follows.
            if (!Has(p, Silencing) && (!Has(p, Vowel) || Has(n1, Vowel)))
                add("H");
            break;
        case 'K':
            if (p != 'C')
                add("K");
            break;
        case 'P':
            add(n1 == 'H' ? "F" : "P");
            break;
        case 'Q':
            add("K");
            break;
        case 'S':
            add(n1 == 'H' || (n1 == 'I' && (n2 == 'O' || n2 == 'A')) ? "X" : "S");
            break;
        case 'T':
            // TH is coded as the letter O, and T before CH adds nothing because the C gives X:
            // MATCH becomes MX.
            if (n1 == 'I' && (n2 == 'O' || n2 == 'A'))
                add("X");
            else if (n1 == 'H')
                add("O");
            else if (!(n1 == 'C' && n2 == 'H'))
                add("T");
            break;
        case 'V':
            add("F");
            break;
        case 'W':
        case 'Y':
            if (Has(n1, Vowel))
                add(std::string_view(&l, 1));
            break;
        case 'X':
            add(isFirst ? "S" : "KS");
            break;
        case 'Z':
            add("S");
            break;
        default:
            break;
        }
    }
    return code;
}

} // namespace

bool MetaphoneMatchesCode(std::string_view word, std::string_view code)
{
    if (code.empty())
        return true;
    // A word without letters has no code to compare, so only the empty code accepted above matches
    // it.
    const WorkingCopy copy(word);
    return !copy.Empty() && Encode(copy.letters) == code;
}

bool Metaphone(std::string_view word, std::string& code, bool generate)
{
    if (!generate)
        return MetaphoneMatchesCode(word, code);
    const WorkingCopy copy(word);
    if (copy.Empty())
        return false;
    code = Encode(copy.letters);
    return true;
}

bool MetaphoneMatch(std::string_view name1, std::string_view name2)
{
    std::string code;
    return Metaphone(name1, code, true) && MetaphoneMatchesCode(name2, code);
}

} // namespace kestrin

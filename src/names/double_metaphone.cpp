/*
 * Turns a word into two short phonetic codes by walking it from left to right. The main loop looks
 * at the letter at the current index, adds to the codes through AddCode and moves on by one or
 * more letters; letters with many cases go to an encoder of their own, which returns the next
 * index. The tests look behind and ahead of that letter in a capitalised, blank-padded copy of the
 * word. DoubleMetaphone sets length, last and slavoGermanic before the walk, and the encoders rely
 * on them. A 0 in a code stands for the sound of TH.
 */
#include "names/double_metaphone.h"

#include "names/code_points.h"

namespace kestrin {

namespace {

// Look-ahead past the end of the word reads these blanks.
constexpr std::u32string_view Padding = U"     ";
constexpr char32_t CedillaC = 0xC7; // Ç
constexpr char32_t TildeN = 0xD1;   // Ñ

} // namespace

// Stores the word alone; length, last and slavoGermanic keep their defaults until DoubleMetaphone
// fills them in.
MString::MString(std::string_view word) : text(ToChars(word)) {}

char32_t MString::CharAt(int i) const
{
    // An index off either end gives a zero character, which equals no letter tested here, so
    // callers can look past the ends without a check of their own.
    if (i < 0 || static_cast<size_t>(i) >= text.size())
        return U'\0';
    return text[static_cast<size_t>(i)];
}

bool MString::IsVowelAt(int i) const
{
    // The bound is length, the word without its padding, so this answers false until
    // DoubleMetaphone has set it.
    if (i < 0 || i >= length)
        return false;
    switch (CharAt(i)) {
    case U'A':
    case U'E':
    case U'I':
    case U'O':
    case U'U':
    case U'Y':
        return true;
    default:
        return false;
    }
}

// True if one of the texts stands at index i. A blank in a pattern matches the padding as well as
// a real space, so "IER " also finds IER at the end of the word.
bool MString::MatchesAt(int i, std::initializer_list<std::u32string_view> texts) const
{
    // Looking behind the first letter, as with cur - 1, arrives here as a negative index and
    // simply does not match.
    if (i < 0)
        return false;
    const auto start = static_cast<size_t>(i);
    for (const std::u32string_view t : texts) {
        // The length test must come before substr, which throws when start lies beyond the end of
        // the text.
        if (start + t.size() <= text.size() &&
            std::u32string_view(text).substr(start, t.size()) == t)
            return true;
    }
    return false;
}

// One W, K or CZ marks the whole word. The encoders then drop some second readings: GN, for
// example, gives KN to both codes.
bool MString::IsSlavoGermanic() const
{
    return text.find(U'W') != std::u32string::npos || text.find(U'K') != std::u32string::npos ||
           text.find(U"CZ") != std::u32string::npos || text.find(U"WITZ") != std::u32string::npos;
}

void MString::AddCode(std::string_view main)
{
    primary += main;
    alternate += main;
}

// An alternate part that starts with a blank means silent in the alternate code: it sets
// AlternateUsed but appends nothing. With K in both codes, L and a blank give primary KL and
// alternate K. An empty main part leaves the primary code alone.
void MString::AddCode(std::string_view main, std::string_view alt)
{
    if (!main.empty())
        primary += main;
    if (!alt.empty()) {
        AlternateUsed = true;
        if (alt.front() != ' ')
            alternate += alt;
    } else if (!main.empty() && main.front() != ' ') {
        alternate += main;
    }
}

void MString::DoubleMetaphone(std::string& primaryOut, std::string& alternateOut)
{
    // Taken before the padding goes on, since the end-of-word tests count real letters. The
    // padding is added to the member itself, so one object serves for one encoding.
    length = static_cast<int>(text.size());
    if (length == 0)
        return;
    last = length - 1;
    AlternateUsed = false;
    primary.clear();
    alternate.clear();
    // The patterns and case labels are capitals, so the text must be raised before IsSlavoGermanic
    // or another test reads it.
    for (char32_t& c : text)
        c = AsciiUpper(c);
    text += Padding;
    slavoGermanic = IsSlavoGermanic();

    int cur = 0;
    // The first letter of these pairs is silent, so the walk starts at the second: KNIGHT starts
    // at N and ends as NT.
    if (MatchesAt(0, {U"GN", U"KN", U"PN", U"WR", U"PS"}))
        cur = 1;
    // An opening X sounds as S. Stepping past it here keeps it from the X case in the loop, which
    // would give KS.
    if (CharAt(0) == U'X') {
        AddCode("S");
        cur += 1;
    }

    // Goes on while either code is short, since silent parts can leave one behind the other. Size
    // is tested before a step, and a step may add two letters: FILIPOWICZ has FLP when it reaches
    // WICZ and ends as FLPTS and FLPFX.
    while ((primary.size() < 4 || alternate.size() < 4) && cur < length) {
        const char32_t c = CharAt(cur);
        const char32_t next = CharAt(cur + 1);
        switch (c) {
        case U'A':
        case U'E':
        case U'I':
        case U'O':
        case U'U':
        case U'Y':
            if (cur == 0)
                AddCode("A");
            cur += 1;
            break;
        case U'B':
            AddCode("P");
            cur += next == U'B' ? 2 : 1;
            break;
        case CedillaC:
            AddCode("S");
            cur += 1;
            break;
        case U'C':
            cur = EncodeC(cur);
            break;
        case U'D':
            // DG before I, E or Y is the soft sound of EDGE and takes the vowel with it. Otherwise
            // both letters are heard: EDGAR gives ATKR.
            if (MatchesAt(cur, {U"DG"})) {
                if (MatchesAt(cur + 2, {U"I", U"E", U"Y"})) {
                    AddCode("J");
                    cur += 3;
                } else {
                    AddCode("TK");
                    cur += 2;
                }
            } else if (MatchesAt(cur, {U"DT", U"DD"})) {
                AddCode("T");
                cur += 2;
            } else {
                AddCode("T");
                cur += 1;
            }
            break;
        case U'F':
            AddCode("F");
            cur += next == U'F' ? 2 : 1;
            break;
        case U'G':
            cur = EncodeG(cur);
            break;
        case U'H':
            // The step of two also passes the vowel after the H, which would add no code at this
            // place.
            if ((cur == 0 || IsVowelAt(cur - 1)) && IsVowelAt(cur + 1)) {
                AddCode("H");
                cur += 2;
            } else {
                cur += 1;
            }
            break;
        case U'J':
            cur = EncodeJ(cur);
            break;
        case U'K':
            AddCode("K");
            cur += next == U'K' ? 2 : 1;
            break;
        case U'L':
            cur = EncodeL(cur);
            break;
        case U'M':
            // The B of UMB is silent at the end of the word or before ER, as in THUMB and DUMBER,
            // so it is passed over with the M.
            if ((MatchesAt(cur - 1, {U"UMB"}) &&
                 (cur + 1 == last || MatchesAt(cur + 2, {U"ER"}))) ||
                next == U'M')
                cur += 2;
            else
                cur += 1;
            AddCode("M");
            break;
        case U'N':
            cur += next == U'N' ? 2 : 1;
            AddCode("N");
            break;
        case TildeN:
            cur += 1;
            AddCode("N");
            break;
        case U'P':
            if (next == U'H') {
                AddCode("F");
                cur += 2;
            } else {
                // PB counts as one sound: CAMPBELL gives KMPL.
                cur += MatchesAt(cur + 1, {U"P", U"B"}) ? 2 : 1;
                AddCode("P");
            }
            break;
        case U'Q':
            cur += next == U'Q' ? 2 : 1;
            AddCode("K");
            break;
        case U'R':
            // A closing R after IE is taken as French, as in ROGIER, and goes to the alternate
            // code alone. The test four letters back keeps the R of MEIER and MAIER in both.
            if (cur == last && !slavoGermanic && MatchesAt(cur - 2, {U"IE"}) &&
                !MatchesAt(cur - 4, {U"ME", U"MA"}))
                AddCode("", "R");
            else
                AddCode("R");
            cur += next == U'R' ? 2 : 1;
            break;
        case U'S':
            cur = EncodeS(cur);
            break;
        case U'T':
            cur = EncodeT(cur);
            break;
        case U'V':
            AddCode("F");
            cur += next == U'V' ? 2 : 1;
            break;
        case U'W':
            cur = EncodeW(cur);
            break;
        case U'X':
            // A closing X is silent after these vowels, as in BREAUX.
            if (!(cur == last &&
                  (MatchesAt(cur - 3, {U"IAU", U"EAU"}) || MatchesAt(cur - 2, {U"AU", U"OU"}))))
                AddCode("KS");
            cur += MatchesAt(cur + 1, {U"C", U"X"}) ? 2 : 1;
            break;
        case U'Z':
            if (next == U'H') {
                AddCode("J");
                cur += 2;
                break;
            }
            // A T before the Z has already given its own code, so KATZ adds a plain S here and
            // ends as KTS.
            if (MatchesAt(cur + 1, {U"ZO", U"ZI", U"ZA"}) ||
                (slavoGermanic && cur > 0 && CharAt(cur - 1) != U'T'))
                AddCode("S", "TS");
            else
                AddCode("S");
            cur += next == U'Z' ? 2 : 1;
            break;
        default:
            cur += 1;
            break;
        }
    }

    // When no step gave an alternate part the two codes are equal, and the caller's alternate
    // string is left as it was.
    primaryOut = primary;
    if (AlternateUsed)
        alternateOut = alternate;
}

// Like the other encoders, takes the index of its letter, adds the codes and returns the next
// index to read. That index must be greater than cur or the main loop would not end. The first
// test that fits wins, so the special spellings have to stand before the general ones.
int MString::EncodeC(int cur)
{
    if (cur > 1 && !IsVowelAt(cur - 2) && MatchesAt(cur - 1, {U"ACH"}) && CharAt(cur + 2) != U'I' &&
        (CharAt(cur + 2) != U'E' || MatchesAt(cur - 2, {U"BACHER", U"MACHER"}))) {
        AddCode("K");
        return cur + 2;
    }
    if (cur == 0 && MatchesAt(cur, {U"CAESAR"})) {
        AddCode("S");
        return cur + 2;
    }
    if (MatchesAt(cur, {U"CHIA"})) {
        AddCode("K");
        return cur + 2;
    }
    if (MatchesAt(cur, {U"CH"})) {
        if (cur > 0 && MatchesAt(cur, {U"CHAE"})) {
            AddCode("K", "X");
            return cur + 2;
        }
        // Greek openings such as CHEMISTRY are hard. CHORE would match HOR as well, so it is ruled
        // out and goes on to X.
        if (cur == 0 &&
            (MatchesAt(cur + 1, {U"HARAC", U"HARIS"}) ||
             MatchesAt(cur + 1, {U"HOR", U"HYM", U"HIA", U"HEM"})) &&
            !MatchesAt(0, {U"CHORE"})) {
            AddCode("K");
            return cur + 2;
        }
        // The blank in the last list matches the padding, so a CH that ends the word after A, O, U
        // or E is hard too: LOCH gives LK.
        if (MatchesAt(0, {U"VAN ", U"VON "}) || MatchesAt(0, {U"SCH"}) ||
            MatchesAt(cur - 2, {U"ORCHES", U"ARCHIT", U"ORCHID"}) ||
            MatchesAt(cur + 2, {U"T", U"S"}) ||
            ((MatchesAt(cur - 1, {U"A", U"O", U"U", U"E"}) || cur == 0) &&
             MatchesAt(cur + 2, {U"L", U"R", U"N", U"M", U"B", U"H", U"F", U"V", U"W", U" "}))) {
            AddCode("K");
        } else if (cur > 0) {
            if (MatchesAt(0, {U"MC"}))
                AddCode("K");
            else
                AddCode("X", "K");
        } else {
            AddCode("X");
        }
        return cur + 2;
    }
    if (MatchesAt(cur, {U"CZ"}) && !MatchesAt(cur - 2, {U"WICZ"})) {
        AddCode("S", "X");
        return cur + 2;
    }
    if (MatchesAt(cur + 1, {U"CIA"})) {
        AddCode("X");
        return cur + 3;
    }
    // After an opening M the pair falls through to the end of the function, where MCCLELLAN gets a
    // single K for both letters.
    if (MatchesAt(cur, {U"CC"}) && !(cur == 1 && CharAt(0) == U'M')) {
        if (MatchesAt(cur + 2, {U"I", U"E", U"H"}) && !MatchesAt(cur + 2, {U"HU"})) {
            // ACCIDENT and SUCCEED sound both letters and get KS, while BELLOCCHIO gets X.
            if ((cur == 1 && CharAt(cur - 1) == U'A') || MatchesAt(cur - 1, {U"UCCEE", U"UCCES"}))
                AddCode("KS");
            else
                AddCode("X");
            return cur + 3;
        }
        AddCode("K");
        return cur + 2;
    }
    if (MatchesAt(cur, {U"CK", U"CG", U"CQ"})) {
        AddCode("K");
        return cur + 2;
    }
    if (MatchesAt(cur, {U"CI", U"CE", U"CY"})) {
        if (MatchesAt(cur, {U"CIO", U"CIE", U"CIA"}))
            AddCode("S", "X");
        else
            AddCode("S");
        return cur + 2;
    }
    AddCode("K");
    // Steps over a space inside the name together with the hard letter after it: in MAC CAFFREY
    // the walk goes from index 2 to 5, so the second C adds nothing.
    if (MatchesAt(cur + 1, {U" C", U" Q", U" G"}))
        return cur + 3;
    if (MatchesAt(cur + 1, {U"C", U"K", U"Q"}) && !MatchesAt(cur + 1, {U"CE", U"CI"}))
        return cur + 2;
    return cur + 1;
}

int MString::EncodeG(int cur)
{
    const char32_t next = CharAt(cur + 1);
    if (next == U'H') {
        if (cur > 0 && !IsVowelAt(cur - 1)) {
            AddCode("K");
            return cur + 2;
        }
        if (cur == 0) {
            AddCode(CharAt(cur + 2) == U'I' ? "J" : "K");
            return cur + 2;
        }
        // GH is silent when B, H or D stands a few letters back, as in HUGH and BOUGH. This must
        // come before the F test below, which looks at the same places.
        if ((cur > 1 && MatchesAt(cur - 2, {U"B", U"H", U"D"})) ||
            (cur > 2 && MatchesAt(cur - 3, {U"B", U"H", U"D"})) ||
            (cur > 3 && MatchesAt(cur - 4, {U"B", U"H"})))
            return cur + 2;
        if (cur > 2 && CharAt(cur - 1) == U'U' &&
            MatchesAt(cur - 3, {U"C", U"G", U"L", U"R", U"T"}))
            AddCode("F");
        else if (cur > 0 && CharAt(cur - 1) != U'I')
            AddCode("K");
        return cur + 2;
    }
    // AGNES sounds the G in the primary code and drops it in the alternate; a GN later in the word
    // is the other way round. CAGNEY keeps KN in both.
    if (next == U'N') {
        if (cur == 1 && IsVowelAt(0) && !slavoGermanic)
            AddCode("KN", "N");
        else if (!MatchesAt(cur + 2, {U"EY"}) && CharAt(cur + 1) != U'Y' && !slavoGermanic)
            AddCode("N", "KN");
        else
            AddCode("KN");
        return cur + 2;
    }
    if (MatchesAt(cur + 1, {U"LI"}) && !slavoGermanic) {
        AddCode("KL", "L");
        return cur + 2;
    }
    if (cur == 0 && (CharAt(1) == U'Y' || MatchesAt(1, {U"ES", U"EP", U"EB", U"EL", U"EY", U"IB",
                                                        U"IL", U"IN", U"IE", U"EI", U"ER"}))) {
        AddCode("K", "J");
        return cur + 2;
    }
    // The listed words and endings are held back from this hard reading and go on to the next
    // test: DANGER gives TNJR, with TNKR as the alternate.
    if ((MatchesAt(cur + 1, {U"ER"}) || CharAt(cur + 1) == U'Y') &&
        !MatchesAt(0, {U"DANGER", U"RANGER", U"MANGER"}) && !MatchesAt(cur - 1, {U"E", U"I"}) &&
        !MatchesAt(cur - 1, {U"RGY", U"OGY"})) {
        AddCode("K", "J");
        return cur + 2;
    }
    if (MatchesAt(cur + 1, {U"E", U"I", U"Y"}) || MatchesAt(cur - 1, {U"AGGI", U"OGGI"})) {
        if (MatchesAt(0, {U"VAN ", U"VON "}) || MatchesAt(0, {U"SCH"}) ||
            MatchesAt(cur + 1, {U"ET"}))
            AddCode("K");
        else if (MatchesAt(cur + 1, {U"IER "}))
            AddCode("J");
        else
            AddCode("J", "K");
        return cur + 2;
    }
    AddCode("K");
    return cur + (next == U'G' ? 2 : 1);
}

int MString::EncodeJ(int cur)
{
    // The blank at cur + 4 shows that JOSE is a whole word, which gets the Spanish H in both
    // codes. JOSEPH gets J with H as the alternate.
    if (MatchesAt(cur, {U"JOSE"}) || MatchesAt(0, {U"SAN "})) {
        if ((cur == 0 && CharAt(cur + 4) == U' ') || MatchesAt(0, {U"SAN "}))
            AddCode("H");
        else
            AddCode("J", "H");
        return cur + 1;
    }
    if (cur == 0)
        AddCode("J", "A");
    else if (IsVowelAt(cur - 1) && !slavoGermanic &&
             (CharAt(cur + 1) == U'A' || CharAt(cur + 1) == U'O'))
        AddCode("J", "H");
    else if (cur == last)
        AddCode("J", " ");
    else if (!MatchesAt(cur + 1, {U"L", U"T", U"K", U"S", U"N", U"M", U"B", U"Z"}) &&
             !MatchesAt(cur - 1, {U"S", U"K", U"L"}))
        AddCode("J");
    return cur + (CharAt(cur + 1) == U'J' ? 2 : 1);
}

int MString::EncodeL(int cur)
{
    if (CharAt(cur + 1) != U'L') {
        AddCode("L");
        return cur + 1;
    }
    // Spanish LL is silent in the alternate code. It is known by its ending: in CABRILLO the LL
    // stands three from the end, and GALLEGOS has ALLE with a closing OS.
    if ((cur == length - 3 && MatchesAt(cur - 1, {U"ILLO", U"ILLA", U"ALLE"})) ||
        ((MatchesAt(last - 1, {U"AS", U"OS"}) || MatchesAt(last, {U"A", U"O"})) &&
         MatchesAt(cur - 1, {U"ALLE"}))) {
        AddCode("L", " ");
        return cur + 2;
    }
    AddCode("L");
    return cur + 2;
}

int MString::EncodeS(int cur)
{
    if (MatchesAt(cur - 1, {U"ISL", U"YSL"}))
        return cur + 1;
    if (cur == 0 && MatchesAt(cur, {U"SUGAR"})) {
        AddCode("X", "S");
        return cur + 1;
    }
    if (MatchesAt(cur, {U"SH"})) {
        AddCode(MatchesAt(cur + 1, {U"HEIM", U"HOEK", U"HOLM", U"HOLZ"}) ? "S" : "X");
        return cur + 2;
    }
    if (MatchesAt(cur, {U"SIO", U"SIA"}) || MatchesAt(cur, {U"SIAN"})) {
        if (slavoGermanic)
            AddCode("S");
        else
            AddCode("S", "X");
        return cur + 3;
    }
    // Lets English and German spellings of a name meet: SMITH gives SM0 and XMT, SCHMIDT gives XMT
    // and SMT.
    if ((cur == 0 && MatchesAt(cur + 1, {U"M", U"N", U"L", U"W"})) || MatchesAt(cur + 1, {U"Z"})) {
        AddCode("S", "X");
        return cur + (CharAt(cur + 1) == U'Z' ? 2 : 1);
    }
    if (MatchesAt(cur, {U"SC"})) {
        if (CharAt(cur + 2) == U'H') {
            if (MatchesAt(cur + 3, {U"OO", U"ER", U"EN", U"UY", U"ED", U"EM"})) {
                if (MatchesAt(cur + 3, {U"ER", U"EN"}))
                    AddCode("X", "SK");
                else
                    AddCode("SK");
            } else if (cur == 0 && !IsVowelAt(3) && CharAt(3) != U'W') {
                AddCode("X", "S");
            } else {
                AddCode("X");
            }
        } else {
            AddCode(MatchesAt(cur + 2, {U"I", U"E", U"Y"}) ? "S" : "SK");
        }
        return cur + 3;
    }
    if (cur == last && MatchesAt(cur - 2, {U"AI", U"OI"}))
        AddCode("", "S");
    else
        AddCode("S");
    return cur + (MatchesAt(cur + 1, {U"S", U"Z"}) ? 2 : 1);
}

int MString::EncodeT(int cur)
{
    if (MatchesAt(cur, {U"TION"})) {
        AddCode("X");
        return cur + 3;
    }
    if (MatchesAt(cur, {U"TIA", U"TCH"})) {
        AddCode("X");
        return cur + 3;
    }
    // For TTH the step of two lands on the H, which the main loop then drops because the letter
    // before it is not a vowel.
    if (MatchesAt(cur, {U"TH"}) || MatchesAt(cur, {U"TTH"})) {
        if (MatchesAt(cur + 2, {U"OM", U"AM"}) || MatchesAt(0, {U"VAN ", U"VON "}) ||
            MatchesAt(0, {U"SCH"}))
            AddCode("T");
        else
            AddCode("0", "T");
        return cur + 2;
    }
    const int step = MatchesAt(cur + 1, {U"T", U"D"}) ? 2 : 1;
    AddCode("T");
    return cur + step;
}

int MString::EncodeW(int cur)
{
    if (MatchesAt(cur, {U"WR"})) {
        AddCode("R");
        return cur + 2;
    }
    // There is no return here: the tests below still run, and when none of them fits the last line
    // steps past the W.
    if (cur == 0 && (IsVowelAt(cur + 1) || MatchesAt(cur, {U"WH"}))) {
        if (IsVowelAt(cur + 1))
            AddCode("A", "F");
        else
            AddCode("A");
    }
    // A closing W after a vowel is silent in the primary code: ARNOW gives ARN and ARNF.
    if ((cur == last && IsVowelAt(cur - 1)) ||
        MatchesAt(cur - 1, {U"EWSKI", U"EWSKY", U"OWSKI", U"OWSKY"}) || MatchesAt(0, {U"SCH"})) {
        AddCode("", "F");
        return cur + 1;
    }
    if (MatchesAt(cur, {U"WICZ", U"WITZ"})) {
        AddCode("TS", "FX");
        return cur + 4;
    }
    return cur + 1;
}

std::string DoubleMetaphonePrimary(std::string_view word)
{
    // Stays empty for an empty word, because DoubleMetaphone then returns before it writes. The
    // alternate code is dropped.
    std::string primary;
    std::string alternate;
    MString(word).DoubleMetaphone(primary, alternate);
    return primary;
}

} // namespace kestrin

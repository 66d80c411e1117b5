/*
 * Computes the code by rewriting one string through a fixed chain of replacements. Lower-case
 * letters are still open to later rules, capitals are settled, 3 marks a vowel and 2 marks a
 * letter to be dropped. The order of the steps is part of the result, since many rules match what
 * earlier ones left. Thompson passes through th3mps3n, Th3MPS3N and T23MPS3N and ends as TMPSN.
 */
#include "names/caverphone.h"

#include "names/code_points.h"

namespace kestrin {

namespace {

constexpr size_t CaverphoneCodeLength = 10;

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // Builds a new text rather than replacing in place: GCC 12 warns falsely
    // about in-place replacement with string views at -O2.
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    size_t pos = 0;
    // from must not be empty, or start would never advance. Replacements are not scanned again,
    // and matches do not overlap: with 3gh3 to 3kh3, the text 3gh3gh3 becomes 3kh3gh3.
    while ((pos = text.find(from, start)) != std::string::npos) {
        result.append(text, start, pos - start);
        result.append(to);
        start = pos + from.size();
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

void ReplaceStart(std::string& text, std::string_view from, std::string_view to)
{
    if (text.starts_with(from))
        text.replace(0, from.size(), to);
}

void ReplaceEnd(std::string& text, std::string_view from, std::string_view to)
{
    if (text.ends_with(from))
        text.replace(text.size() - from.size(), from.size(), to);
}

void CollapseRuns(std::string& text, char letter, char replacement)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != letter) {
            result.push_back(text[i]);
            continue;
        }
        result.push_back(replacement);
        while (i + 1 < text.size() && text[i + 1] == letter)
            ++i;
    }
    text = std::move(result);
}

std::string KeepLowerLetters(std::string_view name)
{
    const std::u32string all = ToChars(name);
    std::string letters;
    for (const char32_t c : TrimCodePoints(all)) {
        const char32_t lower = AsciiLower(c);
        if (IsAsciiLower(lower))
            letters.push_back(static_cast<char>(lower));
    }
    return letters;
}

} // namespace

std::string CaverphoneCode(std::string_view name)
{
    std::string t = KeepLowerLetters(name);
    ReplaceEnd(t, "e", "");
    for (const auto& [from, to] : {std::pair{"cough", "cou2f"},
                                   {"rough", "rou2f"},
                                   {"tough", "tou2f"},
                                   {"enough", "enou2f"},
                                   {"trough", "trou2f"},
                                   {"gn", "2n"}})
        ReplaceStart(t, from, to);
    ReplaceEnd(t, "mb", "m2");
    // Special cases come before the single letters they contain: ce turns into se before c turns
    // into k. The z rule follows the sh rule, so a zh becomes sh and is not turned into s2.
    for (const auto& [from, to] : {std::pair{"cq", "2q"},
                                   {"ci", "si"},
                                   {"ce", "se"},
                                   {"cy", "sy"},
                                   {"tch", "2ch"},
                                   {"c", "k"},
                                   {"q", "k"},
                                   {"x", "k"},
                                   {"v", "f"},
                                   {"dg", "2g"},
                                   {"tio", "sio"},
                                   {"tia", "sia"},
                                   {"d", "t"},
                                   {"ph", "fh"},
                                   {"b", "p"},
                                   {"sh", "s2"},
                                   {"z", "s"}})
        ReplaceAll(t, from, to);
    // The capital A keeps a first vowel out of the next loop, which turns the others into 3.
    if (!t.empty() && std::string_view("aeiou").find(t[0]) != std::string_view::npos)
        t[0] = 'A';
    for (const char* vowel : {"a", "e", "i", "o", "u"})
        ReplaceAll(t, vowel, "3");
    ReplaceAll(t, "j", "y");
    ReplaceStart(t, "y3", "Y3");
    // Reached by a first y with no vowel after it, as Y3 no longer matches a small y.
    ReplaceStart(t, "y", "A");
    ReplaceAll(t, "y", "3");
    ReplaceAll(t, "3gh3", "3kh3");
    ReplaceAll(t, "gh", "22");
    ReplaceAll(t, "g", "k");
    // A run becomes one capital, so kk from ck gives K. The letters h, l, r and w are left out
    // because the rules below treat them by their position.
    for (const auto& [letter, capital] : {std::pair{'s', 'S'},
                                          {'t', 'T'},
                                          {'p', 'P'},
                                          {'k', 'K'},
                                          {'f', 'F'},
                                          {'m', 'M'},
                                          {'n', 'N'}})
        CollapseRuns(t, letter, capital);
    ReplaceAll(t, "w3", "W3");
    ReplaceAll(t, "wh3", "Wh3");
    ReplaceEnd(t, "w", "3");
    ReplaceAll(t, "w", "2");
    ReplaceStart(t, "h", "A");
    ReplaceAll(t, "h", "2");
    ReplaceAll(t, "r3", "R3");
    // An r before a vowel is already R here. Carter, by now K3rT3r, becomes K3rT33 and ends as
    // KTA.
    ReplaceEnd(t, "r", "3");
    ReplaceAll(t, "r", "2");
    ReplaceAll(t, "l3", "L3");
    ReplaceEnd(t, "l", "3");
    ReplaceAll(t, "l", "2");
    // The 2s go before the test for a final 3, which they would hide: high is A322 here, then A3,
    // and ends as AA.
    ReplaceAll(t, "2", "");
    ReplaceEnd(t, "3", "A");
    ReplaceAll(t, "3", "");
    return t.substr(0, CaverphoneCodeLength);
}

} // namespace kestrin

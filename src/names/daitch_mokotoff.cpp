/*
 * Codes a name as six digits by walking over its letters and taking the longest matching pattern
 * at each place. RuleGroups holds most rules in compact form, RuleTable spreads them into a map
 * with one entry per pattern, and DaitchMokotoffMatch looks them up there. Each rule has three
 * codes, and the main loop picks one by position and by the letter that follows. Cohen gives 4 for
 * C, nothing for O, 5 for H before E, nothing for E and 6 for N, so 456000.
 */
#include "names/daitch_mokotoff.h"

#include "names/code_points.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace kestrin {

namespace {

// The codes hold for every pattern of the group; an empty code adds no digit.
struct RuleGroup
{
    std::string_view AtStart;
    std::string_view BeforeVowel;
    std::string_view Otherwise;
    std::initializer_list<std::string_view> Patterns;
};

const std::array<RuleGroup, 16>& RuleGroups()
{
    static const std::array<RuleGroup, 16> groups = {{
        {"0", "1", "", {"AI", "AJ", "AY", "EI", "EJ", "EY", "OI", "OJ", "OY", "UI", "UJ", "UY"}},
        {"0", "7", "", {"AU"}},
        {"0", "", "", {"A", "E", "I", "O", "U", "UE"}},
        {"1", "1", "", {"EU"}},
        {"1", "", "", {"IA", "IE", "IO", "IU", "J", "Y"}},
        {"5", "5", "", {"H"}},
        {"7", "7", "7", {"B", "FB", "F", "P", "PF", "PH", "V", "W"}},
        {"5", "54", "54", {"CHS", "KS", "X"}},
        {"5", "5", "5", {"CH", "CK", "G", "KH", "K", "Q"}},
        {"4", "4", "4", {"CZ",   "CS",    "CSZ", "CZS", "C",    "DRZ", "DRS",  "DS",  "DSH",  "DSZ",
                         "DZ",   "DZH",   "DZS", "RZ",  "RS",   "SCH", "SH",   "SZ",  "S",    "TCH",
                         "TTCH", "TTSCH", "TRZ", "TRS", "TSCH", "TSH", "TS",   "TTS", "TTSZ", "TC",
                         "TZ",   "TTZ",   "TZS", "TSZ", "ZH",   "ZS",  "ZSCH", "ZSH", "Z"}},
        {"3", "3", "3", {"D", "DT", "TH", "T"}},
        {"8", "8", "8", {"L"}},
        {"", "66", "66", {"MN", "NM"}},
        {"6", "6", "6", {"M", "N"}},
        {"9", "9", "9", {"R"}},
        {"2",
         "4",
         "4",
         {"SCHTSCH", "SCHTSH", "SCHTCH", "SHTCH", "SHCH", "SHTSH", "STCH", "STSCH", "STRZ", "STRS",
          "STSH", "SZCZ", "SZCS", "ZDZ", "ZDZH", "ZHDZH"}},
    }};
    return groups;
}

const std::unordered_map<std::string_view, DaitchMokotoffRule>& RuleTable()
{
    static const auto table = [] {
        std::unordered_map<std::string_view, DaitchMokotoffRule> rules;
        for (const RuleGroup& group : RuleGroups()) {
            for (const std::string_view pattern : group.Patterns)
                rules.emplace(pattern, DaitchMokotoffRule{pattern, group.AtStart, group.BeforeVowel,
                                                          group.Otherwise});
        }
        // The last group of the table has two codes per column.
        for (const std::string_view pattern :
             {"SHT", "SCHT", "SCHD", "ST", "SZT", "SHD", "SZD", "SD", "ZD", "ZHD"})
            rules.emplace(pattern, DaitchMokotoffRule{pattern, "2", "43", "43"});
        return rules;
    }();
    return table;
}

// The longest pattern that matches at pos, or null.
const DaitchMokotoffRule* DaitchMokotoffMatch(std::string_view letters, size_t pos)
{
    const auto& table = RuleTable();
    // Seven is the length of the longest pattern, SCHTSCH; a longer one would not be found without
    // raising it.
    const size_t longest = std::min<size_t>(7, letters.size() - pos);
    // Going down from the longest makes SCH win over S. Each letter from A to Z has a pattern of
    // its own, so a single letter still matches in the end.
    for (size_t n = longest; n >= 1; --n) {
        const auto found = table.find(letters.substr(pos, n));
        if (found != table.end())
            return &found->second;
    }
    return nullptr;
}

void DaitchMokotoffAppend(std::string& code, std::string& lastCode, std::string_view chosen)
{
    if (chosen == lastCode)
        return;
    // Recorded even when the code is empty, so a vowel separates equal codes: BB gives 7, BAB
    // gives 77.
    lastCode = chosen;
    code += chosen;
}

std::string KeepLettersOf(std::string_view name)
{
    const std::u32string all = ToChars(name);
    std::string letters;
    for (const char32_t c : TrimCodePoints(all)) {
        const char32_t upper = AsciiUpper(c);
        if (IsAsciiUpper(upper))
            letters.push_back(static_cast<char>(upper));
    }
    return letters;
}

} // namespace

std::string DaitchMokotoffCode(std::string_view name)
{
    const std::string letters = KeepLettersOf(name);
    std::string code;
    std::string lastCode;
    size_t pos = 0;
    while (pos < letters.size()) {
        // A rule can add two digits, so five digits plus 43 make seven and are cut to six.
        if (code.size() >= 6)
            return code.substr(0, 6);
        const DaitchMokotoffRule* rule = DaitchMokotoffMatch(letters, pos);
        if (rule == nullptr)
            return "000000";
        const size_t after = pos + rule->Pattern.size();
        std::string_view chosen = rule->Otherwise;
        // BeforeVowel counts for H and for two-letter patterns whose Otherwise is empty. In the
        // remaining rules it equals Otherwise; a new rule where the two differ must also fit this
        // condition.
        if (pos == 0) {
            chosen = rule->AtStart;
        } else if (after < letters.size() &&
                   std::string_view("AEIOUJY").find(letters[after]) != std::string_view::npos &&
                   (rule->Pattern == "H" ||
                    (rule->Pattern.size() == 2 && rule->Otherwise.empty()))) {
            chosen = rule->BeforeVowel;
        }
        DaitchMokotoffAppend(code, lastCode, chosen);
        pos = after;
    }
    // Padding before the cut fills short codes, and a name without letters gives 000000.
    return (code + "000000").substr(0, 6);
}

} // namespace kestrin

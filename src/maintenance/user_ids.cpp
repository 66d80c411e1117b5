/*
 * Builds a user id by rewriting a format string step by step, swapping each token for its value.
 * MakeUserID looks up the surname with UserIdSurname and hands it to ExpandUserIdFormat with the
 * record id and the given counter width; UserIdPreviewRtf goes through the same expansion with a
 * sample surname. The order of the replacements carries the meaning, since the shorter tokens are
 * contained in the longer ones. The record store is only read.
 */
#include "maintenance/user_ids.h"

#include "model/access.h"
#include "names/double_metaphone.h"
#include "names/russell_soundex.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Stand-ins for the literal "#" and "$" while the other tokens are replaced.
constexpr std::string_view HashStandIn = "{[}]";
constexpr std::string_view DollarStandIn = "{=}=";
constexpr std::string_view NoCode = "----";

// Replaces every occurrence of token, A-Z matched without regard to case,
// left to right, when the token occurs exactly as written. True when it did.
bool ReplaceToken(std::string& format, std::string_view token, std::string_view value)
{
    // The exact test is a gate for the whole format: in "M$-m$" both are replaced, but a lone "m$"
    // is left for the "$" step, which gives "m" and the surname.
    if (format.find(token) == std::string::npos)
        return false;
    std::string out;
    size_t pos = 0;
    while (pos < format.size()) {
        if (MatchesAsciiNoCaseAt(format, pos, token)) {
            out += value;
            pos += token.size();
        } else {
            out += format[pos++];
        }
    }
    format = std::move(out);
    return true;
}

std::string PaddedCounter(uint64_t counter, int width)
{
    std::string digits = std::to_string(counter);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

RecordId HighestOrOne(RecordId highest)
{
    return highest == 0 ? 1 : highest;
}

const GenPerson* Partner(const RecordStore& store, RecordId id)
{
    return id == 0 ? nullptr : store.People.Find(id);
}

} // namespace

int CountDecimalDigits(uint64_t value)
{
    int digits = 0;
    for (; value > 0; value /= 10)
        ++digits;
    return digits;
}

int UserIdCounterWidth(const RecordStore& store)
{
    // Highest person 950 and highest family 12000 give 3 + 1 and 5 + 1, so the width is 6.
    const int personDigits = CountDecimalDigits(HighestOrOne(store.People.MaxId())) + 1;
    const int familyDigits = CountDecimalDigits(HighestOrOne(store.Families.MaxId())) + 1;
    return std::max(personDigits, familyDigits);
}

std::string ExpandUserIdFormat(std::string_view format, uint64_t counter, int counterWidth,
                               std::string_view surname)
{
    std::string f(format);
    const bool hashes = ReplaceToken(f, "##", HashStandIn);
    const bool dollars = ReplaceToken(f, "$$", DollarStandIn);
    // Must precede "#", which would otherwise leave the 0 of the token in the id.
    ReplaceToken(f, "0#", PaddedCounter(counter, counterWidth));
    ReplaceToken(f, "#", std::to_string(counter));
    if (f.find("M$") != std::string::npos) {
        std::string code = DoubleMetaphonePrimary(surname);
        // The phonetic codes of the ids are four characters at most.
        code = code.substr(0, 4);
        ReplaceToken(f, "M$", code.empty() ? NoCode : std::string_view(code));
    }
    if (f.find("S$") != std::string::npos) {
        const std::string code = RussellSoundex(surname);
        ReplaceToken(f, "S$", code.empty() || code == " 000" ? NoCode : std::string_view(code));
    }
    // Last of the tokens, after "M$" and "S$" have used up their dollars, and late enough that a
    // "#" in the surname is not taken for the counter.
    ReplaceToken(f, "$", surname);
    if (hashes)
        ReplaceToken(f, HashStandIn, "#");
    if (dollars)
        ReplaceToken(f, DollarStandIn, "$");
    return f;
}

std::string UserIdSurname(const RecordStore& store, RecordId id, bool family)
{
    RecordId person = id;
    if (family) {
        const GenFamily* f = store.Families.Find(id);
        if (f == nullptr)
            return GetGeneralStr("STR_UNNAMED");
        const GenPerson* first = Partner(store, f->PrimeID);
        const GenPerson* second = Partner(store, f->PartnerID);
        const auto sex = [](const GenPerson* p) { return p != nullptr ? p->BirthSex : 0; };
        // The male partner first, whichever slot holds him.
        if (sex(first) == 2 || sex(second) == 1)
            std::swap(first, second);
        // With a lone woman in the first slot the swap leaves first null, and the fallback finds
        // her in second.
        const GenPerson* chosen = first != nullptr ? first : second;
        if (chosen == nullptr)
            return GetGeneralStr("STR_UNNAMED");
        person = chosen->ID;
    }
    const GenName* name = GetPreferredName(store.Names, person);
    return name != nullptr ? name->Surname : GetGeneralStr("STR_UNNAMED");
}

std::string MakeUserID(const RecordStore& store, RecordId id, bool family,
                       const UserIdFormats& formats)
{
    return ExpandUserIdFormat(family ? formats.FamilyFormat : formats.PersonFormat, id,
                              formats.CounterWidth, UserIdSurname(store, id, family));
}

std::string UserIdPreviewRtf(const RecordStore& store, std::string_view format, bool family,
                             int counterWidth)
{
    const RecordId highest = HighestOrOne(family ? store.Families.MaxId() : store.People.MaxId());
    // The middle id is highest / 2 + 1: 51 for 100, and 1 for an empty kind.
    const std::string id =
        ExpandUserIdFormat(format, highest / 2 + 1, counterWidth, family ? "BROWN" : "SMITH");
    return "\\b " + TextToRtf(GetMsgStr("MSG_PREVIEW")) + ":\\b0  " + TextToRtf(id);
}

} // namespace kestrin

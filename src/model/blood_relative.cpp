#include "model/blood_relative.h"

#include "text/text_tables.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace kestrin {

namespace {

// Kinship keys by distance (g1, g2), for a male, a female and a relative of
// neither sex; an empty key marks a distance the rules never read.
struct TermKeys
{
    int32_t G1;
    int32_t G2;
    std::array<std::string_view, 3> Keys;
};

constexpr TermKeys RelationTermKeys[] = {
    {0, 1, {"REL_S", "REL_D", "REL_C"}},        {0, 2, {"REL_GS", "REL_GD", "REL_GC"}},
    {0, 3, {"REL_GGS", "REL_GGD", "REL_GGC"}},  {1, 0, {"REL_F", "REL_M", "REL_P"}},
    {1, 1, {"REL_BRO", "REL_SIS", "REL_SIB"}},  {1, 2, {"REL_N", "REL_NI", "REL_SC"}},
    {1, 3, {"REL_GN", "REL_GNI", "REL_GSC"}},   {1, 4, {"REL_GGN", "REL_GGNI", "REL_GGSC"}},
    {2, 0, {"REL_GF", "REL_GM", "REL_GP"}},     {2, 1, {"REL_U", "REL_A", "REL_PS"}},
    {3, 0, {"REL_GGF", "REL_GGM", "REL_GGP"}},  {3, 1, {"REL_GU", "REL_GA", "REL_GPS"}},
    {4, 1, {"REL_GGU", "REL_GGA", "REL_GGPS"}},
};

// The current (possibly translated) kinship text of a slot, looked up anew
// each time so that a language file applied meanwhile counts.
std::string Term(int32_t sexIndex, int32_t g1, int32_t g2)
{
    for (const TermKeys& slot : RelationTermKeys) {
        if (slot.G1 == g1 && slot.G2 == g2)
            return GetKinStr(slot.Keys[static_cast<size_t>(sexIndex)]);
    }
    return {};
}

// "N° term": a count of further "greats" in front of a term.
std::string Degree(int64_t count, std::string_view term)
{
    return std::to_string(count) + "\u00B0 " + std::string(term);
}

// The nearest common ancestor of two lists as positions in each.
struct CommonMatch
{
    size_t First = 0;
    size_t Second = 0;
};

// The entry of the first list with the smallest generation (0 to 31) whose
// person is in the second list, the first such entry in list order; paired
// with the entry of the second list that names the same person at its
// smallest generation. An ancestor reached along two lines (cousins who
// married) is related at the nearer one, whichever the walk met first.
std::optional<CommonMatch> FindNearestCommon(const ANCDESCLIST& first, const ANCDESCLIST& second)
{
    std::unordered_map<const GenPerson*, size_t> inSecond;
    inSecond.reserve(second.size());
    for (size_t i = 0; i < second.size(); ++i) {
        if (second[i].Person == nullptr)
            continue;
        const auto [known, added] = inSecond.try_emplace(second[i].Person, i);
        if (!added && second[i].Generation < second[known->second].Generation)
            known->second = i;
    }

    std::optional<CommonMatch> best;
    for (size_t i = 0; i < first.size(); ++i) {
        const AncDesc& entry = first[i];
        if (entry.Person == nullptr || entry.Generation < 0 || entry.Generation > 31)
            continue;
        if (best && entry.Generation >= first[best->First].Generation)
            continue;
        const auto hit = inSecond.find(entry.Person);
        if (hit != inSecond.end())
            best = CommonMatch{i, hit->second};
    }
    return best;
}

void Relate(const ANCDESCLIST& first, const ANCDESCLIST& second, BloodRelative& result)
{
    const std::optional<CommonMatch> match = FindNearestCommon(first, second);
    if (!match)
        return;
    const AncDesc& a = first[match->First];
    const AncDesc& b = second[match->Second];
    result.IsRelated = true;
    if (a.Generation > 0 && b.Generation > 0)
        result.CommonAncestor = a.Person;
    result.RelationText =
        GetRelationTerm(a.Generation, b.Generation, RelationSexIndex(*result.PersonB));
    result.Side = RelationSide(a.Generation, b.Generation, a.Number);
}

NullProgress& UnreportedProgress()
{
    static NullProgress progress;
    return progress;
}

// The list's own person in front at generation 0.
void AddSelf(ANCDESCLIST& list, const GenPerson* person)
{
    AddAncDesc(&list, AncDesc{0, 0, person}, 1);
}

int32_t AhnentafelNumber(const AncDesc& entry)
{
    return static_cast<int32_t>((int64_t{1} << (entry.Generation + 1)) - 1 - entry.Number);
}

// The position of the entry that names the person at its nearest
// generation, the one with the highest number there when the person is
// reached along several lines of that generation.
std::optional<size_t> FindNearest(const ANCDESCLIST& list, RecordId personId)
{
    std::optional<size_t> found;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Person == nullptr || list[i].Person->ID != personId)
            continue;
        if (!found || list[i].Generation <= list[*found].Generation)
            found = i;
    }
    return found;
}

// The line from the start entry down to the list's own person (number 1),
// following each number to its child's (half of it).
void BuildLine(const ANCDESCLIST& list, size_t start, PersonList& line)
{
    int64_t wanted = list[start].Number;
    for (size_t i = start + 1; i-- > 0 && wanted > 0;) {
        if (list[i].Number == wanted) {
            line.push_back(list[i].Person);
            wanted /= 2;
        }
    }
}

} // namespace

std::string GetRelationTerm(int32_t g1, int32_t g2, int32_t sexIndex)
{
    const int32_t s = std::clamp(sexIndex, 0, 2);
    if (g1 >= 2 && g2 >= 2) {
        const int32_t degree = std::min(g1, g2) - 1;
        const int32_t removal = g1 > g2 ? g1 - g2 : g2 - g1;
        std::string term = std::to_string(degree) + "\u00B0 " +
                           GetKinStr(s == 1 ? "REL_CUZ_FEMALE" : "REL_CUZ_MALE");
        if (removal > 0)
            term += ", " + std::to_string(removal) + "\u00B0 " + GetKinStr("REL_REM");
        return term;
    }
    if (g1 == 0)
        return g2 <= 3 ? Term(s, 0, g2) : Degree(int64_t{g2} - 2, Term(s, 0, 3));
    if (g1 == 1)
        return g2 <= 4 ? Term(s, 1, g2) : Degree(int64_t{g2} - 3, Term(s, 1, 4));
    if (g1 == 2 || g1 == 3)
        return Term(s, g1, g2);
    if (g1 == 4)
        return g2 == 1 ? Term(s, 4, 1) : Degree(2, Term(s, 3, 0));
    return g2 == 0 ? Degree(int64_t{g1} - 2, Term(s, 3, 0))
                   : Degree(int64_t{g1} - 3, Term(s, 4, 1));
}

int32_t RelationSide(int32_t g1, int32_t g2, int32_t pathCode)
{
    if (g1 == 0)
        return g2 == 1 ? SideChild : SideDescendant;
    if (g1 == 1 && g2 == 0)
        return SideParent;
    if (g1 == 1 && g2 == 1)
        return SideSibling;
    return ((pathCode >> (g1 - 1)) & 1) != 0 ? SideFather : SideMother;
}

int32_t RelationSexIndex(const GenPerson& person)
{
    if (person.BirthSex == BirthSexCode::Male)
        return 0;
    if (person.BirthSex == BirthSexCode::Female)
        return 1;
    return 2;
}

bool CompareAncDescNumber(const AncDesc& a, const AncDesc& b)
{
    return a.Number < b.Number;
}

BloodRelative FindBloodRelative(const RecordStore& store, const ANCDESCLIST* baseList,
                                const GenPerson* other, Progress& progress, const Clock& clock,
                                MessageSink& messages)
{
    BloodRelative result;
    if (baseList == nullptr || other == nullptr || baseList->empty() ||
        (*baseList)[0].Person == nullptr)
        return result;
    result.PersonA = (*baseList)[0].Person;
    result.PersonB = other;
    if (result.PersonA == other)
        return result;

    AncDescListPtr otherList =
        GetAncestorList(store, other, MaxAncestorGenerations, progress, clock, messages);
    if (!otherList)
        return result;
    if (!otherList->IsComplete()) {
        result.Status = otherList->Status;
        return result;
    }
    AddSelf(*otherList, other);
    Relate(*baseList, *otherList, result);
    return result;
}

BloodRelative FindBloodRelative(const RecordStore& store, const ANCDESCLIST* baseList,
                                const GenPerson* other, const Clock& clock, MessageSink& messages)
{
    return FindBloodRelative(store, baseList, other, UnreportedProgress(), clock, messages);
}

BloodRelative RelateAncestorLists(const RecordStore& /*store*/, const ANCDESCLIST* first,
                                  const ANCDESCLIST* second)
{
    BloodRelative result;
    if (first == nullptr || second == nullptr || first->empty() || (*first)[0].Person == nullptr)
        return result;
    result.PersonA = (*first)[0].Person;
    if (second->empty() || (*second)[0].Person == nullptr)
        return result;
    result.PersonB = (*second)[0].Person;
    if (result.PersonA == result.PersonB)
        return result;
    Relate(*first, *second, result);
    return result;
}

BloodRelative FindRelationshipPaths(const RecordStore& store, const GenPerson* first,
                                    const GenPerson* second, PersonList* firstLine,
                                    PersonList* secondLine, Progress& progress, const Clock& clock,
                                    MessageSink& messages)
{
    BloodRelative result;
    if (firstLine != nullptr)
        firstLine->clear();
    if (secondLine != nullptr)
        secondLine->clear();
    if (first == nullptr || second == nullptr)
        return result;
    result.PersonA = first;
    result.PersonB = second;
    if (first == second)
        return result;

    // An early stop of either walk ends the computation: an emptied list
    // would otherwise read as "not related". AnimationAborted stays set for
    // the caller.
    AncDescListPtr secondList =
        GetAncestorList(store, second, MaxAncestorGenerations, progress, clock, messages);
    if (!secondList)
        return result;
    if (!secondList->IsComplete()) {
        result.Status = secondList->Status;
        return result;
    }
    const int32_t depth2 = secondList->Depth;
    AncDescListPtr firstList =
        GetAncestorList(store, first, MaxAncestorGenerations, progress, clock, messages);
    if (!firstList)
        return result;
    if (!firstList->IsComplete()) {
        result.Status = firstList->Status;
        return result;
    }
    const int32_t depth1 = firstList->Depth;

    AddSelf(*firstList, first);
    AddSelf(*secondList, second);
    result = RelateAncestorLists(store, firstList.get(), secondList.get());
    result.Truncated = std::max(depth1, depth2) >= MaxAncestorGenerations ? 1 : 0;
    if (!result.IsRelated || firstLine == nullptr || secondLine == nullptr)
        return result;

    for (ANCDESCLIST* list : {firstList.get(), secondList.get()}) {
        for (AncDesc& entry : *list)
            entry.Number = AhnentafelNumber(entry);
        std::sort(list->begin(), list->end(), CompareAncDescNumber);
    }

    if (const GenPerson* common = result.CommonAncestor) {
        if (const auto start = FindNearest(*firstList, common->ID)) {
            const ANCDESCLIST& list = *firstList;
            const int32_t number = list[*start].Number;
            // The other member of the couple sits next to the common
            // ancestor: a father's wife one number above, a mother's
            // husband one below.
            if (number % 2 == 1 && *start > 0 && list[*start - 1].Number == number - 1)
                result.CommonAncestorPartner = list[*start - 1].Person->ID;
            else if (number % 2 == 0 && *start + 1 < list.size() &&
                     list[*start + 1].Number == number + 1)
                result.CommonAncestorPartner = list[*start + 1].Person->ID;
            BuildLine(list, *start, *firstLine);
        }
        if (const auto start = FindNearest(*secondList, common->ID))
            BuildLine(*secondList, *start, *secondLine);
        return result;
    }

    // A direct line: the descendant's list holds the ancestor.
    if (result.Side == SideChild || result.Side == SideDescendant) {
        if (const auto start = FindNearest(*secondList, first->ID))
            BuildLine(*secondList, *start, *secondLine);
    } else if (const auto start = FindNearest(*firstList, second->ID)) {
        BuildLine(*firstList, *start, *firstLine);
    }
    return result;
}

BloodRelative FindRelationshipPaths(const RecordStore& store, const GenPerson* first,
                                    const GenPerson* second, PersonList* firstLine,
                                    PersonList* secondLine, const Clock& clock,
                                    MessageSink& messages)
{
    return FindRelationshipPaths(store, first, second, firstLine, secondLine, UnreportedProgress(),
                                 clock, messages);
}

} // namespace kestrin

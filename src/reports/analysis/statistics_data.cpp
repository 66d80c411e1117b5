/*
 * Gathers the figures of the statistics report from the record store: name and fact counts, ages
 * at death, marriage and parenthood, and the largest numbers of children. The death-age pass also
 * fills people_, a list of exact births sorted by id, and the couples pass fills families_ with
 * exact marriages. The marriage and parent passes read these lists, so GatherAll must keep its
 * order. Ages are summed as whole numbers in AgeGroup objects, and means and deviations are
 * computed once at the end of a pass. The free functions after that shape the results for
 * printing, with padding to three columns, labels and bar lengths.
 */
#include "reports/analysis/statistics_data.h"

#include "model/access.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/vital_dates.h"
#include "reports/framework/rtf_writer.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace kestrin {

namespace {

// Roman-numeral name suffixes of three letters or more; shorter ones are
// already too short to count as a given name.
constexpr std::string_view RomanNumeralSuffixes = "iii,vii,viii,xii,xiii,xiv";

// Everything but letters, digits, hyphens and apostrophes separates the
// words of a given-names field.
constexpr std::string_view GivenNameDelimiters = " \t\"@=~!#$%^&*()_+[]{}\\|;:,./<>?";

// A birth, marriage or other date that can start an exact age: a single date
// with the Exact modifier and a day, month and year.
bool IsExactDay(const GenDate& date)
{
    const DateVal& part = date.StartDate;
    return date.Type == GenDate::Single && part.Modifier == 0 && part.Year != 0 &&
           part.Month != 0 && part.Day != 0;
}

// The whole years from one date to the other when they are exact; -1 otherwise.
int32_t ExactAge(const GenDate& earlier, const GenDate& later)
{
    // Callers rely on -1 as the mark for no exact age, because 0 is a real result: a death in the
    // first year of life.
    const DateAge age = CalcAgeInYears(earlier, later, false);
    return age.Grade == DateAge::Exact ? age.Years : -1;
}

// Counts UTF-8 characters by skipping continuation bytes, those whose top two bits are 10. "Zoë"
// takes four bytes but counts as three characters.
size_t CountCharacters(std::string_view text)
{
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

} // namespace

// Only whole-number sums change here, so Mean and Deviation are out of date until
// ComputeMeanAndDeviation runs. An age added with times 3 weighs the same as three separate calls.
void AgeGroup::Add(int64_t age, int64_t times)
{
    Sum += age * times;
    SumOfSquares += age * age * times;
    Count += times;
}

// Uses the sample formula, dividing by n - 1. For ages 20 and 30, Sum is 50 and SumOfSquares 1300;
// the spread is 2 * 1300 - 50 * 50 = 100, the variance 100 / (2 * 1) = 50, and the deviation about
// 7.07.
void AgeGroup::ComputeMeanAndDeviation()
{
    Mean = 0;
    Deviation = 0;
    if (Count == 0)
        return;
    Mean = static_cast<double>(Sum) / static_cast<double>(Count);
    // A single age has a mean but no deviation; going on would divide by n - 1 = 0.
    if (Count < 2)
        return;
    // n * sum of squares - sum * sum, exactly: a difference of two doubles
    // that are almost equal can come out below zero for equal ages.
    const __int128 spread =
        static_cast<__int128>(Count) * SumOfSquares - static_cast<__int128>(Sum) * Sum;
    if (spread <= 0)
        return;
    const double variance =
        static_cast<double>(spread) / (static_cast<double>(Count) * static_cast<double>(Count - 1));
    Deviation = std::sqrt(variance);
}

// The two flags let a caller offer an age for one extreme only, as the death-age pass does for
// children. People who are neither male nor female leave all four holders unchanged.
void AgeBlock::UpdateExtremes(int32_t age, uint8_t sex, RecordId person, bool youngest, bool oldest)
{
    if (sex != BirthSexCode::Male && sex != BirthSexCode::Female)
        return;
    AgeHolder& young = sex == BirthSexCode::Male ? YoungestMale : YoungestFemale;
    AgeHolder& old = sex == BirthSexCode::Male ? OldestMale : OldestFemale;
    // Strictly: the first person reached with the extreme age keeps it.
    if (youngest && age < young.Age)
        young = {age, person};
    if (oldest && age > old.Age)
        old = {age, person};
}

// Intersex people are left out entirely, but someone whose sex is none of the three codes still
// enters Overall. Overall.Count can therefore exceed the male and female counts together.
void AgeBlock::Accumulate(int32_t age, uint8_t sex, RecordId person)
{
    if (sex == BirthSexCode::Intersex)
        return;
    if (sex == BirthSexCode::Male)
        Male.Add(age);
    else if (sex == BirthSexCode::Female)
        Female.Add(age);
    Overall.Add(age);
    UpdateExtremes(age, sex, person, true, true);
}

void AgeBlock::ComputeMeansAndDeviations()
{
    Male.ComputeMeanAndDeviation();
    Female.ComputeMeanAndDeviation();
    Overall.ComputeMeanAndDeviation();
}

// Age 9 gives band 0 and age 34 band 3. Ages beyond the last band are held in it, so the result
// can index the band array directly.
int AgeBand(int32_t age)
{
    if (age < 0)
        return 0;
    return std::min(age / 10, AgeBandCount - 1);
}

// Joins three sources into one comma-separated text and splits it into a set. The word for unnamed
// is put in lower case because CountsAsGivenName looks words up in lower case.
std::set<std::string> BuildGivenNameExclusions()
{
    std::string text = GetGeneralStr("OMITTED_NAMES");
    text += ',';
    text += RomanNumeralSuffixes;
    text += ',';
    text += ToLowerText(GetGeneralStr("STR_UNNAMED"));
    std::set<std::string> exclusions;
    CommaTextToSet(exclusions, text);
    return exclusions;
}

// "Jo" and "II" fail on length alone, while "III" has three letters and is caught by the
// exclusions. The length is in characters, so accented letters do not make a short word pass.
bool CountsAsGivenName(std::string_view word, const std::set<std::string>& exclusions)
{
    return CountCharacters(word) > 2 && !ContainsDigit(word) &&
           !exclusions.contains(ToLowerText(word));
}

// GatherDeathAgeStatistics must come before the marriage and parent ages, which look people up in
// people_, and GatherMarriedCouples before the marriage ages, which walk families_. Run out of
// order, they would work from empty or old lists.
void StatisticsData::GatherAll()
{
    GatherGivenNameStatistics();
    GatherFactTypeStatistics();
    GatherDeathAgeStatistics();
    GatherMarriedCouples();
    GatherMarriageAgeStatistics();
    GatherParentAgeStatistics();
    GatherFertilityStatistics();
}

void StatisticsData::GatherGivenNameStatistics()
{
    GivenNames.clear();
    GivenNameWords = 0;
    const std::set<std::string> exclusions = BuildGivenNameExclusions();
    std::unordered_map<std::string, int64_t> counter;
    for (const auto& [personId, name] : store_.Names) {
        if (name.Given.empty())
            continue;
        Tokenizer words(name.Given, GivenNameDelimiters);
        // An empty token marks the end of the field, which is what stops the loop.
        for (std::string word = words.NextToken(); !word.empty(); word = words.NextToken()) {
            if (!CountsAsGivenName(word, exclusions))
                continue;
            // Counted by exact spelling: "Anna" and "ANNA" are separate entries, although the
            // exclusion test ignores case.
            ++counter[word];
            ++GivenNameWords;
        }
    }
    GivenNames.reserve(counter.size());
    for (auto& [word, count] : counter)
        GivenNames.push_back({word, count});
    // Most frequent first; equal counts in descending name order, the exact
    // spelling last so that the order never depends on the hash.
    std::sort(GivenNames.begin(), GivenNames.end(),
              [](const GivenNameCount& a, const GivenNameCount& b) {
                  if (a.Count != b.Count)
                      return a.Count > b.Count;
                  const int byText = CompareText(a.Name, b.Name);
                  if (byText != 0)
                      return byText > 0;
                  return a.Name > b.Name;
              });
}

void StatisticsData::GatherFactTypeStatistics()
{
    FactTypes.clear();
    std::map<int32_t, int64_t> counter;
    for (const auto& [owner, fact] : store_.PersonalFacts)
        ++counter[fact.Type];
    // Family codes are shifted by 41 to lie above the personal codes 0 to 40, so family type 4 is
    // counted as 45. FactTypeLabel takes the shift off again.
    for (const auto& [owner, fact] : store_.FamilyFacts)
        ++counter[fact.Type + 41];
    FactTypes.reserve(counter.size());
    for (const auto& [code, count] : counter)
        FactTypes.push_back({code, count});
    // The map delivers codes in ascending order, and the stable sort keeps that order among types
    // with equal counts.
    std::stable_sort(
        FactTypes.begin(), FactTypes.end(),
        [](const FactTypeCount& a, const FactTypeCount& b) { return a.Count > b.Count; });
}

// A binary search, valid only while people_ is sorted by id. The returned pointer lasts until
// people_ is next changed; null means the person has no exact recorded birth.
const StatisticsData::PersonInfo* StatisticsData::FindPersonInfo(RecordId id) const
{
    const auto found =
        std::lower_bound(people_.begin(), people_.end(), id,
                         [](const PersonInfo& info, RecordId wanted) { return info.Id < wanted; });
    return found != people_.end() && found->Id == id ? &*found : nullptr;
}

// Does two jobs in one walk: it fills people_ for the later passes and collects the ages at death.
// Deaths under 12 are counted apart and stay out of the means and deviations.
void StatisticsData::GatherDeathAgeStatistics()
{
    DeathAges = AgeBlock();
    ChildrenUnder1 = 0;
    ChildrenUnder12 = 0;
    AgeAtDeathBands.fill(0);
    people_.clear();

    // Owners come in ascending id order, so people_ stays sorted.
    VisitBirthDeathDates(store_.PersonalFacts,
                         [&](RecordId id, const GenDate& birth, const GenDate& death) {
                             // A date that merely stands in for the birth lacks FromBirthFlag and
                             // is refused, as is one without a full day, month and year.
                             if ((birth.Flags & GenDate::FromBirthFlag) == 0 || !IsExactDay(birth))
                                 return;
                             const GenPerson* person = FindPersonById(store_.People, id);
                             if (person == nullptr)
                                 return;
                             // Added before the death is looked at, so that people without a death
                             // date are still found by the marriage and parent passes.
                             people_.push_back({id, person->BirthSex, birth});
                             if (!death.IsSet() || person->BirthSex == BirthSexCode::Intersex)
                                 return;
                             const int32_t age = ExactAge(birth, death);
                             if (age < 0)
                                 return;
                             if (age < 12) {
                                 // A death at age 0 raises both counters, so ChildrenUnder12
                                 // includes ChildrenUnder1.
                                 ++ChildrenUnder12;
                                 if (age == 0)
                                     ++ChildrenUnder1;
                             } else {
                                 if (person->BirthSex == BirthSexCode::Male)
                                     DeathAges.Male.Add(age);
                                 else if (person->BirthSex == BirthSexCode::Female)
                                     DeathAges.Female.Add(age);
                                 DeathAges.Overall.Add(age);
                             }
                             // A child's death is never the youngest adult's.
                             DeathAges.UpdateExtremes(age, person->BirthSex, id, age > 11, true);
                             // The bands take children too, so their total can be larger than
                             // DeathAges.Overall.Count.
                             ++AgeAtDeathBands[AgeBand(age)];
                         });
    DeathAges.ComputeMeansAndDeviations();
}

void StatisticsData::GatherMarriedCouples()
{
    families_.clear();
    VisitUnionDates(store_.FamilyFacts, [&](RecordId id, const GenDate& start, const GenDate&) {
        // Only a union whose start comes from a marriage fact with a full exact date is kept;
        // other unions give no age at marriage.
        if ((start.Flags & GenDate::FromMarriageFlag) == 0 || !IsExactDay(start))
            return;
        const GenFamily* family = FindFamilyById(store_.Families, id);
        if (family == nullptr)
            return;
        const GenPerson* prime = FindPersonById(store_.People, family->PrimeID);
        const GenPerson* partner = FindPersonById(store_.People, family->PartnerID);
        // A partner who is not in the store is kept as id 0, which the marriage pass skips while
        // still using the other partner.
        FamilyInfo info{id, prime ? prime->ID : 0, partner ? partner->ID : 0, start};
        // Puts the man in Husband when the family record lists the couple the other way round.
        if (SwapsForManFirst(prime, partner))
            std::swap(info.Husband, info.Wife);
        families_.push_back(info);
    });
}

void StatisticsData::GatherMarriageAgeStatistics()
{
    MarriageAges = AgeBlock();
    for (const FamilyInfo& family : families_) {
        // Someone with two exact marriages is counted once for each. The person's own recorded sex
        // picks the group, not the side of the couple.
        for (const RecordId side : {family.Husband, family.Wife}) {
            const PersonInfo* person = side != 0 ? FindPersonInfo(side) : nullptr;
            if (person == nullptr)
                continue;
            const int32_t age = ExactAge(person->Birth, family.Marriage);
            // Drops both -1, no exact age, and 0, which cannot be a real age at marriage.
            if (age > 0)
                MarriageAges.Accumulate(age, person->Sex, person->Id);
        }
    }
    MarriageAges.ComputeMeansAndDeviations();
}

void StatisticsData::GatherParentAgeStatistics()
{
    ParentAges = AgeBlock();
    MaleChildren = 0;
    FemaleChildren = 0;
    IntersexChildren = 0;
    // The walk goes over child links, not people, so a child linked to two families is counted
    // twice by sex. The sexes are counted before the birth is looked up, and so include children
    // without an exact birth date.
    for (const auto& [familyId, link] : store_.ChildLinks) {
        const GenPerson* child = FindPersonById(store_.People, link.PersonID);
        if (child == nullptr)
            continue;
        if (child->BirthSex == BirthSexCode::Male)
            ++MaleChildren;
        else if (child->BirthSex == BirthSexCode::Female)
            ++FemaleChildren;
        else if (child->BirthSex == BirthSexCode::Intersex)
            ++IntersexChildren;
        const PersonInfo* childInfo = FindPersonInfo(child->ID);
        if (childInfo == nullptr)
            continue;
        for (const ParentRelation& parent : {link.Parent1Relation, link.Parent2Relation}) {
            // Only relations of type 0, birth parents, are used; an age at parenthood would mean
            // nothing for the other kinds.
            if (parent.ParentID == 0 || parent.Type != 0)
                continue;
            const PersonInfo* parentInfo = FindPersonInfo(parent.ParentID);
            if (parentInfo == nullptr)
                continue;
            const int32_t age = ExactAge(parentInfo->Birth, childInfo->Birth);
            // A parent enters once for every child with an exact birth, so three such children add
            // three ages.
            if (age > 0)
                ParentAges.Accumulate(age, parentInfo->Sex, parentInfo->Id);
        }
    }
    ParentAges.ComputeMeansAndDeviations();
}

void StatisticsData::GatherFertilityStatistics()
{
    MostChildrenOfFather = {};
    MostChildrenOfMother = {};
    MostChildrenInFamily = {};

    // A parent's birth children, whichever slot of the links holds the
    // parent: the slot only says which partner was entered first.
    std::vector<RecordId> parents;
    parents.reserve(store_.ChildLinks.size());
    for (const auto& [familyId, link] : store_.ChildLinks) {
        for (const ParentRelation& parent : {link.Parent1Relation, link.Parent2Relation})
            if (parent.ParentID != 0 && parent.Type == 0)
                parents.push_back(parent.ParentID);
    }
    // Sorting brings equal ids together, so the length of each run is that parent's number of
    // children. With {4, 4, 9}, parent 4 has two and parent 9 has one.
    std::sort(parents.begin(), parents.end());
    for (size_t at = 0; at < parents.size();) {
        size_t end = at;
        while (end < parents.size() && parents[end] == parents[at])
            ++end;
        const auto count = static_cast<int64_t>(end - at);
        const GenPerson* parent = FindPersonById(store_.People, parents[at]);
        if (parent != nullptr) {
            CountHolder* best = parent->BirthSex == BirthSexCode::Male     ? &MostChildrenOfFather
                                : parent->BirthSex == BirthSexCode::Female ? &MostChildrenOfMother
                                                                           : nullptr;
            // Strictly greater, so on a tie the parent with the lowest id keeps the place. Parents
            // who are neither male nor female have no holder and are passed over.
            if (best != nullptr && count > best->Count)
                *best = {count, parent->ID};
        }
        at = end;
    }

    // Links are kept by family, in ascending family order.
    auto link = store_.ChildLinks.begin();
    while (link != store_.ChildLinks.end()) {
        const RecordId familyId = link->first;
        int64_t count = 0;
        for (; link != store_.ChildLinks.end() && link->first == familyId; ++link)
            ++count;
        // Here every child link counts, whatever the relation type, unlike the parent counts
        // above. The family is looked up only when its count would win.
        if (count > MostChildrenInFamily.Count &&
            FindFamilyById(store_.Families, familyId) != nullptr)
            MostChildrenInFamily = {count, familyId};
    }
}

// Expects the order made by GatherGivenNameStatistics. Names counted 5, 3, 3 and 2 give one group
// for 5 and one for 3 with two names.
std::vector<GivenNameGroup> GroupFrequentGivenNames(const std::vector<GivenNameCount>& names)
{
    std::vector<GivenNameGroup> groups;
    for (const GivenNameCount& name : names) {
        // Counts only fall from here on, so the first one below three ends the work.
        if (name.Count < 3)
            break;
        if (groups.empty() || groups.back().Count != name.Count)
            groups.push_back({name.Count, {}});
        groups.back().Names.push_back(name.Name);
    }
    // The list holds equal counts in descending name order.
    for (GivenNameGroup& group : groups)
        std::reverse(group.Names.begin(), group.Names.end());
    return groups;
}

// An empty whole gives 0 rather than a division by zero.
double Percentage(int64_t count, int64_t whole)
{
    return whole > 0 ? static_cast<double>(count) / static_cast<double>(whole) * 100.0 : 0.0;
}

SurnameTable CollectFrequentSurnames(const RecordStore& store, const DisplaySettings& display,
                                     MessageSink& messages)
{
    SurnameTable table;
    table.Distinct = CollectSurnameStatistics(store, display, table.Entries, 0, messages);
    table.NameRecords = static_cast<int64_t>(store.Names.size());
    // Most frequent first: the rare ones are at the end.
    while (!table.Entries.empty() && table.Entries.back().All < 3)
        table.Entries.pop_back();
    // Taken before the padding, so that the blank entries are not counted. Seven frequent surnames
    // give Frequent 7 and nine entries, which fill three equal columns.
    table.Frequent = static_cast<int>(table.Entries.size());
    while (table.Entries.size() % 3 != 0)
        table.Entries.push_back(NameCount{});
    return table;
}

std::vector<FactTypeCount> PadFactTypes(const std::vector<FactTypeCount>& types)
{
    std::vector<FactTypeCount> padded = types;
    // Code -1 makes FactTypeLabel return an empty text, so padded places print blank. Four types
    // become six.
    while (padded.size() % 3 != 0)
        padded.push_back({-1, 0});
    return padded;
}

std::string FactTypeLabel(int32_t code)
{
    if (code < 0)
        return {};
    if (code <= 40) {
        std::string label = PersonalFacts().Label(code);
        if (code == codes::PersonalUserDefined)
            label += " (" + GetGeneralStr("STR_PERSON") + ")";
        return label;
    }
    std::string label = FamilyFacts().Label(code - 41);
    // Code 54 is family type 13 after the shift. Its label gets the word for family, as the
    // personal user-defined label gets the word for person, so that the two can be told apart in
    // one list.
    if (code == 54)
        label += " (" + GetGeneralStr("STR_FAMILY") + ")";
    return label;
}

int64_t AgeBarRightEdge(int64_t count, int64_t largest)
{
    // The bar starts at 1010 and the largest count reaches 8710. A count of 10 against a largest
    // of 20 ends at 3850 + 1010 = 4860.
    return largest > 0 ? count * 7700 / largest + 1010 : 1010;
}

int64_t AgeBarPercent(int64_t count, int64_t largest)
{
    // The longest bar stops at 90 percent, and half the largest count gives 45. Integer division
    // rounds down, so a very small count can give 0.
    return largest > 0 ? count * 90 / largest : 0;
}

// Must match the ten-year steps of AgeBand: band 3 reads "30-39", and the last band is open-ended.
std::string AgeBandLabel(int band)
{
    if (band <= 0)
        return "<10";
    if (band >= AgeBandCount - 1)
        return "100+";
    return fmt::format("{}-{}", band * 10, band * 10 + 9);
}

std::array<DimensionLine, 11> DatabaseDimensions(const RecordStore& store)
{
    // The array size is fixed at 11, so a new line here needs the size changed in the return type
    // as well.
    return {{{"STAT_PPLNUM", store.People.size()},
             {"STAT_NAMENUM", store.Names.size()},
             {"STAT_FAMNUM", store.Families.size()},
             {"STAT_KIDNUM", store.ChildLinks.size()},
             {"STAT_PERFACTNUM", store.PersonalFacts.size()},
             {"STAT_FAMFACTNUM", store.FamilyFacts.size()},
             {"STAT_NOTENUM", store.Notes.size()},
             {"STAT_SRCENUM", store.Sources.size()},
             {"STAT_PERATTCHNUM", store.PersonalAttachments.size()},
             {"STAT_FAMATTACHNUM", store.FamilyAttachments.size()},
             {"STAT_HLDRNUM", store.Repositories.size()}}};
}

} // namespace kestrin

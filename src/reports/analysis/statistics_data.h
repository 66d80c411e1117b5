#pragma once

// The figures of the statistics report and of the web statistics page,
// gathered once per run from the whole store: ages at death, at marriage and
// at a child's birth, children by sex, the largest numbers of children, and
// given-name and fact-type frequencies. Both writers read the same object, so
// the report and the page show the same figures.
//
// Only exact dates give an age: a birth from a Birth fact with the Exact
// modifier and a day, month and year, and an age that CalcAgeInYears calls
// exact. Intersex people take part in no age figure; people of unknown sex
// count in the overall group only.

#include "model/display_names.h"
#include "model/record_store.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace kestrin {

// One group's ages. Ages are whole years, so the sums are kept exactly in
// 64 bits; the mean and deviation are worked out from them afterwards.
struct AgeGroup
{
    int64_t Sum = 0;
    int64_t SumOfSquares = 0;
    int64_t Count = 0;
    double Mean = 0;
    double Deviation = 0; // sample standard deviation; 0 below two ages

    void Add(int64_t age, int64_t times = 1);
    void ComputeMeanAndDeviation();
};

// An extreme age and the first person reached with it (0 when none was).
struct AgeHolder
{
    int32_t Age = 0;
    RecordId Person = 0;
};

struct AgeBlock
{
    AgeGroup Male;
    AgeGroup Female;
    AgeGroup Overall;
    AgeHolder YoungestMale{999, 0};
    AgeHolder OldestMale{0, 0};
    AgeHolder YoungestFemale{999, 0};
    AgeHolder OldestFemale{0, 0};

    // Adds one age of a person of the given sex (1 male, 2 female, 0
    // unknown: overall only) and, for men and women, updates the extremes.
    void Accumulate(int32_t age, uint8_t sex, RecordId person);
    void UpdateExtremes(int32_t age, uint8_t sex, RecordId person, bool youngest, bool oldest);
    void ComputeMeansAndDeviations();
};

// A largest count and its holder (a person or a family id; 0 when none).
struct CountHolder
{
    int64_t Count = 0;
    RecordId Id = 0;
};

struct GivenNameCount
{
    std::string Name;
    int64_t Count = 0;
};

struct FactTypeCount
{
    int32_t Code = 0; // personal fact type, or family fact type + 41
    int64_t Count = 0;
};

// Bands of the age-at-death chart: 0-9, 10-19, ... 90-99, 100 and over.
inline constexpr int AgeBandCount = 11;
int AgeBand(int32_t age);

// The words never taken as a given name: the translated omitted-names list,
// the Roman-numeral suffixes of three letters or more and the lower-case
// "unnamed" text.
std::set<std::string> BuildGivenNameExclusions();

// True when a word of a given-names field counts as a given name: longer
// than two characters, no digit, and not one of the excluded words.
bool CountsAsGivenName(std::string_view word, const std::set<std::string>& exclusions);

class StatisticsData
{
  public:
    explicit StatisticsData(const RecordStore& store) : store_(store) {}

    // Every figure in the order the writers need them: the given names, the
    // fact types, then the ages (marriage and parent ages read the births
    // the death-age pass collects), then fertility.
    void GatherAll();

    void GatherGivenNameStatistics();
    void GatherFactTypeStatistics();
    void GatherDeathAgeStatistics();
    void GatherMarriedCouples();
    void GatherMarriageAgeStatistics();
    void GatherParentAgeStatistics();
    void GatherFertilityStatistics();

    AgeBlock DeathAges;
    int64_t ChildrenUnder1 = 0;
    int64_t ChildrenUnder12 = 0; // children under 1 included
    std::array<int64_t, AgeBandCount> AgeAtDeathBands{};

    AgeBlock MarriageAges;
    AgeBlock ParentAges;

    int64_t MaleChildren = 0;
    int64_t FemaleChildren = 0;
    int64_t IntersexChildren = 0;

    // Birth children of a father and of a mother (first- and second-parent
    // links together), and child links of a family.
    CountHolder MostChildrenOfFather;
    CountHolder MostChildrenOfMother;
    CountHolder MostChildrenInFamily;

    // Counted words by count descending, then name descending.
    std::vector<GivenNameCount> GivenNames;
    // The number of counted words (the sum of the counts).
    int64_t GivenNameWords = 0;

    // By count descending, then code ascending.
    std::vector<FactTypeCount> FactTypes;

  private:
    // A person with an exact birth from a Birth fact.
    struct PersonInfo
    {
        RecordId Id = 0;
        uint8_t Sex = 0;
        GenDate Birth;
    };
    // A family whose union starts with an exact marriage date; the husband
    // is the man of the couple where the stored order says otherwise.
    struct FamilyInfo
    {
        RecordId Id = 0;
        RecordId Husband = 0;
        RecordId Wife = 0;
        GenDate Marriage;
    };

    const PersonInfo* FindPersonInfo(RecordId id) const;

    const RecordStore& store_;
    std::vector<PersonInfo> people_;   // ascending id
    std::vector<FamilyInfo> families_; // ascending id
};

// Given names that share one count of three or more, most frequent first;
// the names in ascending order.
struct GivenNameGroup
{
    int64_t Count = 0;
    std::vector<std::string> Names;
};
std::vector<GivenNameGroup> GroupFrequentGivenNames(const std::vector<GivenNameCount>& names);

// The share of a count in a whole, in percent; 0 for an empty whole.
double Percentage(int64_t count, int64_t whole);

// The surnames that occur more than twice, padded with empty entries to a
// multiple of three so that they fill three columns, read down each column.
struct SurnameTable
{
    int Distinct = 0;        // every surname
    int Frequent = 0;        // those that occur more than twice
    int64_t NameRecords = 0; // every name record
    std::vector<NameCount> Entries;
};
SurnameTable CollectFrequentSurnames(const RecordStore& store, const DisplaySettings& display,
                                     MessageSink& messages);

// The fact types padded with empty entries (code -1) to a multiple of three.
std::vector<FactTypeCount> PadFactTypes(const std::vector<FactTypeCount>& types);
// A fact type's label as the tables translate it; the two user-defined types
// say whether they belong to a person or a family.
std::string FactTypeLabel(int32_t code);

// Entry of row `row` and column `column` of a list laid out in three columns
// read downwards (the first column holds the first third).
template <class T> const T& ColumnMajorEntry(const std::vector<T>& entries, size_t row, int column)
{
    return entries[column * (entries.size() / 3) + row];
}

// The right edge, in twips, of a bar of the age-at-death chart: the longest
// bar ends at 8710, an empty one 10 twips after its start.
int64_t AgeBarRightEdge(int64_t count, int64_t largest);
// The width of a bar of the web chart in percent: the longest is 90.
int64_t AgeBarPercent(int64_t count, int64_t largest);
// "<10", "10-19" ... "90-99", "100+".
std::string AgeBandLabel(int band);

// The database's dimensions as both outputs list them: each line's message
// key and its count.
struct DimensionLine
{
    const char* Key;
    size_t Count;
};
std::array<DimensionLine, 11> DatabaseDimensions(const RecordStore& store);

} // namespace kestrin

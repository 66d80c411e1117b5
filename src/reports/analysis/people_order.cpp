#include "reports/analysis/people_order.h"

#include "model/display_names.h"
#include "text/str_utils.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kestrin {

void SortPeopleByName(const RecordStore& store, const DisplaySettings& display,
                      std::vector<RecordId>& people)
{
    // One key per person, made before the sort: comparing keys byte by byte
    // is the order of CompareText and far quicker than looking names up in
    // every comparison.
    std::vector<std::pair<std::string, RecordId>> keyed;
    keyed.reserve(people.size());
    for (const RecordId id : people)
        keyed.emplace_back(TextSortKey(GetPersonName(&store.Names, id, display)), id);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i)
        people[i] = keyed[i].second;
}

std::vector<RecordId> AllPeopleByName(const RecordStore& store, const DisplaySettings& display)
{
    std::vector<RecordId> people;
    people.reserve(store.People.size());
    for (const auto& [id, person] : store.People)
        people.push_back(id);
    SortPeopleByName(store, display, people);
    return people;
}

} // namespace kestrin

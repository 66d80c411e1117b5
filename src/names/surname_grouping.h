#pragma once

// Gathers the surnames of name records into groups of similar spellings:
// a group is every surname connected to another through a Levenshtein
// similarity above the threshold.

#include "model/records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestrin {

struct NameInfo
{
    // The name record that stands for this surname.
    const GenName* Name = nullptr;
    // The other name records with exactly the same surname, in the order
    // they were gathered.
    std::vector<const GenName*> SameSurname;
    // The trimmed surname.
    std::string Surname;
    // -2 not yet grouped, -1 no similar surname, 0 and up the group number.
    int32_t Group = -2;
};

using NameInfoList = std::vector<NameInfo>;

// Fills list (emptied first) with one entry per distinct surname that has a
// similar one, ordered by group, and returns the number of groups. Name
// records with an empty or blank surname are ignored. A null list gives 0;
// when memory runs out the list is left empty and std::bad_alloc goes on to
// the caller.
int GroupSimilarSurnames(const std::vector<const GenName*>& names, NameInfoList* list,
                         double threshold);

// Gathers the names of any container of GenName values or of pairs whose
// second member is a GenName (the store's multimap), in container order.
template <class NameContainer>
int GroupSimilarSurnamesOf(const NameContainer& container, NameInfoList* list, double threshold)
{
    std::vector<const GenName*> names;
    names.reserve(container.size());
    for (const auto& item : container) {
        if constexpr (requires { item.second.Surname; })
            names.push_back(&item.second);
        else
            names.push_back(&item);
    }
    return GroupSimilarSurnames(names, list, threshold);
}

class RecordStore;

// The grouping over every name record of the store, in container order.
int GroupSimilarSurnames(const RecordStore& store, NameInfoList* list, double threshold);

void FreeNameInfoList(NameInfoList& list);

// The first step of the grouping: one entry per distinct trimmed surname in
// byte order, its first record as Name and the later ones in SameSurname,
// in the order given; blank surnames and null records left out. The plain
// form gathers an entry per record, sorts them all and merges equal ones;
// the other trims each stored text once and sorts only the distinct
// surnames, and must give the same list.
void GatherDistinctSurnames(const std::vector<const GenName*>& names, NameInfoList& list);
void GatherDistinctSurnamesPlain(const std::vector<const GenName*>& names, NameInfoList& list);

} // namespace kestrin

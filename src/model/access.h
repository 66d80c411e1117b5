#pragma once

// Finding people, families and names by id, stepping through people and
// families in id order, and stepping through a caller's list of records.

#include "model/record_store.h"

#include <vector>

namespace kestrin {

// Ordered lists of borrowed records, owned by the caller and filled by the
// look-ups that take them. They may hold null entries.
using PersonList = std::vector<const GenPerson*>;
using FamilyList = std::vector<const GenFamily*>;
using ChildLinkList = std::vector<const GenChild*>;

GenPerson* FindPersonById(PERSONMAP& people, RecordId id);
const GenPerson* FindPersonById(const PERSONMAP& people, RecordId id);
GenFamily* FindFamilyById(FAMILYMAP& families, RecordId id);
const GenFamily* FindFamilyById(const FAMILYMAP& families, RecordId id);

// The first of the person's names flagged preferred, else the first name;
// null when the person has none.
GenName* GetPreferredName(NAMEMULTIMAP& names, RecordId personId);
const GenName* GetPreferredName(const NAMEMULTIMAP& names, RecordId personId);

// Navigation in id order. Next and previous yield null when the id itself is
// not in the map.
GenPerson* FirstPerson(PERSONMAP& people);
GenPerson* LastPerson(PERSONMAP& people);
GenPerson* NextPerson(PERSONMAP& people, RecordId id);
GenPerson* PreviousPerson(PERSONMAP& people, RecordId id);
GenFamily* FirstFamily(FAMILYMAP& families);
GenFamily* LastFamily(FAMILYMAP& families);
GenFamily* NextFamily(FAMILYMAP& families, RecordId id);
GenFamily* PreviousFamily(FAMILYMAP& families, RecordId id);
const GenPerson* FirstPerson(const PERSONMAP& people);
const GenPerson* LastPerson(const PERSONMAP& people);
const GenFamily* FirstFamily(const FAMILYMAP& families);
const GenFamily* LastFamily(const FAMILYMAP& families);
const GenPerson* NextPerson(const PERSONMAP& people, RecordId id);
const GenPerson* PreviousPerson(const PERSONMAP& people, RecordId id);
const GenFamily* NextFamily(const FAMILYMAP& families, RecordId id);
const GenFamily* PreviousFamily(const FAMILYMAP& families, RecordId id);

// Stepping through a record list (people or families).
template <class R> R* FirstListRecord(const std::vector<R*>& list)
{
    return list.empty() ? nullptr : list.front();
}

template <class R> R* LastListRecord(const std::vector<R*>& list)
{
    return list.empty() ? nullptr : list.back();
}

// The entry after the first non-null entry with that id that has a
// successor; the successor may itself be null.
template <class R> R* NextListRecord(const std::vector<R*>& list, RecordId id)
{
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i] != nullptr && list[i]->ID == id)
            return list[i + 1];
    }
    return nullptr;
}

template <class R> R* PreviousListRecord(const std::vector<R*>& list, RecordId id)
{
    for (size_t i = 1; i < list.size(); ++i) {
        if (list[i] != nullptr && list[i]->ID == id)
            return list[i - 1];
    }
    return nullptr;
}

// True when someone has birth sex 3 (intersex); with reset, every such person
// gets birth sex 0.
bool CheckIntersexPersons(PERSONMAP& people, bool reset);
// True when someone has birth sex 3; changes nothing.
bool HasIntersexPersons(const PERSONMAP& people);

} // namespace kestrin

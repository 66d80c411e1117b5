/*
 * Looks up and walks people and families in their maps, picks a person's main name and checks for
 * one birth sex code. The named functions are mostly thin wrappers, in const and non-const forms,
 * over a few templates that hold the logic. Lookups return pointers, null when nothing is found,
 * so a caller must test them before use.
 */
#include "model/access.h"

namespace kestrin {

GenPerson* FindPersonById(PERSONMAP& people, RecordId id)
{
    return people.Find(id);
}
const GenPerson* FindPersonById(const PERSONMAP& people, RecordId id)
{
    return people.Find(id);
}
GenFamily* FindFamilyById(FAMILYMAP& families, RecordId id)
{
    return families.Find(id);
}
const GenFamily* FindFamilyById(const FAMILYMAP& families, RecordId id)
{
    return families.Find(id);
}

namespace {

// Returns the first name flagged as preferred in the person's range, or else the first name, or
// null when there are none. With names A, B and C where only B is flagged, the result is B; with
// no flag it is A.
template <class Names, class Name> Name* PreferredName(Names& names, RecordId personId)
{
    Name* first = nullptr;
    for (auto& [key, name] : names.Range(personId)) {
        if (name.IsPreferred)
            return &name;
        if (first == nullptr)
            first = &name;
    }
    return first;
}

// decltype gives a const pointer for a const map, so one template serves both forms.
template <class Map> auto First(Map& map) -> decltype(&map.begin()->second)
{
    return map.empty() ? nullptr : &map.begin()->second;
}

template <class Map> auto Last(Map& map) -> decltype(&map.begin()->second)
{
    // std::prev on the end of an empty map is undefined, hence the test first.
    return map.empty() ? nullptr : &std::prev(map.end())->second;
}

template <class Map> auto Next(Map& map, RecordId id) -> decltype(&map.begin()->second)
{
    auto it = map.FindIterator(id);
    // An unknown id stops before the increment, the last entry after it. With ids 3, 7 and 9 in
    // the map, 7 gives 9, while 9 and 8 give null.
    if (it == map.end() || ++it == map.end())
        return nullptr;
    return &it->second;
}

template <class Map> auto Previous(Map& map, RecordId id) -> decltype(&map.begin()->second)
{
    auto it = map.FindIterator(id);
    // With the same ids, 7 gives 3, while 3 and 8 give null.
    if (it == map.end() || it == map.begin())
        return nullptr;
    return &std::prev(it)->second;
}

} // namespace

GenName* GetPreferredName(NAMEMULTIMAP& names, RecordId personId)
{
    return PreferredName<NAMEMULTIMAP, GenName>(names, personId);
}

const GenName* GetPreferredName(const NAMEMULTIMAP& names, RecordId personId)
{
    return PreferredName<const NAMEMULTIMAP, const GenName>(names, personId);
}

GenPerson* FirstPerson(PERSONMAP& people)
{
    return First(people);
}
GenPerson* LastPerson(PERSONMAP& people)
{
    return Last(people);
}
GenPerson* NextPerson(PERSONMAP& people, RecordId id)
{
    return Next(people, id);
}
GenPerson* PreviousPerson(PERSONMAP& people, RecordId id)
{
    return Previous(people, id);
}
const GenPerson* NextPerson(const PERSONMAP& people, RecordId id)
{
    return Next(people, id);
}
const GenPerson* PreviousPerson(const PERSONMAP& people, RecordId id)
{
    return Previous(people, id);
}
GenFamily* FirstFamily(FAMILYMAP& families)
{
    return First(families);
}
GenFamily* LastFamily(FAMILYMAP& families)
{
    return Last(families);
}
const GenPerson* FirstPerson(const PERSONMAP& people)
{
    return First(people);
}
const GenPerson* LastPerson(const PERSONMAP& people)
{
    return Last(people);
}
const GenFamily* FirstFamily(const FAMILYMAP& families)
{
    return First(families);
}
const GenFamily* LastFamily(const FAMILYMAP& families)
{
    return Last(families);
}
GenFamily* NextFamily(FAMILYMAP& families, RecordId id)
{
    return Next(families, id);
}
GenFamily* PreviousFamily(FAMILYMAP& families, RecordId id)
{
    return Previous(families, id);
}
const GenFamily* NextFamily(const FAMILYMAP& families, RecordId id)
{
    return Next(families, id);
}
const GenFamily* PreviousFamily(const FAMILYMAP& families, RecordId id)
{
    return Previous(families, id);
}

// The answer describes the state before any reset: with two such people and reset set, the first
// call returns true and a repeat returns false.
bool CheckIntersexPersons(PERSONMAP& people, bool reset)
{
    bool found = false;
    for (auto& [id, person] : people) {
        if (person.BirthSex != static_cast<uint8_t>(BirthSexCode::Intersex))
            continue;
        found = true;
        if (reset)
            person.BirthSex = static_cast<uint8_t>(BirthSexCode::Unknown);
    }
    return found;
}

// Stops at the first match, while CheckIntersexPersons has to go on through the map so that every
// match is reset.
bool HasIntersexPersons(const PERSONMAP& people)
{
    for (const auto& [id, person] : people) {
        if (person.BirthSex == static_cast<uint8_t>(BirthSexCode::Intersex))
            return true;
    }
    return false;
}

} // namespace kestrin

/*
 * Declares the fact-type sets once for all users. The sets are built at start-up by the file that
 * defines them, so static initialisers in other files must not read them.
 */
#pragma once

#include <cstdint>
#include <set>

namespace kestrin {

// The fact-type codes that many parts of the program consult.
extern const std::set<int32_t> BirthFactTypes;
extern const std::set<int32_t> DeathFactTypes;
extern const std::set<int32_t> BirthDeathFactTypes;
extern const std::set<int32_t> MarriageFactTypes;
extern const std::set<int32_t> DivorceFactTypes;
extern const std::set<int32_t> MarriageDivorceFactTypes;
extern const std::set<int32_t> UndatedPersonFactTypes;
extern const std::set<int32_t> UndatedFamilyFactTypes;
extern const std::set<int32_t> PrivacyBirthFactTypes;
extern const std::set<int32_t> PrivacyDeathFactTypes;
extern const std::set<int32_t> PrivacyIdFactTypes;

} // namespace kestrin

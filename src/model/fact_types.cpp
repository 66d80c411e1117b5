/*
 * Defines the shared sets of fact-type codes. Numbers repeat across sets, such as 5 in both the
 * birth and the marriage set, so a code alone does not tell its kind.
 */
#include "model/fact_types.h"

namespace kestrin {

const std::set<int32_t> BirthFactTypes = {1, 5, 11};
const std::set<int32_t> DeathFactTypes = {7, 16, 17};
// Must stay the union of the two sets above.
const std::set<int32_t> BirthDeathFactTypes = {1, 5, 7, 11, 16, 17};
const std::set<int32_t> MarriageFactTypes = {5, 6, 7, 8, 9, 10, 12};
const std::set<int32_t> DivorceFactTypes = {0, 3, 4, 11};
// Likewise the union of the marriage and divorce codes.
const std::set<int32_t> MarriageDivorceFactTypes = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
const std::set<int32_t> UndatedPersonFactTypes = {8, 9, 24, 27, 38};
const std::set<int32_t> UndatedFamilyFactTypes = {1, 14};
const std::set<int32_t> PrivacyBirthFactTypes = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 21};
const std::set<int32_t> PrivacyDeathFactTypes = {7, 9, 16, 17, 32, 36, 40};
const std::set<int32_t> PrivacyIdFactTypes = {24, 38};

} // namespace kestrin

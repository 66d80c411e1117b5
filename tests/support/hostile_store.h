#pragma once

// Records and language texts that any writer can get wrong: braces,
// backslashes, printf conversions, markup, quotes, accented letters,
// characters outside Windows-1252 and beyond the BMP, line breaks and ids
// above 2^31. Every writer of the program should take them through whole.

#include "model/record_store.h"

#include <string>

namespace kestrin::test {

// One line of every kind of character (no line break).
inline const std::string HostileText =
    "{a} \\b \\'E9 <x> & \"q\" %s %d %n \xC3\xA9\xC3\xA8 \xC5\x81\xC3\xB3"
    "d\xC5\xBA \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80 \xE2\x82\xAC";

// Ids above 2^31, which "%d" would turn negative.
inline constexpr RecordId HostileManId = 3000000001u;
inline constexpr RecordId HostileWomanId = 3000000002u;
inline constexpr RecordId HostileChildId = 3000000003u;
inline constexpr RecordId HostileFamilyId = 3000000004u;

// Texts of the store that readers must show as they stand.
inline const std::string HostileGiven = "Given " + HostileText;
inline const std::string HostileDbInfo = "Tree {" + HostileText + "} \\";
inline const std::string HostileResearcher = "R {\\} %s %d \xC3\xA9";

// A man and a woman with a child, both parents with hostile names (the woman
// with a second name record and a substituted birth date), a nameless
// person, an engagement standing for their marriage, and DBInfo and
// Researcher of the same kind.
void BuildHostileStore(RecordStore& store);

// Every general and kinship text gets "{%s %n\\" in front and an accented
// letter and "}" after; every message gets conversions its English text
// does not have; every RTF_ message loses its last brace. ResetTextTables
// puts the English texts back.
void ApplyHostileLanguage();

// What a general text looks like under the hostile language.
std::string HostileLabel(std::string_view english);

} // namespace kestrin::test

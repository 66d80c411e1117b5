#pragma once

// User ids made from a format: tokens in it stand for the record id, plain
// ("#") or zero-padded ("0#"), the surname ("$") and the surname's Double
// Metaphone ("M$") or Soundex ("S$") code; "##" and "$$" write a literal "#"
// and "$".

#include "model/record_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// The decimal digits of a value; 0 for 0.
int CountDecimalDigits(uint64_t value);

// The width of the zero-padded counter: one more than the digits of the
// highest person or family id, whichever is longer (an empty kind counts
// as highest id 1).
int UserIdCounterWidth(const RecordStore& store);

// The format with its tokens expanded for one record.
std::string ExpandUserIdFormat(std::string_view format, uint64_t counter, int counterWidth,
                               std::string_view surname);

struct UserIdFormats
{
    std::string PersonFormat = "P0#_$";
    std::string FamilyFormat = "F0#_$";
    int CounterWidth = 2;
};

// The surname a person's or family's user id is built on: the preferred
// name's surname (even an empty one), for a family that of its male partner
// or else its first; "Unnamed" when there is none.
std::string UserIdSurname(const RecordStore& store, RecordId id, bool family);

// The user id of one person or family.
std::string MakeUserID(const RecordStore& store, RecordId id, bool family,
                       const UserIdFormats& formats);

// The previews: the format expanded for the middle id of the kind and a
// sample surname, as a rich-text fragment with the word "Preview" in bold.
std::string UserIdPreviewRtf(const RecordStore& store, std::string_view format, bool family,
                             int counterWidth);

} // namespace kestrin

#pragma once

// Display names of people, families and couples as plain text and as the
// plain parts their marked texts are written from (text/name_markup.h),
// surname appearance and surname statistics. Option words: see name_options
// in text/name_markup.h.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "model/records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class MessageSink;

class PreferredNames;
class TextMeasurer;

// The person's plain name with the default option word 0x16, the id as the
// display shows it.
std::string GetPersonName(const NAMEMULTIMAP* names, RecordId personId,
                          const DisplaySettings& display);
// The person's plain name with the given option word.
std::string GetPersonNameStyled(const NAMEMULTIMAP* names, RecordId personId, uint16_t options);
// The parts of a family's caption: the partners in the order shown (with
// the option ManFirst a woman as prime or a man as partner changes places)
// and, with the option UnionDate, the union date; none when the family does
// not exist. The names come from the table when there is one, else from the
// store.
std::optional<CoupleParts> FamilyCaptionParts(const RecordStore& store, const PreferredNames* names,
                                              RecordId familyId, uint16_t options);
// The parts of a couple's caption of two people (either may be null); none
// when both are null. The names come from the table when there is one, else
// from storeNames.
std::optional<CoupleParts> CoupleCaptionParts(const NAMEMULTIMAP* storeNames,
                                              const PreferredNames* names, const GenPerson* person1,
                                              const GenPerson* person2);

// A couple's caption of two names (either may be null) fitted to a width in
// pixels of the measurer's font, with the ids as the display shows them.
std::string FitCoupleNamesToWidth(const GenName* primeName, const GenName* partnerName,
                                  const DisplaySettings& display, const TextMeasurer& measurer,
                                  int width);

// The surname as it is shown: the user's exception for it when there is one,
// otherwise by mode 0 all upper case, 1 first letter upper case, 2 as entered.
std::string ApplySurnameCase(std::string_view surname, int mode,
                             const SurnameExceptions& exceptions);

// The first entry of a list of name exceptions that equals the surname with
// A-Z compared without regard to case; "" when there is none.
std::string FindSurnameException(const std::vector<std::string>& exceptions,
                                 std::string_view surname);

// One row of the surname statistics: counts of name records.
struct NameCount
{
    std::string Text;
    int32_t Men = 0;
    int32_t Women = 0;
    int32_t All = 0;
};

// Fills rows with the surnames of every name record, most frequent first, at
// most maximum rows unless it is 0; returns the number of rows. Surnames are
// cased by the display's surname format and exceptions. Running out of memory
// is told through messages and leaves no rows.
int CollectSurnameStatistics(const RecordStore& store, const DisplaySettings& display,
                             std::vector<NameCount>& rows, int maximum, MessageSink& messages);

} // namespace kestrin

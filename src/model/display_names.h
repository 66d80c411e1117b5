#pragma once

// Display names of people, families and couples, surname appearance and
// surname statistics. Markup: 0 plain, 1 RTF, 2 HTML (any other value is
// plain). Option words: see name_options in display_texts.h; names in HTML
// link to the pages that pages names, and to none without.

#include "model/display_texts.h"
#include "model/record_store.h"
#include "model/records.h"

#include <cstdint>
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
// The person's name in a markup; empty when names is null or the person has
// no name record.
std::string FormatPersonName(const NAMEMULTIMAP* names, RecordId personId, int markup,
                             uint16_t options, const PageTargets* pages = nullptr);
// The same for a person's preferred name record already looked up (null
// gives an empty text).
std::string FormatPreferredName(const GenName* name, int markup, uint16_t options,
                                const PageTargets* pages = nullptr);

// "prime & partner" with the options ColourBySex, UnionDate, ManFirst and
// FamilyId; empty when the family does not exist.
std::string FormatFamilyName(const RecordStore& store, RecordId familyId, int markup,
                             uint16_t options, const PageTargets* pages = nullptr);
// "person1 & person2" (either may be null) with the option ColourBySex;
// empty when both are null.
std::string FormatCoupleName(const RecordStore& store, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);

// The same two with the names from a table made once per run, for reports
// that name millions of couples.
std::string FormatFamilyName(const RecordStore& store, const PreferredNames& names,
                             RecordId familyId, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);
std::string FormatCoupleName(const PreferredNames& names, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages = nullptr);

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

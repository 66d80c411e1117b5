#include "pickers/picker_digest.h"

#include "model/vital_dates.h"
#include "text/formatter.h"
#include "text/markup.h"

namespace kestrin {

namespace {

// "b. 1 Mar 1900, Leeds. " with the abbreviation of the given key; empty when
// the date and the place are both empty.
std::string DigestPart(std::string_view abbreviationKey, const GenDate& date,
                       std::string_view place)
{
    std::string text = date.GetText();
    if (!place.empty())
        text += text.empty() ? std::string(place) : ", " + std::string(place);
    if (text.empty())
        return {};
    return TextToRtf(FormatStr(TextTable::General, abbreviationKey) + ". " + text + ". ");
}

} // namespace

std::string PickerVitalFactsDigest(const RecordStore& store, RecordId personId)
{
    GenFact birth;
    GenFact death;
    GetBirthDeathFactCopies(store.PersonalFacts, birth, death, personId);
    return DigestPart("STR_BORNABBREV", birth.Date, birth.Place) +
           DigestPart("STR_DIEDABBREV", death.Date, death.Place);
}

std::string PickerUnionFactsDigest(const RecordStore& store, RecordId familyId)
{
    GenDate start;
    GenDate end;
    GetUnionDates(store.FamilyFacts, start, end, familyId);
    return DigestPart("STR_MARRYABBREV", start, {});
}

} // namespace kestrin

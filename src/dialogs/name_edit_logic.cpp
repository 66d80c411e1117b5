#include "dialogs/name_edit_logic.h"

#include "model/display_names.h"
#include "model/vital_dates.h"
#include "text/str_utils.h"

namespace kestrin {

bool NameIsChanged(const GenName& working, const GenName& edited)
{
    return working.Type != edited.Type || working.DisplayAs != edited.DisplayAs ||
           working.IsPreferred != edited.IsPreferred || working.Surety != edited.Surety ||
           working.NoteID != edited.NoteID || working.SourceID != edited.SourceID ||
           working.ID != edited.ID || working.Flags != edited.Flags ||
           working.Surname != edited.Surname || working.Given != edited.Given ||
           working.Familiar != edited.Familiar || working.Title != edited.Title ||
           working.Suffix != edited.Suffix ||
           working.Date.GetSortValue() != edited.Date.GetSortValue();
}

std::optional<GenDate> BornButtonDate(const RecordStore& store, RecordId personId)
{
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    if (!birth.IsSet() || (birth.Flags & GenDate::SubstituteFlag) != 0)
        return std::nullopt;
    // The marks of where the date came from do not go into the name.
    birth.Flags = 0;
    return birth;
}

std::string SurnameForStore(std::string_view typed, int mode, const SurnameExceptions& exceptions)
{
    // Trimmed before the exceptions are looked up, so that blanks typed
    // around a listed surname do not hide it.
    return Trim(ApplySurnameCase(Trim(typed), mode, exceptions));
}

} // namespace kestrin

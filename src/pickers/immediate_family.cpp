/*
 * Builds the rows of a pop-up list of relatives, each a name plus an optional date text. The
 * variant's active list decides the route: sibling entries give a person id directly, child links
 * give the linked id, and a family first has to be resolved to the other partner. The routes meet
 * in PersonRow, which reads name, sex and birth date from the store by id.
 */
#include "pickers/immediate_family.h"

#include "model/display_names.h"
#include "model/vital_dates.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

std::string DatePart(std::string_view abbreviationKey, const GenDate& date)
{
    if (!date.IsSet())
        return {};
    const std::string text = date.GetText();
    if (text.empty())
        return {};
    // The two leading spaces belong to this text, so FitImmediateRowText can join it to the name
    // without a separator.
    return "  - " + GetGeneralStr(abbreviationKey) + ":" + text;
}

ImmediateRow PersonRow(const RecordStore& store, const DisplaySettings& display, RecordId personId)
{
    ImmediateRow row;
    // Id 0 is not looked up. It and an id the store doesn't hold both give the default row, whose
    // PersonId 0 the partner branch tests for.
    const GenPerson* person = personId == 0 ? nullptr : store.People.Find(personId);
    if (person == nullptr)
        return row;
    row.PersonId = person->ID;
    row.BirthSex = person->BirthSex;
    row.Name = GetPersonName(&store.Names, person->ID, display);
    GenDate birth, death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, person->ID);
    row.DatePart = DatePart("STR_BORNABBREV", birth);
    return row;
}

} // namespace

int ImmediateRowCount(const ImmediateRelatives& relatives)
{
    return std::visit([](const auto& list) { return static_cast<int>(list.size()); }, relatives);
}

ImmediateRow ImmediateFamilyRow(const RecordStore& store, const DisplaySettings& display,
                                const ImmediateRelatives& relatives, int row, RecordId personId)
{
    if (row < 0 || row >= ImmediateRowCount(relatives))
        return {};
    if (const auto* people = std::get_if<PersonList>(&relatives)) {
        const GenPerson* person = (*people)[row];
        return PersonRow(store, display, person ? person->ID : 0);
    }
    if (const auto* links = std::get_if<ChildLinkList>(&relatives)) {
        const GenChild* link = (*links)[row];
        return PersonRow(store, display, link ? link->PersonID : 0);
    }
    const GenFamily* listed = std::get<FamilyList>(relatives)[row];
    // Looked up again: the list may be older than the store.
    const GenFamily* family = listed ? store.Families.Find(listed->ID) : nullptr;
    if (family == nullptr)
        return {};
    // Stays 0 when personId is neither partner. With PrimeID 5 and PartnerID 8, person 5 gives 8,
    // person 8 gives 5 and person 9 gives 0.
    RecordId partnerId = 0;
    if (personId == family->PrimeID)
        partnerId = family->PartnerID;
    else if (personId == family->PartnerID)
        partnerId = family->PrimeID;
    ImmediateRow result = PersonRow(store, display, partnerId);
    if (result.PersonId == 0)
        result.Name = GetGeneralStr("STR_UNDEFINED");
    GenDate start, end;
    GetUnionDates(store.FamilyFacts, start, end, family->ID);
    // Replaces the birth date from PersonRow, even with an empty text when the union has no date.
    result.DatePart = DatePart("STR_MARRYABBREV", start);
    return result;
}

std::string FitImmediateRowText(const ImmediateRow& row, const TextMeasurer& measurer, int width)
{
    // Only the name gives way. At width 200 with a date part of 60 the name gets 132; at width 50
    // the result is -18, which becomes 0.
    const int nameWidth = width - 8 - measurer.TextWidth(row.DatePart);
    return FitTextToWidth(row.Name, measurer, std::max(nameWidth, 0)) + row.DatePart;
}

} // namespace kestrin

/*
 * Composes the plain display texts of names, facts and holders from record fields. Fact and holder
 * texts are joined piece by piece, with separators depending on which pieces exist, while names
 * are left to WriteName. The Parts methods bundle the results for the writers of marked text, and
 * NameOptions settles the id option before a name is written.
 */
#include "model/display_texts.h"

#include "model/code_tables.h"
#include "model/records.h"
#include "text/markup.h"
#include "text/name_markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <string>

namespace kestrin {

uint16_t DisplaySettings::NameOptions(uint16_t options) const
{
    // A word without the bit passes unchanged, so an explicit PersonId survives even while ids are
    // hidden.
    if (!(options & name_options::PersonIdWhenShown))
        return options;
    const auto settled = static_cast<uint16_t>(options & ~name_options::PersonIdWhenShown);
    return ShowPersonIds ? static_cast<uint16_t>(settled | name_options::PersonId) : settled;
}

NameParts GenName::Parts() const
{
    // Positional initialisation: the order must match the members of NameParts, since two swapped
    // strings would still compile.
    return {Surname, Given, Familiar, Title, Suffix, DisplayAs, PersonID, NoteID, SourceID};
}

std::string GenName::GetText(uint16_t options) const
{
    return WriteName(NameMarkupOf(MarkupPlain), Parts(), options);
}

FactParts GenFact::Parts(uint16_t options) const
{
    namespace opt = fact_options;
    // Family and personal facts have separate code tables, so a type number has to be read
    // together with IsFamilyFact, both here and for the label below.
    const bool userType =
        IsFamilyFact() ? Type == codes::FamilyUserDefined : Type == codes::PersonalUserDefined;

    // 1. Pieces.
    const std::string place = (options & opt::NoPlace) ? std::string() : Place;
    std::string date = (options & opt::DateFirst) ? Date.GetText() : std::string();
    std::string detail;
    if (!(options & opt::NoDetail))
        detail = userType ? GetDetailText() : Detail;

    // 2. Label.
    std::string label;
    if (options & opt::Label) {
        if (userType) {
            label = GetUserType();
        } else {
            label = IsFamilyFact() ? FamilyFacts().Label(Type) : PersonalFacts().Label(Type);
        }
    }

    // 3.-4. "date, place / detail."
    std::string body = place;
    // With DateFirst, a date text of "1900", the place "Oslo" and the detail "baker" give "1900,
    // Oslo / baker."; without the place it is "1900, baker."
    if (!place.empty() && !detail.empty())
        body += " / ";
    body += detail;
    if (!date.empty() && !body.empty())
        date += ", ";
    std::string text = TrimRight(date + body);
    EnsureFullStop(text);

    return {std::move(label), std::move(text)};
}

std::string GenHolder::GetNameText(bool withAbbreviation) const
{
    std::string text = Name;
    if (withAbbreviation && !Abbreviation.empty())
        text += " [" + Abbreviation + "]";
    return text;
}

namespace {

// The items of a "|"-list, each trimmed, joined by ", "; runs of "|" give
// no empty items.
std::string JoinListItems(std::string_view list)
{
    std::string out;
    Tokenizer items(list, "|");
    for (std::string item = items.NextToken(); !item.empty(); item = items.NextToken()) {
        if (!out.empty())
            out += ", ";
        out += Trim(item);
    }
    return out;
}

} // namespace

std::string GenHolder::GetAddressText(bool withContacts) const
{
    std::string text = AddressLine1;
    for (const std::string* line : {&AddressLine2, &AddressLine3, &AddressLine4, &AddressLine5}) {
        if (!line->empty())
            text = AppendCommaSeparator(text) + *line;
    }
    text = Trim(text);

    if (withContacts && (!Phone.empty() || !Email.empty() || !URL.empty())) {
        EnsureFullStop(text);
        bool written = false;
        const std::pair<const std::string*, std::string_view> contacts[] = {
            {&Phone, "STR_PHONE"}, {&Email, "STR_EMAIL"}, {&URL, "STR_WEBSITE"}};
        for (const auto& [list, labelKey] : contacts) {
            if (list->empty())
                continue;
            // The address already got its full stop above, so only the second and later contacts
            // need one to close the contact before.
            if (written)
                EnsureFullStop(text);
            text += " " + GetGeneralStr(labelKey) + ": " + JoinListItems(*list);
            written = true;
        }
    }
    EnsureFullStop(text);
    return text;
}

HolderParts GenHolder::Parts() const
{
    return {GetNameText(true), GetAddressText(true), Detail};
}

} // namespace kestrin

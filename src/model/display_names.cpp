/*
 * Builds plain names and caption parts for people and couples, and counts how often surnames
 * occur. Both caption functions fill their two sides through PartnerOf, which keeps a person who
 * does not exist apart from one who merely has no name. Option words pass through DisplaySettings
 * first where the user's choice about ids must count. Surname casing feeds the statistics too: the
 * cased text is the grouping key, so the chosen format decides which records share a row.
 */
#include "model/display_names.h"

#include "model/access.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/preferred_names.h"
#include "model/vital_dates.h"
#include "text/markup.h"
#include "text/name_markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <map>
#include <new>

namespace kestrin {

namespace {

// A partner's side of a caption: a person not known, or one with the
// preferred name from the table when there is one, else from the store.
PartnerParts PartnerOf(const GenPerson* person, const NAMEMULTIMAP* storeNames,
                       const PreferredNames* table)
{
    PartnerParts partner;
    if (person == nullptr)
        return partner;
    partner.Known = true;
    partner.Sex = person->BirthSex;
    // The table, when given, replaces the store completely: a person it has no name for stays
    // nameless here and is not looked up in the store.
    const GenName* name = table != nullptr        ? table->Of(person->ID)
                          : storeNames != nullptr ? GetPreferredName(*storeNames, person->ID)
                                                  : nullptr;
    if (name != nullptr)
        partner.Name = name->Parts();
    return partner;
}

} // namespace

std::optional<CoupleParts> FamilyCaptionParts(const RecordStore& store, const PreferredNames* names,
                                              RecordId familyId, uint16_t options)
{
    const GenFamily* family = FindFamilyById(store.Families, familyId);
    if (family == nullptr)
        return std::nullopt;
    CoupleParts couple;
    couple.Partners[0] =
        PartnerOf(FindPersonById(store.People, family->PrimeID), &store.Names, names);
    couple.Partners[1] =
        PartnerOf(FindPersonById(store.People, family->PartnerID), &store.Names, names);
    // A woman as prime or a man as partner changes places, so two men or two
    // women show in reverse order.
    if ((options & name_options::ManFirst) &&
        SwapsForManFirst(couple.Partners[0].Sex, couple.Partners[1].Sex))
        std::swap(couple.Partners[0], couple.Partners[1]);
    if (options & name_options::UnionDate) {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, familyId);
        couple.UnionDate = start.GetText();
    }
    couple.FamilyId = familyId;
    return couple;
}

std::optional<CoupleParts> CoupleCaptionParts(const NAMEMULTIMAP* storeNames,
                                              const PreferredNames* names, const GenPerson* person1,
                                              const GenPerson* person2)
{
    // One null person is fine and becomes an unknown partner. The order of the arguments is kept,
    // with no ManFirst swap here.
    if (person1 == nullptr && person2 == nullptr)
        return std::nullopt;
    CoupleParts couple;
    couple.Partners[0] = PartnerOf(person1, storeNames, names);
    couple.Partners[1] = PartnerOf(person2, storeNames, names);
    return couple;
}

std::string GetPersonName(const NAMEMULTIMAP* names, RecordId personId,
                          const DisplaySettings& display)
{
    return GetPersonNameStyled(names, personId, display.NameOptions(name_options::Default));
}

// Writes the options as given, so PersonIdWhenShown must be settled by
// DisplaySettings::NameOptions beforehand, as GetPersonName does. A null map or a person without a
// preferred name gives an empty string.
std::string GetPersonNameStyled(const NAMEMULTIMAP* names, RecordId personId, uint16_t options)
{
    if (names == nullptr)
        return {};
    const GenName* name = GetPreferredName(*names, personId);
    if (name == nullptr)
        return {};
    const NameParts parts = name->Parts();
    return WritePreferredName(NameMarkupOf(MarkupPlain), &parts, options);
}

std::string FitCoupleNamesToWidth(const GenName* primeName, const GenName* partnerName,
                                  const DisplaySettings& display, const TextMeasurer& measurer,
                                  int width)
{
    const uint16_t options = display.NameOptions(name_options::PersonIdWhenShown);
    const std::string first = primeName ? primeName->GetText(options) : std::string();
    const std::string second = partnerName ? partnerName->GetText(options) : std::string();
    // Null pointers, not empty strings, tell the other overload that a partner is missing, so a
    // name that writes as empty text stays distinct from no name.
    return FitCoupleNamesToWidth(primeName ? &first : nullptr, partnerName ? &second : nullptr,
                                 GetGeneralStr("STR_UNDEFINED"), measurer, width);
}

std::string FindSurnameException(const std::vector<std::string>& exceptions,
                                 std::string_view surname)
{
    const auto asciiLower = AsciiLower;
    for (const std::string& entry : exceptions) {
        // The size test comes first because this form of std::equal reads as many characters from
        // surname as the entry has. The entry is returned in its own spelling: "McDonald" in the
        // list answers for "MCDONALD".
        if (entry.size() == surname.size() &&
            std::equal(entry.begin(), entry.end(), surname.begin(),
                       [&](char a, char b) { return asciiLower(a) == asciiLower(b); }))
            return entry;
    }
    return {};
}

std::string ApplySurnameCase(std::string_view surname, int mode,
                             const SurnameExceptions& exceptions)
{
    // Exceptions are asked first, so a listed spelling wins over each mode; an empty answer means
    // that nothing matched.
    if (std::string listed = exceptions.Find(surname); !listed.empty())
        return listed;
    if (mode == 1)
        return ChangeTextCase(surname, CaseFirstLetter);
    if (mode == 2)
        return std::string(surname);
    // Mode 0 and unrecognised numbers alike end here.
    return ToUpperText(surname);
}

namespace {

void CountSurnames(const RecordStore& store, const DisplaySettings& display,
                   std::vector<NameCount>& rows, int maximum)
{
    const std::string unknown = ToLowerText(GetGeneralStr("STR_UNKNOWN"));
    const std::string unnamed = ToLowerText(GetGeneralStr("STR_UNNAMED"));

    std::map<std::string, NameCount> counts;
    for (const auto& [personId, name] : store.Names) {
        const std::string lower = ToLowerText(name.Surname);
        if (lower == unknown || lower == unnamed)
            continue;
        if (Trim(name.Surname).empty() || SkipToFirstLetter(name.Surname).empty())
            continue;
        const GenPerson* person = FindPersonById(store.People, personId);
        const int sex = person ? person->BirthSex : 0;
        // Grouping by the cased text merges "Smith" and "smith" as "SMITH" under format 0, while
        // format 2 keeps them as two rows unless an exception covers them.
        NameCount& count =
            counts[ApplySurnameCase(name.Surname, display.SurnameFormat, display.Exceptions)];
        // Each name record counts, so a person with two names counts twice. Records with neither
        // sex code raise only All, so Men plus Women may fall short of it.
        ++count.All;
        if (sex == BirthSexCode::Male)
            ++count.Men;
        if (sex == BirthSexCode::Female)
            ++count.Women;
    }

    rows.reserve(counts.size());
    for (auto& [key, count] : counts) {
        count.Text = Trim(key);
        rows.push_back(std::move(count));
    }
    // The map delivered its keys in ascending order, and the stable sort keeps that order among
    // surnames with equal counts, so the cut below falls the same way on every run.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const NameCount& a, const NameCount& b) { return a.All > b.All; });
    if (maximum > 0 && static_cast<size_t>(maximum) < rows.size())
        rows.resize(static_cast<size_t>(maximum));
}

} // namespace

int CollectSurnameStatistics(const RecordStore& store, const DisplaySettings& display,
                             std::vector<NameCount>& rows, int maximum, MessageSink& messages)
{
    rows.clear();
    try {
        CountSurnames(store, display, rows, maximum);
    } catch (const std::bad_alloc&) {
        rows.clear();
        ReportModuleError(messages, "m_access", 2, 1);
        return 0;
    }
    return static_cast<int>(rows.size());
}

} // namespace kestrin

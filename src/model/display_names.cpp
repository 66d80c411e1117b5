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

struct Partner
{
    const GenPerson* Person = nullptr;
    int Sex = 0;
};

// Steps shared by family and couple captions: each partner's name (or the
// placeholder), coloured on request, joined by "&". The names come from the
// table when there is one, else from the store.
std::string JoinPartnerCaptions(const NAMEMULTIMAP* storeNames, const PreferredNames* table,
                                const Partner& first, const Partner& second, int markup,
                                uint16_t options, const PageTargets* pages)
{
    const NameMarkup& marks = NameMarkupOf(markup);
    const std::string placeholder = marks.Escape(GetGeneralStr("STR_NDEFPARTNR"));
    std::string captions[2];
    const Partner* partners[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        const Partner& p = *partners[i];
        if (p.Person == nullptr)
            captions[i] = placeholder;
        else if (table != nullptr)
            captions[i] = FormatPreferredName(table->Of(p.Person->ID), markup, options, pages);
        else
            captions[i] = FormatPersonName(storeNames, p.Person->ID, markup, options, pages);
        if (options & name_options::ColourBySex)
            captions[i] = marks.Coloured(captions[i], p.Sex);
    }
    if (captions[0].empty() || captions[1].empty())
        return captions[0] + captions[1];
    return captions[0] + std::string(marks.PartnerJoin()) + captions[1];
}

} // namespace

std::string FormatPersonName(const NAMEMULTIMAP* names, RecordId personId, int markup,
                             uint16_t options, const PageTargets* pages)
{
    if (names == nullptr)
        return {};
    return FormatPreferredName(GetPreferredName(*names, personId), markup, options, pages);
}

std::string FormatPreferredName(const GenName* name, int markup, uint16_t options,
                                const PageTargets* pages)
{
    if (name == nullptr)
        return {};
    const NameMarkup& marks = NameMarkupOf(markup);
    const std::string unnamed = GetGeneralStr("STR_UNNAMED");
    return marks.Group(name->Surname == unnamed ? marks.Escape(unnamed)
                                                : name->FormatText(markup, options, pages));
}

std::string GetPersonName(const NAMEMULTIMAP* names, RecordId personId,
                          const DisplaySettings& display)
{
    return FormatPersonName(names, personId, MarkupPlain,
                            display.NameOptions(name_options::Default));
}

std::string GetPersonNameStyled(const NAMEMULTIMAP* names, RecordId personId, uint16_t options)
{
    return FormatPersonName(names, personId, MarkupPlain, options);
}

namespace {

std::string FamilyName(const RecordStore& store, const PreferredNames* names, RecordId familyId,
                       int markup, uint16_t options, const PageTargets* pages)
{
    const GenFamily* family = FindFamilyById(store.Families, familyId);
    if (family == nullptr)
        return {};
    Partner first{FindPersonById(store.People, family->PrimeID), 0};
    Partner second{FindPersonById(store.People, family->PartnerID), 0};
    if (first.Person)
        first.Sex = first.Person->BirthSex;
    if (second.Person)
        second.Sex = second.Person->BirthSex;
    // A woman as prime or a man as partner changes places, so two men or two
    // women show in reverse order.
    if ((options & name_options::ManFirst) && SwapsForManFirst(first.Sex, second.Sex))
        std::swap(first, second);

    std::string text =
        JoinPartnerCaptions(&store.Names, names, first, second, markup, options, pages);

    const NameMarkup& marks = NameMarkupOf(markup);
    if (options & name_options::UnionDate) {
        GenDate start;
        GenDate end;
        GetUnionDates(store.FamilyFacts, start, end, familyId);
        const std::string date = start.GetText();
        if (!date.empty())
            text += marks.UnionDate("[" + marks.Escape(GetGeneralStr("STR_MARRYABBREV")) + ": " +
                                    marks.Escape(date) + "]");
    }
    if (options & name_options::FamilyId)
        text += " [" + marks.Escape(GetGeneralStr("STR_FIDABBREV")) + ":" +
                std::to_string(familyId) + "]";
    return text;
}

std::string CoupleName(const NAMEMULTIMAP* storeNames, const PreferredNames* table,
                       const GenPerson* person1, const GenPerson* person2, int markup,
                       uint16_t options, const PageTargets* pages)
{
    if (person1 == nullptr && person2 == nullptr)
        return {};
    const Partner first{person1, person1 ? person1->BirthSex : 0};
    const Partner second{person2, person2 ? person2->BirthSex : 0};
    return JoinPartnerCaptions(storeNames, table, first, second, markup, options, pages);
}

} // namespace

std::string FormatFamilyName(const RecordStore& store, RecordId familyId, int markup,
                             uint16_t options, const PageTargets* pages)
{
    return FamilyName(store, nullptr, familyId, markup, options, pages);
}

std::string FormatFamilyName(const RecordStore& store, const PreferredNames& names,
                             RecordId familyId, int markup, uint16_t options,
                             const PageTargets* pages)
{
    return FamilyName(store, &names, familyId, markup, options, pages);
}

std::string FormatCoupleName(const RecordStore& store, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages)
{
    return CoupleName(&store.Names, nullptr, person1, person2, markup, options, pages);
}

std::string FormatCoupleName(const PreferredNames& names, const GenPerson* person1,
                             const GenPerson* person2, int markup, uint16_t options,
                             const PageTargets* pages)
{
    return CoupleName(nullptr, &names, person1, person2, markup, options, pages);
}

std::string FitCoupleNamesToWidth(const GenName* primeName, const GenName* partnerName,
                                  const DisplaySettings& display, const TextMeasurer& measurer,
                                  int width)
{
    const uint16_t options = display.NameOptions(name_options::PersonIdWhenShown);
    const std::string first = primeName ? primeName->GetText(options) : std::string();
    const std::string second = partnerName ? partnerName->GetText(options) : std::string();
    return FitCoupleNamesToWidth(primeName ? &first : nullptr, partnerName ? &second : nullptr,
                                 GetGeneralStr("STR_UNDEFINED"), measurer, width);
}

std::string FindSurnameException(const std::vector<std::string>& exceptions,
                                 std::string_view surname)
{
    const auto asciiLower = AsciiLower;
    for (const std::string& entry : exceptions) {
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
    if (std::string listed = exceptions.Find(surname); !listed.empty())
        return listed;
    if (mode == 1)
        return ChangeTextCase(surname, CaseFirstLetter);
    if (mode == 2)
        return std::string(surname);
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
        NameCount& count =
            counts[ApplySurnameCase(name.Surname, display.SurnameFormat, display.Exceptions)];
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

#include "pickers/pick_list_of_events_logic.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace kestrin {

namespace {

constexpr int32_t UserPersonalFactType = 39;
constexpr int32_t UserFamilyFactType = 13;
// Name options of the list's names.
constexpr uint16_t PersonNameOptions = 22;
constexpr uint16_t PartnerNameOptions = 7;
constexpr uint16_t SummaryNameOptions = 23;
// Family name in the summary: names coloured by sex, the family id, options 7.
constexpr uint16_t SummaryFamilyOptions = 18439;
constexpr int RtfMarkup = 1;

bool IsFamilyEvent(int32_t code)
{
    return code >= FamilyEventBase && code < NamingEvent;
}

std::string PartnerText(const GenName* name, uint16_t options, bool full)
{
    if (name == nullptr)
        return GetGeneralStr("STR_UNDEFINED");
    return full ? name->GetFullText() : name->GetText(options);
}

std::string DateKeySuffix(const ChronoEntry& entry)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010d",
                  entry.Fact != nullptr ? entry.Fact->Date.GetSortValue() : 0);
    return digits;
}

std::string BoldLabel(std::string_view key)
{
    return "\\b " + TextToRtf(GetGeneralStr(key)) + ":\\b0  ";
}

// A source or note line: shortened as plain text, then escaped.
std::string EvidenceLine(std::string_view key, RecordId id, std::string_view text,
                         const TextMeasurer* measurer, int width)
{
    std::string plain = "[" + GetGeneralStr("STR_GENERICID") + " " + std::to_string(id) + "] " +
                        MakeTextPreview(text, 500);
    if (measurer != nullptr) {
        const int room =
            width - 10 - measurer->TextWidth(GetGeneralStr(key) + ":  ") - measurer->TextWidth(" ");
        plain = FitTextToWidth(plain, *measurer, std::max(room, 0));
    }
    return BoldLabel(key) + TextToRtf(plain) + " \\line\n";
}

// The owner part of the owner sort key.
std::string OwnerKeyText(const ChronoEntry& entry)
{
    if (!IsFamilyEvent(entry.Code))
        return entry.Name != nullptr ? entry.Name->GetFullText() : std::string();
    return PartnerText(entry.Partner1Name, 0, true) + " & " +
           PartnerText(entry.Partner2Name, 0, true);
}

} // namespace

std::string EventTypeText(const ChronoEntry& entry)
{
    if (entry.Code == NamingEvent)
        return GetGeneralStr("STR_NAMING");
    const bool family = IsFamilyEvent(entry.Code);
    const int32_t type = family ? entry.Code - FamilyEventBase : entry.Code;
    if (entry.Fact != nullptr && type == (family ? UserFamilyFactType : UserPersonalFactType)) {
        std::string own = entry.Fact->GetUserType();
        if (!own.empty())
            return own;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(type);
}

std::string EventOwnerText(const ChronoEntry& entry, bool showIds)
{
    if (!IsFamilyEvent(entry.Code))
        return entry.Name != nullptr ? entry.Name->GetText(PersonNameOptions) : std::string();
    std::string text = PartnerText(entry.Partner1Name, PartnerNameOptions, false) + " & " +
                       PartnerText(entry.Partner2Name, PartnerNameOptions, false);
    if (showIds && entry.Family != nullptr)
        text +=
            " [" + GetGeneralStr("STR_FIDABBREV") + ": " + std::to_string(entry.Family->ID) + "]";
    return text;
}

std::string EventDateText(const ChronoEntry& entry)
{
    return entry.Fact != nullptr ? entry.Fact->Date.GetText() : std::string();
}

RgbColour EventCellColour(const ChronoEntry& entry, int column)
{
    if (column == EventOwnerColumn && !IsFamilyEvent(entry.Code) && entry.Person != nullptr)
        return SexColour(entry.Person->BirthSex);
    return {0, 0, 0};
}

std::string EventTypeKey(const ChronoEntry& entry)
{
    return EventTypeText(entry) + DateKeySuffix(entry);
}

std::string EventOwnerKey(const ChronoEntry& entry)
{
    return OwnerKeyText(entry) + DateKeySuffix(entry);
}

int CompareEventsByType(const ChronoEntry& a, const ChronoEntry& b)
{
    return CompareText(EventTypeKey(a), EventTypeKey(b));
}

int CompareEventsByOwner(const ChronoEntry& a, const ChronoEntry& b)
{
    return CompareText(EventOwnerKey(a), EventOwnerKey(b));
}

int CompareEventsByDate(const ChronoEntry& a, const ChronoEntry& b)
{
    const int32_t x = a.Fact != nullptr ? a.Fact->Date.GetSortValue() : 0;
    const int32_t y = b.Fact != nullptr ? b.Fact->Date.GetSortValue() : 0;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void EventRows::Build(const RecordStore& store)
{
    list = BuildChronologyList(store, 0);
    order.resize(list.size());
    std::iota(order.begin(), order.end(), size_t{0});
}

void EventRows::Clear()
{
    order.clear();
    list.clear();
}

void SortByTextKeysPlain(std::vector<size_t>& order, const std::vector<std::string>& keys)
{
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
}

// Millions of keys live all over the heap, and a sort that reads them for
// every comparison waits on memory: the first eight bytes of each key go
// into one array beside its position, and the keys themselves are read
// only when those bytes tie.
void SortByTextKeys(std::vector<size_t>& order, const std::vector<std::string>& keys)
{
    struct Item
    {
        uint64_t Prefix;
        size_t Position;
    };
    std::vector<Item> items(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& key = keys[order[i]];
        uint64_t prefix = 0;
        for (size_t b = 0; b < 8; ++b)
            prefix = (prefix << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        items[i] = {prefix, order[i]};
    }
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        return keys[a.Position] < keys[b.Position];
    });
    for (size_t i = 0; i < items.size(); ++i)
        order[i] = items[i].Position;
}

void EventRows::Sort(int column)
{
    if (column == EventDateColumn) {
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return CompareEventsByDate(list[a], list[b]) < 0;
        });
        return;
    }
    // Keys once per sort, as byte strings in CompareText order. The texts
    // before the date part repeat (one person has many events), so the
    // sort key of each is made once; the date digits map to themselves.
    std::vector<std::string> keys(list.size());
    std::unordered_map<const void*, std::string> ownerKeys;
    std::unordered_map<int32_t, std::string> typeKeys;
    for (size_t i = 0; i < list.size(); ++i) {
        const ChronoEntry& e = list[i];
        if (column == EventTypeColumn) {
            const bool userType =
                e.Code == UserPersonalFactType || e.Code == FamilyEventBase + UserFamilyFactType;
            if (userType) {
                keys[i] = TextSortKey(EventTypeText(e));
            } else {
                auto [it, added] = typeKeys.try_emplace(e.Code);
                if (added)
                    it->second = TextSortKey(EventTypeText(e));
                keys[i] = it->second;
            }
        } else {
            const void* owner = IsFamilyEvent(e.Code) ? static_cast<const void*>(e.Family)
                                                      : static_cast<const void*>(e.Name);
            auto [it, added] = ownerKeys.try_emplace(owner);
            if (added)
                it->second = TextSortKey(OwnerKeyText(e));
            keys[i] = it->second;
        }
        keys[i] += DateKeySuffix(e);
    }
    SortByTextKeys(order, keys);
}

std::string EventCountLabel(size_t count)
{
    return std::to_string(count) + " " +
           ToLowerText(GetGeneralStr(count == 1 ? "STR_EVENT" : "STR_EVENT_PLURAL"));
}

std::string EventSummaryRtf(const RecordStore& store, const ChronoEntry& entry,
                            const TextMeasurer* measurer, int width)
{
    const GenFact& fact = *entry.Fact;
    std::string owner;
    if (!IsFamilyEvent(entry.Code)) {
        owner = entry.Name != nullptr ? entry.Name->FormatText(RtfMarkup, SummaryNameOptions)
                                      : std::string();
        if (owner.empty())
            owner = TextToRtf(GetGeneralStr("STR_UNDEFINED"));
        if (entry.Person != nullptr)
            owner = WrapInColour(owner, RtfMarkup, entry.Person->BirthSex);
    } else {
        owner = entry.Family != nullptr
                    ? FormatFamilyName(store, entry.Family->ID, RtfMarkup, SummaryFamilyOptions)
                    : std::string();
        if (owner.empty())
            owner = TextToRtf(GetGeneralStr("STR_UNDEFINED"));
    }
    const int32_t surety =
        entry.Code == NamingEvent && entry.Name ? entry.Name->Surety : fact.Surety;

    std::string rtf = BoldLabel("STR_EVENTISFOR") + owner + "\\line\n";
    rtf += BoldLabel("STR_EVENT_TYPE") + TextToRtf(EventTypeText(entry)) + "    " +
           BoldLabel("STR_DATE") + TextToRtf(fact.Date.GetText()) + "    " +
           BoldLabel("STR_SURETY") + TextToRtf(Surety().Label(surety)) + "\\line\n";
    if (!fact.Place.empty())
        rtf += BoldLabel("STR_PLACE") + TextToRtf(fact.Place) + "\\line\n";
    const std::string detail = fact.GetDetailText();
    if (!detail.empty())
        rtf += BoldLabel("STR_DETAIL") + TextToRtf(detail) + "\\line\n";
    if (fact.SourceID != 0)
        if (const GenSource* source = store.Sources.Find(fact.SourceID))
            rtf += EvidenceLine("STR_SOURCE", source->ID, source->SourceTitle, measurer, width);
    if (fact.NoteID != 0)
        if (const GenNote* note = store.Notes.Find(fact.NoteID))
            rtf += EvidenceLine("STR_NOTE", note->ID, note->Detail, measurer, width);
    return rtf;
}

const void* EventRecord(const ChronoEntry& entry)
{
    if (entry.Code == NamingEvent)
        return entry.Name;
    return entry.Fact;
}

int EventGoToKind(int code)
{
    if (code < 0)
        return NoGoToKind;
    if (code < FamilyEventBase)
        return PersonFactRecord;
    if (code < NamingEvent)
        return FamilyFactRecord;
    return code == NamingEvent ? NameRecord : NoGoToKind;
}

} // namespace kestrin

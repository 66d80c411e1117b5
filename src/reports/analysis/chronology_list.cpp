#include "reports/analysis/chronology_list.h"

#include "model/access.h"
#include "model/calendar.h"
#include "model/code_tables.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace kestrin {

namespace {

bool PassesExactTest(const GenDate& date)
{
    return date.Type == 0 && date.StartDate.Modifier == 0 && date.EndDate.Modifier == 0 &&
           date.StartDate.Day != 0;
}

bool Takes(const GenDate& date, int exactOnly)
{
    return date.IsSet() && (exactOnly != 1 || PassesExactTest(date));
}

// The anniversary key, zero-padded so that whole arrays compare as the
// texts do.
using AnniversaryText = std::array<char, 16>;

// The Gregorian year, month and day of the start of a date; zeros when it
// gives no day.
void AnniversaryDate(const GenDate& date, int32_t& year, int32_t& month, int32_t& day)
{
    year = month = day = 0;
    const int32_t dayNumber = DateValToDayNumber(date.StartDate);
    if (dayNumber == 0 || !DayNumberToDate(dayNumber, year, month, day, codes::CalendarGregorian))
        year = month = day = 0;
}

// As "%02.2d%02.2d%04.4d" prints: a year before 1 is "-" and four digits.
AnniversaryText FormatAnniversaryText(int32_t year, int32_t month, int32_t day)
{
    AnniversaryText text{};
    if (year < 0)
        fmt::format_to_n(text.data(), text.size() - 1, "{:02}{:02}-{:04}", month, day,
                         -static_cast<int64_t>(year));
    else
        fmt::format_to_n(text.data(), text.size() - 1, "{:02}{:02}{:04}", month, day, year);
    return text;
}

AnniversaryText MakeAnniversaryText(const GenDate& date)
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    AnniversaryDate(date, year, month, day);
    return FormatAnniversaryText(year, month, day);
}

// The same key written digit by digit: the sort makes one for every entry,
// millions of them, and the format string was a tenth of the report's time.
AnniversaryText MakeAnniversaryTextFast(const GenDate& date)
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    AnniversaryDate(date, year, month, day);
    if (month < 0 || month > 99 || day < 0 || day > 99)
        return FormatAnniversaryText(year, month, day);
    AnniversaryText text{};
    char* at = text.data();
    *at++ = static_cast<char>('0' + month / 10);
    *at++ = static_cast<char>('0' + month % 10);
    *at++ = static_cast<char>('0' + day / 10);
    *at++ = static_cast<char>('0' + day % 10);
    int64_t value = year;
    if (value < 0) {
        *at++ = '-';
        value = -value;
    }
    std::array<char, 12> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    const auto count = static_cast<size_t>(end - digits.data());
    for (size_t i = count; i < 4; ++i)
        *at++ = '0';
    std::copy(static_cast<const char*>(digits.data()), end, at);
    return text;
}

// The key's sixteen bytes as two numbers that order as the bytes do (the
// bytes are ASCII or zero), so that a sort compares two words, not bytes.
using PackedAnniversary = std::pair<uint64_t, uint64_t>;

PackedAnniversary PackAnniversaryText(const AnniversaryText& text)
{
    PackedAnniversary packed{0, 0};
    for (size_t i = 0; i < 8; ++i) {
        packed.first = (packed.first << 8) | static_cast<unsigned char>(text[i]);
        packed.second = (packed.second << 8) | static_cast<unsigned char>(text[i + 8]);
    }
    return packed;
}

// Puts the entries in the order of the keys' positions (keys[i].second is
// the entry that belongs at i), moving each entry once.
template <class Key>
void MoveIntoOrder(ChronologyList& list, const std::vector<std::pair<Key, uint32_t>>& keys)
{
    std::vector<bool> placed(list.size(), false);
    for (size_t start = 0; start < list.size(); ++start) {
        if (placed[start])
            continue;
        ChronoEntry held = std::move(list[start]);
        size_t at = start;
        while (true) {
            placed[at] = true;
            const size_t from = keys[at].second;
            if (from == start) {
                list[at] = std::move(held);
                break;
            }
            list[at] = std::move(list[from]);
            at = from;
        }
    }
}

} // namespace

ChronologyList BuildChronologyList(const RecordStore& store, int exactOnly)
{
    // Counted first: a list grown by doubling could hold half as much
    // again as it needs, a lot for millions of entries.
    size_t dated = 0;
    for (const auto& [owner, fact] : store.PersonalFacts)
        dated += Takes(fact.Date, exactOnly) ? 1 : 0;
    for (const auto& [owner, fact] : store.FamilyFacts)
        dated += Takes(fact.Date, exactOnly) ? 1 : 0;
    for (const auto& [owner, name] : store.Names)
        dated += Takes(name.Date, exactOnly) ? 1 : 0;
    ChronologyList list;
    list.reserve(dated);
    // Facts of one owner follow each other: look the owner up once.
    RecordId lastOwner = 0;
    const GenPerson* lastPerson = nullptr;
    const GenName* lastName = nullptr;
    for (const auto& [owner, fact] : store.PersonalFacts) {
        if (!Takes(fact.Date, exactOnly))
            continue;
        if (owner != lastOwner) {
            lastOwner = owner;
            lastPerson = store.People.Find(owner);
            lastName = lastPerson ? GetPreferredName(store.Names, owner) : nullptr;
        }
        if (lastPerson == nullptr)
            continue;
        ChronoEntry e;
        e.Code = fact.Type;
        e.Fact = &fact;
        e.Person = lastPerson;
        e.Name = lastName;
        list.push_back(std::move(e));
    }
    for (const auto& [owner, fact] : store.FamilyFacts) {
        if (!Takes(fact.Date, exactOnly))
            continue;
        const GenFamily* family = store.Families.Find(owner);
        if (family == nullptr)
            continue;
        ChronoEntry e;
        e.Code = fact.Type + FamilyEventBase;
        e.Fact = &fact;
        e.Family = family;
        e.Partner1Name = GetPreferredName(store.Names, family->PrimeID);
        e.Partner2Name = GetPreferredName(store.Names, family->PartnerID);
        const GenPerson* prime = store.People.Find(family->PrimeID);
        const GenPerson* partner = store.People.Find(family->PartnerID);
        if (SwapsForManFirst(prime, partner))
            std::swap(e.Partner1Name, e.Partner2Name);
        list.push_back(std::move(e));
    }
    for (const auto& [owner, name] : store.Names) {
        if (!Takes(name.Date, exactOnly))
            continue;
        const GenPerson* person = store.People.Find(owner);
        if (person == nullptr)
            continue;
        ChronoEntry e;
        e.Code = NamingEvent;
        e.OwnFact = std::make_unique<GenFact>();
        e.OwnFact->Date = name.Date;
        e.Fact = e.OwnFact.get();
        e.Person = person;
        e.Name = &name;
        list.push_back(std::move(e));
    }
    // Sorted as (date, position) pairs and moved into place along the
    // permutation's cycles: the entries are large, there may be millions,
    // and a second list would double the memory of the run.
    std::vector<std::pair<int32_t, uint32_t>> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        keys[i] = {list[i].Fact->Date.GetSortValue(), static_cast<uint32_t>(i)};
    std::sort(keys.begin(), keys.end());
    MoveIntoOrder(list, keys);
    return list;
}

std::string ChronoEventLabel(const ChronoEntry& entry)
{
    if (entry.Code == NamingEvent)
        return GetGeneralStr("STR_NAMING");
    const bool family = entry.Code >= FamilyEventBase;
    const int32_t type = family ? entry.Code - FamilyEventBase : entry.Code;
    if (type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        std::string userType = entry.Fact->GetUserType();
        if (!userType.empty())
            return userType;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(type);
}

int CompareChronoByDate(const ChronoEntry& a, const ChronoEntry& b)
{
    const int32_t first = a.Fact != nullptr ? a.Fact->Date.GetSortValue() : 0;
    const int32_t second = b.Fact != nullptr ? b.Fact->Date.GetSortValue() : 0;
    return first < second ? -1 : first > second ? 1 : 0;
}

std::string AnniversaryKey(const GenDate& date)
{
    const AnniversaryText key = MakeAnniversaryText(date);
    return std::string(key.data());
}

int CompareChronoByAnniversary(const ChronoEntry& a, const ChronoEntry& b)
{
    return CompareText(a.Fact != nullptr ? AnniversaryKey(a.Fact->Date) : std::string(),
                       b.Fact != nullptr ? AnniversaryKey(b.Fact->Date) : std::string());
}

void SortChronologyByAnniversary(ChronologyList& list, std::vector<uint8_t>* months)
{
    // The keys hold digits and at most a minus sign, whose byte order is
    // the text order; ties keep the position, that is the date order.
    std::vector<std::pair<PackedAnniversary, uint32_t>> keys(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        keys[i].first = PackAnniversaryText(list[i].Fact != nullptr
                                                ? MakeAnniversaryTextFast(list[i].Fact->Date)
                                                : AnniversaryText{});
        keys[i].second = static_cast<uint32_t>(i);
    }
    std::sort(keys.begin(), keys.end());
    if (months != nullptr) {
        // The month is the key's first two digits (an entry without a fact
        // has no digits).
        months->resize(keys.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto tens = static_cast<int>((keys[i].first.first >> 56) & 0xFF);
            const auto units = static_cast<int>((keys[i].first.first >> 48) & 0xFF);
            (*months)[i] = tens == 0 ? 0 : static_cast<uint8_t>((tens - '0') * 10 + (units - '0'));
        }
    }
    MoveIntoOrder(list, keys);
}

} // namespace kestrin

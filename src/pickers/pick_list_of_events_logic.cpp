/*
 * Lists the events of a store as rows with cell texts and colours, sorts them by type, owner or
 * date, and writes an RTF summary of one event. EventRows::Build fills list, after which Sort
 * rearranges only order, whose values are indexes into list. Type and owner sorts compare a text
 * followed by the date's digits, so events with the same text are ordered by those digits. The
 * Compare functions join that key for one pair, while SortByGroupKeys works from one key per group
 * and the dates. An entry's code decides whether it is treated as a personal event, a family event
 * or a naming.
 */
#include "pickers/pick_list_of_events_logic.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/display_texts.h"
#include "model/go_to_kinds.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <unordered_map>

namespace kestrin {

namespace {

// Name options of the list's names.
constexpr uint16_t PersonNameOptions = 22;
// Given to GetText as it stands, whereas the person and summary options pass through
// DisplaySettings::NameOptions first.
constexpr uint16_t PartnerNameOptions = 7;
constexpr uint16_t SummaryNameOptions = 23;
// Family name in the summary: names coloured by sex, the family id, options 7.
constexpr uint16_t SummaryFamilyOptions = 18439;
constexpr int RtfMarkup = 1;

// The range is half open: NamingEvent itself is outside it, so a naming takes the person branch
// wherever only this test is made.
bool IsFamilyEvent(int32_t code)
{
    return code >= FamilyEventBase && code < NamingEvent;
}

std::string PartnerText(const GenName* name, uint16_t options)
{
    if (name == nullptr)
        return GetGeneralStr("STR_UNDEFINED");
    return name->GetText(options);
}

// Leading zeros make byte order follow number order for values from 0 up: 950 gives "0000000950",
// which comes before "0018500101". An entry without a fact counts as 0.
std::string DateKeySuffix(const ChronoEntry& entry)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010d",
                  entry.Fact != nullptr ? entry.Fact->Date.GetSortValue() : 0);
    return digits;
}

// RTF takes one space after a control word as its end and does not show it, so of the two spaces
// after \b0 one is seen.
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
        // With a width of 500, a label of 60 and a space of 4, this leaves 500 - 10 - 60 - 4 = 426
        // for the text. A narrow box can make it negative, hence the floor of 0 below.
        const int room =
            width - 10 - measurer->TextWidth(GetGeneralStr(key) + ":  ") - measurer->TextWidth(" ");
        plain = FitTextToWidth(plain, *measurer, std::max(room, 0));
    }
    // Escaping has to wait until here: the measured width would otherwise include the escapes, and
    // the cut could split a control word.
    return BoldLabel(key) + TextToRtf(plain) + " \\line\n";
}

// The owner part of the owner sort key.
std::string OwnerKeyText(const ChronoEntry& entry, const DisplaySettings& display)
{
    const uint16_t options = display.NameOptions(name_options::Default);
    // A personal event without a name gives an empty text, while a family event always gives at
    // least " & " with the undefined text for a missing partner.
    if (!IsFamilyEvent(entry.Code))
        return entry.Name != nullptr ? entry.Name->GetText(options) : std::string();
    return PartnerText(entry.Partner1Name, options) + " & " +
           PartnerText(entry.Partner2Name, options);
}

} // namespace

std::string EventTypeText(const ChronoEntry& entry)
{
    if (entry.Code == NamingEvent)
        return GetGeneralStr("STR_NAMING");
    const bool family = IsFamilyEvent(entry.Code);
    // Family codes are shifted: FamilyEventBase + 3 is type 3 of the family table. Any other code
    // is used as the type unchanged.
    const int32_t type = family ? entry.Code - FamilyEventBase : entry.Code;
    if (entry.Fact != nullptr &&
        type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        // The user's own type name wins; when it is empty, the table's label for the user-defined
        // type is used.
        std::string own = entry.Fact->GetUserType();
        if (!own.empty())
            return own;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(type);
}

std::string EventOwnerText(const ChronoEntry& entry, const DisplaySettings& display)
{
    if (!IsFamilyEvent(entry.Code))
        return entry.Name != nullptr ? entry.Name->GetText(display.NameOptions(PersonNameOptions))
                                     : std::string();
    std::string text = PartnerText(entry.Partner1Name, PartnerNameOptions) + " & " +
                       PartnerText(entry.Partner2Name, PartnerNameOptions);
    // The setting for person ids governs the family's id here, which is added once after both
    // names.
    if (display.ShowPersonIds && entry.Family != nullptr)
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
    // A family row stays black even in the owner column, since its text names two people and the
    // cell has one colour.
    if (column == EventOwnerColumn && !IsFamilyEvent(entry.Code) && entry.Person != nullptr)
        return SexColour(entry.Person->BirthSex);
    return {0, 0, 0};
}

// The text "Birth" with sort value 18500101 gives "Birth0018500101", so rows of one type are
// ordered by the date part.
std::string EventTypeKey(const ChronoEntry& entry)
{
    return EventTypeText(entry) + DateKeySuffix(entry);
}

std::string EventOwnerKey(const ChronoEntry& entry, const DisplaySettings& display)
{
    return OwnerKeyText(entry, display) + DateKeySuffix(entry);
}

// Both keys are built anew on every call, which suits single comparisons; EventRows::Sort makes
// its keys once per group instead.
int CompareEventsByType(const ChronoEntry& a, const ChronoEntry& b)
{
    return CompareText(EventTypeKey(a), EventTypeKey(b));
}

int CompareEventsByOwner(const ChronoEntry& a, const ChronoEntry& b, const DisplaySettings& display)
{
    return CompareText(EventOwnerKey(a, display), EventOwnerKey(b, display));
}

int CompareEventsByDate(const ChronoEntry& a, const ChronoEntry& b)
{
    // The values are compared, not subtracted, because the difference of two int32_t values can
    // overflow.
    const int32_t x = a.Fact != nullptr ? a.Fact->Date.GetSortValue() : 0;
    const int32_t y = b.Fact != nullptr ? b.Fact->Date.GetSortValue() : 0;
    return x < y ? -1 : (x > y ? 1 : 0);
}

void EventRows::Build(const RecordStore& store, const DisplaySettings& shown)
{
    // Kept because Sort needs the settings again for the owners' names.
    display = shown;
    list = BuildChronologyList(store, 0);
    order.resize(list.size());
    // Row i starts out as entry i of the list; this must be redone whenever list changes, since
    // Sort uses the values in order as indexes.
    std::iota(order.begin(), order.end(), size_t{0});
}

void EventRows::Clear()
{
    // Both are emptied together: an index left in order would point past the end of the cleared
    // list.
    order.clear();
    list.clear();
}

namespace {

// A missing fact must count as 0 here just as in DateKeySuffix, or EventRows::Sort would place
// such rows differently from the Compare functions.
int32_t DateSortValue(const ChronoEntry& entry)
{
    return entry.Fact != nullptr ? entry.Fact->Date.GetSortValue() : 0;
}

// The text of a sort value as DateKeySuffix writes it ("%010d"), at most
// eleven characters.
struct DateDigits
{
    // The longest text, "-2147483648", leaves one zero byte, but readers go by Size and not by a
    // terminator.
    char Text[12];
    size_t Size;
};

// Written out by hand: printf for every one of millions of rows shows.
DateDigits DigitsOf(int32_t value)
{
    DateDigits d{};
    // Negated in unsigned arithmetic, because the magnitude of the lowest int32_t value does not
    // fit an int32_t.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char reversed[10];
    size_t count = 0;
    // The body runs at least once, so that 0 still yields a digit.
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    size_t pos = 0;
    if (value < 0)
        d.Text[pos++] = '-';
    // The sign counts towards the ten characters, as in printf: -42 has two digits, gets '-' and
    // seven zeros, and becomes "-000000042".
    while (pos + count < 10)
        d.Text[pos++] = '0';
    while (count > 0)
        d.Text[pos++] = reversed[--count];
    d.Size = pos;
    return d;
}

// The digit text as a number with the same order as its bytes: one 4-bit
// symbol per character ('-' below the digits, nothing below both).
uint64_t DigitsCode(const DateDigits& d)
{
    uint64_t code = 0;
    // Always eleven rounds, so that symbols of the same position line up and a shorter text ends
    // in 0 symbols. '7' becomes 2 + 7 = 9, and 11 * 4 = 44 bits fit the result.
    for (size_t i = 0; i < 11; ++i) {
        const uint64_t symbol = i >= d.Size ? 0 : (d.Text[i] == '-' ? 1 : 2 + (d.Text[i] - '0'));
        code = (code << 4) | symbol;
    }
    return code;
}

// Byte order of key a + digits a against key b + digits b.
int CompareJoined(std::string_view keyA, const DateDigits& a, std::string_view keyB,
                  const DateDigits& b)
{
    const size_t sizeA = keyA.size() + a.Size;
    const size_t sizeB = keyB.size() + b.Size;
    // Reads the joined text without building it: past the end of the key, the index runs on into
    // the digits.
    const auto at = [](std::string_view key, const DateDigits& d, size_t i) {
        return static_cast<unsigned char>(i < key.size() ? key[i] : d.Text[i - key.size()]);
    };
    for (size_t i = 0; i < std::min(sizeA, sizeB); ++i) {
        const unsigned char x = at(keyA, a, i);
        const unsigned char y = at(keyB, b, i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return sizeA < sizeB ? -1 : (sizeA > sizeB ? 1 : 0);
}

} // namespace

// Writes out each joined key in full and sorts by it, the direct form of the order that
// SortByGroupKeys must also produce. The values in order index groupOf and dates, and those in
// groupOf index groupKeys.
void SortByGroupKeysPlain(std::vector<size_t>& order, const std::vector<std::string>& groupKeys,
                          const std::vector<uint32_t>& groupOf, const std::vector<int32_t>& dates)
{
    std::vector<std::string> keys(groupOf.size());
    for (size_t p = 0; p < keys.size(); ++p) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%010d", dates[p]);
        keys[p] = groupKeys[groupOf[p]] + digits;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
}

// Millions of rows share far fewer group keys (one person has many events):
// the keys are ranked once, and the rows sorted by rank and date code in
// one small array. The digits after a key that begins a longer key meet
// that key's own next character: the ranks put a key before its longer
// keys exactly when that character is at least '-', the lowest character
// digits start with, and only where it is one of '-' to '9' do the digits
// themselves decide; those pairs are compared byte by byte.
void SortByGroupKeys(std::vector<size_t>& order, const std::vector<std::string>& groupKeys,
                     const std::vector<uint32_t>& groupOf, const std::vector<int32_t>& dates)
{
    constexpr unsigned char LowestDigit = '-';
    constexpr unsigned char HighestDigit = '9';
    // The first sixteen bytes of each key beside it, so that the sort reads
    // the keys themselves only when those tie (or a key is shorter).
    struct Key
    {
        uint64_t Head;
        uint64_t Tail;
        uint32_t Size;
        uint32_t Group;
    };
    std::vector<Key> byKey(groupKeys.size());
    for (size_t g = 0; g < groupKeys.size(); ++g) {
        const std::string& key = groupKeys[g];
        uint64_t part[2] = {0, 0};
        // The first byte lands in the highest place, so comparing two integers compares eight
        // bytes from left to right. Bytes past the end of the key become 0.
        for (size_t b = 0; b < 16; ++b)
            part[b / 8] =
                (part[b / 8] << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
        byKey[g] = {part[0], part[1], static_cast<uint32_t>(key.size()), static_cast<uint32_t>(g)};
    }
    std::sort(byKey.begin(), byKey.end(), [&](const Key& a, const Key& b) {
        const uint32_t shorter = std::min(a.Size, b.Size);
        // Head counts only when both keys fill it. The zero padding would put "Ann" before "Ann
        // Lee", but a space is below '-', so once digits follow "Ann" the longer key has to come
        // first.
        if (shorter >= 8 && a.Head != b.Head)
            return a.Head < b.Head;
        if (shorter >= 16 && a.Tail != b.Tail)
            return a.Tail < b.Tail;
        const std::string& x = groupKeys[a.Group];
        const std::string& y = groupKeys[b.Group];
        const size_t common = std::min(x.size(), y.size());
        const int c = common == 0 ? 0 : std::memcmp(x.data(), y.data(), common);
        if (c != 0)
            return c < 0;
        // The end of the shorter key ranks just below '-': "Ann" goes before "Ann-Marie" but after
        // "Ann Lee".
        if (x.size() < y.size())
            return static_cast<unsigned char>(y[common]) >= LowestDigit;
        if (x.size() > y.size())
            return static_cast<unsigned char>(x[common]) < LowestDigit;
        return false;
    });
    std::vector<uint32_t> rankOf(groupKeys.size());
    std::vector<uint32_t> keyOfRank;
    for (size_t i = 0; i < byKey.size(); ++i) {
        const Key& key = byKey[i];
        if (i == 0) {
            keyOfRank.push_back(key.Group);
        } else {
            const Key& before = byKey[i - 1];
            // Equal keys of different groups, such as two people of the same name, must share a
            // rank, or one group's rows would all precede the other's whatever their dates. Keys
            // B, A, B get the ranks 1, 0, 1.
            const bool same = key.Head == before.Head && key.Tail == before.Tail &&
                              key.Size == before.Size &&
                              groupKeys[key.Group] == groupKeys[before.Group];
            if (!same)
                keyOfRank.push_back(key.Group);
        }
        rankOf[key.Group] = static_cast<uint32_t>(keyOfRank.size() - 1);
    }
    // The keys whose order against a longer key depends on the digits: such
    // a longer key follows them directly.
    std::vector<bool> digitsDecide(keyOfRank.size(), false);
    for (size_t r = 0; r + 1 < keyOfRank.size(); ++r) {
        const std::string& key = groupKeys[keyOfRank[r]];
        const std::string& next = groupKeys[keyOfRank[r + 1]];
        if (next.size() > key.size() && next.starts_with(key)) {
            // Take "Ann" and "Ann0": the rank puts "Ann" first, yet "Ann" with 0018500101 comes
            // after "Ann0" with 0000000000, because the sixth characters are '1' and '0'. Such a
            // pair cannot be settled by rank.
            const auto c = static_cast<unsigned char>(next[key.size()]);
            digitsDecide[r] = c >= LowestDigit && c <= HighestDigit;
        }
    }

    struct Item
    {
        uint32_t Rank;
        // The row's position in order before the sort: it leads back to the row and also breaks
        // ties. Being 32 bits wide, it limits the number of rows.
        uint32_t Sequence;
        uint64_t Date;
    };
    std::vector<Item> items(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t p = order[i];
        items[i] = {rankOf[groupOf[p]], static_cast<uint32_t>(i), DigitsCode(DigitsOf(dates[p]))};
    }
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.Rank != b.Rank) {
            // The lower rank is the one to ask, because digitsDecide is set on the shorter key,
            // and the longer keys it can clash with rank above it.
            if (!digitsDecide[std::min(a.Rank, b.Rank)])
                return a.Rank < b.Rank;
            const int c =
                CompareJoined(groupKeys[keyOfRank[a.Rank]], DigitsOf(dates[order[a.Sequence]]),
                              groupKeys[keyOfRank[b.Rank]], DigitsOf(dates[order[b.Sequence]]));
            if (c != 0)
                return c < 0;
        } else if (a.Date != b.Date) {
            return a.Date < b.Date;
        }
        // std::sort does not keep equal items in place by itself; comparing the former positions
        // gives the result of a stable sort.
        return a.Sequence < b.Sequence;
    });
    // Each item leads back through the old order, which must stay unchanged until the new one is
    // complete.
    std::vector<size_t> sorted(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        sorted[i] = order[items[i].Sequence];
    order = std::move(sorted);
}

void EventRows::Sort(int column)
{
    if (column == EventDateColumn) {
        // Stable, so events with the same date value keep the order of the previous sort.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return CompareEventsByDate(list[a], list[b]) < 0;
        });
        return;
    }
    // Keys as byte strings in CompareText order, made once per owner or
    // event type (the texts before the date part repeat: one person has
    // many events); the date digits map to themselves.
    std::vector<std::string> groupKeys;
    std::vector<uint32_t> groupOf(list.size());
    std::vector<int32_t> dates(list.size());
    std::unordered_map<const GenFamily*, uint32_t> familyOwners;
    std::unordered_map<const GenName*, uint32_t> personOwners;
    std::unordered_map<int32_t, uint32_t> types;
    std::unordered_map<std::string, uint32_t> userTypes;
    // There is at most one entry per row, so the map need not grow while the rows are grouped.
    if (column == EventOwnerColumn)
        personOwners.reserve(list.size());
    const auto group = [&](auto& map, auto&& id, auto&& makeKey) {
        // The size is read before the new key is pushed, so it equals the index that key is about
        // to take. For a known id, makeKey is not called at all.
        auto [it, added] = map.try_emplace(std::forward<decltype(id)>(id),
                                           static_cast<uint32_t>(groupKeys.size()));
        if (added)
            groupKeys.push_back(makeKey());
        return it->second;
    };
    for (size_t i = 0; i < list.size(); ++i) {
        const ChronoEntry& e = list[i];
        dates[i] = DateSortValue(e);
        if (column == EventTypeColumn) {
            // One user-defined code can carry many different type names, so these events are
            // grouped by their text; for other types the code is enough.
            const bool userType = e.Code == codes::PersonalUserDefined ||
                                  e.Code == FamilyEventBase + codes::FamilyUserDefined;
            if (userType) {
                std::string key = TextSortKey(EventTypeText(e));
                // Since key is passed as an lvalue, the map copies it, and it still holds its text
                // when the lambda returns it.
                groupOf[i] = group(userTypes, key, [&] { return key; });
            } else {
                groupOf[i] = group(types, e.Code, [&] { return TextSortKey(EventTypeText(e)); });
            }
        } else {
            const auto ownerKey = [&] { return TextSortKey(OwnerKeyText(e, display)); };
            // Grouped by address: the first entry met for a family or name makes the key for the
            // rest. Different names with equal text form separate groups, which SortByGroupKeys
            // then gives the same rank.
            groupOf[i] = IsFamilyEvent(e.Code) ? group(familyOwners, e.Family, ownerKey)
                                               : group(personOwners, e.Name, ownerKey);
        }
    }
    SortByGroupKeys(order, groupKeys, groupOf, dates);
}

std::string EventCountLabel(size_t count)
{
    return std::to_string(count) + " " +
           ToLowerText(GetGeneralStr(count == 1 ? "STR_EVENT" : "STR_EVENT_PLURAL"));
}

std::string EventSummaryRtf(const RecordStore& store, const DisplaySettings& display,
                            const ChronoEntry& entry, const TextMeasurer* measurer, int width)
{
    // The entry must have its Fact set, for a naming too: date, place, detail and evidence are
    // read from it.
    const GenFact& fact = *entry.Fact;
    std::string owner;
    if (!IsFamilyEvent(entry.Code)) {
        owner = entry.Name != nullptr ? FormatNameText(*entry.Name, RtfMarkup,
                                                       display.NameOptions(SummaryNameOptions))
                                      : std::string();
        // The fallback comes before the colouring, so the undefined text of a known person is
        // coloured as a name would be.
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
    // A naming takes its surety from the name record, any other event from the fact.
    const int32_t surety =
        entry.Code == NamingEvent && entry.Name ? entry.Name->Surety : fact.Surety;

    // The owner is already RTF at this point; passing it through TextToRtf again would make its
    // control words visible.
    std::string rtf = BoldLabel("STR_EVENTISFOR") + owner + "\\line\n";
    rtf += BoldLabel("STR_EVENT_TYPE") + TextToRtf(EventTypeText(entry)) + "    " +
           BoldLabel("STR_DATE") + TextToRtf(fact.Date.GetText()) + "    " +
           BoldLabel("STR_SURETY") + TextToRtf(Surety().Label(surety)) + "\\line\n";
    if (!fact.Place.empty())
        rtf += BoldLabel("STR_PLACE") + TextToRtf(fact.Place) + "\\line\n";
    const std::string detail = fact.GetDetailText();
    if (!detail.empty())
        rtf += BoldLabel("STR_DETAIL") + TextToRtf(detail) + "\\line\n";
    // An id of 0 or one the store does not know adds no line; notes follow the same rule.
    if (fact.SourceID != 0)
        if (const GenSource* source = store.Sources.Find(fact.SourceID))
            rtf += EvidenceLine("STR_SOURCE", source->ID, source->SourceTitle, measurer, width);
    if (fact.NoteID != 0)
        if (const GenNote* note = store.Notes.Find(fact.NoteID))
            rtf += EvidenceLine("STR_NOTE", note->ID, note->Detail, measurer, width);
    return rtf;
}

RecordRef EventRecord(const ChronoEntry& entry)
{
    const auto kind = static_cast<GoToKind>(EventGoToKind(entry.Code));
    // The pointer has to match the kind found from the same code: the name record for a naming,
    // the fact otherwise.
    if (entry.Code == NamingEvent)
        return {kind, entry.Name};
    return {kind, entry.Fact};
}

int EventGoToKind(int code)
{
    // The tests run upwards and each relies on the ones before it having failed, so
    // FamilyEventBase must stay below NamingEvent. Codes below 0 or above NamingEvent have no
    // record to go to.
    if (code < 0)
        return NoGoToKind;
    if (code < FamilyEventBase)
        return PersonFactRecord;
    if (code < NamingEvent)
        return FamilyFactRecord;
    return code == NamingEvent ? NameRecord : NoGoToKind;
}

} // namespace kestrin

/*
 * Lists facts under the places they name. CollectPlaceEntries gives each distinct place a number,
 * orders the places by PlaceOrderKey and groups the facts to match. BuildPlacesReport then walks
 * the entries one run of equal places at a time, sorts each run by date and writes a bar and its
 * rows. The entries point at the store's own facts, so the store must not change until the report
 * is done.
 */
#include "reports/analysis/places_report.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/preferred_names.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace kestrin {

namespace {

// Family and personal facts have separate code tables, so the kind is settled first. A
// user-defined fact shows its own type text, or the table's label when that text is empty.
std::string EventLabel(const GenFact& fact)
{
    const bool family = fact.IsFamilyFact();
    if (fact.Type == (family ? codes::FamilyUserDefined : codes::PersonalUserDefined)) {
        std::string userType = fact.GetUserType();
        if (!userType.empty())
            return userType;
    }
    return (family ? FamilyFacts() : PersonalFacts()).Label(fact.Type);
}

} // namespace

// Works because std::string compares its characters as unsigned bytes, which makes 0xFF the
// highest. "Z" gives 5A and "é" gives E9, so "Z" comes first.
std::string PlaceOrderKey(std::string_view place)
{
    std::string key;
    key.reserve(place.size());
    size_t pos = 0;
    while (pos < place.size()) {
        const auto byte = static_cast<unsigned char>(place[pos]);
        // ASCII characters have the same byte in UTF-8 and Windows-1252 and need no conversion.
        if (byte < 0x80) {
            key += place[pos];
            ++pos;
            continue;
        }
        // Moves pos past the whole character; the loop relies on this to end.
        const char32_t cp = NextCodePoint(place, pos);
        const int codePageByte = ToWin1252(cp);
        if (codePageByte >= 0 && codePageByte < 0xFF) {
            key += static_cast<char>(codePageByte);
        } else if (codePageByte == 0xFF) {
            // 0xFF also opens the keys of characters outside the code page, so "ÿ" takes a second
            // byte of 0 to come before their 1. The zero is added as a char because a string
            // literal would be cut off at it.
            key += "\xFF";
            key += '\0';
        } else {
            // After every character of the code page, by code point.
            key += "\xFF\x01";
            // A fixed three bytes, highest first, so that byte order equals code point order: "Ł",
            // U+0141, becomes FF 01 00 01 41.
            key += static_cast<char>((cp >> 16) & 0xFF);
            key += static_cast<char>((cp >> 8) & 0xFF);
            key += static_cast<char>(cp & 0xFF);
        }
    }
    return key;
}

// Places are numbered as they are first met, and the numbers are replaced by sorted positions at
// the end. Blank places, including those of spaces only, get no entry.
PlaceIndex CollectPlaceEntries(const RecordStore& store, bool inverted)
{
    constexpr uint32_t NoPlace = std::numeric_limits<uint32_t>::max();
    PlaceIndex index;
    // Each stored text is trimmed and inverted once; the store's texts stay
    // where they are for the run.
    std::unordered_map<std::string_view, uint32_t> byStoredText;
    std::unordered_map<std::string, uint32_t> byPlace;
    std::vector<std::string> places;
    const auto add = [&](const GenFact& fact) {
        if (fact.Place.empty())
            return;
        // The value stays NoPlace for a text that trims to nothing, so a repeat of it is skipped
        // without trimming again.
        auto [stored, isNew] = byStoredText.try_emplace(fact.Place, NoPlace);
        if (isNew) {
            std::string place = Trim(fact.Place);
            if (inverted && !place.empty())
                place = ReverseCommaParts(place);
            if (!place.empty()) {
                // Stored texts that differ only in outer spaces meet here: " Ulm" and "Ulm" are
                // two keys in byStoredText but share one number. The new number is the size before
                // the push, which is the index the place is about to get.
                const auto [known, added] =
                    byPlace.try_emplace(place, static_cast<uint32_t>(places.size()));
                if (added)
                    places.push_back(std::move(place));
                stored->second = known->second;
            }
        }
        if (stored->second != NoPlace)
            index.Entries.push_back({stored->second, &fact});
    };
    // Personal facts come first, and the later steps keep this order within each place.
    for (const auto& [owner, fact] : store.PersonalFacts)
        add(fact);
    for (const auto& [owner, fact] : store.FamilyFacts)
        add(fact);

    // The distinct places in order (their keys differ, as the texts do),
    // then the entries counted into their places' slots, keeping their order.
    std::vector<std::pair<std::string, uint32_t>> keys;
    keys.reserve(places.size());
    for (uint32_t i = 0; i < places.size(); ++i)
        keys.emplace_back(PlaceOrderKey(places[i]), i);
    std::sort(keys.begin(), keys.end());
    // From the number a place got when first met to its position in the sorted list.
    std::vector<uint32_t> rank(places.size());
    index.Places.reserve(places.size());
    for (uint32_t r = 0; r < keys.size(); ++r) {
        rank[keys[r].second] = r;
        index.Places.push_back(std::move(places[keys[r].second]));
    }
    // Counting sort: the counts are stored one slot further on, so that the running sum gives each
    // place's first position. Counts of 2, 1 and 3 are held as 0, 2, 1, 3 and become 0, 2, 3, 6,
    // so the places start at 0, 2 and 3.
    std::vector<size_t> slot(places.size() + 1, 0);
    for (const PlaceIndex::Entry& entry : index.Entries)
        ++slot[rank[entry.Place] + 1];
    for (size_t r = 1; r < slot.size(); ++r)
        slot[r] += slot[r - 1];
    std::vector<PlaceIndex::Entry> sorted(index.Entries.size());
    for (const PlaceIndex::Entry& entry : index.Entries) {
        const uint32_t r = rank[entry.Place];
        // Taking the slot and moving it on puts the next entry of this place right behind, which
        // keeps the walk order. The entry now holds the sorted position, valid for index.Places.
        sorted[slot[r]++] = {r, entry.Fact};
    }
    index.Entries = std::move(sorted);
    return index;
}

ReportDocument BuildPlacesReport(ReportContext& context, bool inverted)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    const PlaceIndex index = CollectPlaceEntries(store, inverted);
    const std::vector<PlaceIndex::Entry>& entries = index.Entries;

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_PLACE_TITLE"));
    writer.TableComment("Personal Event Chronology Table");
    const std::string eventHeading = GetGeneralStr("STR_EVENT");
    const std::string dateHeading = GetGeneralStr("STR_DATE");
    const std::string whoHeading = GetGeneralStr("STR_PERSON") + "/" + GetGeneralStr("STR_COUPLE");
    constexpr std::string_view Padded = "\\clpadfr3\\clpadr142";
    const RtfCell header[] = {{" ", 200},
                              {eventHeading, 1600},
                              {dateHeading, 3230, RtfAlign::Right, false, false, Padded},
                              {whoHeading, 9630}};
    writer.ListHeaderRow(header);

    const bool includeIds = context.Settings.Option(RptIncludeIds);
    // The bit of value 8 adds the id to a person's name. Couples are always formatted with 6 and
    // get the family id appended by hand below.
    const uint16_t personOptions = includeIds ? 14 : 6;
    // Built once and already RTF, as it joins a cell marked as RTF. The \~ is a non-breaking space
    // that keeps the number beside its label.
    const std::string familyIdPrefix = " [" + TextToRtf(GetGeneralStr("STR_FIDABBREV")) + ":\\~";
    ReportLoop loop(context.Progress, entries.size(), PlacesProgressThreshold, "MSG_NUMBERPLACE",
                    "MSG_PRGRSPLACE");
    // Rows come in place order, their people in no order at all.
    const PreferredNames names(store.Names);
    std::vector<const GenFact*> facts;
    size_t done = 0;
    while (done < entries.size()) {
        // Progress counts events, but is asked once per place, so a stop never cuts a place's list
        // in half.
        if (!loop.NextAt(done))
            break;
        const uint32_t place = entries[done].Place;
        size_t end = done;
        facts.clear();
        // The entry at done always matches itself, so each pass takes at least one fact and the
        // outer loop moves on.
        while (end < entries.size() && entries[end].Place == place)
            facts.push_back(entries[end++].Fact);
        // Undated events (sort value 0) first.
        std::stable_sort(facts.begin(), facts.end(), [](const GenFact* a, const GenFact* b) {
            return a->Date.GetSortValue() < b->Date.GetSortValue();
        });
        writer.GroupBar(index.Places[place], true);
        for (const GenFact* fact : facts) {
            const std::string label = EventLabel(*fact);
            const std::string date = fact->Date.IsSet() ? fact->Date.GetText() : std::string();
            std::string who;
            // ReferenceID is a family id in a family fact and a person id otherwise, so the kind
            // decides where it is looked up.
            if (fact->IsFamilyFact()) {
                who = FormatFamilyName(store, names, fact->ReferenceID, 1, 6);
                if (includeIds)
                    who += familyIdPrefix + std::to_string(fact->ReferenceID) + "]";
            } else {
                who = FormatPreferredName(names.Of(fact->ReferenceID), 1, personOptions);
            }
            const RtfCell cells[] = {{" ", 200, RtfAlign::Left, false, true},
                                     {label, 1600},
                                     {date, 3230, RtfAlign::Right, false, false, Padded},
                                     {who, 9630, RtfAlign::Left, true}};
            writer.ListDataRow(cells);
        }
        done = end;
    }
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin

/*
 * Prints timelines as one RTF table, with a bar per person and a row per event. The builder turns
 * the choice of people into a checked list of ids, then refills a single PersonTimeline for each
 * id and writes it out at once, so memory holds one life at a time. Date and place cells of
 * historical events are prepared before the loop and found again by the address of the fact; only
 * the age is worked out per person. The header row, bar and row writers share the same column
 * edges, and the header must be written before the first bar.
 */
#include "reports/analysis/personal_chronology_report.h"

#include "model/display_names.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace kestrin {

namespace {

// Right cell padding of 142 twips (the 3 selects twips), which keeps the right-aligned dates off
// the left-aligned column beside them.
constexpr std::string_view DateCellPadding = "\\clpadfr3\\clpadr142";

// Appends instead of replacing, so several texts can be gathered in one buffer. The braces end the
// colour with the text. The result is RTF and must go into a cell marked as such, or its codes
// would be escaped and printed.
void AppendInColour3(std::string& out, std::string_view text)
{
    out += "{\\cf3 ";
    AppendTextAsRtf(out, text);
    out += '}';
}

// The row's cells from texts that are RTF already.
void WriteRtfRow(RtfWriter& writer, std::string_view event, std::string_view date,
                 std::string_view place, std::string_view age)
{
    // The numbers are right edges, not widths: the event column runs from 200 to 1950. They must
    // stay equal to those in WriteTimelineHeader and WriteTimelineRow, or the columns break
    // between rows. The true after the alignment marks a text as RTF already.
    const RtfCell cells[] = {{" ", 200, RtfAlign::Left, false, true},
                             {event, 1950, RtfAlign::Left, true},
                             {date, 3580, RtfAlign::Right, true, false, DateCellPadding},
                             {place, 8850, RtfAlign::Left, true},
                             {age, 9630, RtfAlign::Left, true}};
    writer.ListDataRow(cells);
}

// A historical event's date and place cells, the same in every lifetime.
struct HistoryCells
{
    std::string Date;
    std::string Place;
};

// The cells of each event of the historical list that shows as historical,
// made once per run: person in history writes each of them for most
// lifetimes, and only the age differs from one person to the next.
std::unordered_map<const GenFact*, HistoryCells>
MakeHistoryCells(const RecordStore& store, std::span<const std::unique_ptr<GenFact>> facts,
                 bool includeIds)
{
    // Keyed by address, so the facts must stay in place while the map is used, and a look-up
    // succeeds only with a pointer from this same list.
    std::unordered_map<const GenFact*, HistoryCells> cells;
    for (const auto& fact : facts) {
        // Facts left out here are not lost: the report loop misses them in the map and words them
        // row by row.
        if (fact == nullptr || !IsHistoricalEvent(*fact))
            continue;
        TimelineEntry entry;
        entry.EventCode = timeline::HistoricalFact;
        entry.ShownFact = fact.get();
        entry.OriginFact = fact.get();
        // Person 0 and empty life dates will do, because only the age depends on the person and
        // the age made here is dropped.
        const TimelineTexts texts = FormatTimelineEntry(store, entry, 0, includeIds, {});
        HistoryCells& made = cells[fact.get()];
        AppendInColour3(made.Date, texts.Date);
        AppendInColour3(made.Place, texts.PlaceDetail);
    }
    return cells;
}

} // namespace

// Works on its own copy of the list, and the result may be shorter than the input, as repeated ids
// are dropped: 7, 3, 7 becomes 3, 7 before the names are compared.
std::vector<RecordId> SortPeopleByName(const RecordStore& store, const DisplaySettings& display,
                                       std::vector<RecordId> people)
{
    // Keys made once per person; ids in ascending order first, so that equal
    // names stay in id order.
    std::sort(people.begin(), people.end());
    // Only neighbouring duplicates are removed by unique, so this relies on the sort just above.
    people.erase(std::unique(people.begin(), people.end()), people.end());
    std::vector<std::pair<std::string, RecordId>> keyed;
    keyed.reserve(people.size());
    for (const RecordId id : people)
        keyed.emplace_back(TextSortKey(GetPersonName(&store.Names, id, display)), id);
    // Compares the keys alone; the stable sort is what carries the id order over to equal names.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        people[i] = keyed[i].second;
    return people;
}

void WriteTimelineHeader(RtfWriter& writer)
{
    writer.TableComment("Personal Event Chronology Table");
    // The texts are kept in locals so that they live until the row has been written.
    const std::string event = GetGeneralStr("STR_EVENT");
    const std::string date = GetGeneralStr("STR_DATE");
    const std::string place = GetGeneralStr("STR_PLACE") + "/" + GetGeneralStr("STR_DETAIL");
    const std::string age = GetGeneralStr("STR_AGE");
    const RtfCell header[] = {{" ", 200},
                              {event, 1950},
                              {date, 3580, RtfAlign::Right, false, false, DateCellPadding},
                              {place, 8850},
                              {age, 9630}};
    writer.ListHeaderRow(header);
}

// The name goes in as it stands, so the caller must have escaped it. Call this before the person's
// first row.
void WriteTimelineBar(RtfWriter& writer, std::string_view nameRtf)
{
    // The paragraph codes stand before the brace and so hold for the whole bar, with a right tab
    // at the text width. The closing \pard\plain resets them, or the shading and border would run
    // on into what follows.
    std::string bar = "\\ltrpar\\tqr\\tx" + std::to_string(writer.TextWidth()) +
                      "\\fs20\\fi28\\cbpat5\\cb5\\brdrb\\brdrs\\brdrw10\\brdrcf8{";
    bar += nameRtf;
    bar += "}\\tab\\par \\pard\\plain\\fs18\n";
    writer.Raw(bar);
    writer.StartListRows();
}

void WriteTimelineRow(RtfWriter& writer, const TimelineTexts& texts, bool historical)
{
    if (!historical) {
        const RtfCell cells[] = {{" ", 200, RtfAlign::Left, false, true},
                                 {texts.Event, 1950},
                                 {texts.Date, 3580, RtfAlign::Right, false, false, DateCellPadding},
                                 {texts.PlaceDetail, 8850},
                                 {texts.Age, 9630}};
        writer.ListDataRow(cells);
        return;
    }
    // One buffer for the coloured texts, kept from row to row.
    thread_local std::string buffer;
    buffer.clear();
    AppendInColour3(buffer, texts.Date);
    // Offsets are noted instead of views, since a later append may move the buffer.
    const size_t dateEnd = buffer.size();
    AppendInColour3(buffer, texts.PlaceDetail);
    const size_t placeEnd = buffer.size();
    AppendInColour3(buffer, texts.Age);
    // Views are cut only after the last append. With the date "1914" and the place "War" the
    // coloured texts take 11 and 10 characters, so dateEnd is 11, placeEnd is 21 and the age is
    // the rest.
    const std::string_view all = buffer;
    WriteRtfRow(writer, {}, all.substr(0, dateEnd), all.substr(dateEnd, placeEnd - dateEnd),
                all.substr(placeEnd));
}

ReportDocument BuildPersonalChronologyReport(ReportContext& context, bool historical, int who,
                                             RecordId currentPerson,
                                             std::span<const RecordId> selection)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    std::vector<RecordId> people;
    switch (who) {
    case ChronologyAllPeople:
        people.reserve(store.People.size());
        for (const auto& [id, person] : store.People)
            people.push_back(id);
        people = SortPeopleByName(store, context.Display, std::move(people));
        break;
    case ChronologySelectedPeople:
        for (const RecordId id : selection) {
            // Unknown ids must go here: BuildPersonTimeline returns false for them, which would
            // end the whole run in the loop below.
            if (store.People.Contains(id))
                people.push_back(id);
        }
        people = SortPeopleByName(store, context.Display, std::move(people));
        break;
    // Any other value of who also means the current person.
    default:
        if (currentPerson != 0 && store.People.Contains(currentPerson))
            people.push_back(currentPerson);
        break;
    }
    // Leaves before a document is started, so there is nothing to finish.
    if (people.empty())
        return ReportDocument();

    const bool includeIds = context.Settings.Option(RptIncludeIds);
    const HistoricalEvents history(historical ? context.HistoricalFacts
                                              : std::span<const std::unique_ptr<GenFact>>());
    TimelineSettings settings;
    settings.IncludeIds = includeIds;
    settings.History = historical ? &history : nullptr;
    // Many timelines look up the same relatives again and again.
    std::optional<TimelineIndex> index;
    // Exactly 1000 people still use the store's look-ups; 1001 build the index. The optional is
    // declared outside this block because settings keeps a pointer to it for the whole loop.
    if (people.size() > TimelineIndexThreshold) {
        index.emplace(store);
        settings.Index = &*index;
    }

    RtfWriter writer = context.StartDocument(
        RtfPortrait, GetMsgStr(historical ? "MSG_PCHRON_TIMELINE" : "MSG_PCHRON_BASIC"));
    WriteTimelineHeader(writer);

    const auto historyCells = historical
                                  ? MakeHistoryCells(store, context.HistoricalFacts, includeIds)
                                  : std::unordered_map<const GenFact*, HistoryCells>();
    std::string age;

    // The two values differ by 8, the bit that adds the id to the name.
    const uint16_t barOptions = includeIds ? 15 : 7;
    bool rangeShown = false;
    PersonTimeline timeline;
    ReportLoop loop(context.Progress, people.size(), PersonalChronologyProgressThreshold,
                    "MSG_NMBRPCHRON", "MSG_PRGRSPCHRON");
    bool stopped = false;
    for (const RecordId personId : people) {
        if (!loop.Next())
            break;
        // A failure ends the run and marks the document as aborted, whereas a person without
        // events is merely passed over, without a bar.
        if (!BuildPersonTimeline(store, timeline, personId, settings)) {
            stopped = true;
            break;
        }
        if (timeline.empty())
            continue;
        WriteTimelineBar(writer, FormatPersonName(&store.Names, personId, 1, barOptions));
        const TimelineLife life = TimelineLifeDates(store, personId);
        for (const TimelineEntry& entry : timeline) {
            // One date of any type but Single, in any row, is enough to bring the range footnote
            // at the end.
            if (entry.ShownFact->Date.Type != GenDate::Single)
                rangeShown = true;
            // Code 39 lies within the range of personal fact types too, so the code alone does not
            // prove that the fact is in the map. A miss gives end() and takes the general path
            // below.
            const auto cells = entry.EventCode == timeline::HistoricalFact
                                   ? historyCells.find(entry.ShownFact)
                                   : historyCells.end();
            if (cells != historyCells.end()) {
                age.clear();
                AppendInColour3(age, TimelineAgeText(entry, life));
                WriteRtfRow(writer, {}, cells->second.Date, cells->second.Place, age);
                continue;
            }
            WriteTimelineRow(writer, FormatTimelineEntry(store, entry, personId, includeIds, life),
                             IsHistoricalEvent(*entry.ShownFact));
        }
    }
    timeline.clear();

    // The notes are written after a stop as well, so a partial report still closes properly.
    writer.NotesStart();
    writer.Raw(RtfText("RTF_FNNODEATH"));
    if (rangeShown) {
        writer.Raw(RtfText("RTF_FNDATERANGE"));
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    writer.Raw("\\par \\pard\\plain\\fs20\n");
    const bool aborted = loop.Aborted() || stopped;
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin

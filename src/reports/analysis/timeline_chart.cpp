/*
 * Draws people's lifetimes as bars on a scale of years, built from RTF tables. BuildTimelineReport
 * collects the entries, and while doing so one missing date of each is estimated and the earliest
 * birth and latest death are tracked. From these extremes, or from years given in the options,
 * comes the range, and each entry is then placed within it as a bar with a row for name and dates
 * below. The order matters: the extremes are final only after the last entry, and no bar can be
 * placed before the range is known. Entries point at the store's people, so the store must not
 * change during a run.
 */
#include "reports/analysis/timeline_chart.h"

#include "model/access.h"
#include "model/anc_desc.h"
#include "model/calendar.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/preferred_names.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/substitute_footnote.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <algorithm>
#include <fmt/format.h>
#include <unordered_map>

namespace kestrin {

namespace {

// A single Gregorian date on the day.
GenDate DateOfDay(int32_t dayNumber)
{
    // The sort value is computed last, from the finished date. CompleteEntry and TimelineBarOf
    // compare dates by it alone, so a date without an updated one would land in the wrong place.
    GenDate date;
    date.StartDate.Calendar = 0;
    DayNumberToDate(dayNumber, date.StartDate);
    date.UpdateSortValue();
    return date;
}

// A single Gregorian date of a year alone, with a modifier.
GenDate YearDate(int32_t year, int16_t modifier)
{
    GenDate date;
    date.StartDate = DateVal(modifier, 0, year);
    date.UpdateSortValue();
    return date;
}

// A translated RTF note filled with one argument that is RTF already.
std::string FormatRtfNote(std::string_view key, std::string_view argument)
{
    // FormatChecked takes the English text beside the translation, so without one only the
    // missing-text marker can be returned. The argument goes in as it is and must not need
    // escaping.
    const std::string* english = FindEnglishStr(TextTable::Msg, key);
    if (english == nullptr)
        return std::string(MissingTextMarker);
    return FormatChecked(RtfText(key), *english, argument);
}

// Counts characters rather than bytes, so an accented letter in a translated age text counts once
// when TimelineBarOf decides whether the text fits. NextCodePoint advances the position.
size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); ++count)
        NextCodePoint(text, pos);
    return count;
}

// Everything one run collects.
struct TimelineData
{
    std::vector<TLineInfo> Entries;
    GenDate EarliestBirth;
    GenDate LatestDeath;
    const GenPerson* Base = nullptr; // the progeny chart's base person
    // Stays 0 except for a progeny chart, where it decides at the end whether the note about
    // limited generations is added.
    int32_t ProgenyDepth = 0;
};

using DatePair = std::pair<GenDate, GenDate>;

// Estimates the missing date of an entry and widens the run's extremes.
void CompleteEntry(TLineInfo& entry, int32_t today, TimelineData& data)
{
    // At least one of the two dates must be set, since each is estimated from the other. With only
    // a death, the birth is put TimelineEstimateDays before it and the second test no longer
    // applies, so Estimated ends as 0, 1 for the birth or 2 for the death.
    if (!entry.Birth.IsSet()) {
        entry.Birth = DateOfDay(entry.Death.GetDayNumber() - TimelineEstimateDays);
        entry.Estimated = 1;
    }
    if (!entry.Death.IsSet()) {
        // The limit of today keeps people born recently from getting a death in the future: if the
        // birth lies fewer than TimelineEstimateDays back, the bar ends today.
        entry.Death = DateOfDay(std::min(today, entry.Birth.GetDayNumber() + TimelineEstimateDays));
        entry.Estimated = 2;
    }
    // Estimated dates widen the extremes too, so that a scale taken from them has room for the
    // estimated part of a bar.
    if (entry.Birth.SortValue < data.EarliestBirth.SortValue)
        data.EarliestBirth = entry.Birth;
    if (entry.Death.SortValue > data.LatestDeath.SortValue)
        data.LatestDeath = entry.Death;
}

TimelineData CollectTimelinePeople(const RecordStore& store, const TimelineOptions& options,
                                   const std::vector<RecordId>& people, Progress& progress,
                                   MessageSink& messages, const Clock& clock)
{
    TimelineData data;
    // Starting at today lets any earlier birth replace it. LatestDeath starts from an unset date
    // and is raised by the deaths.
    data.EarliestBirth.SetToday(clock);
    GenDate todayDate;
    todayDate.SetToday(clock);
    const int32_t today = todayDate.GetDayNumber();
    const PreferredNames names(store.Names);

    if (options.Who == 0) {
        // Everybody with a dated birth or death, in id order.
        VisitBirthDeathDates(store.PersonalFacts,
                             [&](RecordId id, const GenDate& birth, const GenDate& death) {
                                 const GenPerson* person = store.People.Find(id);
                                 // Facts whose person has no record are passed over here. For a
                                 // chosen list of people, below, the same gap is reported and ends
                                 // the collection.
                                 if (person == nullptr)
                                     return;
                                 TLineInfo entry{person, names.Of(id), birth, death, 0};
                                 CompleteEntry(entry, today, data);
                                 data.Entries.push_back(entry);
                             });
        return data;
    }

    // The people wanted, in the chart's order.
    std::vector<RecordId> wanted;
    if (options.Who == 2) {
        if (people.empty()) {
            messages.ShowMessageBox(GetErrStr("ERR_TLINENOPRGYBASE"), MkError);
            return data;
        }
        data.Base = store.People.Find(people.front());
        // If no list comes back, nobody is wanted and the depth stays 0, so the report is finished
        // without bars.
        AncDescListPtr list = GetDescendantList(store, data.Base, TimelineProgenyGenerations,
                                                progress, clock, messages);
        if (list) {
            data.ProgenyDepth = list->Depth;
            // The list holds the walk backwards.
            for (auto entry = list->Items.rbegin(); entry != list->Items.rend(); ++entry) {
                if (entry->Number == 0 && entry->Person != nullptr)
                    wanted.push_back(entry->Person->ID);
            }
        }
    } else {
        wanted = people;
    }
    // The wanted ids go in first with unset dates, then a single pass over the facts fills in
    // those that match. An id wanted twice has one pair here but still gets two entries, because
    // the loop below follows the wanted list. It also means the lookup there can't fail.
    std::unordered_map<RecordId, DatePair> dates;
    dates.reserve(wanted.size());
    for (const RecordId id : wanted)
        dates.try_emplace(id);
    VisitBirthDeathDates(store.PersonalFacts,
                         [&dates](RecordId id, const GenDate& birth, const GenDate& death) {
                             const auto found = dates.find(id);
                             if (found != dates.end())
                                 found->second = {birth, death};
                         });
    for (const RecordId id : wanted) {
        const DatePair& pair = dates.at(id);
        // People without either date are left out: CompleteEntry would have nothing to estimate
        // from.
        if (!pair.first.IsSet() && !pair.second.IsSet())
            continue;
        const GenPerson* person = store.People.Find(id);
        // One missing person empties the whole chart rather than leaving a gap in it.
        if (person == nullptr) {
            messages.ShowMessageBox(GetErrStr("ERR_TLINENOBODY"), MkError);
            data.Entries.clear();
            return data;
        }
        TLineInfo entry{person, names.Of(id), pair.first, pair.second, 0};
        CompleteEntry(entry, today, data);
        data.Entries.push_back(entry);
    }
    return data;
}

// Sorts by text keys: birth or death first for orders 0 and 1, then the name, which is the whole
// key for other orders. Entries with equal keys keep the order they were collected in.
void SortTimelineEntries(std::vector<TLineInfo>& entries, int32_t order)
{
    std::vector<std::pair<std::string, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const TLineInfo& entry = entries[i];
        std::string key;
        // The zeros make text order agree with number order: 950 becomes 0000000950 and sorts
        // before 0000012000, whereas unpadded "12000" would come before "950".
        if (order == 0)
            key = fmt::format("{:010d}", entry.Birth.SortValue);
        else if (order == 1)
            key = fmt::format("{:010d}", entry.Death.SortValue);
        if (entry.Name != nullptr)
            key += entry.Name->GetText(6);
        keys.emplace_back(TextSortKey(key), i);
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The keys go before the entries are copied: a chart of everybody in a
    // large database would otherwise hold both at once.
    std::vector<size_t> positions;
    positions.reserve(keys.size());
    for (const auto& [key, i] : keys)
        positions.push_back(i);
    keys = {};
    std::vector<TLineInfo> sorted;
    sorted.reserve(entries.size());
    for (const size_t i : positions)
        sorted.push_back(entries[i]);
    entries = std::move(sorted);
}

// Returns RTF. The progeny title inserts a name that carries markup already, so only the message
// around it may be escaped; the other titles are put together as plain text and escaped whole.
// Without entries or a base person, or with an unknown order, the basic title is used.
std::string TitleOf(const RecordStore& store, const TimelineOptions& options,
                    const TimelineData& data)
{
    if (options.Who == 2) {
        if (data.Entries.empty() || data.Base == nullptr)
            return TextToRtf(GetMsgStr("MSG_TIMLN_BASIC"));
        return FormatMsgWithRtf("MSG_TIMLN_OF",
                                FormatPersonName(&store.Names, data.Base->ID, MarkupRtf, 6));
    }
    std::string_view orderKey;
    switch (options.Order) {
    case 0:
        orderKey = "STR_BIRTHDATE";
        break;
    case 1:
        orderKey = "STR_DEATHDATE";
        break;
    case 2:
        orderKey = "STR_ALPHABETIC";
        break;
    default:
        return TextToRtf(GetMsgStr("MSG_TIMLN_BASIC"));
    }
    return TextToRtf(FormatStr(TextTable::Msg, "MSG_TIMLN_TITLE", GetGeneralStr(orderKey)));
}

// Three cells of a third of the text width each, with the start year at the left, the middle year
// centred and the end year at the right. Both ends are whole decades, so the middle is exact: 1850
// and 1860 give 1855.
std::string YearRow(const TimelineRange& range, bool landscape)
{
    const int edges[3] = {landscape ? 4853 : 3210, landscape ? 9707 : 6420,
                          landscape ? 14560 : 9630};
    return fmt::format(
        "{{\\trowd \\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb28\\trpaddfr3"
        "\\trpaddr56\n\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
        "\\clcbpat11\\cellx{}\n\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clcbpat11"
        "\\cellx{}\n\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
        "\\clcbpat11\\cellx{}\n\\pard\\intbl\\fs18 \\ql{{\\b {}\\b0}}\\cell\n\\pard\\intbl\\fs18 "
        "\\qc{{\\b {}\\b0}}\\cell\n\\pard\\intbl\\fs18 \\qr{{\\b {}\\b0}}\\cell\n\\row}}",
        edges[0], edges[1], edges[2], range.StartYear, (range.StartYear + range.EndYear) / 2,
        range.EndYear);
}

// Five equal cells whose side borders form six ticks. The steps add up to the text width, 5 times
// 1926 being 9630 and 5 times 2912 being 14560, so the outer ticks meet the ends of the scale. A
// range from 1850 to 1900 has a tick every ten years.
std::string TickRow(bool landscape)
{
    std::string row = "{\\fs10\\trowd \\trpaddfl3\\trpaddl56\\trpaddfr3\\trpaddr56\n";
    const int step = landscape ? 2912 : 1926;
    for (int k = 1; k <= 5; ++k)
        row += "\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(k * step) + "\n";
    for (int k = 0; k < 5; ++k)
        row += "\\pard\\intbl\\cell";
    row += "\\row}\n";
    return row;
}

// A bar's row spans the whole width: blank cells without borders stand
// before and after the bar. Writers that take a table's rows as one grid
// (LibreOffice among them) keep one left edge for all rows, ignoring a
// row's own indent, and stretch a shorter row's last cell to the table's
// width; cells from the margin to the margin place each bar in any reader.
void AppendSpacerEdge(std::string& rows, int edge)
{
    // An edge at 0 would make a cell without width. AppendSpacerCell applies the same test, and
    // both must be called with the same edge, or the row would have more edges than cells.
    if (edge > 0)
        fmt::format_to(std::back_inserter(rows), "\\cellx{}", edge);
}

void AppendSpacerCell(std::string& rows, int edge)
{
    if (edge > 0)
        rows += "\\pard\\intbl { }\\cell";
}

// A date as the name row shows it: "-" for an estimate.
std::string ShownDate(const GenDate& date, bool estimated, bool& substituted)
{
    // Returns before the substitute flag is looked at, so the footnote is asked for only by dates
    // that appear in the chart. The flag is set but never cleared here, and so adds up over all
    // rows.
    if (!date.IsSet() || estimated)
        return "-";
    if ((date.Flags & GenDate::SubstituteFlag) != 0)
        substituted = true;
    return date.GetText();
}

} // namespace

// Years from the options take precedence over the extremes. The range is then widened outwards to
// whole decades: 1853 to 1907 becomes 1850 to 1910, while an end of 1900 stays. Returns nothing if
// no usable scale results.
std::optional<TimelineRange> GetTimelineYearRange(const TimelineOptions& options,
                                                  const GenDate& earliestBirth,
                                                  const GenDate& latestDeath)
{
    int32_t start =
        options.StartYear.empty() ? earliestBirth.StartDate.Year : TimelineYear(options.StartYear);
    int32_t end = 0;
    if (!options.EndYear.empty())
        end = TimelineYear(options.EndYear);
    else if (latestDeath.Type == GenDate::Range || latestDeath.Type == GenDate::Dual)
        end = latestDeath.EndDate.Year;
    else
        end = latestDeath.StartDate.Year;
    if (end < start)
        std::swap(start, end);
    // Tested before rounding: 1853 to 1857 is accepted and becomes 1850 to 1860, but 1853 to 1853
    // has no length and is refused.
    if (start == end || start <= 0 || end <= 0 || start > 6000 || end > 6000)
        return std::nullopt;
    TimelineRange range;
    range.StartYear = start - start % 10;
    range.EndYear = end % 10 == 0 ? end : end - end % 10 + 10;
    range.Start = YearDate(range.StartYear, 2);
    range.End = YearDate(range.EndYear, 3);
    return range;
}

// Places a lifetime on the scale, in twips from the left margin, or returns nothing if it shows no
// part there. The position is proportional to the sort value: a quarter of the way along a width
// of 9630 gives 2407, the fraction being cut off.
std::optional<TimelineBar> TimelineBarOf(const TLineInfo& entry, const TimelineRange& range,
                                         int width)
{
    const int64_t s = range.Start.SortValue;
    const int64_t e = range.End.SortValue;
    if (e < s)
        return std::nullopt;
    const int64_t b = entry.Birth.SortValue;
    const int64_t d = entry.Death.SortValue;
    const long double span = static_cast<long double>(e - s);
    const auto x = [&](int64_t value) {
        // A range whose ends sort alike would otherwise divide by zero.
        return span == 0 ? 0
                         : static_cast<int>(static_cast<long double>(width) *
                                            static_cast<long double>(value - s) / span);
    };
    const bool birthEstimated = entry.Estimated == 1;
    const bool deathEstimated = entry.Estimated == 2;
    const std::string age = FormatAgeText(entry.Birth, entry.Death);
    const bool bornInside = s < b && b < e;
    const bool diedInside = s < d && d < e;
    TimelineBar bar;
    using Shape = TimelineBar::Shape;
    // The cases build on one another: first lives that cover the whole scale, then those that only
    // end in it, those that do both, and those that only begin in it. On a scale from 1850 to
    // 1910, a life from 1820 to 1880 is open to the left and runs from 0 to about the middle, with
    // dots before the age.
    if (b < s && d > e) {
        bar = {0, width, Shape::WholeRange, entry.Estimated != 0 ? "...?..." : "..." + age + "..."};
    } else if (diedInside && !bornInside) {
        bar = {0, x(d), Shape::OpenLeft, birthEstimated ? "...?" : "..." + age};
    } else if (diedInside) {
        // Both ends lie on the scale here, yet an estimated one is still drawn open, with a
        // question mark in place of an age that would rest on a guess.
        if (birthEstimated)
            bar = {x(b), x(d), Shape::OpenLeft, "...?"};
        else if (deathEstimated)
            bar = {x(b), x(d), Shape::OpenRight, "?..."};
        else
            bar = {x(b), x(d), Shape::Closed, age};
    } else if (bornInside) {
        bar = {x(b), width, Shape::OpenRight, deathEstimated ? "?..." : age + "..."};
    } else {
        return std::nullopt;
    }
    // Texts that would not fit are left out; a bar is never too thin to see.
    const int barWidth = bar.Right - bar.Left;
    // Up to five characters need 460 twips, longer texts 740. A bar of 500 can show "...60" but
    // not "...60...".
    if (CharacterCount(bar.Text) > 5 && barWidth < 740)
        bar.Text.clear();
    else if (!bar.Text.empty() && barWidth < 460)
        bar.Text.clear();
    // The bar grows to the right, so one that begins close to the end of the scale can reach past
    // the width: 9600 becomes 9710 on 9630. The report then adds no blank cell after it.
    if (barWidth < 110) {
        bar.Text.clear();
        bar.Right = bar.Left + 110;
    }
    return bar;
}

// The result is an index into the document's colour table, used as the fill of the bar's cell. Sex
// codes other than the three named share slot 14.
int TimelineColourSlot(const GenPerson& person, bool colourBySex)
{
    if (!colourBySex)
        return 5;
    switch (person.BirthSex) {
    case BirthSexCode::Male:
        return 13;
    case BirthSexCode::Female:
        return 12;
    case BirthSexCode::Intersex:
        return 15;
    default:
        return 14;
    }
}

ReportDocument BuildTimelineReport(ReportContext& context, const TimelineOptions& options,
                                   const std::vector<RecordId>& people)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    TimelineData data = CollectTimelinePeople(store, options, people, context.Progress,
                                              context.Messages, context.Clock);
    // A progeny chart keeps the order of the descendant list, which sorting would destroy.
    if (options.Who != 2)
        SortTimelineEntries(data.Entries, options.Order);

    const bool landscape = options.Landscape;
    const int width = landscape ? RtfLandscapeTextWidth : RtfPortraitTextWidth;
    RtfWriter writer(context.Settings, landscape ? RtfLandscape : RtfPortrait);
    writer.TitleRtf(TitleOf(store, options, data));
    writer.SubTitle(context.SubTitle);
    writer.Raw("\\pard\\plain\\fs16\n");
    if (context.Output)
        writer.StreamTo(context.Output);

    const std::optional<TimelineRange> range =
        GetTimelineYearRange(options, data.EarliestBirth, data.LatestDeath);
    // Filled in by ShownDate over all rows and read only after the loop, when the footnote is
    // chosen.
    bool birthSubstituted = false;
    bool deathSubstituted = false;
    bool aborted = false;
    if (range) {
        // The scale stands above and below the bars; the bars go to the
        // document as they are made.
        const std::string yearRow = YearRow(*range, landscape);
        const std::string tickRow = TickRow(landscape);
        // The lower scale repeats these rows in reverse, so that the ticks face the bars on both
        // sides.
        writer.Raw(yearRow);
        writer.Raw(tickRow);
        writer.Raw("\\par ");
        const bool includeIds = context.Settings.Option(RptIncludeIds);
        const std::string born = TextToRtf(GetGeneralStr("STR_BORNABBREV"));
        const std::string died = TextToRtf(GetGeneralStr("STR_DIEDABBREV"));
        ReportLoop loop(context.Progress, data.Entries.size(), TimelineProgressThreshold,
                        "MSG_NUMBERTIMLN", "MSG_PRGRSTIMLN");
        for (const TLineInfo& entry : data.Entries) {
            // Stopping leaves only this loop. The lower scale, the notes and the end of the
            // document are still written, so the bars drawn so far form a complete document.
            if (!loop.Next())
                break;
            const std::optional<TimelineBar> bar = TimelineBarOf(entry, *range, width);
            if (!bar)
                continue;
            // An open side has no border, and the text moves towards it, so its dots stand where
            // the bar is cut off. A bar across the whole range has no side borders and a centred
            // text.
            std::string_view borders;
            std::string_view align = "\\qc";
            switch (bar->Kind) {
            case TimelineBar::Shape::WholeRange:
                break;
            case TimelineBar::Shape::OpenLeft:
                borders = "\\clbrdrr\\brdrs\\brdrw10";
                align = "\\ql";
                break;
            case TimelineBar::Shape::Closed:
                borders = "\\clbrdrl\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                break;
            case TimelineBar::Shape::OpenRight:
                borders = "\\clbrdrl\\brdrs\\brdrw10";
                align = "\\qr";
                break;
            }
            std::string rows =
                "{\\trowd \\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb28"
                "\\trpaddfr3\\trpaddr56\n";
            // All edges come before the first cell, and there must be as many of one as of the
            // other. A bar from 2000 to 5000 on a width of 9630 has edges at 2000, 5000 and 9630
            // and three cells; one that fills the width has a single cell. The test for the last
            // blank must therefore be the same in both places.
            AppendSpacerEdge(rows, bar->Left);
            fmt::format_to(
                std::back_inserter(rows),
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10{}\\clcbpat{}\\cellx{}", borders,
                TimelineColourSlot(*entry.Person, options.ColourBySex), bar->Right);
            if (bar->Right < width)
                AppendSpacerEdge(rows, width);
            rows += '\n';
            AppendSpacerCell(rows, bar->Left);
            rows += "\\pard\\intbl";
            rows += align;
            rows += " {";
            rows += TextToRtf(bar->Text);
            rows += "}\\cell";
            if (bar->Right < width)
                AppendSpacerCell(rows, width);
            rows += "\\row}\n";
            // The name starts below its bar if at least 2270 twips remain to the right. Otherwise
            // it gets the full width and is aligned right: in portrait a bar at 7360 keeps its
            // name below it, one at 7361 doesn't.
            const int nameLeft = width - bar->Left < 2270 ? 0 : bar->Left;
            rows += "{\\trowd \\trpaddft3\\trpaddt28\\trpaddfb3\\trpaddb28";
            AppendSpacerEdge(rows, nameLeft);
            fmt::format_to(std::back_inserter(rows), "\\cellx{}\n", width);
            AppendSpacerCell(rows, nameLeft);
            rows += nameLeft == 0 ? "\\pard\\intbl\\qr {" : "\\pard\\intbl\\ql {";
            if (entry.Name != nullptr)
                rows += FormatNameText(*entry.Name, MarkupRtf, includeIds ? 15 : 7);
            // The inner group ends the colour with the dates. An estimated date appears as "-", so
            // a guess is never printed as a fact.
            rows += " {\\cf3 - " + born + ":" +
                    TextToRtf(ShownDate(entry.Birth, entry.Estimated == 1, birthSubstituted)) +
                    ", " + died + ":" +
                    TextToRtf(ShownDate(entry.Death, entry.Estimated == 2, deathSubstituted)) +
                    "}}\\cell\\row}\n";
            writer.Raw(rows);
        }
        aborted = loop.Aborted();
        writer.Raw("\\par ");
        writer.Raw(tickRow);
        writer.Raw(yearRow);
    } else {
        // Without a usable range there is no scale and there are no bars, only a gap before the
        // notes.
        writer.Raw("\\par \\par ");
    }

    writer.Raw("\\pard\\plain\\fs20\n");
    // The notes explain bars, so an empty chart gets none of them.
    if (!data.Entries.empty()) {
        writer.Raw(RtfText("RTF_FNTIMELINE_BASIC"));
        if (options.Who == 2)
            writer.Raw(RtfText("RTF_FNTLPROGENY"));
        WriteSubstituteFootnote(writer, {.Birth = birthSubstituted, .Death = deathSubstituted},
                                SubstituteNoteContinued);
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    // Reaching the limit means that later generations may be missing. The figure in the note is
    // written out here, apart from TimelineProgenyGenerations, so the two have to be changed
    // together.
    if (options.Who == 2 && data.ProgenyDepth >= TimelineProgenyGenerations)
        writer.Raw(FormatRtfNote("RTF_FNLIMITEDPROGENY", "20"));
    // The document must be finished before its text is taken. Both calls are told of an abort, so
    // a partial chart is marked as one.
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

} // namespace kestrin

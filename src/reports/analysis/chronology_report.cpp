/*
 * Turns the date-ordered chronology list into a portrait RTF table with footnotes.
 * BuildChronologyReport fetches the list, puts it into anniversary order when that mode asks for
 * it, and then makes a single pass that writes the rows. The pass carries state from row to row:
 * the last heading shown, whether a run of equal dates is open, and which footnotes are due. It
 * therefore depends on the list's order, since headings and shared days are found by looking at
 * the last heading and the next entry. WhoText and AgeText fill the last two cells and must agree
 * on which partner comes first.
 */
#include "reports/analysis/chronology_report.h"

#include "model/calendar.h"
#include "model/code_tables.h"
#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/fact_types.h"
#include "model/vital_dates.h"
#include "reports/analysis/chronology_list.h"
#include "reports/analysis/report_dates.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>
#include <array>

namespace kestrin {

namespace {

constexpr std::string_view DatePadding = "\\clpadfr3\\clpadr142";
constexpr std::string_view NotesParagraph = "\\pard\\plain\\fs20\n";

// Tells whether a year of this calendar may be compared with Gregorian years when the year
// headings are chosen. User and unknown calendars count as Gregorian here.
bool ReadsAsGregorian(int32_t calendar)
{
    return calendar == codes::CalendarGregorian || calendar == codes::CalendarUser ||
           calendar == codes::CalendarUnknown;
}

// The mode is used directly as an index into the four keys, so it must be 0 to 3;
// BuildChronologyReport checks that before it calls this.
std::string ModeText(int mode)
{
    constexpr std::array<std::string_view, 4> keys = {"MSG_ALLDATES", "MSG_EXACTDATES",
                                                      "MSG_SAMEDATE", "MSG_ANNIV_PLRL"};
    return GetMsgStr(keys[static_cast<size_t>(mode)]);
}

// The person or couple cell, in RTF.
std::string WhoText(const ChronoEntry& entry, uint16_t personOptions, bool includeIds,
                    const std::string& undefined, const std::string& familyIdPrefix)
{
    // An entry without a family is a personal fact or a naming. The caller has already put the id
    // choice into personOptions, so only couples need their id added by hand below.
    if (entry.Family == nullptr)
        return FormatPreferredName(entry.Name, 1, personOptions);
    const auto partner = [&](const GenName* name) {
        return name != nullptr ? FormatPreferredName(name, 1, 7) : undefined;
    };
    // The result is RTF, so both the names and the word for a missing partner must be RTF already.
    // One family id follows the two names, not one id per partner.
    std::string who = partner(entry.Partner1Name) + " & " + partner(entry.Partner2Name);
    if (includeIds)
        who += familyIdPrefix + std::to_string(entry.Family->ID) + "]";
    return who;
}

// Ages come from the table of birth and death dates, not from the entry. Family facts give a text
// for both partners, personal facts one age, and some birth events none.
std::string AgeText(const RecordStore& store, const BirthDeathTable& vital,
                    const ChronoEntry& entry)
{
    const GenDate& date = entry.Fact->Date;
    if (entry.Family != nullptr) {
        const GenFamily& family = *entry.Family;
        // The pair holds copies, so swapping them below leaves the table's own dates as they are
        // for later rows.
        std::pair<GenDate, GenDate> births{vital.Birth(family.PrimeID),
                                           vital.Birth(family.PartnerID)};
        const GenPerson* prime = store.People.Find(family.PrimeID);
        const GenPerson* partner = store.People.Find(family.PartnerID);
        // The ages follow the names, which the list put man first.
        if (SwapsForManFirst(prime, partner))
            SwapDates(births.first, births.second);
        return CoupleAgeText(births, date);
    }
    const RecordId person = entry.Person->ID;
    const GenDate& birth = vital.Birth(person);
    if (entry.Code == NamingEvent)
        return AgeAtEventText(birth, date);
    // These events show the age reached at the death date of the table, whatever date the row
    // itself carries.
    if (DeathFactTypes.contains(entry.Code))
        return FormatAgeText(birth, vital.Death(person));
    if (entry.Code == codes::PersonalBirth ||
        ((birth.Flags & GenDate::SubstituteFlag) != 0 && BirthFactTypes.contains(entry.Code)))
        return {};
    return AgeAtEventText(birth, date);
}

} // namespace

ReportDocument BuildChronologyReport(ReportContext& context, int mode)
{
    // Must come before ModeText, which indexes its table without a check.
    if (mode < ChronologyAllDates || mode > ChronologyAnniversaries)
        return {};
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    // Every mode except the first asks for exact dates, so the same-day comparison below never
    // meets a range.
    ChronologyList list = BuildChronologyList(store, mode == ChronologyAllDates ? 0 : 1);
    // Runs parallel to the list and is filled by the anniversary sort alone; the other modes leave
    // it empty and must not index it.
    std::vector<uint8_t> months;
    if (mode == ChronologyAnniversaries)
        SortChronologyByAnniversary(list, &months);
    const BirthDeathTable vital(store.PersonalFacts);

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_CHRONO_BASIC") + " (" +
                                                              ModeText(mode) + ")");
    writer.TableComment("Chronology Table");
    const std::string yearHeading =
        mode == ChronologyAnniversaries ? std::string() : GetGeneralStr("STR_YEAR");
    const std::string dateHeading = GetGeneralStr("STR_DATE");
    const std::string eventHeading = GetGeneralStr("STR_EVENT");
    const std::string whoHeading = GetGeneralStr("STR_PERSON") + "/" + GetGeneralStr("STR_FAMILY");
    const std::string ageHeading = GetGeneralStr("STR_AGE");
    // The widths rise from cell to cell because each is a right edge. The data row repeats the
    // same numbers, so a column can only be moved by changing both.
    const RtfCell header[] = {{yearHeading, 650},
                              {dateHeading, 2300, RtfAlign::Right, false, false, DatePadding},
                              {eventHeading, 3800},
                              {whoHeading, 8850},
                              {ageHeading, 9630}};
    writer.ListHeaderRow(header);
    writer.StartListRows(9);

    const bool includeIds = context.Settings.Option(RptIncludeIds);
    const uint16_t personOptions = includeIds ? 15 : 7;
    const std::string undefined = TextToRtf(GetGeneralStr("STR_UNDEFINED"));
    const std::string familyIdPrefix = " [" + TextToRtf(GetGeneralStr("STR_FIDABBREV")) + ":\\~";
    std::string headingRtf; // kept from row to row
    // The last year or month shown as a heading. Starting at 0 means that an entry with month 0
    // gets no heading.
    int32_t lastHeading = 0;
    bool inRun = false;
    bool rangeNote = false;
    bool calendarNote = false;
    ReportLoop loop(context.Progress, list.size(), ChronologyProgressThreshold, "MSG_NUMBERCHRONO",
                    "MSG_PRGRSCHRONO");
    for (size_t i = 0; i < list.size(); ++i) {
        // Stopping keeps the rows written so far; the notes are still added and the document is
        // marked as aborted.
        if (!loop.Next())
            break;
        const ChronoEntry& entry = list[i];
        const GenDate& date = entry.Fact->Date;
        // For the dates A, B, B, C the first B opens a run because its neighbour is equal, the
        // second B closes it and is still written, and A and C are skipped. It needs equal dates
        // to be adjacent.
        if (mode == ChronologySameDates) {
            // Every event that shares its day with a neighbour; lone ones
            // are left out.
            if (i + 1 < list.size() && list[i + 1].Fact->Date == date)
                inRun = true;
            else if (inRun)
                inRun = false;
            else
                continue;
        }

        std::string heading;
        if (mode == ChronologyAnniversaries) {
            // The date is worked out again only for the twelve headings.
            int32_t year = 0;
            int32_t month = 0;
            int32_t day = 0;
            // The list is in month order, so a larger month starts a new section: after heading 3,
            // an entry of month 4 writes the next heading and stores 4. If the conversion fails,
            // the heading stays empty and lastHeading is unchanged.
            if (months[i] > lastHeading && DayNumberToDate(DateValToDayNumber(date.StartDate), year,
                                                           month, day, codes::CalendarGregorian)) {
                heading = ToUpperText(GetMonthAbbrev(year, month, codes::CalendarGregorian));
                lastHeading = month;
            }
        } else if (date.StartDate.Year > lastHeading) {
            // Rows of the same year leave the cell blank: 1776, 1776, 1781 shows 1776 once and
            // then 1781.
            heading = std::to_string(date.StartDate.Year);
            // A year of another calendar (a Hebrew 5690) is shown but would
            // hide every later Gregorian year heading if it were kept.
            if (ReadsAsGregorian(date.StartDate.Calendar))
                lastHeading = date.StartDate.Year;
        }
        // The note flags are set after the same-day filter, so a row that was left out cannot
        // cause a footnote.
        if (date.Type != GenDate::Single)
            rangeNote = true;
        if (date.StartDate.Calendar != codes::CalendarGregorian ||
            date.EndDate.Calendar != codes::CalendarGregorian)
            calendarNote = true;

        headingRtf.assign("\\b ");
        AppendTextAsRtf(headingRtf, heading);
        headingRtf += "\\b0 ";
        const std::string dateText = date.GetText();
        const std::string label = ChronoEventLabel(entry);
        const std::string who =
            WhoText(entry, personOptions, includeIds, undefined, familyIdPrefix);
        const std::string age = AgeText(store, vital, entry);
        const RtfCell cells[] = {{headingRtf, 650, RtfAlign::Left, true},
                                 {dateText, 2300, RtfAlign::Right, false, false, DatePadding},
                                 {label, 3800},
                                 {who, 8850, RtfAlign::Left, true},
                                 {age, 9630}};
        writer.ListDataRow(cells);
    }

    writer.NotesStart();
    if (rangeNote) {
        writer.Raw(RtfText("RTF_FNDATERANGE"));
        writer.Raw(NotesParagraph);
        writer.Raw("\\par ");
    }
    // Only this mode sorts and heads the rows by Gregorian month, so only here does a date of
    // another calendar need explaining.
    if (mode == ChronologyAnniversaries && calendarNote) {
        writer.Raw(RtfText("RTF_FNNONGREGORIAN"));
        writer.Raw(NotesParagraph);
        writer.Raw("\\par ");
    }
    writer.Raw("\\par ");
    writer.Raw(NotesParagraph);
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin

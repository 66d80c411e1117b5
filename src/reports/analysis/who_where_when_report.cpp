/*
 * Builds a report of people and their facts, filtered by place and date. BuildWhoWhereWhenReport
 * settles and sorts the list of people, prepares one EventFilter for the whole run, then has
 * Collect refill a shared event list for each person and writes a bar and rows when something
 * matched. While rows are written, two flags note which footnotes will be needed, so the notes can
 * follow the last person. CollectWh3Events offers the same collecting step for one person, with
 * the id checked first.
 */
#include "reports/analysis/who_where_when_report.h"

#include "model/date_checks.h"
#include "model/display_names.h"
#include "model/vital_dates.h"
#include "reports/analysis/personal_chronology_report.h"
#include "reports/framework/name_texts.h"
#include "reports/framework/report_options.h"
#include "reports/framework/substitute_footnote.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// Fact types that never carry a date: caste, cause of death, id number,
// national origin, social security number; celebrant and witness.
bool UndatedType(const GenFact& fact)
{
    // Family and personal facts number their types separately, so the kind is settled before the
    // number is read. Type 14 is undated for a family fact but datable for a personal one, and
    // type 8 the other way round.
    if (fact.IsFamilyFact())
        return fact.Type == 1 || fact.Type == 14;
    switch (fact.Type) {
    case 8:
    case 9:
    case 24:
    case 27:
    case 38:
        return true;
    default:
        return false;
    }
}

// The test of one run, worked out once: the upper-cased place and the
// limit's bounds.
class EventFilter
{
  public:
    EventFilter(std::string_view place, const GenDate& limit)
        : place_(ToUpperText(Trim(place))), limitSet_(limit.IsSet()), limit_(limit)
    {
    }

    // A fact must pass each test in turn. An empty place or an unset limit switches its own test
    // off, so with both empty every fact of a datable type is taken.
    bool Takes(const GenFact& fact) const
    {
        if (UndatedType(fact))
            return false;
        if (limitSet_ && !fact.Date.IsSet())
            return false;
        if (!place_.empty() && ToUpperText(fact.Place).find(place_) == std::string::npos)
            return false;
        return !limitSet_ || limit_.Accepts(fact.Date);
    }

  private:
    std::string place_;
    bool limitSet_;
    DateLimitCheck limit_;
};

// The entries hold pointers to the store's facts, not copies, so the list is usable only while
// those facts stay in place.
void Collect(const RecordStore& store, PersonTimeline& events, RecordId personId,
             const EventFilter& filter)
{
    events.clear();
    const auto add = [&events](const GenFact& fact, int32_t code) {
        TimelineEntry& entry = events.emplace_back();
        // Personal and family facts share one list, so family codes are shifted by FamilyBase to
        // keep type 6 of one kind apart from type 6 of the other.
        entry.EventCode = code;
        entry.ShownFact = &fact;
    };
    for (const auto& [key, fact] : store.PersonalFacts.Range(personId)) {
        if (filter.Takes(fact))
            add(fact, fact.Type);
    }
    for (const GenFamily* family : store.FamiliesOfPartner(personId)) {
        for (const auto& [key, fact] : store.FamilyFacts.Range(family->ID)) {
            if (filter.Takes(fact))
                add(fact, fact.Type + timeline::FamilyBase);
        }
    }
    // The sort is stable, so facts with the same sort value keep the order of collection, personal
    // before family.
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.ShownFact->Date.GetSortValue() < b.ShownFact->Date.GetSortValue();
    });
}

} // namespace

bool CollectWh3Events(const RecordStore& store, PersonTimeline& events, RecordId personId,
                      std::string_view place, const GenDate& limit)
{
    // Cleared before the id is checked, so a refused call does not leave the previous person's
    // events behind. True means that the person exists; the list may still be empty.
    events.clear();
    if (personId == 0 || !store.People.Contains(personId))
        return false;
    Collect(store, events, personId, EventFilter(place, limit));
    return true;
}

std::string WhoWhereWhenTitleWords(std::string_view place, const GenDate& limit)
{
    const std::string trimmed = Trim(place);
    const std::string date = limit.IsSet() ? WhoWhereWhenDateText(limit, limit.GetText()) : "";
    std::string words = trimmed;
    if (!words.empty() && !date.empty())
        words += ", ";
    words += date;
    // The place "York" without a limit gives "(York)"; with neither, the brackets are dropped as
    // well.
    return words.empty() ? words : "(" + words + ")";
}

ReportDocument BuildWhoWhereWhenReport(ReportContext& context, int who, std::string_view place,
                                       const GenDate& limit, std::span<const RecordId> selection)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    std::vector<RecordId> people;
    if (who == WhoWhereWhenSelectedPeople) {
        for (const RecordId id : selection) {
            // Picked ids that are not in the store are dropped here, so the loops below deal with
            // known people.
            if (store.People.Contains(id))
                people.push_back(id);
        }
    } else {
        people.reserve(store.People.size());
        for (const auto& [id, person] : store.People)
            people.push_back(id);
    }
    people = SortPeopleByName(store, context.Display, std::move(people));
    // Returns before a document is started, so an empty choice gives an empty document without a
    // title.
    if (people.empty())
        return ReportDocument();

    const bool includeIds = context.Settings.Option(RptIncludeIds);
    RtfWriter writer =
        context.StartDocument(RtfPortrait, FormatStr(TextTable::Msg, "MSG_WH3_TITLE",
                                                     WhoWhereWhenTitleWords(place, limit)));
    WriteTimelineHeader(writer);

    const EventFilter filter(place, limit);
    // 15 is 7 plus the bit 8, which is added when the settings ask for ids.
    const uint16_t barOptions = includeIds ? 15 : 7;
    bool rangeShown = false;
    bool substituteShown = false;
    PersonTimeline events;
    ReportLoop loop(context.Progress, people.size(), WhoWhereWhenProgressThreshold, "MSG_NMBRPWH3",
                    "MSG_PRGRSPWH3");
    for (const RecordId personId : people) {
        // Stopping leaves the loop but not the function: the notes are still written, and the
        // result carries the aborted state.
        if (!loop.Next())
            break;
        Collect(store, events, personId, filter);
        // A person without a matching event gets no bar and sets no footnote flag.
        if (events.empty())
            continue;
        GenDate birth;
        GenDate death;
        GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
        std::string bar = FormatPersonName(&store.Names, personId, 1, barOptions);
        const std::string lifeDates = FormatLifeDates(birth, death, 1);
        if (!lifeDates.empty()) {
            bar += "{\\fs16   {[" + TextToRtf(lifeDates) + "]}}";
            // The flag is set only when the life dates are printed, since the footnote explains a
            // mark in that text.
            if (((birth.Flags | death.Flags) & GenDate::SubstituteFlag) != 0)
                substituteShown = true;
        }
        WriteTimelineBar(writer, bar);
        const TimelineLife life{birth, death};
        for (const TimelineEntry& entry : events) {
            const GenDate& date = entry.ShownFact->Date;
            if (date.Type == GenDate::Range || date.Type == GenDate::Dual)
                rangeShown = true;
            if ((date.Flags & GenDate::SubstituteFlag) != 0)
                substituteShown = true;
            WriteTimelineRow(writer, FormatTimelineEntry(store, entry, personId, includeIds, life),
                             false);
        }
    }
    events.clear();

    writer.NotesStart();
    if (rangeShown) {
        writer.Raw(RtfText("RTF_FNDATERANGE"));
        writer.Raw("\\pard\\plain\\fs20\n\\par ");
    }
    // One mark stands for every substituted date, so both lines are given.
    WriteSubstituteFootnote(writer, {.Birth = substituteShown, .Death = substituteShown});
    writer.Raw("\\par \\pard\\plain\\fs20\n");
    // The document is finished before Take hands its text to the result.
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin

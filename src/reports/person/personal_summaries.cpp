/*
 * Turns lists of person ids into RTF documents. The summary builders differ mainly in how they
 * pick and order the ids; apart from the single-person one, they hand the list to WriteSummaries,
 * which runs one SummarySections object and one writer over it. The filiation builder picks its
 * own people and writes a name line and a parents table for each, with no progress loop. In all of
 * them FinishDocument comes before Take, which hands over the finished text.
 */
#include "reports/person/personal_summaries.h"

#include "model/display_names.h"
#include "model/progress.h"
#include "reports/framework/name_texts.h"
#include "reports/person/summary_sections.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <algorithm>

namespace kestrin {

namespace {

// One person's summary: its own evidence sets, title, sub-title and body.
void WritePersonBlock(RtfWriter& writer, SummarySections& sections, std::string_view subTitle,
                      RecordId personId)
{
    // The sections object serves the whole run, so this has to come before the body is built;
    // otherwise evidence gathered for the previous person would carry over into this one.
    sections.ClearEvidence();
    writer.Title(GetMsgStr("MSG_PSUM_BASIC") + " " + std::to_string(personId));
    writer.SubTitle(subTitle);
    writer.Raw(sections.BuildPersonSummaryBody(personId, 0, true));
}

// The loop of every run over several people: a page break after each
// summary but the last; the progress window above the threshold, whose
// Abort ends the run before the next person (after the break, so the note
// that the report is incomplete stands on a page of its own).
ReportDocument WriteSummaries(ReportContext& context, const ReportSettings& settings,
                              const std::vector<RecordId>& people,
                              RtfFooterKind footer = RtfFooterKind::WithPageNumber)
{
    WaitCursorGuard cursor(context.Cursor);
    SummarySections sections(context.Store, settings, context.DatabaseFolder);
    RtfWriter writer = OpenPortraitDocument(context);
    ReportLoop loop(context.Progress, people.size(), PersonalSummariesProgressThreshold,
                    "MSG_NMBRPSUM", "MSG_PRGRSPSUM");
    for (size_t k = 0; k < people.size(); ++k) {
        // Leaving the loop keeps the summaries written so far: the document is still finished and
        // returned, with the aborted flag set both times.
        if (!loop.Next())
            break;
        WritePersonBlock(writer, sections, context.SubTitle, people[k]);
        if (k + 1 < people.size())
            writer.Raw("\\par \\page \n");
    }
    context.FinishDocument(writer, loop.Aborted(), footer);
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace

std::vector<RecordId> PeopleByName(const RecordStore& store)
{
    // The sort key is worked out once per person instead of at each comparison. Pairs compare by
    // key first and by id second, so people with equal names always come out in id order.
    std::vector<std::pair<std::string, RecordId>> keyed;
    keyed.reserve(store.People.size());
    for (const auto& [id, person] : store.People)
        keyed.emplace_back(TextSortKey(GetPersonNameStyled(&store.Names, id, 0)), id);
    std::sort(keyed.begin(), keyed.end());
    std::vector<RecordId> ids;
    ids.reserve(keyed.size());
    for (const auto& [key, id] : keyed)
        ids.push_back(id);
    return ids;
}

ReportDocument BuildPersonalSummaryReport(ReportContext& context, RecordId personId)
{
    // A single person needs no ReportLoop, so this report cannot be aborted and FinishDocument
    // gets a plain false.
    SummarySections sections(context.Store, context.Settings, context.DatabaseFolder);
    RtfWriter writer = OpenPortraitDocument(context);
    WritePersonBlock(writer, sections, context.SubTitle, personId);
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

ReportDocument BuildSelectedPersonalSummaries(ReportContext& context,
                                              const std::vector<RecordId>& people, bool pageNumbers)
{
    // The ids are used just as given: the order is kept, an id listed twice gets two summaries,
    // and an empty list gives a document with no summary in it.
    return WriteSummaries(context, context.Settings, people,
                          pageNumbers ? RtfFooterKind::WithPageNumber
                                      : RtfFooterKind::WithoutPageNumber);
}

ReportDocument BuildAllPersonalSummaries(ReportContext& context, SummaryOrder order)
{
    std::vector<RecordId> people;
    if (order == SummaryOrder::ByName) {
        // This guard covers only the collecting and sorting; it ends with the block, before
        // WriteSummaries puts up its own.
        WaitCursorGuard cursor(context.Cursor);
        people = PeopleByName(context.Store);
    } else {
        people.reserve(context.Store.People.size());
        // Nothing is sorted here: the id order of the report is the order in which the store walks
        // its people.
        for (const auto& [id, person] : context.Store.People)
            people.push_back(id);
    }
    return WriteSummaries(context, context.Settings, people);
}

ReportDocument BuildLinePersonalSummaries(ReportContext& context, const ANCDESCLIST* line,
                                          bool descendants)
{
    std::vector<RecordId> people;
    // A null line leaves the list empty, and the run then yields a document without summaries
    // rather than failing.
    if (line != nullptr) {
        for (const AncDesc& entry : *line) {
            if (entry.Number != 1 && entry.Person != nullptr)
                people.push_back(entry.Person->ID);
        }
    }
    // The run's own copy: Report Setup keeps the user's choice.
    ReportSettings settings = context.Settings;
    // The flag is added to whatever options are already set. For an ancestor line the copy goes
    // through unchanged.
    if (descendants)
        settings.ReportOptions |= RptChildrenInSummaries;
    return WriteSummaries(context, settings, people);
}

std::vector<RecordId> CollectFiliationPeople(const RecordStore& store)
{
    std::vector<std::pair<std::string, RecordId>> keyed;
    for (const auto& [id, person] : store.People) {
        // Someone with no parent family is left out, and so is someone with a single family whose
        // Packed value is 0. One family with any other value, or two families whatever their
        // values, puts the person on the list.
        const ParentFamilyList families = ListParentFamiliesOf(store, id);
        // The birth family placed first carries 0; any other relation on
        // either side, or a second family, is worth listing.
        if (families.size() >= 2 || (families.size() == 1 && families.front().Packed() != 0))
            keyed.emplace_back(TextSortKey(GetPersonNameStyled(&store.Names, id, 0)), id);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<RecordId> ids;
    ids.reserve(keyed.size());
    for (const auto& [key, id] : keyed)
        ids.push_back(id);
    return ids;
}

ReportDocument BuildFiliationReport(ReportContext& context)
{
    // The guard is set before the people are collected, so it covers the scan of the whole store
    // as well as the writing.
    WaitCursorGuard cursor(context.Cursor);
    const std::vector<RecordId> people = CollectFiliationPeople(context.Store);
    SummarySections sections(context.Store, context.Settings, context.DatabaseFolder);
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_RPT_FILIAT"));
    // The brace at the start closes the group opened by "\ltrpar\fs20{", so the two must be used
    // together. The paragraph then ends and the text falls back from 10 to 9 points, as RTF counts
    // sizes in half points.
    constexpr std::string_view LineEnd = "}\\par \\pard\\plain\\fs18\n";
    // With nobody to list, this one message line is the whole body, because the loop below has
    // nothing to do.
    if (people.empty())
        writer.Raw("\\ltrpar\\fs20{" + TextToRtf(GetMsgStr("MSG_NONE2RPT")) + std::string(LineEnd));
    for (const RecordId id : people) {
        writer.Raw("\\ltrpar\\fs20{" +
                   FormatPersonName(&context.Store.Names, id, MarkupRtf,
                                    context.Display.NameOptions(0x17)) +
                   std::string(LineEnd));
        writer.Raw(sections.BuildSummaryParentsTable(id, false));
        writer.Raw("\\par ");
    }
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

} // namespace kestrin

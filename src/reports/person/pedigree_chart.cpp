/*
 * Draws ancestor charts as RTF table rows. BuildPedigreeReport takes people from a queue, and for
 * each one BuildPedigreeChart numbers and sorts the ancestor list, walks the fixed row layout and
 * fills the matching row template with texts from ChartBuilder. Two things flow back from a chart
 * to the report: the substitute-date notes, which decide on the footnote below it, and in
 * full-ancestry mode the further people put into the queue, which keep the report loop going.
 */
#include "reports/person/pedigree_chart.h"

#include "model/anc_desc.h"
#include "model/blood_relative.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/message_box.h"
#include "model/vital_dates.h"
#include "reports/framework/digests.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace kestrin {

namespace {

// How a template's cell looks: the boxes of the chart have all four
// borders, a piece of a vertical connecting line only the right one.
enum class CellKind { Plain, Line, Box };

// One cell of a row template. RightEdge is measured in twips from the left side of the table, not
// as a width, so the cells of a row are listed left to right with rising edges.
struct TemplateCell
{
    int RightEdge;
    CellKind Kind;
    bool HasText;
};

// RTF wants all cell definitions of a row before the first cell's content, and matches them by
// position. That is why the cells are walked twice, in the same order.
std::string MakeTemplate(std::initializer_list<TemplateCell> cells, bool wideRightPadding = false)
{
    std::string row = "\\trowd\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28"
                      "\\trpaddfr3";
    row += wideRightPadding ? "\\trpaddr400\n" : "\\trpaddr28\n";
    for (const TemplateCell& cell : cells) {
        if (cell.Kind == CellKind::Box)
            row += "\\clbrdrt\\brdrs\\brdrw20\\brdrcf1\\clbrdrb\\brdrs\\brdrw20\\brdrcf1"
                   "\\clbrdrl\\brdrs\\brdrw20\\brdrcf1\\clbrdrr\\brdrs\\brdrw20\\brdrcf1";
        else if (cell.Kind == CellKind::Line)
            row += "\\clbrdrr\\brdrs\\brdrw20\\brdrcf1\\brdrcf1";
        row += "\\cellx" + std::to_string(cell.RightEdge) + "\n";
    }
    // Only cells with HasText receive a "%s", so FillTemplate's texts count those cells and not
    // all cells of the row.
    for (const TemplateCell& cell : cells)
        row += cell.HasText ? "\\pard\\intbl\\fs16 {%s}\\cell\n" : "\\pard\\intbl\\fs16 \\cell\n";
    row += "\\row\n";
    return row;
}

// The template with its "%s" marks replaced by the texts in turn. The texts
// are RTF already and are never read as formats.
std::string FillTemplate(std::string_view rowTemplate,
                         std::initializer_list<std::string_view> texts)
{
    // The search runs over the template alone and resumes behind each mark, so a "%s" inside an
    // inserted name stays as it is. Marks left over when the texts run out become empty, and
    // surplus texts are dropped.
    std::string row;
    row.reserve(rowTemplate.size() + 256);
    auto text = texts.begin();
    size_t start = 0;
    for (size_t at = rowTemplate.find("%s"); at != std::string_view::npos;
         at = rowTemplate.find("%s", start)) {
        row.append(rowTemplate, start, at - start);
        if (text != texts.end())
            row += *text++;
        start = at + 2;
    }
    row.append(rowTemplate, start, std::string_view::npos);
    return row;
}

// The ancestor list entry's Ahnentafel number from its generation and path
// code (one bit per step up, the first step highest, 1 for a father).
int32_t PedigreeNumber(const AncDesc& entry)
{
    // Fathers carry the higher path code but need the lower number, so the code is subtracted from
    // the generation's last number. The father's father has generation 2 and code 3, giving 8 - 1
    // - 3 = 4; the mother's mother has code 0 and gives 7; the subject, generation 0 and code 0,
    // gives 1.
    return static_cast<int32_t>((int64_t{1} << (entry.Generation + 1)) - 1 - entry.Number);
}

// Makes the box texts of one chart and records on the way which substitute dates they used. It
// keeps references to the store and to the caller's notes, so both must outlive it.
class ChartBuilder
{
  public:
    ChartBuilder(ReportContext& context, PedigreeNotes& notes)
        : store_(context.Store), notes_(notes), includeIds_(context.Settings.Option(RptIncludeIds))
    {
    }

    // Name and birth and death digest of a box.
    std::string PersonText(const GenPerson& person)
    {
        // The two option values differ only by 8, the bit that follows the include-IDs setting;
        // PartnersText does the same with 14 and 6.
        std::string text =
            FormatPersonName(&store_.Names, person.ID, MarkupRtf, includeIds_ ? 15 : 7);
        GenFact birth;
        GenFact death;
        GetBirthDeathFactCopies(store_.PersonalFacts, birth, death, person.ID);
        const std::string digest = DigestFactPair(MarkupRtf, 1, &birth, &death);
        if (!digest.empty())
            text += ". " + digest;
        // The notes are only ever switched on here, so one substitute date in any box is enough
        // for the whole chart and a later box cannot clear it.
        notes_.Birth = notes_.Birth || IsSubstitute(birth.Date);
        notes_.Death = notes_.Death || IsSubstitute(death.Date);
        return text;
    }

    // The subject's partners by union date, each with the union's start.
    std::string PartnersText(RecordId personId)
    {
        FamilyList families;
        ListFamiliesOfPartnerSorted(store_, families, personId, true);
        std::string text;
        for (const GenFamily* family : families) {
            if (family == nullptr)
                continue;
            if (!text.empty())
                text += ";\\line\n";
            // Takes whichever partner slot does not hold this person. An empty slot, or an ID with
            // no person in the store, is shown as an undefined partner, so the union and its date
            // still appear.
            const RecordId other =
                family->PrimeID == personId ? family->PartnerID : family->PrimeID;
            if (other != 0 && store_.People.Contains(other))
                text += FormatPersonName(&store_.Names, other, MarkupRtf, includeIds_ ? 14 : 6);
            else
                text += TextToRtf(GetGeneralStr("STR_NDEFPARTNR"));
            GenDate start;
            GenDate end;
            GetUnionDates(store_.FamilyFacts, start, end, family->ID);
            // A union without a start date gets no bracket at all, instead of an abbreviation with
            // nothing behind it.
            const std::string date = start.IsSet() ? start.GetText() : std::string();
            if (!date.empty())
                text += " (" + TextToRtf(GetGeneralStr("STR_MARRYABBREV")) + ":" + TextToRtf(date) +
                        ")";
            notes_.Marriage = notes_.Marriage || IsSubstitute(start);
        }
        return text;
    }

  private:
    const RecordStore& store_;
    PedigreeNotes& notes_;
    bool includeIds_;
};

} // namespace

// Built on the first call and shared by all later charts. The edges 390, 2600 and 5210 are also
// the left edges of the parent, grandparent and great-grandparent boxes, so a Line cell ending
// there draws its line flush with those boxes. An edge that is moved has to move in every template
// using it.
const std::array<std::string, 12>& PedigreeRowTemplates()
{
    using enum CellKind;
    static const std::array<std::string, 12> templates = {
        MakeTemplate({{5210, Plain, false}, {9630, Box, true}}),
        MakeTemplate({{5210, Line, false}, {9630, Plain, false}}),
        MakeTemplate({{2600, Plain, false}, {7820, Box, true}, {9630, Plain, false}}),
        MakeTemplate({{2600, Line, false}, {5210, Line, false}, {9630, Plain, false}}),
        MakeTemplate({{2600, Line, false}, {5210, Plain, false}, {9630, Box, true}}),
        MakeTemplate({{390, Plain, false}, {4810, Box, true}, {9630, Plain, false}}),
        MakeTemplate(
            {{390, Line, false}, {2600, Line, false}, {5210, Plain, false}, {9630, Box, true}}),
        MakeTemplate(
            {{390, Line, false}, {2600, Line, false}, {5210, Line, false}, {9630, Plain, false}}),
        MakeTemplate(
            {{390, Line, false}, {2600, Plain, false}, {7820, Box, true}, {9630, Plain, false}}),
        MakeTemplate({{390, Line, false}, {5210, Line, false}, {9630, Plain, false}}),
        MakeTemplate({{390, Line, false}, {5210, Plain, true}, {9630, Box, true}}, true),
        MakeTemplate({{4810, Box, true}, {9630, Plain, false}}),
    };
    return templates;
}

std::string BuildPedigreeChart(ReportContext& context, RecordId personId, PedigreeNotes& notes,
                               PedigreeQueue* queue)
{
    const RecordStore& store = context.Store;
    const GenPerson* subject = store.People.Find(personId);
    if (subject == nullptr)
        return {};

    // Generation 4 is not drawn; it tells which great-grandparents have
    // known parents.
    AncDescListPtr list =
        GetAncestorList(store, subject, 4, context.Progress, context.Clock, context.Messages);
    // With no ancestor list the chart is still drawn, with the subject as its only person.
    if (!list)
        list = std::make_unique<ANCDESCLIST>();
    // The subject goes in as generation 0 with code 0, before the renumbering, so that the same
    // formula makes it number 1. The renumbering in turn has to come before the sort, because
    // findNumber searches by the new numbers.
    AddAncDesc(list.get(), AncDesc{0, 0, subject}, 1);
    for (AncDesc& entry : *list)
        entry.Number = PedigreeNumber(entry);
    std::stable_sort(list->begin(), list->end(), CompareAncDescNumber);
    const auto findNumber = [&list](int32_t number) -> const GenPerson* {
        const auto found = std::lower_bound(list->begin(), list->end(), AncDesc{0, number, nullptr},
                                            CompareAncDescNumber);
        // Several entries may share a number, and entries without a person are passed over. The
        // stable sort makes the first usable one in list order win.
        for (auto it = found; it != list->end() && it->Number == number; ++it) {
            if (it->Person != nullptr)
                return it->Person;
        }
        return nullptr;
    };

    ChartBuilder builder(context, notes);
    const std::array<std::string, 12>& templates = PedigreeRowTemplates();
    std::string partners;
    std::string chart;
    for (int r = 0; r < static_cast<int>(PedigreeRowNumbers.size()); ++r) {
        const int n = PedigreeRowNumbers[static_cast<size_t>(r)];
        // The lower half mirrors the upper one: row 14 with grandparent 6 uses template 22 - 14 =
        // 8, the template of row 8 with grandparent 5.
        const std::string& rowTemplate = templates[static_cast<size_t>(r <= 11 ? r : 22 - r)];
        if (n == 0) {
            chart += rowTemplate;
            continue;
        }
        std::string text;
        if (const GenPerson* person = findNumber(n)) {
            text = builder.PersonText(*person);
            // The subject stands in row 11, so the partners' text is ready when row 12 needs it.
            if (n == 1)
                partners = builder.PartnersText(person->ID);
            // Person n has the parents 2n and 2n + 1. For great-grandparent 8 these are 16 and 17,
            // which are in the list only because one generation more than drawn was fetched.
            if (n >= 8 && (findNumber(2 * n) != nullptr || findNumber(2 * n + 1) != nullptr)) {
                text += "{ [\\i " + TextToRtf(GetMsgStr("MSG_MORE_ANC")) + "...\\i0 ]}";
                // The insertion fails for somebody charted or queued before, so an ancestor
                // reached by two lines gets a single chart. The mark for more ancestors is written
                // either way.
                if (queue != nullptr && queue->Seen.insert(person->ID).second)
                    queue->Waiting.push_back(person->ID);
            }
        }
        // Rows 10 and 12 share the template with two text cells, and the partners belong in the
        // lower one. Row 10 must still pass an empty first text, or the ancestor's text would land
        // in the left cell.
        if (r == 10)
            chart += FillTemplate(rowTemplate, {"", text});
        else if (r == 12)
            chart += FillTemplate(rowTemplate, {partners, text});
        else
            chart += FillTemplate(rowTemplate, {text});
    }
    return chart;
}

ReportDocument BuildPedigreeReport(ReportContext& context, RecordId personId, int mode)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    PedigreeQueue queue;
    queue.Waiting.push_back(personId);
    // The starting person counts as seen from the outset, so records that lead back to this person
    // cannot queue a second chart.
    queue.Seen.insert(personId);
    const bool fullAncestry = mode == PedigreeFullAncestry;

    RtfWriter writer(context.Settings, RtfPortrait);
    if (context.Output)
        writer.StreamTo(context.Output);
    int charts = 0;
    while (!queue.Waiting.empty()) {
        // Tested only when somebody is still waiting: the message appears on the attempt at chart
        // 301, and a run of exactly 300 charts ends without it.
        if (++charts > PedigreeChartLimit) {
            context.Messages.ShowMessageBox(
                FormatStr(TextTable::Msg, "MSG_PDGREE_LIMIT", PedigreeChartLimit), MkInformation);
            break;
        }
        const RecordId id = queue.Waiting.front();
        queue.Waiting.pop_front();
        // Fresh for each chart, so that a footnote speaks only of the dates in the chart above it.
        PedigreeNotes notes;
        writer.TitleRtf(
            FormatMsgWithRtf("MSG_PDGREE_BASIC", FormatPersonName(&store.Names, id, MarkupRtf, 6)));
        writer.SubTitle(context.SubTitle);
        writer.Raw("\\pard\\plain\\fs18\n");
        // Without a queue nothing is added to the waiting list, and the loop ends after this one
        // chart. The footnote has to come later because this call fills the notes.
        writer.Raw(BuildPedigreeChart(context, id, notes, fullAncestry ? &queue : nullptr));
        writer.Raw("\\pard\\plain\\fs20\n");
        if (WriteSubstituteFootnote(writer, notes))
            writer.Raw("\\pard\\plain\\fs20\n\\par ");
        writer.Raw("\\par ");
        // Asked after the chart is built, since building it may have queued the next person.
        if (!queue.Waiting.empty())
            writer.PageBreak();
    }
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

} // namespace kestrin

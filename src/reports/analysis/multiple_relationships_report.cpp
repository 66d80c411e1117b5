/*
 * Builds an RTF report in two passes over one name-sorted list of people. Each pass calls a
 * section builder per person, which returns a finished RTF table, or an empty string when the
 * person has fewer than two families of that kind. The pass writes its heading just before the
 * first non-empty section and skips the empty ones. Both passes share one progress loop and one
 * writer, so an abort stops further sections while those already written still go into the
 * document.
 */
#include "reports/analysis/multiple_relationships_report.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/family_lists.h"
#include "model/vital_dates.h"
#include "reports/analysis/people_order.h"
#include "reports/framework/name_texts.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <utility>

namespace kestrin {

namespace {

// \trowd resets the row settings, so this padding has to follow it in every row, header rows
// included.
constexpr std::string_view RowPadding =
    "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28\\trpaddfr3\\trpaddr28\n";
// Cell settings apply to the cell that the next \cellx closes, so the border words have to come
// before it.
constexpr std::string_view TopAndBottom =
    "\\clbrdrt\\brdrs\\brdrw10\\brdrcf8\\clbrdrb\\brdrs\\brdrw10\\brdrcf8";
constexpr std::string_view Bottom = "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8";
// Right padding for the date column: its text is right-aligned and would otherwise end close
// against the left-aligned text of the next column.
constexpr std::string_view Padded = "\\clpadfr3\\clpadr142";

constexpr int32_t MarriageFact = 6;
constexpr int32_t UnionFact = 12;

// The name arrives as RTF and is not escaped again. Its group keeps its formatting from spreading,
// and \pard\plain clears paragraph and character settings before the table starts.
std::string NameLine(const RecordStore& store, RecordId personId, uint16_t nameOptions)
{
    return "\\ltrpar\\fs20{" + FormatPersonName(&store.Names, personId, MarkupRtf, nameOptions) +
           "}\\par \\pard\\plain\\fs18\n";
}

// A header cell: alignment word and label (escaped here).
void HeaderCell(std::string& out, std::string_view align, std::string_view label)
{
    out += "\\pard\\intbl\\fs18 ";
    out += align;
    out += "{\\b " + TextToRtf(label) + "\\b0}\\cell\n";
}

// Takes finished RTF: callers pass plain text through TextToRtf first, but not names, whose markup
// would be escaped into visible control words.
void DataCell(std::string& out, std::string_view align, std::string_view rtf)
{
    out += "\\pard\\intbl\\fs18 ";
    out += align;
    out += "{";
    out += rtf;
    out += "}\\cell\n";
}

// A parent's name, or "Undefined parent" for an empty slot.
std::string ParentName(const RecordStore& store, RecordId id, uint16_t nameOptions)
{
    if (id == 0 || !store.People.Contains(id))
        return TextToRtf(GetGeneralStr("STR_NDEFPARENT"));
    return FormatPersonName(&store.Names, id, MarkupRtf, nameOptions);
}

// A missing person gives 0, which matches neither sex test in the parents table, so an empty slot
// does not cause a swap by itself.
uint8_t SexOf(const RecordStore& store, RecordId id)
{
    const GenPerson* person = store.People.Find(id);
    return person != nullptr ? person->BirthSex : 0;
}

// The first marriage or union fact of the family, in stored order.
const GenFact* UnionFactOf(const RecordStore& store, RecordId familyId)
{
    FactIndex unions;
    CollectUnionFacts(store.FamilyFacts, unions, familyId);
    for (const auto& [owner, fact] : unions) {
        if (fact->Type == MarriageFact || fact->Type == UnionFact)
            return fact;
    }
    // A family with neither type gives null; its row is still written, with empty date and place
    // cells.
    return nullptr;
}

} // namespace

std::string BuildMultiParentsSection(const RecordStore& store, RecordId personId,
                                     uint16_t nameOptions)
{
    ParentFamilyList parents;
    if (ListParentFamilies(store, parents, personId) < 2)
        return {};
    std::string out = NameLine(store, personId, nameOptions);
    out += "{\\*\\nevracomment Multi-Parents Table}\n\\trowd\\trhdr";
    out += RowPadding;
    // These are right edges, not widths: a name column is 3670 - 600 = 3070 wide, a relation
    // column 5115 - 3670 = 1445. The five edges have to match the five header cells below.
    for (const int edge : {600, 3670, 5115, 8185, 9630})
        out += fmt::format("{}\\clcbpat5\\cellx{}\n", TopAndBottom, edge);
    const std::string parent = GetKinStr("REL_P");
    const std::string relationship = GetKinStr("REL_RELATIONSHIP");
    HeaderCell(out, "\\ql", GetGeneralStr("STR_FIDABBREV"));
    for (const std::string* label : {&parent, &relationship, &parent, &relationship})
        HeaderCell(out, "\\ql", *label);
    out += "\\row\n";

    for (const ParentFamily& entry : parents) {
        const GenFamily& family = *entry.Family;
        RecordId first = family.PrimeID;
        RecordId second = family.PartnerID;
        int32_t firstRelation = entry.ToPrime;
        int32_t secondRelation = entry.ToPartner;
        // The father first.
        if (SexOf(store, first) == 2 || SexOf(store, second) == 1) {
            // The relations move with their ids, or each would stand beside the wrong parent. With
            // sex 0 first and sex 1 second, the second test alone causes the swap; with both 0 the
            // stored order stays.
            std::swap(first, second);
            std::swap(firstRelation, secondRelation);
        }
        out += "\\trowd";
        out += RowPadding;
        for (const int edge : {600, 3670, 5115, 8185, 9630})
            out += fmt::format("{}\\cellx{}\n", Bottom, edge);
        DataCell(out, "\\ql", std::to_string(family.ID));
        DataCell(out, "\\ql", ParentName(store, first, nameOptions));
        DataCell(out, "\\ql", TextToRtf(Relations().Label(firstRelation)));
        DataCell(out, "\\ql", ParentName(store, second, nameOptions));
        DataCell(out, "\\ql", TextToRtf(Relations().Label(secondRelation)));
        out += "\\row\n";
    }
    // \pard clears \intbl and so ends the table; without it the next paragraph would still count
    // as table text.
    out += "\\pard\\plain\\fs20\n\\par ";
    return out;
}

std::string BuildMultiPartnersSection(const RecordStore& store, RecordId personId,
                                      uint16_t nameOptions)
{
    FamilyList families;
    if (ListFamiliesOfPartnerSorted(store, families, personId, true) < 2)
        return {};
    std::string out = NameLine(store, personId, nameOptions);
    out += "{\\*\\nevracomment Multi-Partners Table}\n\\trowd\\trhdr";
    out += RowPadding;
    for (const int edge : {600, 3670, 5115, 9630}) {
        out += TopAndBottom;
        if (edge == 5115)
            out += Padded;
        out += fmt::format("\\clcbpat5\\cellx{}\n", edge);
    }
    HeaderCell(out, "\\ql", GetGeneralStr("STR_FIDABBREV"));
    HeaderCell(out, "\\ql", GetGeneralStr("STR_PARTNER"));
    HeaderCell(out, "\\qr", GetGeneralStr("STR_UNIONDATE"));
    HeaderCell(out, "\\ql", GetGeneralStr("STR_PLACE") + "/" + GetGeneralStr("STR_DETAIL"));
    out += "\\row\n";

    for (const GenFamily* family : families) {
        const RecordId other = family->PrimeID == personId ? family->PartnerID : family->PrimeID;
        const std::string partner =
            other == 0 ? TextToRtf(GetGeneralStr("STR_NDEFPARTNR"))
                       : FormatPersonName(&store.Names, other, MarkupRtf, nameOptions);
        std::string date;
        std::string where;
        if (const GenFact* fact = UnionFactOf(store, family->ID)) {
            date = fact->Date.GetText();
            where = fact->Place;
            // The separator needs both parts: a place "Oslo" and a detail "church" give "Oslo /
            // church", while either one alone stands without the slash.
            if (!where.empty() && !fact->Detail.empty())
                where += " / ";
            where += fact->Detail;
        }
        out += "\\trowd";
        out += RowPadding;
        out += fmt::format("{}\\cellx600\n{}\\cellx3670\n{}{}\\cellx5115\n{}\\cellx9630\n", Bottom,
                           Bottom, Bottom, Padded, Bottom);
        DataCell(out, "\\ql", std::to_string(family->ID));
        DataCell(out, "\\ql", partner);
        DataCell(out, "\\qr", TextToRtf(date));
        DataCell(out, "\\ql", TextToRtf(where));
        out += "\\row\n";
    }
    out += "\\pard\\plain\\fs20\n\\par ";
    return out;
}

ReportDocument BuildMultipleRelationshipsReport(ReportContext& context)
{
    WaitCursorGuard cursor(context.Cursor);
    const RecordStore& store = context.Store;
    const uint16_t nameOptions = ReportNameOptions(context.Settings).Person;
    const std::vector<RecordId> people = AllPeopleByName(store, context.Display);

    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_MULTIREL_TITLE"));
    // The loop runs 2 * count steps, so its threshold is doubled too: 1001 people make 2002 steps,
    // just above 2000.
    const size_t count = people.size();
    // Two passes over everybody: the progress counts both.
    ReportLoop loop(context.Progress, 2 * count, 2 * MultipleRelationshipsProgressThreshold,
                    "MSG_NMBRMULREL", "MSG_PRGRSMULREL");
    const auto pass = [&](size_t offset, std::string_view headingKey, auto section) {
        bool headed = false;
        for (size_t i = 0; i < count; ++i) {
            // Step numbers run on across the passes: with 3 people the first pass takes steps 0 to
            // 2 and the second 3 to 5.
            if (!loop.NextAt(offset + i))
                return;
            const std::string text = section(store, people[i], nameOptions);
            if (text.empty())
                continue;
            if (!headed) {
                writer.SectionHeading(GetMsgStr(headingKey) + "...");
                headed = true;
            }
            writer.Raw(text);
        }
    };
    pass(0, "MSG_MULTIREL_PARENT", BuildMultiParentsSection);
    // An Abort in the first pass ends the second at once.
    pass(count, "MSG_MULTIREL_PARTNER", BuildMultiPartnersSection);
    writer.NotesStart();
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin

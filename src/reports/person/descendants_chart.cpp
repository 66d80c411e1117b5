/*
 * Turns the descendants of one person into an RTF table where depth shows as indentation. The
 * builder fetches the list of descendants and partners, takes the deepest generation from it to
 * fix the page orientation and the number of columns, and only then starts the document.
 * ChartWriter then emits the header row, one row for a descendant or partner, and the closing row,
 * in that order and straight into the shared RtfWriter. The list is read from its end, and a
 * descendant's first partner shares his row while further partners get rows that name him again.
 */
#include "reports/person/descendants_chart.h"

#include "model/anc_desc.h"
#include "model/display_names.h"
#include "model/message_box.h"
#include "model/vital_dates.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

#include <algorithm>
#include <fmt/format.h>

namespace kestrin {

namespace {

// Plain options for the title and the back-references of partner rows.
constexpr uint16_t ChartNameOptions = 6;

// Small italic dates after a name, or nothing without dates.
std::string LifeDates(const RecordStore& store, RecordId personId)
{
    GenDate birth;
    GenDate death;
    GetBirthDeathDates(store.PersonalFacts, birth, death, personId);
    std::string dates;
    if (birth.IsSet())
        dates = TextToRtf(GetGeneralStr("STR_BORNABBREV")) + ": " + TextToRtf(birth.GetText());
    if (death.IsSet()) {
        if (!dates.empty())
            dates += ' ';
        dates += TextToRtf(GetGeneralStr("STR_DIEDABBREV")) + ": " + TextToRtf(death.GetText());
    }
    // Without dates the result is empty, so no italic group or stray spaces follow the name. Of
    // the two spaces after \i0, RTF takes the first as the end of the control word and prints the
    // second.
    if (dates.empty())
        return {};
    return " \\i {\\fs12{" + dates + "}}\\i0  ";
}

// Keeps references to the context and the writer, so both must outlive it. The right edge is read
// from the writer once, at construction, which is why the writer must already be started with its
// orientation.
class ChartWriter
{
  public:
    ChartWriter(ReportContext& context, RtfWriter& writer, int generations)
        : context_(context), writer_(writer), generations_(generations), edge_(writer.TextWidth()),
          nameOptions_(ReportNameOptions(context.Settings).Person)
    {
    }

    void Header()
    {
        // \trhdr makes the row repeat at the top of each page the table runs onto.
        std::string row = "{\\*\\nevracomment Descendants Chart Table}\n\\trowd\\trql\\trhdr"
                          "\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb28"
                          "\\trpaddfr3\\trpaddr56\n";
        constexpr std::string_view TopBottom =
            "\\clbrdrt\\brdrs\\brdrw10\\brdrcf1\\clbrdrb\\brdrs\\brdrw10\\brdrcf1\\clcbpat11";
        // In RTF the borders and shading of a cell come before the \cellx that ends it. So the
        // left border belongs to the first cell alone, and the right border to the last one, which
        // reaches edge_.
        for (int k = 1; k <= generations_; ++k) {
            if (k == 1)
                row += "\\clbrdrl\\brdrs\\brdrw10\\brdrcf1";
            fmt::format_to(std::back_inserter(row), "{}\\cellx{}\n", TopBottom,
                           k * DescendantsChartColumn);
        }
        fmt::format_to(std::back_inserter(row), "\\clbrdrr\\brdrs\\brdrw10\\brdrcf1{}\\cellx{}\n",
                       TopBottom, edge_);
        // The contents must match the cell definitions in number: one numbered cell per
        // generation, then the label cell. With 3 generations that is 4 of each.
        for (int k = 1; k <= generations_; ++k)
            fmt::format_to(std::back_inserter(row), "\\pard\\intbl\\fs18 {{\\b {}\\b0}}\\cell\n",
                           k);
        row += "\\pard\\intbl\\fs18\\qr {" + TextToRtf(GetGeneralStr("STR_GENERATION")) +
               "}\\cell\n\\row\n";
        writer_.Raw(row);
    }

    void Row(int generation, std::string_view text)
    {
        std::string row = "\\trowd\\trql\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl56\\trpaddfb3"
                          "\\trpaddb28\\trpaddfr3\\trpaddr56\n";
        // Generation 0 gets a single cell over the full width. Generation 2 gets two empty cells
        // and then its text, which starts under the header number 3, since the header counts from
        // 1.
        for (int k = 1; k <= generation; ++k)
            fmt::format_to(std::back_inserter(row), "\\clbrdrl\\brdrs\\brdrw10\\brdrcf1\\cellx{}\n",
                           k * DescendantsChartColumn);
        fmt::format_to(std::back_inserter(row), "\\clbrdrl\\brdrs\\brdrw10\\brdrcf1\\cellx{}\n",
                       edge_);
        // This is a plain string, not a format string: the braces are an empty RTF group that
        // fills the indent cell. The text is likewise appended unformatted, so its own braces need
        // no escaping.
        for (int k = 1; k <= generation; ++k)
            row += "\\pard\\intbl\\fs18 {}\\cell\n";
        row += "\\pard\\intbl\\fs18 {";
        row += text;
        row += "}\\cell\n\\row\n";
        writer_.Raw(row);
    }

    void ClosingRow(bool limited)
    {
        // Without the limit note the row is still written, with an empty group, and its top border
        // closes the table.
        std::string closing;
        if (limited) {
            closing = "\\line\n\\b " + TextToRtf(GetGeneralStr("STR_NOTE")) + ":\\b0  " +
                      TextToRtf(FormatStr(TextTable::Msg, "MSG_DESCLIMIT",
                                          DescendantsChartGenerations + 1));
        }
        writer_.Raw(
            fmt::format("\\trowd\\trql\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28"
                        "\\trpaddfb3\\trpaddb28\\trpaddfr3\\trpaddr56\\clbrdrt\\brdrs"
                        "\\brdrw10\\brdrcf1\\cellx{}\\pard\\intbl\\fs16 {{{}}}\\cell\\row\n",
                        edge_, closing));
    }

    // A person's cell: name and dates, "Unnamed" without a name record.
    std::string PersonText(const GenPerson* person) const
    {
        // A null person is an entry for an undefined partner, which gets a text of its own and
        // must be caught before the ID is read.
        if (person == nullptr)
            return TextToRtf(GetGeneralStr("STR_NDEFPARTNR"));
        std::string name = Name(person, nameOptions_);
        if (name.empty())
            return TextToRtf(GetGeneralStr("STR_UNNAMED"));
        return name + LifeDates(context_.Store, person->ID);
    }

    // A partner joined to a descendant's row: no "Unnamed" for a partner
    // without a name record, only the dates.
    std::string JoinedPartnerText(const GenPerson* person) const
    {
        if (person == nullptr)
            return TextToRtf(GetGeneralStr("STR_NDEFPARTNR"));
        return Name(person, nameOptions_) + LifeDates(context_.Store, person->ID);
    }

    std::string Name(const GenPerson* person, uint16_t options) const
    {
        // A null person gives an empty string, so callers can test for a missing person and a
        // missing name in one check.
        return person != nullptr ? FormatPersonName(&context_.Store.Names, person->ID, 1, options)
                                 : std::string();
    }

  private:
    ReportContext& context_;
    RtfWriter& writer_;
    int generations_;
    int edge_;
    uint16_t nameOptions_;
};

} // namespace

ReportDocument BuildDescendantsChartReport(ReportContext& context, RecordId personId)
{
    const GenPerson* person = context.Store.People.Find(personId);
    AncDescListPtr list;
    if (person != nullptr)
        list = GetDescendantList(context.Store, person, DescendantsChartGenerations,
                                 context.Progress, context.Clock, context.Messages);
    // An unknown person or a missing list becomes an empty list, which gives a chart of one column
    // with a header and a closing row.
    if (!list)
        list = std::make_unique<ANCDESCLIST>();
    int deepest = 0;
    for (const AncDesc& entry : *list)
        deepest = std::max(deepest, entry.Generation);
    // Generations count from 0, so a deepest entry of 3 needs 4 columns.
    const int generations = deepest + 1;
    const int orientation =
        generations <= DescendantsChartPortraitGenerations ? RtfPortrait : RtfLandscape;

    const std::string title = FormatMsgWithRtf(
        "MSG_DESC_FOR",
        person != nullptr ? FormatPersonName(&context.Store.Names, person->ID, 1, ChartNameOptions)
                          : std::string());
    RtfWriter writer = context.StartDocumentRtfTitle(orientation, title);
    ChartWriter chart(context, writer, generations);
    chart.Header();

    // The list holds the walk backwards: read from its end.
    const ANCDESCLIST& entries = *list;
    ReportLoop loop(context.Progress, entries.size(), DescendantsChartProgressThreshold,
                    "MSG_NMBRDESC", "MSG_PRGRSDESC");
    // The index is unsigned, so it is tested before it is lowered; an empty list never enters the
    // loop.
    for (size_t i = entries.size(); i-- > 0;) {
        if (!loop.Next())
            break;
        const AncDesc& entry = entries[i];
        std::string text = chart.PersonText(entry.Person);
        // Number 1 marks a partner entry. One that reaches this point was not joined to a
        // descendant's row, so it needs the back-reference. The search for its descendant starts
        // at i + 1, the entry read just before; if no name results, a general label stands in.
        if (entry.Number == 1) {
            const GenPerson* descendant = FindDescendantEntry(entries, i + 1, entry.Generation);
            const std::string name = chart.Name(descendant, ChartNameOptions);
            if (name.empty())
                text = "\\i " + TextToRtf(GetGeneralStr("STR_PARTNEROTHER1")) + ": \\i0 " + text;
            else
                text = "\\i [" + name + "]\\i0 \\line\n & " + text;
        } else if (i > 0 && entries[i - 1].Number == 1 &&
                   entries[i - 1].Generation >= entry.Generation) {
            // The first partner joins the descendant's row.
            if (!loop.Next())
                break;
            // The joined entry is consumed here and counted by its own call of Next, so progress
            // still matches the list size. With person, partner, partner at indexes 2, 1 and 0,
            // the first row takes 2 and 1, and index 0 gets its own row.
            --i;
            text += "\\line\n & " + chart.JoinedPartnerText(entries[i].Person);
        }
        chart.Row(entry.Generation, text);
    }
    // The closing row and notes are written after an abort too, so the table and document are
    // still completed. The note appears once the deepest entry has reached
    // DescendantsChartGenerations.
    chart.ClosingRow(generations > DescendantsChartGenerations);
    writer.NotesStart();
    context.FinishDocument(writer, loop.Aborted());
    return ReportDocument(writer.Take(), loop.Aborted());
}

} // namespace kestrin

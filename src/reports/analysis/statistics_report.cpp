/*
 * Turns the statistics into RTF. BuildStatisticsReport gathers the figures, opens a document and
 * passes an RtfStatistics to WriteStatisticsOutline, which calls back into it section by section.
 * Each callback appends to the one string the writer owns, so the order of calls is the order on
 * the page and nothing is revised later. Plain texts are escaped on their way in; a closing note
 * is RTF already and takes the separate path through RtfMessageFragment.
 */
#include "reports/analysis/statistics_report.h"

#include "model/access.h"
#include "model/display_names.h"
#include "model/progress.h"
#include "reports/analysis/statistics_outline.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"
#include "text/win1252.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

namespace kestrin {

namespace {

// Tells whether the groups of an RTF text close properly. Counting alone would pass "}{", which
// ends at depth 0, so a depth below zero fails at once.
bool BracesBalance(std::string_view rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        // A backslash takes the next character with it, so escaped braces and an escaped backslash
        // don't count. A backslash at the very end merely ends the loop.
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// A formatted message line as RTF: escaped, its tab a real tab stop.
std::string RtfLine(std::string_view text)
{
    // Escaping has to come first: a tab control word inserted earlier would have its own backslash
    // escaped and show up as text.
    const std::string escaped = TextToRtf(text);
    std::string out;
    out.reserve(escaped.size() + 8);
    for (const char c : escaped) {
        // The space ends the control word. Without it a digit after the tab, as in a count of 12,
        // would be read as the word's parameter.
        if (c == '\t')
            out += "\\tab ";
        else
            out += c;
    }
    return out;
}

// Keeps references only, so the store, the display settings and the output string must outlive it.
class RtfStatistics final : public StatisticsDocument
{
  public:
    RtfStatistics(const RecordStore& store, const DisplaySettings& display, std::string& out)
        : store_(store), display_(display), out_(out)
    {
    }

    // The indexes follow the fixed order of AgeSectionWords: 0 to 2 are averages, 3 to 6 the
    // holders. Average lines are written in any case, while HolderLine may leave its line out.
    void AgeSection(const AgeSectionWords& words, const AgeBlock& block) override
    {
        Heading(words.Title);
        AverageLine(words.Lines[0].Sentence, block.Male);
        AverageLine(words.Lines[1].Sentence, block.Female);
        AverageLine(words.Lines[2].Sentence, block.Overall);
        HolderLine(words.Lines[3].Sentence, block.YoungestMale);
        HolderLine(words.Lines[4].Sentence, block.OldestMale);
        HolderLine(words.Lines[5].Sentence, block.YoungestFemale);
        HolderLine(words.Lines[6].Sentence, block.OldestFemale);
        SectionEnd();
    }

    void LineSection(std::string_view titleKey, std::span<const std::string> lines) override
    {
        Heading(titleKey);
        for (const std::string& line : lines)
            PlainLine(line);
        SectionEnd();
    }

    // Each age band becomes a one-row table: the label, a coloured cell whose right edge gives the
    // bar its length, then the count. The bands must hold at least AgeBandCount values, as the
    // loop doesn't look at their size.
    void AgeChart(std::span<const int64_t> bands, int64_t largest) override
    {
        Heading("STAT_AADCHART");
        for (int band = 0; band < AgeBandCount; ++band) {
            const int64_t count = bands[static_cast<size_t>(band)];
            // In the format text a doubled brace stands for one literal brace, so the triple ones
            // wrap a value in an RTF group: a count of 12 becomes {12}.
            fmt::format_to(
                std::back_inserter(out_),
                "{{\\trowd \\trpaddft3\\trpaddt14\\trpaddfl3\\trpaddl56\\trpaddfb3\\trpaddb14"
                "\\trpaddfr3\\trpaddr56\n"
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                "\\clbrdrl\\brdrs\\brdrw10\\cellx1000\n"
                "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10"
                "\\clcbpat11\\cellx{}\n"
                "\\cellx9630\n"
                "\\pard\\intbl\\qc {{{}}}\\cell\n"
                "\\pard\\intbl \\cell\n"
                "\\pard\\intbl {{{}}}\\cell\n"
                "\\row}}\n",
                AgeBarRightEdge(count, largest), AgeBandLabel(band), count);
        }
        out_ += "\\pard";
        SectionEnd();
    }

    // A count of 0 means nobody was found, and that line is left out; the heading stays even when
    // all three are.
    void Fertility(const FertilityFigures& figures) override
    {
        Heading("STAT_FERTILE");
        if (figures.Father.Count > 0)
            DottedLine(FormatStr(TextTable::Msg, FertilityFigures::FatherWords.Sentence,
                                 figures.Father.Count, PersonName(figures.Father.Id)));
        if (figures.Mother.Count > 0)
            DottedLine(FormatStr(TextTable::Msg, FertilityFigures::MotherWords.Sentence,
                                 figures.Mother.Count, PersonName(figures.Mother.Id)));
        if (figures.Family.Count > 0)
            PlainLine(FormatStr(TextTable::Msg, FertilityFigures::FamilyWords.Sentence,
                                figures.Family.Count, CoupleText(figures.Family.Id)));
        SectionEnd();
    }

    void GivenNames(std::string_view distinctLine, std::span<const GivenNameLine> groups) override
    {
        Heading("STAT_GVNNUM");
        PlainLine(distinctLine);
        SectionEnd();
        for (const GivenNameLine& group : groups) {
            // The first two tab stops align right, so the count ends at 600 and the share at 1560.
            // The third tab goes to the indent at 1900, where a long list of names also wraps.
            fmt::format_to(std::back_inserter(out_),
                           "\\tqr\\tx600\\tqr\\tx1560\\li1900\\lin1900\\fi-1990\\fs18{{\\tab "
                           "{}\\tab ({:.1f}%)\\tab {}}}\\par \\pard \n",
                           group.Count, group.Percent, TextToRtf(group.Names));
        }
        if (!groups.empty()) {
            SectionEnd();
            PlainLine(GetMsgStr("STAT_GVN1OR2"));
        }
    }

    void Surnames(const SurnameTable& table) override
    {
        // Only full rows of three are counted, so the entries must come padded: 7 names filled up
        // to 9 give 3 rows, while 7 alone would give 2 and lose one.
        const size_t rows = table.Entries.size() / 3;
        SectionEnd();
        Heading("STAT_SURNNUM");
        PlainLine(FormatStr(TextTable::Msg, "STAT_UNIQSURN", table.Distinct, table.Frequent,
                            table.NameRecords));
        SectionEnd();
        out_ += "\\pard\\plain\\fs18\n";
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            // Right edges in twips, three cells to a group: count, share, name. Each group repeats
            // the first one 3210 further on: 600, 3810, 7020.
            CellEdges({600, 1450, 3210, 3810, 4660, 6420, 7020, 7870, 9630}, "");
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                // Padding entries have a count of 0 and become blanks. The cells are still
                // written, because a row needs as many cells as it has edges.
                Cell("\\qr", entry.All == 0 ? std::string(" ") : std::to_string(entry.All));
                Cell("\\qr",
                     entry.All == 0
                         ? std::string(" ")
                         : fmt::format("({:.1f}%)", Percentage(entry.All, table.NameRecords)));
                Cell("\\ql", entry.Text.empty() ? std::string(" ") : TextToRtf(entry.Text));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
        PlainLine(GetMsgStr("STAT_SURN1OR2"));
        SectionEnd();

        Heading("STAT_SURNSEXNUM");
        out_ += "\\pard\\plain\\fs18\n";
        static constexpr std::initializer_list<int> bySexEdges = {600,  1200, 3210, 3810, 4410,
                                                                  6420, 7020, 7620, 9630};
        out_ += SurnameRowStart;
        // This heading row alone passes a shade; the rows of figures below use the same edges
        // without one, which keeps the columns aligned.
        CellEdges(bySexEdges, "\\clcbpat5");
        const std::string male = TextToRtf(GetGeneralStr("STR_MALE_ABBREV"));
        const std::string female = TextToRtf(GetGeneralStr("STR_FEMALE_ABBREV"));
        for (int column = 0; column < 3; ++column) {
            Cell("\\qr", male);
            Cell("\\qr", female);
            Cell("\\ql", "");
        }
        out_ += "\\row\n";
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            CellEdges(bySexEdges, "");
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                // A real surname may well have no men or no women, and that 0 is printed. Only an
                // entry with neither text nor count is blank.
                const bool filler = entry.Text.empty() && entry.All == 0;
                Cell("\\qr", filler ? std::string(" ") : std::to_string(entry.Men));
                Cell("\\qr", filler ? std::string(" ") : std::to_string(entry.Women));
                Cell("\\ql", entry.Text.empty() ? std::string(" ") : TextToRtf(entry.Text));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
    }

    void FactTypes(const std::vector<FactTypeCount>& types) override
    {
        Heading("STAT_FACTNUM");
        out_ += "\\pard\\plain\\fs18\n";
        const size_t rows = types.size() / 3;
        for (size_t row = 0; row < rows; ++row) {
            out_ += SurnameRowStart;
            // Six cells a row, count and label, repeating every 3210. The edges are written out
            // because CellEdges puts its gap before every third cell, and here every second one
            // needs it.
            out_ += "\\cellx720\n\\clpadft3\\clpadt142\\cellx3210\n\\cellx3930\n"
                    "\\clpadft3\\clpadt142\\cellx6420\n\\cellx7140\n"
                    "\\clpadft3\\clpadt142\\cellx9630\n";
            for (int column = 0; column < 3; ++column) {
                const FactTypeCount& entry = ColumnMajorEntry(types, row, column);
                Cell("\\qr", entry.Count == 0 ? std::string(" ") : std::to_string(entry.Count));
                const std::string label = FactTypeLabel(entry.Code);
                Cell("\\ql", label.empty() ? std::string(" ") : TextToRtf(label));
            }
            out_ += "\\row\n";
        }
        out_ += "\\pard\\plain\\fs18\n";
        SectionEnd();
    }

    void Dimensions(std::span<const std::string> lines) override
    {
        Heading("STAT_DBDIMS");
        for (const std::string& line : lines)
            PlainLine(line);
    }

    void Closing() override
    {
        // This message is RTF already; escaping it as the other lines are would print its control
        // words.
        out_ += RtfMessageFragment("RTF_FNDEVIATION");
        out_ += "\\par ";
    }

  private:
    // Resets paragraph and character formatting first, so nothing from the section before carries
    // over. Sizes are in half-points: the title is 10 pt, the text after it 9 pt.
    void Heading(std::string_view key)
    {
        out_ += "\\pard\\plain\\fs20{\\b ";
        out_ += TextToRtf(GetMsgStr(key));
        out_ += "\\b0}\\fs18\\par \\pard\\plain\\fs18\n";
    }

    // The message's tab runs as a dotted leader to 3969, and wrapped lines start at 3970. These
    // paragraph settings last until the next reset, so a PlainLine that follows directly, such as
    // the couple's in Fertility, takes them on.
    void DottedLine(std::string_view text)
    {
        out_ += "\\tldot\\tx3969\\li3970\\fi-3970{";
        out_ += RtfLine(text);
        out_ += "}\\par\n";
    }

    void PlainLine(std::string_view text)
    {
        out_ += '{';
        out_ += RtfLine(text);
        out_ += "}\\par\n";
    }

    void SectionEnd() { out_ += "\\par "; }

    void AverageLine(std::string_view key, const AgeGroup& group)
    {
        DottedLine(FormatStr(TextTable::Msg, key, group.Mean, group.Deviation, group.Count));
    }

    void HolderLine(std::string_view key, const AgeHolder& holder)
    {
        // An id of 0 or one without a person record drops the line, which would otherwise show an
        // age with nobody to go with it.
        if (holder.Person == 0 || FindPersonById(store_.People, holder.Person) == nullptr)
            return;
        DottedLine(FormatStr(TextTable::Msg, key, holder.Age, PersonName(holder.Person)));
    }

    std::string PersonName(RecordId id) const { return GetPersonName(&store_.Names, id, display_); }

    // The couple in stored order, as plain names.
    std::string CoupleText(RecordId familyId) const
    {
        // Fertility tests the count but not the record, so a family that can't be found is handled
        // here with a substitute text.
        const GenFamily* family = FindFamilyById(store_.Families, familyId);
        if (family == nullptr)
            return GetGeneralStr("STR_UNDEFINED");
        return PersonName(family->PrimeID) + " & " + PersonName(family->PartnerID);
    }

    // Starts a row definition afresh. The cell edges must follow it, then one Cell for each edge,
    // then the row's end.
    static constexpr std::string_view SurnameRowStart =
        "\\trowd\\trgaph50\\trpaddft3\\trpaddt1\\trpaddfl3\\trpaddl1\\trpaddfb3\\trpaddb1"
        "\\trpaddfr3\\trpaddr28\n";

    // The text must be escaped already. The opening brace also ends the alignment word, so no
    // space is needed between them.
    void Cell(std::string_view align, std::string_view rtf)
    {
        out_ += "\\pard\\intbl\\fs18 ";
        out_ += align;
        out_ += '{';
        out_ += rtf;
        out_ += "}\\cell\n";
    }

    // Cell properties apply to the edge that follows them, so gap and shade are written before it.
    // With nine edges the gap falls on columns 2, 5 and 8.
    void CellEdges(std::initializer_list<int> edges, std::string_view shade)
    {
        int column = 0;
        for (const int edge : edges) {
            // The name column of each group keeps a gap from the figures.
            if (column % 3 == 2)
                out_ += "\\clpadft3\\clpadt142";
            out_ += shade;
            fmt::format_to(std::back_inserter(out_), "\\cellx{}\n", edge);
            ++column;
        }
    }

    const RecordStore& store_;
    const DisplaySettings& display_;
    std::string& out_;
};

} // namespace

std::string RtfMessageFragment(std::string_view key)
{
    std::string text = GetMsgStr(key);
    // A stray closing brace would end a group of the surrounding document and spoil what comes
    // after. If there is no English text either, the note is left empty.
    if (!BracesBalance(text)) {
        const std::string* english = FindEnglishStr(TextTable::Msg, key);
        text = english != nullptr ? *english : std::string();
    }
    std::string out;
    out.reserve(text.size() + 8);
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = NextCodePoint(text, pos);
        // ASCII passes unchanged, braces and backslashes included, since they are the note's own
        // formatting; an "é" goes through AppendRtfChar. NextCodePoint moves pos on, which is what
        // ends the loop.
        if (ch < 0x80)
            out += static_cast<char>(ch);
        else
            AppendRtfChar(out, ch);
    }
    return out;
}

// The figures must be gathered before the outline reads them, and the document finished before its
// text is taken. The false says the run wasn't aborted: this report has no point at which it can
// be stopped.
ReportDocument BuildStatisticsReport(ReportContext& context, const ReportArgs&)
{
    WaitCursorGuard wait(context.Cursor);
    StatisticsData data(context.Store);
    data.GatherAll();
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("STAT_RPT"));
    RtfStatistics document(context.Store, context.Display, writer.Document());
    WriteStatisticsOutline(context.Store, context.Display, data, document, context.Messages);
    writer.NotesStart();
    context.FinishDocument(writer, false);
    return ReportDocument(writer.Take());
}

} // namespace kestrin

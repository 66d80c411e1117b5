/*
 * Renders the statistics as one HTML fragment, appended piece by piece to a single string.
 * BuildStatisticsHtml gathers the figures, then hands an HtmlStatistics to WriteStatisticsOutline,
 * which calls one method for each section, so the order and the choice of sections are made there.
 * The section methods share the output string and a row counter that picks the alternating row
 * classes. Labels are escaped on their way into the string, but the helpers that take finished
 * HTML leave that to their callers. The div opened by the constructor is closed by Closing, so
 * that call must come before Take.
 */
#include "reports/analysis/statistics_html.h"

#include "model/access.h"
#include "model/display_names.h"
#include "reports/analysis/statistics_outline.h"
#include "reports/framework/name_texts.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace kestrin {

namespace {

// Name option bits of the web pages' person links: surname emphasised,
// familiar name, title and suffix, a link to the person's page.
constexpr uint16_t PersonLinkOptions = 71;
// The same for couples, the man first.
constexpr uint16_t CoupleLinkOptions = 8263;

// Fills cells that would otherwise be empty. It is HTML already: passed through EscapeHtml, it
// would show up as literal text.
constexpr std::string_view Nbsp = "&nbsp;";
// EndGapBeforeBlock looks for exactly this text at the end of the output, so it can only turn a
// gap that was appended last.
constexpr std::string_view Gap = "\n<p>";

// The searched text must not be empty: an empty one matches at every position and the loop would
// not end while to has characters.
std::string ReplaceAllText(std::string text, std::string_view from, std::string_view to)
{
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Searching resumes behind the inserted text, so a replacement that contains the searched
        // text is not replaced again.
        at += to.size();
    }
    return text;
}

// The entities the built-in texts use, as the characters they stand for.
std::string DecodeEntities(std::string text)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> entities = {{
        {"&plusmn;", "\xC2\xB1"},
        {"&nbsp;", "\xC2\xA0"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&quot;", "\""},
        {"&amp;", "&"}, // last, so that "&amp;lt;" stays "&lt;"
    }};
    // One pass over the whole text for each entity, in table order. An entity that is not in the
    // table stays as written.
    for (const auto& [entity, character] : entities)
        text = ReplaceAllText(std::move(text), entity, character);
    return text;
}

// Keeps references to the store and the page targets, so both must outlive the object. One object
// builds one fragment.
class HtmlStatistics final : public StatisticsDocument
{
  public:
    HtmlStatistics(const RecordStore& store, const PageTargets& pages)
        : store_(store), pages_(pages)
    {
        out_ += "<div style=\"margin:0; width:100%;\"><!-- KLUDGE: IE 100% width bug fix -->\n";
    }

    // Moves the text out, so it is meant as the last call on the object.
    std::string Take() { return std::move(out_); }

    // Relies on the order of words.Lines: the male, female and overall averages, then youngest and
    // oldest male, then youngest and oldest female. The averages are written even for a group
    // without ages.
    void AgeSection(const AgeSectionWords& words, const AgeBlock& block) override
    {
        SectionTitle(words.Title);
        TableStart();
        AverageRow(words.Lines[0].Label, block.Male);
        AverageRow(words.Lines[1].Label, block.Female);
        AverageRow(words.Lines[2].Label, block.Overall);
        // Each position keeps its class whether or not the rows before it
        // were written.
        const std::array<std::pair<std::string_view, const AgeHolder*>, 4> holders = {{
            {words.Lines[3].Label, &block.YoungestMale},
            {words.Lines[4].Label, &block.OldestMale},
            {words.Lines[5].Label, &block.YoungestFemale},
            {words.Lines[6].Label, &block.OldestFemale},
        }};
        for (const auto& [key, holder] : holders) {
            // The averages took positions 0 to 2, so the four holders take 3 to 6: evenrow,
            // oddrow, evenrow, oddrow. With no youngest male, the oldest male is still at position
            // 4 and stays oddrow.
            const std::string_view rowClass = NextRowClass();
            // An extreme that nobody reached still has its starting age, such as 999 for the
            // youngest, and this test keeps it off the page. A holder whose id is not in the store
            // is left out as well.
            if (holder->Person == 0 || FindPersonById(store_.People, holder->Person) == nullptr)
                continue;
            HolderRow(rowClass, FormatStr(TextTable::Msg, key, holder->Age), holder->Person);
        }
        TableEnd();
        SectionGap();
    }

    void LineSection(std::string_view titleKey, std::span<const std::string> lines) override
    {
        SectionTitle(titleKey);
        TableStart();
        for (const std::string& line : lines)
            OneCellRow(line);
        TableEnd();
        SectionGap();
    }

    // The bands must hold at least AgeBandCount values. The outline calls this only when largest
    // is above 0, so there is a longest bar to scale the others by.
    void AgeChart(std::span<const int64_t> bands, int64_t largest) override
    {
        SectionTitle("STAT_AADCHART");
        out_ += "<table class=\"chartTable\" cellpadding=\"0\" cellspacing=\"0\" summary=\"\">\n";
        for (int band = 0; band < AgeBandCount; ++band) {
            const int64_t count = bands[static_cast<size_t>(band)];
            // Each band is a row with a small table of its own, whose first cell is the bar. The
            // widest bar takes 90 percent, which leaves room for the count beside it.
            fmt::format_to(std::back_inserter(out_),
                           "<tr><td class=\"chartLabel\" width=\"10%\">{}</td>\n"
                           "<td><table class=\"barTable\" cellpadding=\"0\" cellspacing=\"0\" "
                           "summary=\"\">"
                           "<tr>\n<td class=\"barBox\" width=\"{}%\"></td>"
                           "<td class=\"barValue\">{}</td></tr>\n</table></td></tr>\n",
                           EscapeHtml(AgeBandLabel(band)), AgeBarPercent(count, largest), count);
        }
        TableEnd();
        SectionGap();
    }

    void Fertility(const FertilityFigures& figures) override
    {
        SectionTitle("STAT_FERTILE");
        TableStart();
        // Only written rows take a class here.
        if (figures.Father.Count > 0)
            HolderRow(NextRowClass(),
                      FormatStr(TextTable::Msg, FertilityFigures::FatherWords.Label,
                                figures.Father.Count),
                      figures.Father.Id);
        // Without a father row the counter is still 0 here, so the mother's row becomes the first
        // one and takes oddrow.
        if (figures.Mother.Count > 0)
            HolderRow(NextRowClass(),
                      FormatStr(TextTable::Msg, FertilityFigures::MotherWords.Label,
                                figures.Mother.Count),
                      figures.Mother.Id);
        if (figures.Family.Count > 0) {
            const std::string_view rowClass = NextRowClass();
            // TwoCellRow takes finished HTML, so the label is escaped here; the two rows above
            // leave that to HolderRow.
            TwoCellRow(rowClass,
                       EscapeHtml(FormatStr(TextTable::Msg, FertilityFigures::FamilyWords.Label,
                                            figures.Family.Count)),
                       "[" + CoupleLinksHtml(store_, figures.Family.Id, pages_) + "]");
        }
        TableEnd();
        SectionGap();
    }

    void GivenNames(std::string_view distinctLine, std::span<const GivenNameLine> groups) override
    {
        SectionTitle("STAT_GVNNUM");
        TableStart();
        OneCellRow(distinctLine);
        TableEnd();
        SectionGap();
        TableStart();
        for (const GivenNameLine& group : groups) {
            // The percentage belongs to each single name of the group, not to the group as a
            // whole.
            fmt::format_to(std::back_inserter(out_),
                           "<tr class=\"evenrow\" valign=\"top\"><td class=\"simpleValue\" "
                           "align=\"right\">{}</td><td class=\"simpleValue\" "
                           "align=\"right\">({:.1f}%)</td><td class=\"simpleWords\" "
                           "align=\"left\">{}</td></tr>\n",
                           group.Count, group.Percent, EscapeHtml(group.Names));
        }
        TableEnd();
        // The closing line about the names left out makes sense only below a list, so it is
        // dropped when no group was written.
        if (!groups.empty()) {
            SectionGap();
            TableStart();
            OneCellRow(GetMsgStr("STAT_GVN1OR2"));
            TableEnd();
        }
        SectionGap();
    }

    void Surnames(const SurnameTable& table) override
    {
        // Needs a number of entries that divides by three, otherwise the last ones would not be
        // shown. Seven surnames padded to nine give three rows: row 0 shows entries 0, 3 and 6,
        // row 1 shows 1, 4 and 7, and entry 7 is padding.
        const size_t rows = table.Entries.size() / 3;
        SectionTitle("STAT_SURNNUM");
        TableStart();
        OneCellRow(FormatStr(TextTable::Msg, "STAT_UNIQSURN", table.Distinct, table.Frequent,
                             table.NameRecords));
        TableEnd();
        SectionGap();
        TableStart();
        for (size_t row = 0; row < rows; ++row) {
            std::array<std::string, 9> cells;
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                const bool empty = entry.All == 0;
                cells[column * 3] = empty ? std::string(Nbsp) : std::to_string(entry.All);
                // The share is taken of every name record, not just of the surnames listed, so the
                // column need not add up to 100.
                cells[column * 3 + 1] =
                    empty ? std::string(Nbsp)
                          : fmt::format("({:.1f}%)", Percentage(entry.All, table.NameRecords));
                cells[column * 3 + 2] = TextOrSpace(entry.Text);
            }
            ThreeGroupRow(cells);
        }
        TableEnd();
        SectionGap();
        TableStart();
        OneCellRow(GetMsgStr("STAT_SURN1OR2"));
        TableEnd();
        SectionGap();

        SectionTitle("STAT_SURNSEXNUM");
        TableStart();
        const std::string male = EscapeHtml(GetGeneralStr("STR_MALE_ABBREV"));
        const std::string female = EscapeHtml(GetGeneralStr("STR_FEMALE_ABBREV"));
        // Column heads for the second table: the two sex abbreviations above the counts of men and
        // women, and nothing above the surname.
        ThreeGroupRow({male, female, "", male, female, "", male, female, ""});
        for (size_t row = 0; row < rows; ++row) {
            std::array<std::string, 9> cells;
            for (int column = 0; column < 3; ++column) {
                const NameCount& entry = ColumnMajorEntry(table.Entries, row, column);
                // An entry with a blank surname but a count is no filler: its figures are printed
                // and only the text cell gets the space.
                const bool filler = entry.Text.empty() && entry.All == 0;
                cells[column * 3] = filler ? std::string(Nbsp) : std::to_string(entry.Men);
                cells[column * 3 + 1] = filler ? std::string(Nbsp) : std::to_string(entry.Women);
                cells[column * 3 + 2] = TextOrSpace(entry.Text);
            }
            ThreeGroupRow(cells);
        }
        TableEnd();
        SectionGap();
    }

    void FactTypes(const std::vector<FactTypeCount>& types) override
    {
        SectionTitle("STAT_FACTNUM");
        TableStart();
        const size_t rows = types.size() / 3;
        for (size_t row = 0; row < rows; ++row) {
            out_ += "<tr class=\"evenrow\" valign=\"top\">\n";
            for (int column = 0; column < 3; ++column) {
                const FactTypeCount& entry = ColumnMajorEntry(types, row, column);
                // Count and code are tested separately. Padding has code -1, so a code of 0 still
                // gets its label.
                fmt::format_to(std::back_inserter(out_),
                               "<td class=\"simpleValue\" align=\"right\">{}</td>"
                               "<td class=\"oneSurname\" align=\"left\">{}</td>\n",
                               entry.Count == 0 ? std::string(Nbsp) : std::to_string(entry.Count),
                               entry.Code < 0 ? std::string(Nbsp)
                                              : TextOrSpace(FactTypeLabel(entry.Code)));
            }
            out_ += "</tr>\n";
        }
        TableEnd();
        SectionGap();
    }

    void Dimensions(std::span<const std::string> lines) override
    {
        LineSection("STAT_DBDIMS", lines);
    }

    void Closing() override
    {
        out_ += HtmlMessageText(GetMsgStr("HTM_FNDEVIATION"));
        SectionGap();
        // The gap was appended just before, so this turns it into a line break and the fragment
        // does not end in an empty paragraph.
        EndGapBeforeBlock();
        out_ += "</div><!-- End of IE 100% kludge-->";
    }

  private:
    void SectionTitle(std::string_view key)
    {
        out_ += "<span class=\"sect_title\">";
        out_ += EscapeHtml(GetMsgStr(key));
        out_ += "</span><br>\n";
    }
    void TableStart()
    {
        // Matters where one table follows another without a title between them, as in the given
        // names and surnames; after a title there is no gap to turn.
        EndGapBeforeBlock();
        out_ += "<table class=\"statsTable\" border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                "summary=\"\">\n";
        // Restarting the count makes the first two-cell row of every table an oddrow.
        rowCounter_ = 0;
    }
    void TableEnd() { out_ += "</table>\n"; }
    void SectionGap() { out_ += Gap; }
    // A paragraph that a table or the end of the fragment would leave empty
    // is not valid HTML: a line break keeps the gap there instead.
    void EndGapBeforeBlock()
    {
        if (out_.ends_with(Gap))
            out_.replace(out_.size() - Gap.size(), Gap.size(), "\n<br>\n");
    }

    // The class of the next row position of a two-cell table.
    std::string_view NextRowClass() { return rowCounter_++ % 2 == 0 ? "oddrow" : "evenrow"; }

    // Both texts are HTML already.
    void TwoCellRow(std::string_view rowClass, std::string_view label, std::string_view value)
    {
        fmt::format_to(std::back_inserter(out_),
                       "<tr class=\"{}\">\n<td class=\"simpleParam\"><span>{}</span></td>\n"
                       "<td class=\"simpleValue\">{}</td>\n</tr>\n",
                       rowClass, label, value);
    }
    void OneCellRow(std::string_view text)
    {
        out_ += "<tr class=\"evenrow\">\n<td class=\"simpleParam\"><span>";
        out_ += EscapeHtml(text);
        out_ += "</span></td>\n</tr>\n";
    }

    void AverageRow(std::string_view key, const AgeGroup& group)
    {
        // Advances the shared counter, so it must run once for each row position.
        const std::string_view rowClass = NextRowClass();
        // The label is plain text and is simply escaped. The value's text may carry entities or
        // inline tags, which plain escaping would print literally, so it goes through
        // HtmlMessageText.
        TwoCellRow(rowClass, EscapeHtml(FormatStr(TextTable::Msg, key, group.Mean)),
                   HtmlMessageText(
                       FormatStr(TextTable::Msg, "STAT_PMYRSPPL", group.Deviation, group.Count)));
    }

    // "[link]" after a label of one figure.
    void HolderRow(std::string_view rowClass, std::string_view label, RecordId person)
    {
        TwoCellRow(rowClass, EscapeHtml(label), "[" + PersonLinkHtml(store_, person, pages_) + "]");
    }

    // One row of three column groups of three cells, each cell HTML already.
    void ThreeGroupRow(const std::array<std::string, 9>& cells)
    {
        out_ += "<tr class=\"evenrow\" valign=\"top\">\n";
        for (int group = 0; group < 3; ++group) {
            fmt::format_to(std::back_inserter(out_),
                           "<td class=\"simpleValue\" align=\"right\">{}</td>"
                           "<td class=\"simpleValue\" align=\"right\">{}</td>"
                           "<td class=\"oneSurname\" align=\"left\">{}</td>\n",
                           cells[group * 3], cells[group * 3 + 1], cells[group * 3 + 2]);
        }
        out_ += "</tr>\n";
    }

    // Returns finished HTML; escaping the result again would spoil both the entity and the text.
    static std::string TextOrSpace(std::string_view text)
    {
        return text.empty() ? std::string(Nbsp) : EscapeHtml(text);
    }

    const RecordStore& store_;
    const PageTargets& pages_;
    std::string out_;
    // Rows taken so far in the current table; only NextRowClass advances it.
    int rowCounter_ = 0;
};

} // namespace

std::string PersonLinkHtml(const RecordStore& store, RecordId personId, const PageTargets& pages)
{
    return FormatPersonName(&store.Names, personId, MarkupHtml, PersonLinkOptions, &pages);
}

std::string CoupleLinksHtml(const RecordStore& store, RecordId familyId, const PageTargets& pages)
{
    // A family id that is not in the store gives the escaped "undefined" text instead of links.
    if (FindFamilyById(store.Families, familyId) == nullptr)
        return EscapeHtml(GetGeneralStr("STR_UNDEFINED"));
    return FormatFamilyName(store, familyId, MarkupHtml, CoupleLinkOptions, &pages);
}

std::string HtmlMessageText(std::string_view text)
{
    // Decoding comes first, so tags written as entities are recognised like literal ones, and the
    // later conversion does not escape an ampersand twice.
    std::string plain = DecodeEntities(std::string(text));
    // Only an opening tag counts. Both tags are removed wherever they stand, and the pair is put
    // back around the whole: "a <small>b</small>" becomes "<small>a b</small>".
    const bool small = plain.find("<small>") != std::string::npos;
    plain = ReplaceAllText(ReplaceAllText(std::move(plain), "<small>", ""), "</small>", "");
    const std::string html = MarkupToHtml(plain, false);
    return small ? "<small>" + html + "</small>" : html;
}

std::string BuildStatisticsHtml(const RecordStore& store, const DisplaySettings& display,
                                const PageTargets& pages, MessageSink& messages)
{
    StatisticsData data(store);
    // Must run before the outline, which only reads the figures.
    data.GatherAll();
    HtmlStatistics document(store, pages);
    WriteStatisticsOutline(store, display, data, document, messages);
    return document.Take();
}

} // namespace kestrin

// Every report command on the sample database, run through the report
// runner with the program's generators and read back as LibreOffice draws
// it: headings and group bars stand outside tables, and the timeline
// chart's bars sit where their dates are.

#include "mainwindow/report_generators.h"
#include "model/database.h"
#include "reports/analysis/audit_report.h"
#include "reports/analysis/duplicates_report.h"
#include "reports/analysis/selected_fact_report.h"
#include "reports/analysis/timeline_chart.h"
#include "reports/analysis/who_where_when_report.h"
#include "reports/framework/custom_report_definition.h"
#include "reports/framework/report_options.h"
#include "reports/framework/report_runner.h"
#include "reports/person/personal_digest_report.h"
#include "support/format_checks.h"
#include "support/sample_database.h"
#include "support/scripted_messages.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace kestrin {
namespace {

// Answers every question of a run as a user asking for everything would.
class EverythingReportUi final : public ReportUi
{
  public:
    explicit EverythingReportUi(const RecordStore& store) : store_(store)
    {
        auto war = std::make_unique<GenFact>();
        war->Type = 39;
        war->Date.StartDate = DateVal(0, 0, 1914, 8, 4);
        war->Date.UpdateSortValue();
        war->Detail = war->BuildUserTypeDetail(GetGeneralStr("STR_HISTORICAL1")) + "War begins";
        history_.push_back(std::move(war));
    }

    std::filesystem::path Target;

    std::optional<std::filesystem::path> AskSaveFile(const ReportSaveDialog&) override
    {
        return Target;
    }
    void CommitPages() override {}
    bool ShowPeoplePicker(int) override
    {
        people_.clear();
        for (const auto& [id, person] : store_.People)
            people_.push_back(id);
        return true;
    }
    bool ShowFamilyPicker(int) override
    {
        families_.clear();
        for (const auto& [id, family] : store_.Families)
            families_.push_back(id);
        return true;
    }
    std::vector<RecordId> PeopleSelection() const override { return people_; }
    std::vector<RecordId> FamilySelection() const override { return families_; }
    void SetPeopleSelection(std::vector<RecordId> ids) override { people_ = std::move(ids); }
    void SetFamilySelection(std::vector<RecordId> ids) override { families_ = std::move(ids); }
    std::optional<int> AskGenerations() override { return 0; }
    bool ShowPrompt(int reportId, ReportArgs& args) override
    {
        switch (reportId) {
        case SelectedFactReportId:
            args.Options = SelectFact{0, 5, false, {}};
            return true;
        case TimelineReportId:
            args.Options = TimelineOptions{};
            return true;
        case AuditReportId:
            args.Options = AuditThresholds();
            return true;
        case CustomReportId:
            args.AllRecords = true;
            args.Options = CustomReportDefinition{"People", 0, 0, {{0x5000, "ID", true}}};
            return true;
        case DuplicatesReportId:
            args.Options = DuplicateMatchOptions();
            return true;
        case PersonalDigestReportId:
            args.Options = DigestOptions();
            return true;
        case WhoWhereWhenReportId:
            args.Options = WhoWhereWhenOptions();
            return true;
        default:
            return false;
        }
    }
    ReportViewerSettings Viewer() const override { return {}; }
    Progress& ReportProgress() override { return progress_; }
    std::span<const std::unique_ptr<GenFact>> HistoricalFacts() const override { return history_; }

  private:
    const RecordStore& store_;
    std::vector<RecordId> people_, families_;
    std::vector<std::unique_ptr<GenFact>> history_;
    NullProgress progress_;
};

// Reading LibreOffice's flat ODF text (.fodt): automatic styles by name,
// elements by tag, attributes, visible text. Enough for the documents it
// writes, which put each element's start tag on one line.

std::string_view Attribute(std::string_view tag, std::string_view name)
{
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    const size_t begin = at + key.size();
    return tag.substr(begin, tag.find('"', begin) - begin);
}

struct Element
{
    std::string_view Tag;  // the start tag
    std::string_view Body; // up to the end tag; empty for an empty element
};

// The elements of a name in text, outermost only when they do not nest.
std::vector<Element> Elements(std::string_view text, std::string_view name)
{
    std::vector<Element> found;
    const std::string open = "<" + std::string(name);
    const std::string close = "</" + std::string(name) + ">";
    size_t at = 0;
    while ((at = text.find(open, at)) != std::string_view::npos) {
        const size_t after = at + open.size();
        if (after >= text.size() ||
            (text[after] != ' ' && text[after] != '>' && text[after] != '/')) {
            at = after;
            continue;
        }
        const size_t tagEnd = text.find('>', at);
        if (tagEnd == std::string_view::npos)
            break;
        Element element{text.substr(at, tagEnd + 1 - at), {}};
        at = tagEnd + 1;
        if (text[tagEnd - 1] != '/') {
            const size_t end = text.find(close, at);
            if (end == std::string_view::npos)
                break;
            element.Body = text.substr(at, end - at);
            at = end + close.size();
        }
        found.push_back(element);
    }
    return found;
}

// The text a reader sees: tags dropped, <text:s/> a blank, the few
// references LibreOffice writes decoded.
std::string VisibleText(std::string_view xml)
{
    std::string out;
    for (size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '<') {
            const size_t end = xml.find('>', i);
            if (xml.substr(i, 8) == "<text:s/" || xml.substr(i, 7) == "<text:s ")
                out += ' ';
            i = end == std::string_view::npos ? xml.size() : end;
        } else if (xml[i] == '&') {
            const size_t end = xml.find(';', i);
            const std::string_view name = xml.substr(i + 1, end - i - 1);
            out += name == "amp" ? "&" : name == "lt" ? "<" : name == "gt" ? ">" : "\"";
            i = end;
        } else if (xml[i] != '\n') {
            out += xml[i];
        }
    }
    return out;
}

bool IsBlank(std::string_view text)
{
    return text.find_first_not_of(" \t\xC2\xA0") == std::string_view::npos;
}

class FlatOdf
{
  public:
    explicit FlatOdf(std::string text) : text_(std::move(text))
    {
        for (const Element& style : Elements(text_, "style:style"))
            styles_[std::string(Attribute(style.Tag, "style:name"))] = style;
        const size_t body = text_.find("<office:body>");
        body_ = std::string_view(text_).substr(body == std::string::npos ? text_.size() : body);
    }
    // The styles and the body are views of the text.
    FlatOdf(const FlatOdf&) = delete;
    FlatOdf& operator=(const FlatOdf&) = delete;

    std::string_view Body() const { return body_; }

    // A property of a named style, empty when it has none.
    std::string_view Property(std::string_view style, std::string_view name) const
    {
        const auto it = styles_.find(std::string(style));
        if (it == styles_.end())
            return {};
        for (const std::string_view part : {std::string_view("style:paragraph-properties"),
                                            std::string_view("style:text-properties"),
                                            std::string_view("style:table-cell-properties"),
                                            std::string_view("style:table-column-properties")}) {
            for (const Element& props : Elements(it->second.Body, part)) {
                if (const std::string_view value = Attribute(props.Tag, name); !value.empty())
                    return value;
            }
        }
        return {};
    }

    // A shaded or ruled paragraph: what a group bar or section title is and
    // a cell's own paragraph never is.
    bool IsBarStyle(std::string_view style) const
    {
        const std::string_view background = Property(style, "fo:background-color");
        if (!background.empty() && background != "transparent")
            return true;
        for (const char* border : {"fo:border", "fo:border-bottom", "fo:border-top"}) {
            const std::string_view value = Property(style, border);
            if (!value.empty() && value != "none")
                return true;
        }
        return false;
    }

    double FontSizePt(std::string_view style) const
    {
        const std::string_view size = Property(style, "fo:font-size");
        return size.ends_with("pt") ? std::strtod(std::string(size).c_str(), nullptr) : 0;
    }

  private:
    std::string text_;
    std::string_view body_;
    std::map<std::string, Element, std::less<>> styles_;
};

// Length of an ODF measure ("0.0903in", "2.5cm") in twips.
double Twips(std::string_view measure)
{
    const double value = std::strtod(std::string(measure).c_str(), nullptr);
    if (measure.ends_with("in"))
        return value * 1440;
    if (measure.ends_with("cm"))
        return value * 1440 / 2.54;
    if (measure.ends_with("mm"))
        return value * 144 / 2.54;
    if (measure.ends_with("pt"))
        return value * 20;
    return 0;
}

// What is wrong with the tables of one rendered document: a group bar or a
// heading that landed in a cell, or a cell holding a second paragraph (the
// text that followed a row left open).
std::vector<std::string> TableFaults(const FlatOdf& doc)
{
    std::vector<std::string> faults;
    for (const Element& cell : Elements(doc.Body(), "table:table-cell")) {
        const std::vector<Element> paragraphs = Elements(cell.Body, "text:p");
        const std::string text = VisibleText(cell.Body);
        if (paragraphs.size() + Elements(cell.Body, "text:h").size() > 1)
            faults.push_back("a cell of several paragraphs: " + text);
        for (const Element& paragraph : paragraphs) {
            const std::string_view style = Attribute(paragraph.Tag, "text:style-name");
            if (doc.IsBarStyle(style))
                faults.push_back("a group bar in a cell: " + text);
            double size = IsBlank(VisibleText(paragraph.Body)) ? 0 : doc.FontSizePt(style);
            for (const Element& span : Elements(paragraph.Body, "text:span")) {
                if (!IsBlank(VisibleText(span.Body)))
                    size = std::max(size, doc.FontSizePt(Attribute(span.Tag, "text:style-name")));
            }
            if (size >= 10)
                faults.push_back("a heading in a cell: " + text);
        }
    }
    return faults;
}

// One row of a rendered table: its cells' first and last edge in twips
// from the table's left edge, whether the cell is shaded, and its text.
struct RenderedCell
{
    double Left = 0;
    double Right = 0;
    bool Shaded = false;
    std::string Text;
};

std::vector<std::vector<RenderedCell>> RenderedRows(const FlatOdf& doc, const Element& table,
                                                    double& width)
{
    std::vector<double> columns;
    for (const Element& column : Elements(table.Body, "table:table-column")) {
        const double twips =
            Twips(doc.Property(Attribute(column.Tag, "table:style-name"), "style:column-width"));
        const std::string_view repeated = Attribute(column.Tag, "table:number-columns-repeated");
        const int count = repeated.empty() ? 1 : std::atoi(std::string(repeated).c_str());
        columns.insert(columns.end(), static_cast<size_t>(count), twips);
    }
    std::vector<double> edges = {0};
    for (const double column : columns)
        edges.push_back(edges.back() + column);
    width = edges.back();
    std::vector<std::vector<RenderedCell>> rows;
    for (const Element& row : Elements(table.Body, "table:table-row")) {
        std::vector<RenderedCell> cells;
        size_t column = 0;
        for (const Element& cell : Elements(row.Body, "table:table-cell")) {
            const std::string_view spanned = Attribute(cell.Tag, "table:number-columns-spanned");
            const size_t span = spanned.empty() ? 1 : std::atoi(std::string(spanned).c_str());
            if (column + span >= edges.size())
                break;
            const std::string_view background =
                doc.Property(Attribute(cell.Tag, "table:style-name"), "fo:background-color");
            cells.push_back({edges[column], edges[column + span],
                             !background.empty() && background != "transparent",
                             VisibleText(cell.Body)});
            column += span;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

// The year of a date as the timeline's name row shows it ("3 Feb 1820",
// "1849", "ca. 1825") with the month as a fraction; nothing for an
// estimate ("-") or a range.
std::optional<double> ShownYear(std::string_view text)
{
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    if (text.find(" - ") != std::string_view::npos ||
        text.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const size_t yearAt = text.find_last_not_of("0123456789") + 1;
    double year = std::strtod(std::string(text.substr(yearAt)).c_str(), nullptr);
    for (int month = 0; month < 12; ++month) {
        if (text.find(months[month]) != std::string_view::npos)
            year += month / 12.0;
    }
    return year;
}

} // namespace

// Every report command the program has a generator for, run on the sample
// database and rendered by LibreOffice in one start of it: no heading or
// group bar falls into a table, and each bar of the timeline chart runs from
// the birth to the death its name row shows, on the scale of the year row,
// in rows that reach from margin to margin.
TEST(ReportRendering, TablesHoldOnlyTheirRowsAndTimelineBarsStandAtTheirDates)
{
    test::TempFolder folder;
    ScriptedMessages messages;
    Database db;
    db.UseServices(Services().Use(messages));
    ASSERT_TRUE(db.Open(ShippedSampleFile()).Ok());
    // A woman of the second generation: parents, partner, children and
    // grandchildren.
    db.SetCurrentPerson(6);
    db.SetCurrentFamily(4);
    EverythingReportUi ui(db.Store());
    ReportGeneratorRegistry generators;
    RegisterBuiltInReportGenerators(generators);
    ReportSettings settings;
    ReportRunner runner(db, ui, generators, settings);
    std::vector<std::filesystem::path> files;
    for (const ReportCommand& command : AllReportCommands()) {
        if (command.Run == ReportRunKind::TreePad || command.Run == ReportRunKind::OnThisDay ||
            !runner.CanRun(command))
            continue;
        ui.Target = folder.Path() / (std::string(command.Name) + ".rtf");
        runner.Dispatch(command);
        ASSERT_TRUE(std::filesystem::exists(ui.Target)) << command.Name;
        files.push_back(ui.Target);
    }
    ASSERT_EQ(messages.LastText(), "");
    ASSERT_GT(files.size(), 50u);
    const auto rendered = folder.Path() / "rendered";
    ASSERT_TRUE(test::LibreOfficeConvert(files, "fodt", ".fodt", rendered));
    const auto rendering = [&](std::string_view command) {
        return test::ReadWholeFile(rendered / (std::string(command) + ".fodt"));
    };

    for (const std::filesystem::path& file : files) {
        const FlatOdf doc(rendering(file.stem().string()));
        const std::vector<std::string> faults = TableFaults(doc);
        EXPECT_TRUE(faults.empty())
            << file.stem() << ": " << faults.size() << " faults, the first: " << faults.front();
    }
    // The grouped reports have their bars, outside the tables.
    for (const char* command : {"PersEvtAll", "PersTlineAll", "WhoWhereWhenReport1",
                                "PlacesAsEntered1", "AttachmentsList1"}) {
        const FlatOdf doc(rendering(command));
        size_t bars = 0;
        for (const Element& paragraph : Elements(doc.Body(), "text:p"))
            bars += doc.IsBarStyle(Attribute(paragraph.Tag, "text:style-name"));
        EXPECT_GE(bars, 3u) << command;
    }

    const FlatOdf timeline(rendering("TimelineChart1"));
    std::optional<double> firstYear, lastYear;
    size_t placed = 0;
    for (const Element& table : Elements(timeline.Body(), "table:table")) {
        double width = 0;
        const auto rows = RenderedRows(timeline, table, width);
        for (size_t i = 0; i < rows.size(); ++i) {
            std::vector<const RenderedCell*> shaded;
            for (const RenderedCell& cell : rows[i])
                if (cell.Shaded)
                    shaded.push_back(&cell);
            if (shaded.size() == 3 && !firstYear) {
                firstYear = std::strtod(shaded.front()->Text.c_str(), nullptr);
                lastYear = std::strtod(shaded.back()->Text.c_str(), nullptr);
                continue;
            }
            if (shaded.size() != 1 || i + 1 >= rows.size() || !firstYear)
                continue;
            ASSERT_NEAR(width, RtfPortraitTextWidth, 20);
            std::string names;
            for (const RenderedCell& cell : rows[i + 1])
                names += cell.Text;
            const size_t born = names.find(" - b:");
            const size_t died = names.find(", d:", born);
            ASSERT_NE(died, std::string::npos) << names;
            const auto at = [&](double year) {
                return (year - *firstYear) / (*lastYear - *firstYear) * width;
            };
            // Two years of slack: dates without a day, and the narrowest
            // bars, which are widened to be seen.
            const double slack = at(*firstYear + 2);
            if (const auto birth = ShownYear(names.substr(born + 5, died - born - 5))) {
                EXPECT_NEAR(shaded[0]->Left, std::max(0.0, at(*birth)), slack) << names;
            }
            if (const auto death = ShownYear(names.substr(died + 4))) {
                EXPECT_NEAR(shaded[0]->Right, std::min(width, at(*death)), slack) << names;
            }
            placed += 1;
        }
    }
    ASSERT_TRUE(firstYear.has_value());
    EXPECT_GT(placed, 20u);
}

} // namespace kestrin

/*
 * Builds the results report as RTF: a bordered table cell with the criteria, then the details of
 * each result closed by a dotted rule. The criteria and the list come from a source function that
 * is called when the report runs, and the blocks come from SearchResultDetails in its report form.
 * Long lists show progress and can be stopped, which leaves a shorter but finished document marked
 * as aborted.
 */
#include "maintenance/search_report.h"

#include "maintenance/search_details.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// Indexed by the same kind index as the criteria's ticks, so the order must follow that of the
// search kinds.
constexpr std::string_view KindKeys[SearchKindCount] = {
    "STR_NAME_PLURAL",   "STR_FACT_PLURAL",       "STR_NOTE_PLURAL",
    "STR_SOURCE_PLURAL", "STR_ATTACHMENT_PLURAL", "STR_HOLDER_PLURAL"};

std::string Bold(std::string_view label)
{
    // The first blank after "\b0" only ends the control word and is not shown; the second is the
    // visible gap before the value.
    return "\\b " + TextToRtf(label) + ":\\b0  ";
}

std::string KindsText(const SearchCriteria& criteria)
{
    std::string text;
    for (int i = 0; i < SearchKindCount; ++i) {
        if (!criteria.HasKind(i))
            continue;
        text += GetGeneralStr(KindKeys[i]);
        if (i < SearchRepositories)
            text += "    ";
    }
    return text;
}

// Values typed by the user pass through TextToRtf, since a pattern such as "\d{2}" would otherwise
// be read as RTF control words and groups.
std::string CriteriaCell(const SearchReportInput& input)
{
    const SearchCriteria& c = input.Criteria;
    return Bold(GetMsgStr("MSG_SRCH_CONT")) + TextToRtf(c.WithText) + "\\line\n" +
           Bold(GetMsgStr("MSG_SRCH_NOTCONT")) + TextToRtf(c.WithoutText) + "\\line\n" +
           Bold(GetMsgStr("MSG_SRCH_DATELIMIT")) + TextToRtf(input.DateLimitText) + "     " +
           Bold(GetGeneralStr("STR_TYPE")) +
           TextToRtf(GetMsgStr(c.RegularExpression ? "MSG_REGEX_OPT" : "MSG_ASCII_OPT")) + "     " +
           Bold(GetMsgStr("MSG_SRCH_CASE")) +
           TextToRtf(GetGeneralStr(c.MatchCase ? "STR_MATCH" : "STR_IGNORE")) + "\\line\n" +
           Bold(GetMsgStr("MSG_SRCH_IN")) + TextToRtf(KindsText(c));
}

} // namespace

ReportDocument BuildSearchResultsReport(ReportContext& context, const SearchReportInput& input)
{
    RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_SRCH_RSLT"));
    writer.Raw("\\trowd\\trql\\trhdr\\trpaddft3\\trpaddt56\\trpaddfl3\\trpaddl56\\trpaddfb3"
               "\\trpaddb56\\trpaddfr3\\trpaddr56\n"
               "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx9630\n"
               "\\pard\\intbl\\fs18 {");
    writer.Raw(CriteriaCell(input));
    writer.Raw("}\\cell\n\\row\n\\pard\\plain\\fs20\n\\par \\pard\\plain\\fs18\n");

    // Stands in for a missing list; static, so that the reference can bind to it without copying
    // the other list.
    static const std::vector<GenSearch> none;
    const std::vector<GenSearch>& results = input.Results != nullptr ? *input.Results : none;
    const int count = static_cast<int>(results.size());
    // Decided once and reused, so that Finish is called exactly when Start was.
    const bool showProgress = results.size() > SearchReportProgressThreshold;
    if (showProgress)
        context.Progress.Start(FormatStr(TextTable::Msg, "MSG_SRCHRPT_TOTAL", count), count, true);
    bool aborted = false;
    for (int i = 0; i < count; ++i) {
        if (showProgress) {
            context.Progress.SetPosition(i);
            context.Progress.SetText(FormatStr(TextTable::Msg, "MSG_SRCHRPT_CNT", i, count));
            if (context.Progress.Aborted()) {
                aborted = true;
                break;
            }
        }
        const GenSearch& result = results[static_cast<size_t>(i)];
        writer.Raw(SearchResultDetails(context.Store, result.Record, result.Kind,
                                       SearchDetailsUse::Report, context.Display));
        // A right tab with a dot leader at 9630, the right edge of the criteria table, draws the
        // rule.
        writer.Raw("\\par \n\\pard\\tldot\\tqr\\tx9630{\\tab }\\par \\pard ");
    }
    if (showProgress)
        context.Progress.Finish();
    writer.Raw("\\pard\\plain\\fs20\n");
    context.FinishDocument(writer, aborted);
    return ReportDocument(writer.Take(), aborted);
}

void RegisterSearchResultsReport(ReportGeneratorRegistry& registry,
                                 std::function<SearchReportInput()> source)
{
    registry.Register(SearchResultsReportId,
                      [source = std::move(source)](ReportContext& context, const ReportArgs&) {
                          // The source is called here, on each run, and not at registration.
                          return BuildSearchResultsReport(context, source());
                      });
}

} // namespace kestrin

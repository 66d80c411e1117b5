#include "reports/analysis/on_this_day_export.h"

#include "model/code_tables.h"
#include "model/display_names.h"
#include "model/on_this_day_marker.h"
#include "reports/analysis/chronology_list.h"
#include "reports/framework/name_texts.h"
#include "text/text_tables.h"

#include <fmt/format.h>

namespace kestrin {

namespace {

// The reader takes a line's date from fixed positions: four digits of year.
constexpr int32_t LastWritableYear = 9999;

// The reader splits lines at line feeds: a control character in a record's
// or a translation's text would end the line early and let the rest pass
// for a line of its own.
void AppendOneLine(std::string& out, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
}

// The signature line, its end the file's own whatever the translation has.
void AppendSignatureLine(std::string& out)
{
    const std::string text = GetMsgStr("MSG_OTD_SIG");
    std::string_view note = text;
    while (!note.empty() && (note.back() == '\n' || note.back() == '\r'))
        note.remove_suffix(1);
    out += OnThisDayMarker;
    out += "  <-- ";
    AppendOneLine(out, note);
    out += '\n';
}

} // namespace

ReportDocument BuildOnThisDayExport(ReportContext& context)
{
    WaitCursorGuard cursor(context.Cursor);
    const bool includeIds = context.Settings.Option(RptIncludeIds);
    const uint16_t personOptions = includeIds ? 14 : 6;
    const ChronologyList list = BuildChronologyList(context.Store, 1);
    if (list.empty())
        return {};
    const std::string undefined = GetGeneralStr("STR_UNDEFINED");
    const std::string familyIdPrefix = " [" + GetGeneralStr("STR_FIDABBREV") + ": ";

    std::string out;
    bool outputFailed = false;
    const auto handOn = [&] {
        if (!context.Output || out.size() < RtfStreamPieceSize)
            return;
        if (!outputFailed && !context.Output(out))
            outputFailed = true;
        out.clear();
    };
    AppendSignatureLine(out);
    ReportLoop loop(context.Progress, list.size(), OnThisDayProgressThreshold, "MSG_NMBROTD",
                    "MSG_PRGRSOTD");
    for (const ChronoEntry& entry : list) {
        if (!loop.Next())
            break;
        // The date as it was entered, in its own calendar: a Julian 21 June
        // is remembered on 21 June. Only a year the four digits cannot hold
        // is left out, as it would shift the text and misdate the line.
        const DateVal& start = entry.Fact->Date.StartDate;
        const int32_t year = start.Year;
        if (year < 1 || year > LastWritableYear || start.Month < 1 || start.Month > 99 ||
            start.Day < 1 || start.Day > 99)
            continue;
        char kind = 'S';
        if (entry.Family == nullptr && entry.Code == codes::PersonalBirth)
            kind = 'B';
        else if (entry.Family == nullptr && entry.Code == codes::PersonalDeath)
            kind = 'D';
        std::string who;
        if (entry.Family == nullptr) {
            who = FormatPreferredName(entry.Name, 0, personOptions);
        } else {
            const auto partner = [&](const GenName* name) {
                return name != nullptr ? FormatPreferredName(name, 0, 6) : undefined;
            };
            who = partner(entry.Partner1Name) + " & " + partner(entry.Partner2Name);
            if (includeIds)
                who += familyIdPrefix + std::to_string(entry.Family->ID) + "]";
        }
        fmt::format_to(std::back_inserter(out), "{}{:02}{:02}{:04} ", kind, start.Month, start.Day,
                       year);
        if (kind == 'S') {
            AppendOneLine(out, ChronoEventLabel(entry));
            out += " of ";
        }
        AppendOneLine(out, who);
        out += ".\n";
        handOn();
    }
    return ReportDocument(std::move(out), loop.Aborted());
}

} // namespace kestrin

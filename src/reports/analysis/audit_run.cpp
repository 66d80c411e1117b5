/*
 * Holds the shared state of one audit run and builds the RTF its checks emit. The constructor
 * fills the lookup tables once, so that a check reads dates and names without searching the facts
 * again. WriteRow turns one issue into a table row and advances the counter behind the striping.
 * The free functions prepare the name and information cells, which WriteRow inserts unescaped, so
 * whatever goes into them must be RTF already.
 */
#include "reports/analysis/audit_run.h"

#include "model/code_tables.h"
#include "reports/framework/rtf_writer.h"
#include "text/markup.h"
#include "text/str_utils.h"
#include "text/text_tables.h"

namespace kestrin {

namespace {

// The issue row's cells for the two shades; only the colour differs.
std::string_view StripedRowStart(bool odd)
{
    static constexpr std::string_view Even =
        "\\trowd\\trql\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28"
        "\\trpaddfr3\\trpaddr28\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx200\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx800\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx4200\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx6800\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat9\\cellx9630\n";
    static constexpr std::string_view Odd =
        "\\trowd\\trql\\trpaddft3\\trpaddt28\\trpaddfl3\\trpaddl28\\trpaddfb3\\trpaddb28"
        "\\trpaddfr3\\trpaddr28\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx200\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx800\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx4200\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx6800\n"
        "\\clbrdrb\\brdrs\\brdrw10\\brdrcf8\\clcbpat10\\cellx9630\n";
    return odd ? Odd : Even;
}

void AuditCell(std::string& out, std::string_view rtf)
{
    out += "\\pard\\intbl\\fs18 {";
    out += rtf;
    out += "}\\cell\n";
}

} // namespace

// The store is kept by reference and must outlive the run, while the options are copied. The union
// table is the same kind as the life table, filled through VisitUnionDates: its "birth" is the
// union's start and its "death" the end.
AuditRun::AuditRun(const RecordStore& store, const AuditThresholds& options,
                   std::filesystem::path databaseFolder)
    : store_(store), options_(options), databaseFolder_(std::move(databaseFolder)),
      lives_(store.PersonalFacts), unions_(store.FamilyFacts, VisitUnionDates), names_(store.Names)
{
    for (int i = 0; i < AuditThresholdCount; ++i)
        thresholds_[static_cast<size_t>(i)] = options.Value(i);
    CommaTextToSet(alternativeWords_, GetMsgStr("AUD_NAMEALTS"));
    CommaTextToSet(descriptiveWords_, GetMsgStr("AUD_NAMEDESCRIPT"));
}

void AuditRun::WriteRow(std::string& out, std::string_view kind, RecordId id, std::string_view name,
                        std::string_view issue, std::string_view info)
{
    // The shade is taken before counting: row 0 is even, row 1 odd. The stripes alternate only if
    // callers put the rows into the document in the order they were written here.
    out += StripedRowStart(rows_ % 2 != 0);
    ++rows_;
    AuditCell(out, TextToRtf(kind));
    AuditCell(out, std::to_string(id));
    // The id is printed even when it is 0, as for rows that belong to no single record.
    AuditCell(out, name);
    AuditCell(out, TextToRtf(issue));
    AuditCell(out, info);
    out += "\\row\n";
}

std::string AuditInfo(std::string_view label, std::string_view value)
{
    return "{" + TextToRtf(label) + ": " + std::string(value) + "}";
}

std::string AuditInfo(std::string_view label, std::string_view value, std::string_view label2,
                      std::string_view value2)
{
    return AuditInfoRtf(TextToRtf(label), value, TextToRtf(label2), value2);
}

// The braces keep formatting inside the labels or values from leaking into the rest of the cell.
// The space after \line ends the control word; without it, a label starting with a letter would be
// read as part of it.
std::string AuditInfoRtf(std::string_view label, std::string_view value, std::string_view label2,
                         std::string_view value2)
{
    std::string info = "{";
    info += label;
    info += ": ";
    info += value;
    info += "\\line ";
    info += label2;
    info += ": ";
    info += value2;
    info += "}";
    return info;
}

std::string AuditDateText(const GenDate& date)
{
    return date.IsSet() ? TextToRtf(date.GetText()) : std::string();
}

// The leading space lets the result be appended directly to a name.
std::string AuditLifeDates(const GenDate& birth, const GenDate& death)
{
    const auto text = [](const GenDate& date) {
        return date.IsSet() ? TextToRtf(date.GetText()) : std::string("---");
    };
    return " {" + TextToRtf(GetGeneralStr("STR_BORNABBREV")) + ":" + text(birth) + ", " +
           TextToRtf(GetGeneralStr("STR_DIEDABBREV")) + ":" + text(death) + "}";
}

// Either end is enough: calendar codes 0 and 1 give true, 0 and 0 give false.
bool HasOtherCalendar(const GenDate& date)
{
    return date.StartDate.Calendar != 0 || date.EndDate.Calendar != 0;
}

std::string AuditCalendarText(const GenDate& date, std::string_view wordKey)
{
    std::string text = Calendars().Label(date.StartDate.Calendar);
    // A Single date names just its start calendar; other types name both, even when they are the
    // same.
    if (date.Type != GenDate::Single)
        text += "/" + Calendars().Label(date.EndDate.Calendar);
    text += " " + ToLowerText(GetGeneralStr(wordKey));
    return text;
}

} // namespace kestrin

/*
 * Maps the object name of a menu item or button to the runner, report id and variant it starts.
 * One constant table holds the commands; AllReportCommands hands it out whole, and
 * FindReportCommand first checks the kind of sender and then searches the table by name. The
 * results point into static storage, so callers may keep them for the life of the program.
 */
#include "reports/framework/report_commands.h"

#include <array>

namespace kestrin {

namespace {

using enum ReportRunKind;

// Columns are name, runner, id, variant and, where given, KeepsSubTitle. Commands that share an id
// differ by variant: PlacesAsEntered1 and PlacesInvereted1 are both id 37, with variants 0 and 1.
// The names are lookup keys and must stay spelled like their senders' object names, odd ones
// included. Change the array size together with the rows: too small does not compile, too large
// leaves nameless entries with id 0 at the end.
constexpr std::array<ReportCommand, 62> Commands = {{
    {"PI_Numeric", Plain, 0, 0},
    {"PI_Alpha", Plain, 0, 1},
    {"PI_BirthDate", Plain, 0, 2},
    {"PI_DeathDate", Plain, 0, 3},
    {"FI_Numeric", Plain, 1, 0},
    {"FI_Male", Plain, 1, 1},
    {"FI_Female", Plain, 1, 2},
    {"FI_MarriageDate", Plain, 1, 3},
    {"NI_PersID", Plain, 2, 0},
    {"NI_Alpha", Plain, 2, 1},
    {"ChronoChartAllDates1", Plain, 3, 0},
    {"ChronologyChartExactDates1", Plain, 3, 1},
    {"SameDateEvents1", Plain, 3, 2},
    {"StartofLineList1", Plain, 4, 0},
    {"UnlinkedPeopleList1", Plain, 4, 1},
    {"PS_Current", Plain, 5, 0},
    {"PS_Ancestors", Prompt, 6, 0},
    {"PS_Descendants", Prompt, 7, 0},
    {"PS_Selected", Prompt, 8, 0},
    {"PS_NumericalAll", Plain, 9, 0},
    {"PS_AlphabeticalAll", Plain, 10, 0},
    {"FGS_Current", Plain, 11, 0},
    {"FGS_Selected", Prompt, 12, 0},
    {"FGS_All", Prompt, 13, 0},
    {"AhnenConciseStyle", Prompt, 14, 0},
    {"DescendantChart1", Plain, 15, 0},
    {"ConciseStyle1", Prompt, 16, 0},
    {"NarrativeStyle1", Prompt, 17, 0},
    {"AhnenNarrativeStyle", Prompt, 18, 0},
    {"SelectedFactList1", Prompt, 19, 0},
    {"TimelineChart1", Prompt, 20, 0},
    {"StatisticsReport1", Plain, 21, 0},
    {"ListofRelatives1", Plain, 22, 0},
    {"PrivacyReport1", Plain, 23, 0},
    {"FiliationReport1", Plain, 24, 0},
    {"MultiRelationshipReport1", Plain, 25, 0},
    {"ByPersonReport1", Plain, 26, 0},
    {"ByRefReport1", Plain, 27, 0},
    {"DatabaseAuditReport1", Prompt, 28, 0, true},
    {"RelatedCofDList1", Plain, 29, 0},
    {"PersEvtCurrent", Plain, 30, 0},
    {"PersEvtSelected", Prompt, 31, 0},
    {"PersEvtAll", Plain, 32, 0},
    {"PersTlineCurrent", Plain, 33, 0},
    {"PersTlineSelected", Prompt, 34, 0},
    {"PersTlineAll", Plain, 35, 0},
    {"Anniversaries1", Plain, 36, 3},
    {"PlacesAsEntered1", Plain, 37, 0},
    {"PlacesInvereted1", Plain, 37, 1},
    {"AttachmentsList1", Plain, 38, 0},
    {"RepositoriesReport", Plain, 39, 0},
    {"CustomReport1", Prompt, 40, 0},
    {"DuplicatesList1", Prompt, 41, 0},
    {"PersonalDigests1", Prompt, 42, 0},
    {"SinglePage", Plain, 43, 0},
    {"FullAncestry", Plain, 43, 1},
    {"WhoWhereWhenReport1", Prompt, 44, 0},
    {"TreepadPeople1", TreePad, 45, 0, true},
    {"TreepadFamilies1", TreePad, 46, 0, true},
    {"ExportasOnThisDay1", OnThisDay, OnThisDayReportId, 0},
    {"Reportresults1", Plain, 48, 0, true},
    {"ReportBtn", Plain, 49, 0},
}};

// Must match the name in the last row of the table, or the button finds no command.
constexpr std::string_view ButtonName = "ReportBtn";

} // namespace

std::span<const ReportCommand> AllReportCommands()
{
    return Commands;
}

const ReportCommand* FindReportCommand(std::string_view name, ReportSenderKind kind)
{
    if (kind == ReportSenderKind::Other)
        return nullptr;
    // A button is turned away before the search even if its name is in the table. "PS_Ancestors"
    // gives id 6 with the Prompt runner for a menu item, but null for a button.
    if (kind == ReportSenderKind::Button && name != ButtonName)
        return nullptr;
    for (const ReportCommand& command : Commands) {
        if (command.Name == name)
            return &command;
    }
    return nullptr;
}

} // namespace kestrin

#pragma once

// The report and export commands by the object name of the menu item or
// button that starts them: which runner takes them, with which report id and
// variant. Names are compared exactly, letter case included.

#include <span>
#include <string_view>

namespace kestrin {

enum class ReportRunKind {
    Plain,     // RunReport(id, variant)
    Prompt,    // RunReportWithPrompt(id)
    TreePad,   // RunTreePadExport(id)
    OnThisDay, // RunOnThisDayExport()
};

// What kind of control sent a command: menu items carry every name of the
// table, a push button only the relationship calculator's "ReportBtn".
enum class ReportSenderKind { MenuItem, Button, Other };

// The On-this-day export has no report id of its own; generators are
// registered for it under this one.
inline constexpr int OnThisDayReportId = -1;

// Ids the runners know.
inline constexpr int AncestorLineReportId = 6;
inline constexpr int DescendantLineReportId = 7;
inline constexpr int AllFamiliesReportId = 13;
inline constexpr int CustomReportId = 40;
inline constexpr int TreePadPeopleId = 45;
inline constexpr int TreePadFamiliesId = 46;

struct ReportCommand
{
    std::string_view Name;
    ReportRunKind Run = ReportRunKind::Plain;
    int Id = 0;
    int Variant = 0;
    // The database name stays as sub-title even while "Omit sub-titles from
    // reports" is on.
    bool KeepsSubTitle = false;
};

// Every command, in menu order.
std::span<const ReportCommand> AllReportCommands();

// The command of a sender's name; null for an unknown name or a sender kind
// that carries no commands.
const ReportCommand* FindReportCommand(std::string_view name, ReportSenderKind kind);

} // namespace kestrin

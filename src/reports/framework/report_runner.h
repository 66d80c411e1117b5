#pragma once

// Runs the report and export commands: asks what it needs (a picker, the
// generations, an option dialog, the output file), brings the main window's
// unsaved page edits into the store, lets the generator build the document
// and writes it in one piece. RTF reports are then opened in the report
// viewer of the preferences.
//
// The output file is written safely: its temporary file is created before
// the generator runs, so an unwritable target is refused before any work,
// and an older file is only replaced once the whole document is on disk.

#include "model/anc_desc.h"
#include "model/database.h"
#include "reports/framework/report_commands.h"
#include "reports/framework/report_context.h"
#include "reports/framework/report_settings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrin {

inline constexpr std::string_view RtfReportFilter =
    "Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*";
inline constexpr std::string_view TreePadFilter = "Treepad (*.hjt)|*.hjt|All Files (*.*)|*.*";
inline constexpr std::string_view OnThisDayFilter = "Text (*.txt)|*.txt|All Files (*.*)|*.*";
inline constexpr std::string_view OnThisDayFileName = "myfamily_otd.txt";

// The one save dialog of every run. It keeps the name chosen last, so the
// next report proposes it.
struct ReportSaveDialog
{
    std::string DefaultExtension = "rtf";
    std::string Filter{RtfReportFilter};
    std::string FileName;
};

struct ReportViewerSettings
{
    std::string ViewApp;   // the viewer program
    bool AutoMode = false; // open finished reports in it
};

// Picker modes the runners use.
inline constexpr int PeoplePickerReportMode = 4;
inline constexpr int PeoplePickerTreePadMode = 7;
inline constexpr int FamilyPickerReportMode = 1;
inline constexpr int FamilyPickerTreePadMode = 2;

// The windows a run talks to.
class ReportUi
{
  public:
    virtual ~ReportUi() = default;

    // The chosen file, or nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskSaveFile(const ReportSaveDialog& dialog) = 0;
    // Lets the screen repaint after a dialog closed.
    virtual void ProcessEvents() {}
    // Writes the person and family pages' unsaved edits into the store.
    virtual void CommitPages() = 0;

    // The pickers, shown modally in a mode; true after OK.
    virtual bool ShowPeoplePicker(int mode) = 0;
    virtual bool ShowFamilyPicker(int mode) = 0;
    virtual std::vector<RecordId> PeopleSelection() const = 0;
    virtual std::vector<RecordId> FamilySelection() const = 0;
    virtual void SetPeopleSelection(std::vector<RecordId> ids) = 0;
    virtual void SetFamilySelection(std::vector<RecordId> ids) = 0;

    // The generations prompt; nothing when cancelled, 0 for an empty entry.
    virtual std::optional<int> AskGenerations() = 0;
    // The option dialog of a report id; false when cancelled or when the id
    // has no dialog. It stores its results in args.
    virtual bool ShowPrompt(int reportId, ReportArgs& args) = 0;

    virtual ReportViewerSettings Viewer() const = 0;
    // The progress window generators report to.
    virtual Progress& ReportProgress() = 0;
    // The main window's historical events; none by default.
    virtual std::span<const std::unique_ptr<GenFact>> HistoricalFacts() const { return {}; }
};

// The ancestor line of id 6: the person, then the ancestors of up to 24
// generations in Ahnentafel order; a person met again is marked as a repeat
// (Number 1) so that everybody is reported once, at the lowest number. Null
// without a person.
AncDescListPtr BuildAncestorLine(const RecordStore& store, const GenPerson* person,
                                 Progress& progress, const Services& services);
// The descendant line of id 7: the person, the descendants of up to 25
// generations and their partners, in the order the walk found them, repeats
// marked. Empty without a person or when the walk stopped early.
AncDescListPtr BuildDescendantLine(const RecordStore& store, const GenPerson* person,
                                   Progress& progress, const Services& services);
// Sorts ancestors by their Ahnentafel number 2^(generation+1) - 1 - number.
bool CompareAhnentafelOrder(const AncDesc& a, const AncDesc& b);
// Sets Number 1 on every entry whose person came earlier in the list (and on
// an entry without a person), 0 on the others.
void MarkRepeats(ANCDESCLIST& line);

class ReportRunner
{
  public:
    ReportRunner(Database& database, ReportUi& ui, const ReportGeneratorRegistry& generators,
                 const ReportSettings& settings);

    // Runs a command of the table. False when it was refused because
    // another run is under way, or has no generator.
    bool Dispatch(const ReportCommand& command);
    // Whether a command's report can run at all (its generator exists).
    bool CanRun(const ReportCommand& command) const;

    void RunReport(int reportId, int variant);
    void RunReportWithPrompt(int reportId);
    void RunTreePadExport(int reportId);
    void RunOnThisDayExport();

    bool Running() const { return running_; }
    ReportSaveDialog& SaveDialog() { return saveDialog_; }

  private:
    // Creates the output file, runs the generator, writes and commits; then
    // the viewer when asked. False on any failure (the user has been told).
    bool Produce(const std::filesystem::path& target, const ReportArgs& args, bool startViewer);
    ReportArgs BaseArgs(int reportId, int variant) const;
    std::optional<std::filesystem::path>
    AskExportFile(std::string_view extension, std::string_view filter, std::string_view fileName);
    bool Prompt(int reportId, ReportArgs& args, AncDescListPtr& line);

    Database& database_;
    ReportUi& ui_;
    const ReportGeneratorRegistry& generators_;
    const ReportSettings& settings_;
    ReportSaveDialog saveDialog_;
    bool running_ = false;
    bool omitSubTitle_ = false;
};

} // namespace kestrin

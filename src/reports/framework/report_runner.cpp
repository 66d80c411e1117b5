/*
 * Turns a report command into a document on disk. Dispatch picks one of four runs, and each of
 * them takes running_, commits the pages' edits, collects its choices in a ReportArgs and ends in
 * Produce, which opens the output, calls the generator and commits the file. The runs share one
 * save dialog, the running_ flag and omitSubTitle_, which is set only while Dispatch is active.
 * The two line builders prepare the person lists that the ancestor and descendant reports take
 * through args.Line.
 */
#include "reports/framework/report_runner.h"

#include "model/atomic_file.h"
#include "model/clock.h"
#include "model/file_error.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "reports/framework/report_options.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <unordered_set>

namespace kestrin {

namespace {

// At generation 24 the key of CompareAhnentafelOrder starts from 2^25, well within 32 bits; a
// generation of 31 or more would reach its wrapped range.
constexpr int AncestorLineGenerations = 24;
constexpr int DescendantLineGenerations = 25;

// Clears a flag on every path out of a scope.
class RunningFlag
{
  public:
    // The destructor sets false instead of an earlier value, so a nested guard on the same flag
    // would end the outer run's protection. The runs therefore test running_ before they make one.
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

  private:
    bool& flag_;
};

// Returns copied ids in the order of the store's container, so the list can be handed to a
// selection and no longer depends on the store.
std::vector<RecordId> AllPeople(const RecordStore& store)
{
    std::vector<RecordId> ids;
    ids.reserve(store.People.Items().size());
    for (const auto& entry : store.People.Items())
        ids.push_back(entry.first);
    return ids;
}

std::vector<RecordId> AllFamilies(const RecordStore& store)
{
    std::vector<RecordId> ids;
    ids.reserve(store.Families.Items().size());
    for (const auto& entry : store.Families.Items())
        ids.push_back(entry.first);
    return ids;
}

// Names the file, its folder and what the system said, so that the user can
// tell a missing folder from a full disk.
void ShowOutputWriteFail(MessageSink& messages, const std::filesystem::path& target,
                         int errorNumber)
{
    // An error number of 0 carries no reason to show, so it is reported as a general input/output
    // error.
    messages.ShowMessageBox(FormatStr(TextTable::Msg, "MSG_OUTPUTWRITEFAIL",
                                      target.filename().string(), FolderForMessage(target).string(),
                                      FileErrorReason(errorNumber != 0 ? errorNumber : EIO)),
                            MkError);
}

// The generator's progress, which also reads as aborted once the output has
// refused a piece: the generator stops at its next item instead of making
// the rest of a document that can no longer be written. An Abort pressed in
// an earlier run counts only once this run has started the window.
class OutputWatch final : public Progress
{
  public:
    OutputWatch(Progress& shown, const AtomicFileWriter& writer) : shown_(shown), writer_(writer) {}
    void Start(std::string_view text, int maximum, bool canAbort) override
    {
        started_ = true;
        shown_.Start(text, maximum, canAbort);
    }
    void SetText(std::string_view text) override { shown_.SetText(text); }
    void SetPosition(int position) override { shown_.SetPosition(position); }
    bool Aborted() const override { return writer_.Failed() || (started_ && shown_.Aborted()); }
    void Finish() override { shown_.Finish(); }

  private:
    Progress& shown_;
    const AtomicFileWriter& writer_;
    bool started_ = false;
};

} // namespace

// Within a generation the highest Number comes first: in generation 1, Number 1 gives 4 - 1 - 1 =
// 2 and Number 0 gives 3; in generation 2, Numbers 3 down to 0 give 4 to 7. Lower generations come
// before higher ones as long as Number stays below 2^generation.
bool CompareAhnentafelOrder(const AncDesc& a, const AncDesc& b)
{
    // Unsigned 32-bit on purpose: generation 31 and beyond wrap the same way
    // for both sides, so the order stays a strict weak order.
    const auto key = [](const AncDesc& entry) {
        // A shift by 32 or more is undefined for a 32-bit value, so the power becomes 0 there,
        // which is also what 2^32 leaves in 32 bits.
        const uint32_t power = entry.Generation + 1 >= 32
                                   ? 0u
                                   : (uint32_t{1} << static_cast<uint32_t>(entry.Generation + 1));
        return power - 1u - static_cast<uint32_t>(entry.Number);
    };
    return key(a) < key(b);
}

// Overwrites Number, so whatever needs its earlier meaning has to run first. For the list A, B, A,
// null the marks become 0, 0, 1, 1.
void MarkRepeats(ANCDESCLIST& line)
{
    std::unordered_set<const GenPerson*> seen;
    seen.reserve(line.size());
    for (AncDesc& entry : line) {
        // An entry without a person (a union without a second partner) is
        // never reported, so it counts as a repeat.
        const bool repeat = entry.Person == nullptr || !seen.insert(entry.Person).second;
        entry.Number = repeat ? 1 : 0;
    }
}

AncDescListPtr BuildAncestorLine(const RecordStore& store, const GenPerson* person,
                                 Progress& progress, const Services& services)
{
    if (person == nullptr)
        return nullptr;
    AncDescListPtr line = GetAncestorList(store, person, AncestorLineGenerations, progress,
                                          services.Time(), services.Messages());
    // A missing list is treated as no ancestors, so the report can still show the start person
    // alone.
    if (!line)
        line = std::make_unique<ANCDESCLIST>();
    // The order must be settled while Number still holds the position within the generation. Equal
    // keys keep the walk's order because the sort is stable.
    std::stable_sort(line->Items.begin(), line->Items.end(), CompareAhnentafelOrder);
    // The start person goes in after the sort but before the marking, so that a later entry for
    // the same person counts as the repeat. A failed add gives null, which ends the run in Prompt.
    if (!AddAncDesc(line.get(), AncDesc{0, 0, person}, 1))
        return nullptr;
    MarkRepeats(*line);
    return line;
}

AncDescListPtr BuildDescendantLine(const RecordStore& store, const GenPerson* person,
                                   Progress& progress, const Services& services)
{
    AncDescListPtr line = GetDescendantList(store, person, DescendantLineGenerations, progress,
                                            services.Time(), services.Messages());
    if (!line)
        return std::make_unique<ANCDESCLIST>();
    // A partial walk is thrown away as a whole. Prompt then refuses the empty line, so no report
    // shows only some of the descendants.
    if (!line->IsComplete())
        line->Items.clear();
    // The walk's list is newest first: marking in that order keeps, of a
    // person listed twice, the occurrence the walk found last.
    MarkRepeats(*line);
    // A walk that found A, B, C, B gives the list B, C, B, A with the marks 0, 0, 1, 0; reversed
    // it reads A, B, C, B with the marks 0, 1, 0, 0.
    std::reverse(line->Items.begin(), line->Items.end());
    return line;
}

ReportRunner::ReportRunner(Database& database, ReportUi& ui,
                           const ReportGeneratorRegistry& generators,
                           const ReportSettings& settings)
    : database_(database), ui_(ui), generators_(generators), settings_(settings)
{
}

bool ReportRunner::CanRun(const ReportCommand& command) const
{
    return generators_.Has(command.Id);
}

// True means only that the command was started: a cancelled dialog or a failed write also ends in
// true, since the runs return nothing.
bool ReportRunner::Dispatch(const ReportCommand& command)
{
    // A generator that processes events could otherwise start a second run
    // inside the first.
    if (running_ || !CanRun(command))
        return false;
    // Held in a member because Produce reads it at the end of the run. A run called directly,
    // without Dispatch, finds it false and keeps the sub-title.
    omitSubTitle_ = (settings_.ReportOptions & RptOmitSubTitles) != 0 && !command.KeepsSubTitle;
    // Clears the flag even when a run throws, so that one command's choice cannot carry over into
    // the next run.
    struct ResetOmit
    {
        bool& omit;
        ~ResetOmit() { omit = false; }
    } resetOmit{omitSubTitle_};
    switch (command.Run) {
    case ReportRunKind::Plain:
        RunReport(command.Id, command.Variant);
        break;
    case ReportRunKind::Prompt:
        RunReportWithPrompt(command.Id);
        break;
    case ReportRunKind::TreePad:
        RunTreePadExport(command.Id);
        break;
    case ReportRunKind::OnThisDay:
        RunOnThisDayExport();
        break;
    }
    return true;
}

// The current person and family are read at the moment of the call, so the runs call this after
// CommitPages and start from the state the commit leaves.
ReportArgs ReportRunner::BaseArgs(int reportId, int variant) const
{
    ReportArgs args;
    args.ReportId = reportId;
    args.Variant = variant;
    args.Person = database_.CurrentPersonId();
    args.Family = database_.CurrentFamilyId();
    return args;
}

// Asks for the file first, so a cancelled dialog leaves the pages uncommitted and the selections
// unread.
void ReportRunner::RunReport(int reportId, int variant)
{
    if (running_ || !generators_.Has(reportId))
        return;
    // Taken before the save dialog opens, because the dialog and ProcessEvents can let another
    // command through while this run is waiting.
    RunningFlag flag(running_);
    const auto target = ui_.AskSaveFile(saveDialog_);
    if (!target)
        return;
    saveDialog_.FileName = target->string();
    ui_.ProcessEvents();
    ui_.CommitPages();
    ReportArgs args = BaseArgs(reportId, variant);
    args.People = ui_.PeopleSelection();
    args.Families = ui_.FamilySelection();
    Produce(*target, args, true);
}

// Gathers what the report id needs; false ends the run before a file is asked for. args.Line is a
// plain pointer to the list that line owns, so the caller has to keep line alive until Produce has
// returned.
bool ReportRunner::Prompt(int reportId, ReportArgs& args, AncDescListPtr& line)
{
    const RecordStore& store = database_.Store();
    switch (reportId) {
    case AncestorLineReportId:
        line = BuildAncestorLine(store, store.People.Find(args.Person), ui_.ReportProgress(),
                                 database_.Services());
        if (!line)
            return false;
        args.Line = line.get();
        args.Descendants = false;
        return true;
    case DescendantLineReportId:
        line = BuildDescendantLine(store, store.People.Find(args.Person), ui_.ReportProgress(),
                                   database_.Services());
        if (!line || line->empty())
            return false;
        args.Line = line.get();
        args.Descendants = true;
        return true;
    case 8:
    case 31:
    case 34:
        // OK with nobody picked counts like a cancel, so the generator is not started with an
        // empty selection.
        return ui_.ShowPeoplePicker(PeoplePickerReportMode) && !ui_.PeopleSelection().empty();
    case 12:
        return ui_.ShowFamilyPicker(FamilyPickerReportMode) && !ui_.FamilySelection().empty();
    case AllFamiliesReportId:
        ui_.SetFamilySelection(AllFamilies(store));
        return !ui_.FamilySelection().empty();
    case 14:
    case 16:
    case 17:
    case 18: {
        const std::optional<int> generations = ui_.AskGenerations();
        if (!generations)
            return false;
        // An empty entry arrives as 0 and is passed on as it is; only a cancel stops the run here.
        args.Generations = *generations;
        return true;
    }
    default:
        if (!ui_.ShowPrompt(reportId, args))
            return false;
        if (reportId == CustomReportId) {
            ui_.ProcessEvents();
            // Record type 0 selects all people, any other type all families. The selection is
            // changed in the windows and not in args, because RunReportWithPrompt copies it from
            // there afterwards.
            if (args.AllRecords && args.RecordType == 0)
                ui_.SetPeopleSelection(AllPeople(store));
            else if (args.AllRecords)
                ui_.SetFamilySelection(AllFamilies(store));
        }
        // An "All" timeline leaves everybody picked, as the chart saw them.
        if (const auto* timeline = std::any_cast<TimelineOptions>(&args.Options);
            reportId == 20 && timeline != nullptr && timeline->Who == 0)
            ui_.SetPeopleSelection(AllPeople(store));
        return true;
    }
}

// Commits the pages before any question, so that the prompts and the ancestor and descendant walks
// see the latest edits. The save dialog comes only after the prompt has succeeded.
void ReportRunner::RunReportWithPrompt(int reportId)
{
    if (running_ || !generators_.Has(reportId))
        return;
    RunningFlag flag(running_);
    ui_.ProcessEvents();
    ui_.CommitPages();
    ReportArgs args = BaseArgs(reportId, 0);
    AncDescListPtr line;
    // "All Families" fills the family selection for its run only.
    struct EmptyAllFamilies
    {
        ReportUi& ui;
        bool active;
        // Runs on every way out, also after a cancelled save dialog, but not before Produce has
        // returned, so the generator still sees the filled selection.
        ~EmptyAllFamilies()
        {
            if (active)
                ui.SetFamilySelection({});
        }
    } emptyAfter{ui_, reportId == AllFamiliesReportId};
    if (!Prompt(reportId, args, line))
        return;
    const auto target = ui_.AskSaveFile(saveDialog_);
    if (!target)
        return;
    saveDialog_.FileName = target->string();
    ui_.ProcessEvents();
    // Read only now because Prompt may have changed both selections.
    args.People = ui_.PeopleSelection();
    args.Families = ui_.FamilySelection();
    Produce(*target, args, true);
}

// Borrows the shared save dialog for one export. The extension and filter of the reports are put
// back whether or not a file was chosen, but the name is cleared, so neither the export's name nor
// the last report's is proposed next.
std::optional<std::filesystem::path> ReportRunner::AskExportFile(std::string_view extension,
                                                                 std::string_view filter,
                                                                 std::string_view fileName)
{
    const std::string keptExtension = saveDialog_.DefaultExtension;
    const std::string keptFilter = saveDialog_.Filter;
    saveDialog_.DefaultExtension = extension;
    saveDialog_.Filter = filter;
    saveDialog_.FileName = fileName;
    auto target = ui_.AskSaveFile(saveDialog_);
    saveDialog_.DefaultExtension = keptExtension;
    saveDialog_.Filter = keptFilter;
    saveDialog_.FileName.clear();
    return target;
}

// The id decides which picker is shown and which selection must not be empty; both selections are
// passed on all the same.
void ReportRunner::RunTreePadExport(int reportId)
{
    if (running_ || !generators_.Has(reportId))
        return;
    RunningFlag flag(running_);
    ui_.ProcessEvents();
    ui_.CommitPages();
    const bool people = reportId == TreePadPeopleId;
    const bool picked = people ? ui_.ShowPeoplePicker(PeoplePickerTreePadMode)
                               : ui_.ShowFamilyPicker(FamilyPickerTreePadMode);
    ui_.ProcessEvents();
    if (!picked)
        return;
    ReportArgs args = BaseArgs(reportId, 0);
    args.People = ui_.PeopleSelection();
    args.Families = ui_.FamilySelection();
    if ((people ? args.People : args.Families).empty())
        return;
    const auto target = AskExportFile("hjt", TreePadFilter, "");
    if (!target)
        return;
    ui_.ProcessEvents();
    Produce(*target, args, false);
}

// Needs no picker: besides the id and variant, args carries only the current person and family.
void ReportRunner::RunOnThisDayExport()
{
    if (running_ || !generators_.Has(OnThisDayReportId))
        return;
    RunningFlag flag(running_);
    ui_.ProcessEvents();
    ui_.CommitPages();
    const auto target = AskExportFile("txt", OnThisDayFilter, OnThisDayFileName);
    if (!target)
        return;
    ui_.ProcessEvents();
    Produce(*target, BaseArgs(OnThisDayReportId, 0), false);
}

// The order protects the old file: open the temporary file, run the generator, write the rest,
// commit last. A return before the commit leaves the target as it was. An id without a generator
// is the one failure that shows no message.
bool ReportRunner::Produce(const std::filesystem::path& target, const ReportArgs& args,
                           bool startViewer)
{
    const ReportGenerator* generator = generators_.Find(args.ReportId);
    if (generator == nullptr)
        return false;
    const Services& services = database_.Services();
    AtomicFileWriter writer(target);
    // With an error code the file system calls do not throw. A folder check that fails itself
    // simply goes on to Open, which then reports its own failure.
    std::error_code error;
    // A folder by the chosen name could only fail at the very end, after all
    // the work.
    if (std::filesystem::is_directory(target, error)) {
        ShowOutputWriteFail(services.Messages(), target, EISDIR);
        return false;
    }
    if (!writer.Open()) {
        ShowOutputWriteFail(services.Messages(), target, writer.ErrorNumber());
        return false;
    }
    OutputWatch progress(ui_.ReportProgress(), writer);
    ReportContext context{database_.Store(),
                          settings_,
                          omitSubTitle_ ? std::string() : database_.Header().DBInfo,
                          progress,
                          services.Time(),
                          services.Cursor(),
                          services.Messages()};
    context.DatabaseFolder = database_.FilePath().parent_path();
    context.HistoricalFacts = ui_.HistoricalFacts();
    context.Display = database_.Display();
    // The document's pieces go into the temporary file as they are made; a
    // failed piece fails the commit below, which keeps the old file.
    context.Output = [&writer](std::string_view piece) { return writer.Write(piece); };
    ReportDocument document;
    try {
        // Only running out of memory is turned into a message here. Other exceptions leave the
        // method, and the guards of the run reset their flags on the way out.
        document = (*generator)(context, args);
    } catch (const std::bad_alloc&) {
        services.Messages().ShowMessageBox(GetErrStr("ERR_NOT_ENOUGH_MEMORY"), MkError);
        return false;
    }
    bool written = false;
    {
        WaitCursorGuard wait(services.Cursor());
        // A document may bring its own Write function; otherwise its text is written as it is.
        // Both come after the pieces already sent through context.Output.
        written =
            document.Write ? document.Write(writer, document.Text) : writer.Write(document.Text);
        // Commit is reached only if nothing failed, which includes a piece refused during
        // generation whose result the generator ignored.
        written = written && !writer.Failed() && writer.Commit();
    }
    if (!written) {
        ShowOutputWriteFail(services.Messages(), target, writer.ErrorNumber());
        return false;
    }
    if (!startViewer)
        return true;
    // The document is already on disk, so the result stays true whether or not a viewer is
    // started.
    const ReportViewerSettings viewer = ui_.Viewer();
    if (viewer.AutoMode && !viewer.ViewApp.empty()) {
        // A full path does not depend on the folder the viewer runs in; if it cannot be formed,
        // the chosen path is used unchanged.
        std::filesystem::path full = std::filesystem::absolute(target, error);
        if (error)
            full = target;
        services.Launcher().StartProgram(viewer.ViewApp, {full.string()});
    }
    return true;
}

} // namespace kestrin

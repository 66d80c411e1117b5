#pragma once

// What a report generator is handed, and what it hands back.
//
// How a generator is written:
//
//   ReportDocument BuildThingReport(ReportContext& context, const ReportArgs& args)
//   {
//       // 1. Collect and sort the records (sort keys made once per entry;
//       //    entries whose keys are equal keep their order, record id last).
//       // 2. Open the document. The title is text (escaped here) or, when it
//       //    carries a formatted name, RTF (StartDocumentRtfTitle).
//       RtfWriter writer = context.StartDocument(RtfPortrait, GetMsgStr("MSG_..."));
//       // 3. The table: TableComment, ListHeaderRow, StartListRows, then one
//       //    ListDataRow per item inside a ReportLoop, which shows the
//       //    progress window above the report's threshold and stops on Abort.
//       //    Cells are text unless IsRtf says the caller escaped them; Raw is
//       //    only for a report's own fixed templates.
//       ReportLoop loop(context.Progress, count, threshold, "MSG_NMBR...", "MSG_PRGRS...");
//       for (const Entry& entry : entries) {
//           if (!loop.Next())
//               break;
//           writer.ListDataRow(cells);
//       }
//       // 4. Footnotes (NotesStart, RtfText for translated RTF texts), then
//       //    the footer and the closing brace.
//       context.FinishDocument(writer, loop.Aborted());
//       return ReportDocument(writer.Take(), loop.Aborted());
//   }
//
// and registered by report id in RegisterBuiltInReportGenerators. The
// argument words come from ReportArgs (Variant, Person, Generations, Line,
// People, Families; an option dialog's struct in Options, read with
// std::any_cast). Every database, header and language text is escaped;
// looked-up texts with placeholders are filled with FormatStr, never used
// as formats; record ids print unsigned.
//
// Documents go to their file as they grow: the runner opens the file before
// the generator runs and gives the context an Output, through which the
// writers of StartDocument hand on each megabyte; what Take gives back at
// the end is the rest. Without an Output (tests) Take gives everything. A
// document with a Write of its own (another file format) must not stream:
// its text is made without StartDocument.

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/display_texts.h"
#include "model/message_box.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "reports/framework/report_settings.h"
#include "reports/framework/rtf_writer.h"

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class AtomicFileWriter;

struct ReportContext
{
    // The store read through its const view: generators and their walks
    // only read it, and keep their marks in tables of their own.
    const RecordStore& Store;
    // The report settings as they were when the run started.
    ReportSettings Settings;
    // The database name, or empty while "Omit sub-titles from reports" is on
    // (some commands always keep it).
    std::string SubTitle;
    kestrin::Progress& Progress;
    kestrin::Clock& Clock;
    // The open database's wait cursor and message boxes; a run made without
    // windows (tests, benchmarks) shows no cursor and writes its messages to
    // standard error.
    WaitCursor& Cursor = NoWaitCursor();
    MessageSink& Messages = StandardErrorMessages();
    // The open database's folder, against which relative attachment names
    // are read; empty for a database that was never saved.
    std::filesystem::path DatabaseFolder = {};
    // Where the document's pieces go while it grows; unset, the whole
    // document is returned.
    RtfOutput Output = {};
    // The historical events of the main window (person timelines mix them
    // in); borrowed for the run.
    std::span<const std::unique_ptr<GenFact>> HistoricalFacts = {};
    // How the user wants names shown (the database's display settings).
    DisplaySettings Display = {};

    const GenHeader& Header() const { return Store.Header; }
    // Today as the footer prints it.
    std::string PrintedDate() const;
    // A stored attachment name as a path (ResolveAttachmentName).
    std::filesystem::path AttachmentPath(std::string_view fileName) const;

    // The usual start of a report: prologue, title, sub-title, body.
    RtfWriter StartDocument(int orientation, std::string_view title) const;
    // The same with a title that is RTF already.
    RtfWriter StartDocumentRtfTitle(int orientation, std::string_view titleRtf) const;
    // The footer with this database's researcher, and the closing brace
    // (with the incomplete line when aborted).
    void FinishDocument(RtfWriter& writer, bool aborted,
                        RtfFooterKind kind = RtfFooterKind::WithPageNumber) const;
};

// The progress protocol of a report's main loop. Above the threshold it
// shows the progress window with the count text (countKey filled with the
// number of items) and, before each item, moves to the item's index and
// shows progressKey filled with the index and the number; Next is false once
// the user pressed Abort. Below the threshold it shows nothing and never
// stops. The window is closed when the loop ends.
class ReportLoop
{
  public:
    ReportLoop(kestrin::Progress& progress, size_t count, size_t threshold,
               std::string_view countKey, std::string_view progressKey);
    ~ReportLoop();
    ReportLoop(const ReportLoop&) = delete;
    ReportLoop& operator=(const ReportLoop&) = delete;

    // Before each item: true to go on, false when the user stopped the run.
    bool Next();
    // The same for a loop over groups of items: moves to the number of items
    // done before the group.
    bool NextAt(size_t position);
    bool Aborted() const { return aborted_; }
    bool Shown() const { return shown_; }

  private:
    kestrin::Progress& progress_;
    std::string progressKey_;
    size_t count_;
    size_t index_ = 0;
    bool shown_ = false;
    bool aborted_ = false;
};

// The option words of names in reports: people 7, or 15 with "Include ID
// numbers in reports"; families 8199 or 24583. Reports that make index
// entries add 0x400 while "Create word processor index entries" is on.
struct ReportNameOptionWords
{
    uint16_t Person = 7;
    uint16_t Family = 8199;
};
ReportNameOptionWords ReportNameOptions(const ReportSettings& settings,
                                        bool makesIndexEntries = false);

// A translated text that is RTF already (the RTF_ texts): the current text,
// or the English one when the translation's braces do not balance or it
// holds characters outside ASCII, which would break the document.
std::string RtfText(std::string_view key);

// A message filled with one argument that is RTF already (a formatted
// name): the message's own words are escaped, the argument is not.
std::string FormatMsgWithRtf(std::string_view key, std::string_view rtfArgument);

// What the runner passes to a generator beside the context.
struct ReportArgs
{
    int ReportId = 0;
    int Variant = 0;
    RecordId Person = 0; // the current person when the run started
    RecordId Family = 0;
    int Generations = 0; // the generations prompt; 0 all
    // The ancestor or descendant line of ids 6 and 7, repeats marked in
    // Number (1 repeat, 0 report it).
    const ANCDESCLIST* Line = nullptr;
    bool Descendants = false;
    // The pickers' selections when the run started, ascending ids.
    std::vector<RecordId> People;
    std::vector<RecordId> Families;
    // The custom report's choices.
    int RecordType = 0; // 0 people, 1 families
    int Layout = 0;     // 0 portrait, 1 landscape
    bool AllRecords = false;
    // The result of a report's option dialog, of the type its generator
    // expects.
    std::any Options;
};

struct ReportDocument
{
    ReportDocument() = default;
    explicit ReportDocument(std::string text, bool aborted = false)
        : Text(std::move(text)), Aborted(aborted)
    {
    }

    std::string Text;
    bool Aborted = false;
    // Writes Text in a file format of its own (line ends, encoding); unset,
    // Text is written as it is.
    std::function<bool(AtomicFileWriter&, std::string_view)> Write;
};

using ReportGenerator = std::function<ReportDocument(ReportContext&, const ReportArgs&)>;

// The generators by report id. An id without a generator cannot run, and
// its command stays disabled.
class ReportGeneratorRegistry
{
  public:
    void Register(int reportId, ReportGenerator generator);
    void Unregister(int reportId);
    const ReportGenerator* Find(int reportId) const;
    bool Has(int reportId) const { return Find(reportId) != nullptr; }

  private:
    std::map<int, ReportGenerator> generators_;
};

} // namespace kestrin

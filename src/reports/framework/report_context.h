#pragma once

// What a report generator is handed, and what it hands back. A generator
// builds the whole document in memory and returns it; the runner writes it.

#include "model/anc_desc.h"
#include "model/clock.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "reports/framework/report_settings.h"
#include "reports/framework/rtf_writer.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class AtomicFileWriter;

struct ReportContext
{
    // The walks mark the run-time words of records, so generators get the
    // store itself; they never change saved fields.
    RecordStore& Store;
    // The report settings as they were when the run started.
    ReportSettings Settings;
    // The database name, or empty while "Omit sub-titles from reports" is on
    // (some commands always keep it).
    std::string SubTitle;
    kestrin::Progress& Progress;
    kestrin::Clock& Clock;

    const GenHeader& Header() const { return Store.Header; }
    // Today as the footer prints it.
    std::string PrintedDate() const;

    // The usual start of a report: prologue, title, sub-title, body.
    RtfWriter StartDocument(int orientation, std::string_view title) const;
    // The footer with this database's researcher, and the closing brace
    // (with the incomplete line when aborted).
    void FinishDocument(RtfWriter& writer, bool aborted,
                        RtfFooterKind kind = RtfFooterKind::WithPageNumber) const;
};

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

// The program's generators, registered at start-up.
ReportGeneratorRegistry& ProgramReportGenerators();

} // namespace kestrin

#pragma once

// The GEDCOM problem logs IMPORT_ERR.TXT and EXPORT_ERR.TXT in the user's
// data folder. A log is created at the first problem of an operation and
// receives every later one; an operation without problems leaves a short log
// saying so, so the file always describes the last operation of its kind.
//
// Problems are counted apart from the file: when the log cannot be written
// the count still says that problems were found, WriteFailed() says that the
// log is missing them, and the clean "no errors" log is never written over a
// lost problem.

#include "exchange/gedcom_tag_tree.h"
#include "model/atomic_file.h"
#include "model/worker_thread.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kestrin {

class Clock;

// Import problem codes beside the reader's fatal ones (-100 to -102).
enum GedcomImportProblem : int {
    GedcomUnknownLevel0Tag = -103,
    GedcomUnsupportedTag = -104,
    GedcomMultipleSources = -105,
    GedcomMultipleNotes = -106,
    GedcomBadDate = -107,
    GedcomMultipleHolders = -108,
    GedcomAnnunciationDate = -109,
};

// What an entry of a log is about. The summary at the head of the import
// log counts the entries by kind in this order: the kinds that lose
// information first, the bookkeeping of other programs last.
enum class GedcomEntryKind : uint8_t {
    Fatal,         // the file could not be read or stored
    DroppedLines,  // lines not imported
    DanglingLinks, // pointers that name no record of their kind
    Names,         // names and name parts
    SecondLinks,   // a second note, source or repository link
    Repeats,       // a link or an identifier given twice
    Dates,         // dates read otherwise than written, or not at all
    Characters,    // characters replaced, character sets
    Other,         // notes on the file as a whole
    RecordIds,     // other programs' record numbers (RIN, _UID)
    ChangeStamps,  // when another program last changed a record (CHAN, _UPD)
};
constexpr size_t GedcomEntryKindCount = size_t(GedcomEntryKind::ChangeStamps) + 1;

// The kind of an entry logged with an import problem code for the line;
// contextKey is the GED_PRS... key of the record being read.
GedcomEntryKind GedcomProblemKind(int code, TagNode line, std::string_view contextKey = {});

// The clock's date and time as the logs show them: "2026-12-16 03:45:00",
// the date alone at exactly midnight.
std::string GedcomLogNowText(const Clock& clock);

// What the two logs share: the file, created at the first write, and the
// problem count.
class GedcomLogFile
{
  public:
    explicit GedcomLogFile(std::filesystem::path path);
    virtual ~GedcomLogFile();
    GedcomLogFile(const GedcomLogFile&) = delete;
    GedcomLogFile& operator=(const GedcomLogFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Clears the problem count and the write failure before an operation;
    // the log is dated from the operation's clock (not owned; it must
    // outlive the operation) until the next Reset.
    void Reset(const Clock& clock);
    // Closes the log if it is open, putting it in place of the old one.
    void Close();
    // The same on a thread of its own, for a caller with other work to do
    // meanwhile: whatever comes next (Close, Finish, Reset, a problem) waits
    // for it, and only then do WriteFailed and Error tell how it went; what
    // the closing threw (running out of memory) is thrown there.
    void CloseSoon();
    // Drops the log of an operation that failed part way (memory ran out):
    // its temporary file goes, the last finished log stays, and nothing is
    // held open until the next operation.
    void Abandon() noexcept;
    // Whether problems were found; writes the clean log when none were.
    // Finishing again before the next Reset answers the same and writes
    // nothing, so a finished log of problems is never made clean.
    bool Finish();

    int ProblemCount() const { return problemCount_; }
    bool ProblemsLogged() const { return problemCount_ > 0; }
    // A problem or the clean log could not be written; Error() says why.
    bool WriteFailed() const { return writeFailed_; }
    const std::string& Error() const { return error_; }

    // Entries counted by kind, and lines passed over by design that the
    // summary counts without an entry of their own (change stamps).
    size_t KindCount(GedcomEntryKind kind) const { return kindCounts_[size_t(kind)]; }
    void CountPassedOver(GedcomEntryKind kind, size_t lines) { passedOver_[size_t(kind)] += lines; }

  protected:
    // Counts the problem, opens the log when needed and adds the text
    // unchanged to its entries, which follow the header and the summary.
    void WriteProblem(std::string_view text, GedcomEntryKind kind = GedcomEntryKind::Other);
    std::string NowText() const { return GedcomLogNowText(*clock_); }

    virtual std::string Header() const = 0;
    virtual std::string CleanLog() const = 0;
    // What goes between the header and the entries; empty for none.
    virtual std::string Summary() const { return {}; }
    const size_t* KindCounts() const { return kindCounts_; }
    const size_t* PassedOver() const { return passedOver_; }

  private:
    // Writes the head (header and summary) and the entries held so far to
    // the log's temporary file; may run on the closing thread.
    // The entries are those held in memory when there is no entry file.
    static bool WriteOut(AtomicFileWriter& writer, std::FILE* entries, std::string_view head,
                         std::string_view held);
    void Fail(std::string_view what);
    // Waits for a CloseSoon under way and takes its outcome.
    void EndClosing();

    std::filesystem::path path_;
    const Clock* clock_;
    std::unique_ptr<AtomicFileWriter> writer_;
    // The entries, held apart until the log is closed so that the summary
    // can go before them; in a file of their own, however many there are.
    struct EntryFile
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, EntryFile> entries_;
    std::string heldEntries_;
    size_t kindCounts_[GedcomEntryKindCount] = {};
    size_t passedOver_[GedcomEntryKindCount] = {};
    std::optional<WorkerThread> closing_;
    std::string closeError_; // set by the closing thread when it failed
    bool closeFailed_ = false;
    int problemCount_ = 0;
    bool finished_ = false;
    bool finishedWithProblems_ = false;
    bool writeFailed_ = false;
    std::string error_;
};

class GedcomImportLog final : public GedcomLogFile
{
  public:
    explicit GedcomImportLog(std::filesystem::path path);

    // The GEDCOM file being imported, named in the log's header.
    void SetFileName(std::string_view name) { fileName_ = name; }
    // The header line naming the system that wrote the file; ends with a line
    // feed when not empty.
    void SetExportedFromText(std::string_view text) { exportedFrom_ = text; }
    const std::string& ExportedFromText() const { return exportedFrom_; }

    // One problem; the node is the offending line, the context says which
    // record was being read. Code 0 writes nothing. Counted by
    // GedcomProblemKind without the context.
    void LogImportProblem(int code, TagNode node, std::string_view context);
    // The text LogImportProblem writes, empty when it writes nothing; reads
    // nothing of the log but its texts, so any thread may ask.
    std::string ProblemText(int code, TagNode node, std::string_view context) const;
    // A fatal reading error, with the line as it reads when it is known.
    void LogReadError(int code, int32_t lineNumber, std::string_view lineText = {});
    // A text of its own, written unchanged.
    void LogText(std::string_view text, GedcomEntryKind kind = GedcomEntryKind::Other)
    {
        WriteProblem(text, kind);
    }

  private:
    std::string Header() const override;
    std::string CleanLog() const override;
    std::string Summary() const override;
    std::string Message(int code, std::string_view lineNumber, TagNode node) const;

    std::string fileName_;
    std::string exportedFrom_;
};

class GedcomExportLog final : public GedcomLogFile
{
  public:
    explicit GedcomExportLog(std::filesystem::path path);

    void SetFileName(std::string_view name) { fileName_ = name; }
    // One problem text as the writer made it, written unchanged.
    void LogExportProblem(std::string_view text) { WriteProblem(text); }

  private:
    std::string Header() const override;
    std::string CleanLog() const override;

    std::string fileName_;
};

// Where the user's two logs are: IMPORT_ERR.TXT and EXPORT_ERR.TXT in the
// user's data folder.
std::filesystem::path UserImportLogPath();
std::filesystem::path UserExportLogPath();

// One node's line as the file has it, after a blank: " 1 FAMC @F3@\n".
std::string TagNodeLineText(TagNode node);
// GED_LINEREADS for every node of the chain from first and all their
// descendants, in document order.
std::string TagNodeChainText(TagNode first);

} // namespace kestrin

/*
 * Gathers the problems of an import or export and writes them as one text log with a header, an
 * optional summary and the entries. An operation starts with Reset, reports its problems through
 * WriteProblem and ends with Finish. Entries wait in a temporary file, or in memory, because the
 * summary before them needs the final counts; closing joins the parts and commits them over the
 * old log. CloseSoon does that on a thread which uses the writer and the entries, so the methods
 * that touch these call EndClosing first. The import log makes its texts from problem codes, while
 * the export log takes finished ones.
 */
#include "exchange/gedcom_log.h"

#include "model/clock.h"
#include "model/paths.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace kestrin {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes, so a rule under accented text is as long
// as the text looks, not as long as its bytes.
size_t CharCount(std::string_view text)
{
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// A row of c under a text; shorter by `less` characters, never negative.
std::string Rule(std::string_view text, size_t less, char c)
{
    const size_t length = CharCount(text);
    return std::string(length > less ? length - less : 0, c);
}

std::string_view TrimWhite(std::string_view text)
{
    // Takes control characters as well as blanks. The cast matters where char is signed: bytes
    // from 0x80 up would be negative there and be trimmed as white space.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

std::string LineReads(TagNode node)
{
    return FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(node.LineNumber()),
                     TagNodeLineText(node));
}

} // namespace

std::string GedcomLogNowText(const Clock& clock)
{
    // The clock is read once, so the date and the time belong to the same moment.
    const ClockDateTime now = clock.Now();
    char text[64];
    if (now.Hour == 0 && now.Minute == 0 && now.Second == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(now.Year), int(now.Month),
                      int(now.Day));
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(now.Year),
                      int(now.Month), int(now.Day), int(now.Hour), int(now.Minute),
                      int(now.Second));
    return text;
}

std::string TagNodeLineText(TagNode node)
{
    // The line as the file has it (from its first token), so that the log
    // shows what the user finds in the file.
    std::string line = " ";
    line += node.LineText();
    line += '\n';
    return line;
}

// Walks the tree with a loop instead of recursion, so deep nesting costs no stack. It goes down to
// a first child where there is one, else on to the next sibling, climbing as far as needed to find
// one.
std::string TagNodeChainText(TagNode first)
{
    std::string text;
    if (!first)
        return text;
    // Where the climb must stop: the parent's own siblings are not part of the chain. For nodes of
    // the top level this is null, which the climb reaches as well.
    const TagNode top = first.Parent();
    TagNode node = first;
    while (node) {
        text += LineReads(node);
        if (TagNode child = node.FirstChild()) {
            node = child;
            continue;
        }
        // With A holding B, and C next to A, the walk writes A and B, climbs from B to A, goes on
        // to C, and ends when the climb from C reaches top.
        while (node && !node.NextSibling()) {
            node = node.Parent();
            if (node == top)
                return text;
        }
        if (node)
            node = node.NextSibling();
    }
    return text;
}

// GedcomLogFile

// Every operation hands its clock to Reset; until the first one the log
// has only the system's to go by.
GedcomLogFile::GedcomLogFile(std::filesystem::path path)
    : path_(std::move(path)), clock_(&SystemTime())
{
}

GedcomLogFile::~GedcomLogFile()
{
    try {
        Close();
    } catch (...) {
        // Nobody is left to tell; the temporary file goes with the writer.
    }
}

void GedcomLogFile::Reset(const Clock& clock)
{
    // Must come before the counters are cleared and the clock is replaced: a log still open is
    // written with the summary and the date of its own operation.
    Close();
    clock_ = &clock;
    problemCount_ = 0;
    std::fill(std::begin(kindCounts_), std::end(kindCounts_), 0);
    std::fill(std::begin(passedOver_), std::end(passedOver_), 0);
    finished_ = false;
    finishedWithProblems_ = false;
    writeFailed_ = false;
    error_.clear();
}

void GedcomLogFile::Fail(std::string_view what)
{
    writeFailed_ = true;
    // The first reason is kept; later failures do not overwrite it.
    if (error_.empty())
        error_ = what;
}

void GedcomLogFile::WriteProblem(std::string_view text, GedcomEntryKind kind)
{
    // The closing thread may still be reading the writer and the entries, so nothing here may
    // touch them until it is done.
    EndClosing();
    ++problemCount_;
    ++kindCounts_[size_t(kind)];
    // A problem that arrives after Finish makes the next Finish do its work again instead of
    // repeating the old answer.
    finished_ = false;
    if (!writer_) {
        if (writeFailed_)
            return; // the log could not be created: later problems are only counted
        EnsureFolder(path_.parent_path());
        writer_ = std::make_unique<AtomicFileWriter>(path_);
        if (!writer_->Open()) {
            // Fail sets writeFailed_, which together with the empty writer_ keeps later problems
            // from trying to open the file again before the next Reset.
            Fail(writer_->Error());
            writer_.reset();
            return;
        }
        // Without a temporary file the entries are held in memory.
        entries_.reset(std::tmpfile());
        heldEntries_.clear();
    }
    // The choice made when the log was opened holds until it is closed, so the entries are never
    // split between file and memory. Writes to the file are buffered: a full disk may show only at
    // the flush in WriteOut.
    if (!entries_)
        heldEntries_ += text;
    else if (std::fwrite(text.data(), 1, text.size(), entries_.get()) != text.size())
        Fail("the log's entries could not be written");
}

// Static, and given all it works on, because it may run on the closing thread while the caller
// goes on using the object. A false result with no error in the writer means that the entry file
// was at fault; the callers choose their message by that.
bool GedcomLogFile::WriteOut(AtomicFileWriter& writer, std::FILE* entries, std::string_view head,
                             std::string_view held)
{
    if (!writer.Write(head))
        return false;
    if (entries == nullptr)
        return writer.Write(held);
    // A stream that was written must be flushed or repositioned before it is read, and reading has
    // to start at the first entry.
    if (std::fflush(entries) != 0 || std::fseek(entries, 0, SEEK_SET) != 0)
        return false;
    // Copied in pieces of 65536 bytes, so memory use does not grow with the number of entries.
    std::string piece(size_t(1) << 16, '\0');
    for (size_t got; (got = std::fread(piece.data(), 1, piece.size(), entries)) > 0;) {
        if (!writer.Write(std::string_view(piece.data(), got)))
            return false;
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    return std::ferror(entries) == 0;
}

void GedcomLogFile::Close()
{
    // After a CloseSoon this takes over the outcome and empties writer_, so the log is not written
    // a second time.
    EndClosing();
    if (!writer_)
        return;
    // The order of the tests matters: Commit is reached only when every part was written, so a
    // failed write leaves the old log in place.
    if (!WriteOut(*writer_, entries_.get(), Header() + Summary(), heldEntries_) ||
        writer_->Failed() || !writer_->Commit())
        Fail(writer_->Error().empty() ? std::string("the log's entries could not be read back")
                                      : writer_->Error());
    writer_.reset();
    entries_.reset();
    heldEntries_ = {};
}

void GedcomLogFile::CloseSoon()
{
    EndClosing();
    if (!writer_)
        return;
    try {
        // The header and the summary are built here, on the caller's thread, since they read names
        // and counters that may change later. The thread borrows the writer and the entry file by
        // plain pointer and reads heldEntries_ in place; the members keep owning them until
        // EndClosing has joined.
        closing_.emplace(
            [this, writer = writer_.get(), entries = entries_.get(), head = Header() + Summary()] {
                if (!WriteOut(*writer, entries, head, heldEntries_) || writer->Failed() ||
                    !writer->Commit()) {
                    // The outcome goes to fields of its own, not through Fail, because the caller
                    // may read writeFailed_ and error_ while the thread runs.
                    closeError_ = writer->Error().empty()
                                      ? std::string("the log's entries could not be read back")
                                      : writer->Error();
                    closeFailed_ = true;
                }
            });
    } catch (const std::system_error&) {
        // A failed emplace leaves closing_ empty, so the EndClosing inside Close returns at once.
        Close(); // no thread to be had: here, then
    }
}

void GedcomLogFile::EndClosing()
{
    if (!closing_)
        return;
    try {
        // The join comes before anything else: only after it may this thread read the outcome or
        // release what the closing thread was using.
        closing_->Join();
    } catch (...) {
        // Running out of memory while closing, say: the caller is told, and
        // the log is done with as a failed close leaves it.
        closing_.reset();
        writer_.reset();
        entries_.reset();
        // Cleared here too, or a leftover failure would be charged to the next closing.
        closeFailed_ = false;
        closeError_.clear();
        writeFailed_ = true;
        throw;
    }
    closing_.reset();
    writer_.reset();
    entries_.reset();
    heldEntries_ = {};
    // Only now, back on the caller's thread, does a failed close become visible in WriteFailed and
    // Error.
    if (closeFailed_)
        Fail(closeError_);
    closeFailed_ = false;
    closeError_.clear();
}

void GedcomLogFile::Abandon() noexcept
{
    try {
        EndClosing();
    } catch (...) {
        // What the closing threw is the failure being abandoned already.
    }
    // A writer still present means that entries were never committed. Marking the failure also
    // makes later problems of this operation count without opening a new log over the last
    // finished one.
    if (writer_)
        writeFailed_ = true;
    // Released without Commit, so the old log is not replaced.
    writer_.reset();
}

bool GedcomLogFile::Finish()
{
    if (finished_)
        return finishedWithProblems_;
    // Closing comes first because it also waits for a CloseSoon under way and may throw; finished_
    // is then still false.
    Close();
    const bool problems = problemCount_ > 0;
    // Decided by the count and not by whether a log file was written, so problems that could not
    // be logged do not lead to a clean log.
    if (!problems) {
        EnsureFolder(path_.parent_path());
        std::string error;
        if (!WriteFileAtomically(path_, CleanLog(), &error))
            Fail(error);
    }
    // Set even when the clean log could not be written: a second call does not try again, and
    // WriteFailed keeps the failure.
    finished_ = true;
    finishedWithProblems_ = problems;
    return problems;
}

// GedcomImportLog

GedcomImportLog::GedcomImportLog(std::filesystem::path path) : GedcomLogFile(std::move(path)) {}

std::string GedcomImportLog::Header() const
{
    // NowText asks the clock when the log is put together, at closing, not when the first problem
    // came in.
    const std::string title = FormatStr(TextTable::Msg, "GED_IMPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_IMPFILENAME", fileName_);
    std::string header = title + "\n" + Rule(title, 0, '-') + "\n\n";
    header += GetMsgStr("GED_IMPORT_HDR");
    header += fileLine + Rule(fileLine, 2, '=') + "\n";
    // The text ends with a line feed, which counts as a character; the 1 takes it off the length
    // of the rule.
    if (!exportedFrom_.empty())
        header += exportedFrom_ + Rule(exportedFrom_, 1, '-') + "\n";
    header += "\n";
    return header;
}

// Has the same title and file lines as Header, but ends in the all-clear text and leaves out the
// introduction to the entries. A change to the head belongs in both.
std::string GedcomImportLog::CleanLog() const
{
    const std::string title = FormatStr(TextTable::Msg, "GED_IMPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_IMPFILENAME", fileName_);
    std::string log = title + "\n" + Rule(title, 0, '-') + "\n\n";
    log += fileLine + Rule(fileLine, 2, '=') + "\n";
    if (!exportedFrom_.empty())
        log += exportedFrom_ + Rule(exportedFrom_, 1, '-') + "\n";
    log += "\n";
    log += GetMsgStr("GED_ALLOKAY");
    return log;
}

// Gives an empty text for a code it does not know, 0 included. ProblemText and LogReadError take
// that as nothing to log, so a new code needs a case here before it shows up or is counted.
std::string GedcomImportLog::Message(int code, std::string_view lineNumber, TagNode node) const
{
    const std::string tag = node ? std::string(node.Tag()) : std::string();
    switch (code) {
    case GedcomLevelError:
        return FormatStr(TextTable::Msg, "GED_LINELVL", lineNumber);
    case GedcomReadError:
        return FormatStr(TextTable::Msg, "GED_READDERR", lineNumber);
    case GedcomEofError:
        return FormatStr(TextTable::Msg, "GED_EOF", lineNumber);
    case GedcomLineTooLong: {
        // The text tables have no entry for this yet; the English text is
        // the one the log shows.
        constexpr std::string_view english = "Line %s: FATAL ERROR - The line is longer than 16 "
                                             "MB; a GEDCOM file holds no such line\n";
        return FormatChecked(english, english, std::string(lineNumber));
    }
    case GedcomUnknownLevel0Tag:
        return FormatStr(TextTable::Msg, "GED_LVL0", lineNumber, tag);
    case GedcomUnsupportedTag:
        return FormatStr(TextTable::Msg, "GED_BADTAG", lineNumber, tag);
    case GedcomMultipleSources:
        return FormatStr(TextTable::Msg, "GED_MULTISRCE", lineNumber);
    case GedcomMultipleNotes:
        return FormatStr(TextTable::Msg, "GED_MULTINOTE", lineNumber);
    case GedcomBadDate:
        return FormatStr(TextTable::Msg, "GED_BADDATE", lineNumber);
    case GedcomMultipleHolders:
        return FormatStr(TextTable::Msg, "GED_MULTIHOLD", lineNumber);
    // Unlike the other messages this one names no line number; it quotes the value of the line,
    // trimmed of surrounding white space.
    case GedcomAnnunciationDate:
        return FormatStr(TextTable::Msg, "GED_ANNDATE",
                         std::string(node ? TrimWhite(node.Value()) : std::string_view()));
    default:
        return {};
    }
}

std::string GedcomImportLog::ProblemText(int code, TagNode node, std::string_view context) const
{
    if (code == 0)
        return {};
    const std::string lineNumber = node ? std::to_string(node.LineNumber()) : std::string("0");
    std::string message = Message(code, lineNumber, node);
    if (message.empty())
        return {};
    // The codes are negative, so this is the range from -104 down to -109. An unknown level 0 tag
    // (-103) gets no context; a bad date (-107) does, on a line of its own before the message.
    const bool takesContext = code <= GedcomUnsupportedTag && code >= GedcomAnnunciationDate;
    if (takesContext && !context.empty())
        message = std::string(context) + " -\n" + message;
    if (code == GedcomAnnunciationDate) {
        // Only the line itself: the lines below a date are read or logged
        // on their own.
        if (node && !node.Tag().empty())
            message += LineReads(node);
        message += "\n";
    } else if (node && !node.Tag().empty()) {
        message += LineReads(node);
        // Starting from the first child covers the whole record below the line but not the
        // siblings of the line itself; without children it adds nothing.
        message += TagNodeChainText(node.FirstChild());
        message += "\n";
    }
    return message;
}

void GedcomImportLog::LogImportProblem(int code, TagNode node, std::string_view context)
{
    // WriteProblem does the counting, so a code without a text leaves the problem count as it was.
    const std::string message = ProblemText(code, node, context);
    if (!message.empty())
        WriteProblem(message, GedcomProblemKind(code, node));
}

// Takes the number and the text of the line directly instead of a node. The line is laid out as
// TagNodeLineText does it, with a blank before and a line feed after, so both kinds of entry look
// alike. Every code logged here counts as fatal.
void GedcomImportLog::LogReadError(int code, int32_t lineNumber, std::string_view lineText)
{
    std::string message = Message(code, std::to_string(lineNumber), TagNode());
    if (message.empty())
        return;
    if (!lineText.empty()) {
        message += FormatStr(TextTable::Msg, "GED_LINEREADS", std::to_string(lineNumber),
                             " " + std::string(lineText) + "\n");
        message += "\n";
    }
    WriteProblem(message, GedcomEntryKind::Fatal);
}

std::string GedcomImportLog::Summary() const
{
    // A single entry needs no summary.
    if (ProblemCount() < 2)
        return {};
    // The text tables have no entries for these yet; the English texts are
    // the ones the log shows.
    static constexpr std::string_view kindTexts[GedcomEntryKindCount] = {
        "fatal errors",
        "lines not imported",
        "links that name no record of their kind",
        "names and name parts",
        "second note, source or repository links not kept",
        "links and identifiers given twice",
        "dates read otherwise than written, or not read",
        "characters replaced and character sets",
        "notes on the file as a whole",
        "record numbers of other programs not kept (RIN, _UID)",
        "change stamps not kept (CHAN, _UPD)",
    };
    const size_t* counts = KindCounts();
    const size_t* passedOver = PassedOver();
    // One width for both lists, so that all numbers line up on the right.
    size_t width = 1;
    for (size_t k = 0; k < GedcomEntryKindCount; ++k)
        width = std::max(
            {width, std::to_string(counts[k]).size(), std::to_string(passedOver[k]).size()});
    auto row = [&](size_t count, std::string_view text) {
        std::string number = std::to_string(count);
        // No number is longer than width, so the subtraction cannot wrap. With 120 as the largest
        // count, width is 3 and a 7 gets 3 + 2 - 1 = 4 blanks before it, ending in the same column
        // as the 120.
        return std::string(width + 2 - number.size(), ' ') + number + "  " + std::string(text) +
               "\n";
    };
    const std::string title = "SUMMARY: " + std::to_string(ProblemCount()) +
                              " entries below, by kind, those that lose the most first";
    std::string summary = title + "\n" + Rule(title, 0, '-') + "\n";
    for (size_t k = 0; k < GedcomEntryKindCount; ++k) {
        if (counts[k] > 0)
            summary += row(counts[k], kindTexts[k]);
    }
    // Listed after the entries and marked as unlisted, because the total in the title does not
    // include them.
    for (size_t k = 0; k < GedcomEntryKindCount; ++k) {
        if (passedOver[k] > 0)
            summary += row(passedOver[k], std::string(kindTexts[k]) + ", passed over unlisted");
    }
    summary += "\n";
    return summary;
}

// Sorts a problem by its code alone, except for an unsupported tag, where the tag and then the
// context decide: RIN is a record number even inside a name, while an unfamiliar tag counts under
// names only with the context key GED_PRSNAME.
GedcomEntryKind GedcomProblemKind(int code, TagNode line, std::string_view contextKey)
{
    switch (code) {
    case GedcomLevelError:
    case GedcomReadError:
    case GedcomEofError:
    case GedcomLineTooLong:
        return GedcomEntryKind::Fatal;
    case GedcomUnknownLevel0Tag:
        return GedcomEntryKind::DroppedLines;
    case GedcomUnsupportedTag: {
        // Without a line the tag is empty, matches neither pair below, and leaves the decision to
        // the context key.
        const std::string_view tag = line ? line.Tag() : std::string_view();
        if (tag == "RIN" || tag == "_UID")
            return GedcomEntryKind::RecordIds;
        if (tag == "CHAN" || tag == "_UPD")
            return GedcomEntryKind::ChangeStamps;
        return contextKey == "GED_PRSNAME" ? GedcomEntryKind::Names : GedcomEntryKind::DroppedLines;
    }
    case GedcomMultipleSources:
    case GedcomMultipleNotes:
    case GedcomMultipleHolders:
        return GedcomEntryKind::SecondLinks;
    case GedcomBadDate:
    case GedcomAnnunciationDate:
        return GedcomEntryKind::Dates;
    default:
        return GedcomEntryKind::Other;
    }
}

// GedcomExportLog

GedcomExportLog::GedcomExportLog(std::filesystem::path path) : GedcomLogFile(std::move(path)) {}

// The export log has no summary of its own, so the entries follow directly after the blank line
// that ends this header.
std::string GedcomExportLog::Header() const
{
    const std::string title = FormatStr(TextTable::Msg, "GED_EXPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_EXPFILENAME", fileName_);
    std::string header = title + "\n" + Rule(title, 0, '-') + "\n\n";
    header += GetMsgStr("GED_HEADER");
    header += fileLine + Rule(fileLine, 2, '=') + "\n\n";
    return header;
}

// Repeats the title and file line of Header without its introduction, and ends in the same
// all-clear text as the import log.
std::string GedcomExportLog::CleanLog() const
{
    const std::string title = FormatStr(TextTable::Msg, "GED_EXPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_EXPFILENAME", fileName_);
    std::string log = title + "\n" + Rule(title, 0, '-') + "\n\n";
    log += fileLine + Rule(fileLine, 2, '=') + "\n";
    log += "\n";
    log += GetMsgStr("GED_ALLOKAY");
    return log;
}

std::filesystem::path UserImportLogPath()
{
    return UserDataFilePath("IMPORT_ERR.TXT");
}

std::filesystem::path UserExportLogPath()
{
    return UserDataFilePath("EXPORT_ERR.TXT");
}

} // namespace kestrin

#include "exchange/gedcom_log.h"

#include "model/clock.h"
#include "model/paths.h"
#include "text/formatter.h"
#include "text/text_tables.h"

#include <cstdio>
#include <system_error>

namespace kestrin {

namespace {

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

std::string TagNodeChainText(TagNode first)
{
    std::string text;
    if (!first)
        return text;
    const TagNode top = first.Parent();
    TagNode node = first;
    while (node) {
        text += LineReads(node);
        if (TagNode child = node.FirstChild()) {
            node = child;
            continue;
        }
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
    Close();
    clock_ = &clock;
    problemCount_ = 0;
    finished_ = false;
    finishedWithProblems_ = false;
    writeFailed_ = false;
    error_.clear();
}

void GedcomLogFile::Fail(std::string_view what)
{
    writeFailed_ = true;
    if (error_.empty())
        error_ = what;
}

void GedcomLogFile::WriteProblem(std::string_view text)
{
    EndClosing();
    ++problemCount_;
    finished_ = false;
    if (!writer_) {
        if (writeFailed_)
            return; // the log could not be created: later problems are only counted
        EnsureFolder(path_.parent_path());
        writer_ = std::make_unique<AtomicFileWriter>(path_);
        if (!writer_->Open() || !writer_->Write(Header())) {
            Fail(writer_->Error());
            writer_.reset();
            return;
        }
    }
    if (!writer_->Write(text))
        Fail(writer_->Error());
}

void GedcomLogFile::Close()
{
    EndClosing();
    if (!writer_)
        return;
    if (writer_->Failed() || !writer_->Commit())
        Fail(writer_->Error());
    writer_.reset();
}

void GedcomLogFile::CloseSoon()
{
    EndClosing();
    if (!writer_)
        return;
    try {
        closing_.emplace([this, writer = writer_.get()] {
            if (writer->Failed() || !writer->Commit()) {
                closeError_ = writer->Error();
                closeFailed_ = true;
            }
        });
    } catch (const std::system_error&) {
        Close(); // no thread to be had: here, then
    }
}

void GedcomLogFile::EndClosing()
{
    if (!closing_)
        return;
    try {
        closing_->Join();
    } catch (...) {
        // Running out of memory while closing, say: the caller is told, and
        // the log is done with as a failed close leaves it.
        closing_.reset();
        writer_.reset();
        closeFailed_ = false;
        closeError_.clear();
        writeFailed_ = true;
        throw;
    }
    closing_.reset();
    writer_.reset();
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
    if (writer_)
        writeFailed_ = true;
    writer_.reset();
}

bool GedcomLogFile::Finish()
{
    if (finished_)
        return finishedWithProblems_;
    Close();
    const bool problems = problemCount_ > 0;
    if (!problems) {
        EnsureFolder(path_.parent_path());
        std::string error;
        if (!WriteFileAtomically(path_, CleanLog(), &error))
            Fail(error);
    }
    finished_ = true;
    finishedWithProblems_ = problems;
    return problems;
}

// GedcomImportLog

GedcomImportLog::GedcomImportLog(std::filesystem::path path) : GedcomLogFile(std::move(path)) {}

std::string GedcomImportLog::Header() const
{
    const std::string title = FormatStr(TextTable::Msg, "GED_IMPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_IMPFILENAME", fileName_);
    std::string header = title + "\n" + Rule(title, 0, '-') + "\n\n";
    header += GetMsgStr("GED_IMPORT_HDR");
    header += fileLine + Rule(fileLine, 2, '=') + "\n";
    if (!exportedFrom_.empty())
        header += exportedFrom_ + Rule(exportedFrom_, 1, '-') + "\n";
    header += "\n";
    return header;
}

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
    const bool takesContext = code <= GedcomUnsupportedTag && code >= GedcomAnnunciationDate;
    if (takesContext && !context.empty()) {
        message = std::string(context) + " -\n" + message;
        if (code == GedcomAnnunciationDate)
            message += "\n";
    }
    if (code != GedcomAnnunciationDate && node && !node.Tag().empty()) {
        message += LineReads(node);
        message += TagNodeChainText(node.FirstChild());
        message += "\n";
    }
    return message;
}

void GedcomImportLog::LogImportProblem(int code, TagNode node, std::string_view context)
{
    const std::string message = ProblemText(code, node, context);
    if (!message.empty())
        WriteProblem(message);
}

void GedcomImportLog::LogReadError(int code, int32_t lineNumber)
{
    const std::string message = Message(code, std::to_string(lineNumber), TagNode());
    if (!message.empty())
        WriteProblem(message);
}

// GedcomExportLog

GedcomExportLog::GedcomExportLog(std::filesystem::path path) : GedcomLogFile(std::move(path)) {}

std::string GedcomExportLog::Header() const
{
    const std::string title = FormatStr(TextTable::Msg, "GED_EXPTITLE", NowText());
    const std::string fileLine = FormatStr(TextTable::Msg, "GED_EXPFILENAME", fileName_);
    std::string header = title + "\n" + Rule(title, 0, '-') + "\n\n";
    header += GetMsgStr("GED_HEADER");
    header += fileLine + Rule(fileLine, 2, '=') + "\n\n";
    return header;
}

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

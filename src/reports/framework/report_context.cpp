/*
 * Supplies what report generators share: opening and closing the RTF document, the progress loop,
 * option words for names, translated RTF texts and the registry of generators. A generator found
 * by its id opens a writer from the context, calls ReportLoop before each item, and passes the
 * loop's aborted state to FinishDocument. The loop holds the context's progress window by
 * reference, so that window must outlive it.
 */
#include "reports/framework/report_context.h"

#include "model/attachment_path.h"
#include "model/date_checks.h"
#include "text/formatter.h"
#include "text/markup.h"
#include "text/text_tables.h"

namespace kestrin {

std::string ReportContext::PrintedDate() const
{
    return CurrentDateTimeText(Clock, false);
}

std::filesystem::path ReportContext::AttachmentPath(std::string_view fileName) const
{
    return ResolveAttachmentName(fileName, DatabaseFolder);
}

// A title that is RTF already would be escaped a second time here; it belongs in
// StartDocumentRtfTitle.
RtfWriter ReportContext::StartDocument(int orientation, std::string_view title) const
{
    return StartDocumentRtfTitle(orientation, TextToRtf(title));
}

RtfWriter ReportContext::StartDocumentRtfTitle(int orientation, std::string_view titleRtf) const
{
    RtfWriter writer(Settings, orientation);
    writer.TitleRtf(titleRtf);
    writer.SubTitle(SubTitle);
    writer.BodyStart();
    if (Output)
        writer.StreamTo(Output);
    return writer;
}

// The comparison is strict: with a threshold of 100, 100 items show no window and 101 do.
ReportLoop::ReportLoop(kestrin::Progress& progress, size_t count, size_t threshold,
                       std::string_view countKey, std::string_view progressKey)
    : progress_(progress), progressKey_(progressKey), count_(count), shown_(count > threshold)
{
    if (shown_)
        progress_.Start(FormatStr(TextTable::Msg, countKey, count), static_cast<int>(count), true);
}

// Being in the destructor, the closing also happens when the loop is left by break, return or an
// exception.
ReportLoop::~ReportLoop()
{
    if (shown_)
        progress_.Finish();
}

bool ReportLoop::Next()
{
    return NextAt(index_);
}

bool ReportLoop::NextAt(size_t index)
{
    // An abort is final: later calls return false without touching the window.
    if (aborted_)
        return false;
    // Keeps Next in step after a jump: after NextAt(3), Next moves to 4.
    index_ = index + 1;
    if (!shown_)
        return true;
    progress_.SetPosition(static_cast<int>(index));
    progress_.SetText(FormatStr(TextTable::Msg, progressKey_, index, count_));
    // Pending events are handled before Aborted is asked, so that a click on Abort can arrive
    // while the report is working.
    ProcessPendingEvents();
    aborted_ = progress_.Aborted();
    return !aborted_;
}

// The index bit is added on top of the id choice, so the two settings combine: a person's word is
// 7, 15, 0x407 or 0x40F.
ReportNameOptionWords ReportNameOptions(const ReportSettings& settings, bool makesIndexEntries)
{
    ReportNameOptionWords words;
    if (settings.Option(RptIncludeIds)) {
        words.Person = 15;
        words.Family = 24583;
    }
    if (makesIndexEntries && settings.Option(RptWordProcessorIndex)) {
        words.Person |= 0x400;
        words.Family |= 0x400;
    }
    return words;
}

namespace {

// True when the braces balance and no character is NUL or above 0x7F. The character after a
// backslash is skipped, so "\{" does not count as an open brace: "{a\}" ends at depth 1 and fails.
// A closing brace with none open fails at once, so "}{" is refused although its counts agree.
bool SafeRtf(std::string_view rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        const auto c = static_cast<unsigned char>(rtf[i]);
        if (c > 0x7F || c == 0)
            return false;
        if (c == '\\') {
            ++i;
            if (i < rtf.size() && static_cast<unsigned char>(rtf[i]) > 0x7F)
                return false;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

std::string FormatMsgWithRtf(std::string_view key, std::string_view rtfArgument)
{
    const std::string* current = nullptr;
    const std::string* english = nullptr;
    if (!FindTextStrs(TextTable::Msg, key, current, english))
        return std::string(MissingTextMarker);
    // The current and English texts are escaped before filling, which leaves the marks in the
    // argument intact.
    return FormatChecked(TextToRtf(*current), TextToRtf(*english), rtfArgument);
}

std::string RtfText(std::string_view key)
{
    std::string text = GetMsgStr(key);
    if (SafeRtf(text))
        return text;
    const std::string* english = FindEnglishStr(TextTable::Msg, key);
    return english != nullptr ? *english : std::string();
}

void ReportContext::FinishDocument(RtfWriter& writer, bool aborted, RtfFooterKind kind) const
{
    writer.Footer(PrintedDate(), Header().Researcher, kind);
    writer.End(aborted);
}

void ReportGeneratorRegistry::Register(int reportId, ReportGenerator generator)
{
    // Registering an id again replaces its generator.
    generators_[reportId] = std::move(generator);
}

void ReportGeneratorRegistry::Unregister(int reportId)
{
    generators_.erase(reportId);
}

const ReportGenerator* ReportGeneratorRegistry::Find(int reportId) const
{
    const auto found = generators_.find(reportId);
    // An entry holding an empty function counts as missing, so a caller never gets a generator
    // that would throw when called. The pointer stays valid until its id is unregistered, as
    // std::map does not move its entries.
    return found == generators_.end() || !found->second ? nullptr : &found->second;
}

} // namespace kestrin

/*
 * Turns a command's status and message key into text and shows it through the message sink. The
 * text is looked up and filled in only when asked for, and the out-of-memory reports fall back to
 * a plain text that needs no filling in.
 */
#include "model/command_result.h"

#include "model/message_box.h"
#include "text/formatter.h"

#include <new>

namespace kestrin {

std::string CommandResult::Text() const
{
    if (Key.empty())
        return {};
    const std::string* current = nullptr;
    const std::string* english = nullptr;
    // An unknown key yields the marker, so the caller still has something to show.
    if (!FindTextStrs(Table, Key, current, english))
        return std::string(MissingTextMarker);
    std::vector<FormatArg> packed;
    packed.reserve(Args.size());
    for (const std::string& arg : Args)
        packed.emplace_back(arg);
    return FormatCheckedArgs(*current, *english, packed);
}

CommandResult CommandResult::Failure(TextTable table, std::string_view key,
                                     std::initializer_list<std::string_view> args,
                                     CommandStatus status)
{
    CommandResult result;
    result.Status = status;
    result.Table = table;
    result.Key = key;
    // Arguments are copied into owned strings, because callers pass temporaries such as
    // path.string().
    for (std::string_view arg : args)
        result.Args.emplace_back(arg);
    return result;
}

CommandResult CommandResult::OutOfMemory()
{
    return Failure(TextTable::Err, "ERR_NOT_ENOUGH_MEMORY", {}, CommandStatus::NotEnoughMemory);
}

namespace {

// The text of the key as it stands, without filling anything in: shown when
// filling in took memory there was not.
void ShowTextAsItStands(MessageSink& messages, std::string_view key) noexcept
{
    try {
        const std::string* current = nullptr;
        const std::string* english = nullptr;
        if (FindTextStrs(TextTable::Err, key, current, english))
            messages.ShowMessageBox(*current, MkError);
    } catch (const std::bad_alloc&) {
    }
}

} // namespace

void ReportOutOfMemory(MessageSink& messages, bool changeKept) noexcept
{
    // A kept change goes straight to the plain text, since its message has no arguments.
    if (!changeKept) {
        try {
            messages.ShowMessageBox(CommandResult::OutOfMemory().Text(), MkError);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    ShowTextAsItStands(messages, changeKept ? "ERR_MEMORY_CHANGE_KEPT" : "ERR_NOT_ENOUGH_MEMORY");
}

void ReportLogOutOfMemory(MessageSink& messages, const std::filesystem::path& path) noexcept
{
    try {
        messages.ShowMessageBox(
            CommandResult::Failure(TextTable::Err, "ERR_MEMORY_LOG_MISSING", {path.string()})
                .Text(),
            MkError);
        return;
    } catch (const std::bad_alloc&) {
    }
    // The fallback uses another key because ERR_MEMORY_LOG_MISSING expects a path, which cannot be
    // filled in here.
    ShowTextAsItStands(messages, "ERR_MEMORY_CHANGE_KEPT");
}

void ShowCommandResult(const CommandResult& result, MessageSink& messages)
{
    // A result without a key stays silent even when it is not Ok, as when the user declines to
    // open a database in use.
    if (result.Key.empty())
        return;
    messages.ShowMessageBox(result.Text(), result.Ok() ? MkInformation : MkError);
}

} // namespace kestrin

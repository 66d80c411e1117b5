#pragma once

// What a command at the engine's boundary (open, save, import, export,
// append) says back: a status, and a message by key with its arguments,
// which the windows show through the message sink.

#include "text/text_tables.h"

#include <filesystem>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

class MessageSink;

enum class CommandStatus {
    Done,
    Failed,          // nothing was changed; the message says why
    Aborted,         // the user stopped it; nothing was changed
    NotEnoughMemory, // memory ran out; nothing was changed
    ChangedOnDisk,   // another program saved the file meanwhile; it was kept
};

struct CommandResult
{
    CommandStatus Status = CommandStatus::Done;
    TextTable Table = TextTable::Msg;
    std::string Key;               // the message to show; empty for none
    std::vector<std::string> Args; // its arguments, in order

    bool Ok() const { return Status == CommandStatus::Done; }

    // The message filled with its arguments through the checked formatter;
    // empty when there is no message.
    std::string Text() const;

    static CommandResult Success() { return {}; }
    static CommandResult Failure(TextTable table, std::string_view key,
                                 std::initializer_list<std::string_view> args = {},
                                 CommandStatus status = CommandStatus::Failed);
    static CommandResult OutOfMemory();
};

// Shows the result's message, if any: an error box for a failure, an
// information box otherwise.
void ShowCommandResult(const CommandResult& result, MessageSink& messages);

// Tells the user that memory ran out and nothing was changed, or, when the
// command had kept its change before it ran out (changeKept), that the change
// stands and only what was to follow it is missing. With too little memory
// even to fill the message in, the text is shown as it stands; with none at
// all, nothing is shown.
void ReportOutOfMemory(MessageSink& messages, bool changeKept = false) noexcept;

// Tells the user that memory ran out while the log of a kept change was
// written: the change stands, the log (path) is missing.
void ReportLogOutOfMemory(MessageSink& messages, const std::filesystem::path& path) noexcept;

// Runs a command of a window that may change the open database. When memory
// runs out, the command's edit scope has already put everything back on its
// way out: the user is told so and the program goes on, where the exception
// would otherwise leave the window's handler and end it. False then. (The
// form that takes the database also tells a change kept before; database.h.)
template <class Command> bool RunCatchingOutOfMemory(MessageSink& messages, Command&& command)
{
    try {
        command();
        return true;
    } catch (const std::bad_alloc&) {
    }
    ReportOutOfMemory(messages);
    return false;
}

} // namespace kestrin

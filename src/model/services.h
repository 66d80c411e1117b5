#pragma once

// The program's services: what the engine asks of the windows (message boxes,
// file dialogs, the wait cursor), of the desktop (opening files and
// addresses, the help pages) and of the time. They are made once when the
// program starts and handed in through the open database, a controller's
// context or a run's context; no engine code reaches for them through a
// global, so two runs can stand side by side and every test passes its own.

#include "model/file_utils.h"

namespace kestrin {

class Clock;
class FileDialogs;
class MessageSink;
class Opener;
class WaitCursor;

class Services
{
  public:
    // Services for a run without windows: messages go to standard error and
    // count as closed without a button, every file dialog is cancelled, the
    // desktop opens files and addresses, no wait cursor, the system's clock,
    // no help. Nothing is ever confirmed or written without a user.
    Services();

    MessageSink& Messages() const { return *messages_; }
    FileDialogs& Dialogs() const { return *dialogs_; }
    Opener& Launcher() const { return *opener_; }
    WaitCursor& Cursor() const { return *cursor_; }
    Clock& Time() const { return *clock_; }
    const HelpLocation& Help() const { return help_; }

    // Each hands in one service (not owned; it must outlive its use).
    Services& Use(MessageSink& messages);
    Services& Use(FileDialogs& dialogs);
    Services& Use(Opener& opener);
    Services& Use(WaitCursor& cursor);
    Services& Use(Clock& clock);
    Services& UseHelp(HelpLocation help);

  private:
    MessageSink* messages_;
    FileDialogs* dialogs_;
    Opener* opener_;
    WaitCursor* cursor_;
    Clock* clock_;
    HelpLocation help_;
};

// Opens the help topic's page through the services' opener (see
// ShowContextHelp in file_utils.h).
void ShowContextHelp(int topic, const Services& services);

} // namespace kestrin

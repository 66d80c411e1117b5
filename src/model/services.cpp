/*
 * Holds the replaceable services as pointers, each set by the constructor to a default that needs
 * no window, and swapped by the chained Use calls.
 */
#include "model/services.h"

#include "model/clock.h"
#include "model/file_dialogs.h"
#include "model/message_box.h"
#include "model/opener.h"
#include "model/progress.h"

#include <utility>

namespace kestrin {

// Since Use takes references, no pointer here becomes null later, and the accessors can
// dereference without a test. Help alone is held by value and starts empty.
Services::Services()
    : messages_(&StandardErrorMessages()), dialogs_(&CancellingFileDialogs()),
      opener_(&DesktopSpawnOpener()), cursor_(&NoWaitCursor()), clock_(&SystemTime())
{
}

Services& Services::Use(MessageSink& messages)
{
    messages_ = &messages;
    return *this;
}

Services& Services::Use(FileDialogs& dialogs)
{
    dialogs_ = &dialogs;
    return *this;
}

Services& Services::Use(Opener& opener)
{
    opener_ = &opener;
    return *this;
}

Services& Services::Use(WaitCursor& cursor)
{
    cursor_ = &cursor;
    return *this;
}

Services& Services::Use(Clock& clock)
{
    clock_ = &clock;
    return *this;
}

Services& Services::UseHelp(HelpLocation help)
{
    help_ = std::move(help);
    return *this;
}

void ShowContextHelp(int topic, const Services& services)
{
    ShowContextHelp(topic, services.Help(), services.Launcher());
}

} // namespace kestrin

#pragma once

// The windows' implementations of the engine's interfaces (message boxes,
// file dialogs, wait cursor, opener, help), which reach the open database
// only as the Services that Provide makes, and the event processing of long
// operations, installed for the lifetime of the object. The main window
// creates one when it is created.

#include "model/services.h"
#include "model/ui/desktop_opener.h"
#include "model/ui/message_dialog.h"
#include "model/ui/qt_file_dialogs.h"
#include "model/ui/qt_wait_cursor.h"

class QWidget;

namespace kestrin {

class EngineServices
{
  public:
    explicit EngineServices(QWidget* mainWindow);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    // The services of a run with windows: these implementations, the help
    // found among the data files, and the clock the program started with.
    Services Provide(Clock& clock);

  private:
    QtMessageSink messages_;
    QtWaitCursor waitCursor_;
    DesktopOpener opener_;
    QtFileDialogs fileDialogs_;
};

} // namespace kestrin

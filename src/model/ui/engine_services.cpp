#include "model/ui/engine_services.h"

#include "model/file_utils.h"
#include "model/progress.h"

namespace kestrin {

EngineServices::EngineServices(QWidget* mainWindow)
    : messages_(mainWindow), fileDialogs_(mainWindow)
{
    SetProgramMessages(&messages_);
    SetProgramFileDialogs(&fileDialogs_);
    SetProgramWaitCursor(&waitCursor_);
    SetProgramOpener(&opener_);
    InstallQtPendingEventsHandler();
    ProgramHelp() = LocateHelp();
}

Services EngineServices::Provide(Clock& clock)
{
    Services services;
    services.Use(messages_).Use(fileDialogs_).Use(waitCursor_).Use(opener_).Use(clock);
    services.UseHelp(LocateHelp());
    return services;
}

EngineServices::~EngineServices()
{
    SetPendingEventsHandler(nullptr);
    SetProgramOpener(nullptr);
    SetProgramWaitCursor(nullptr);
    SetProgramFileDialogs(nullptr);
    SetProgramMessages(nullptr);
}

} // namespace kestrin

/*
 * Ties the windows' services and the pending-events handler to one object's lifetime.
 */
#include "model/ui/engine_services.h"

#include "model/file_utils.h"
#include "model/progress.h"

namespace kestrin {

EngineServices::EngineServices(QWidget* mainWindow)
    : messages_(mainWindow), fileDialogs_(mainWindow)
{
    InstallQtPendingEventsHandler();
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
    // Clears the handler set up in the constructor, so later long operations no longer call it.
    SetPendingEventsHandler(nullptr);
}

} // namespace kestrin

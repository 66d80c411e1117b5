#pragma once

// The wait cursor and event processing of long operations, for the windows.

#include "model/progress.h"

namespace kestrin {

// The hourglass as an application-wide override cursor.
class QtWaitCursor final : public WaitCursor
{
  public:
    void Begin() override;
    void End() override;

  private:
    int depth_ = 0;
};

// Installs a handler for ProcessPendingEvents that lets Qt process its
// events at most every 50 ms (more often costs the operation more than it
// helps the window).
void InstallQtPendingEventsHandler();

} // namespace kestrin

/*
 * Keeps one shared do-nothing wait cursor and one replaceable handler that long operations call.
 */
#include "model/progress.h"

#include <utility>

namespace kestrin {

namespace {

class NullWaitCursor final : public WaitCursor
{
  public:
    void Begin() override {}
    void End() override {}
};

std::function<void()>& PendingEventsHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

WaitCursor& NoWaitCursor()
{
    static NullWaitCursor cursor;
    return cursor;
}

void ProcessPendingEvents()
{
    // An empty handler is skipped, since calling it would throw std::bad_function_call.
    if (const auto& handler = PendingEventsHandler())
        handler();
}

void SetPendingEventsHandler(std::function<void()> handler)
{
    PendingEventsHandler() = std::move(handler);
}

} // namespace kestrin

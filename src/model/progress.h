#pragma once

// How long operations report progress and keep the windows alive. The engine
// calls these interfaces; the windows implement them (a modal progress
// window, the wait cursor) and tests use the do-nothing versions.

#include <functional>
#include <string_view>

namespace kestrin {

class Progress
{
  public:
    virtual ~Progress() = default;

    // Starts a run of maximum steps with its text; canAbort offers an Abort
    // button. Aborted() is false until the user presses it.
    virtual void Start(std::string_view text, int maximum, bool canAbort) = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void SetPosition(int position) = 0;
    // True once the user asked to stop; stays true until the next Start.
    virtual bool Aborted() const = 0;
    virtual void Finish() = 0;
};

// Shows nothing and never aborts.
class NullProgress final : public Progress
{
  public:
    void Start(std::string_view, int, bool) override {}
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return false; }
    void Finish() override {}
};

// Starts and finishes a Progress on every path out of a scope.
class ProgressRun
{
  public:
    ProgressRun(Progress& progress, std::string_view text, int maximum, bool canAbort)
        : progress_(progress)
    {
        progress_.Start(text, maximum, canAbort);
    }
    ~ProgressRun() { progress_.Finish(); }
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

  private:
    Progress& progress_;
};

// The busy cursor. Begin and End nest: the cursor is back when every Begin
// has had its End.
class WaitCursor
{
  public:
    virtual ~WaitCursor() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// A wait cursor that shows nothing; it keeps no state.
WaitCursor& NoWaitCursor();

// Shows the wait cursor for the lifetime of the guard.
class WaitCursorGuard
{
  public:
    explicit WaitCursorGuard(WaitCursor& cursor) : cursor_(cursor) { cursor_.Begin(); }
    ~WaitCursorGuard() { cursor_.End(); }
    WaitCursorGuard(const WaitCursorGuard&) = delete;
    WaitCursorGuard& operator=(const WaitCursorGuard&) = delete;

  private:
    WaitCursor& cursor_;
};

// Lets the windows handle pending input during a long operation that has no
// Progress of its own (walks, file searches), so that an Abort or Stop button
// can be pressed. Does nothing until the windows install a handler; the
// handler itself decides how often it really processes events.
void ProcessPendingEvents();
void SetPendingEventsHandler(std::function<void()> handler);

} // namespace kestrin

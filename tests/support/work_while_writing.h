#pragma once

// A progress that runs a piece of work when the save or load it reports on
// starts: for a save, once its temporary file is made and before anything is
// written, so that the work (another save of the same file) comes in while
// the save is under way.

#include "model/progress.h"

#include <functional>
#include <string_view>
#include <utility>

namespace kestrin {

class WorkWhileWriting final : public Progress
{
  public:
    explicit WorkWhileWriting(std::function<void()> work) : work_(std::move(work)) {}
    // The work runs at the first start only.
    void Start(std::string_view, int, bool) override
    {
        if (const auto work = std::exchange(work_, nullptr))
            work();
    }
    void SetText(std::string_view) override {}
    void SetPosition(int) override {}
    bool Aborted() const override { return false; }
    void Finish() override {}

  private:
    std::function<void()> work_;
};

} // namespace kestrin

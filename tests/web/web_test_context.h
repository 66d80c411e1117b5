#pragma once

// A web run over a small store, with a fixed clock and no windows.

#include "model/clock.h"
#include "model/progress.h"
#include "model/record_store.h"
#include "reports/framework/name_texts.h"
#include "support/scripted_messages.h"
#include "web/web_context.h"

#include <filesystem>
#include <memory>

namespace kestrin {

// The clock of walks that check their time limit: every reading is a minute
// later.
class RacingClock final : public Clock
{
  public:
    ClockDateTime Now() const override { return {2024, 1, 1, 0, 0, 0, 0}; }
    int64_t TickMs() const override { return tick_ += 60'000; }

  private:
    mutable int64_t tick_ = 0;
};

// Record pages as a run with the default settings names them ("P12.htm"),
// for the names a test expects.
inline const PageTargets& DefaultPages()
{
    static const PageTargets pages{
        [](char kind, RecordId id) { return RecordPageName(WebSettings{}, kind, id); }};
    return pages;
}

struct WebTestRun
{
    explicit WebTestRun(WebSettings settings = {}, std::filesystem::path folder = {})
        : Context(Store, std::move(settings), std::move(folder), Time, Messages, Steps)
    {
    }

    RecordStore Store;
    FixedClock Time{ClockDateTime{2024, 5, 17, 12, 0, 0, 0}};
    ScriptedMessages Messages;
    NullProgress Steps;
    WebContext Context;
};

} // namespace kestrin

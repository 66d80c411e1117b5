#pragma once

// What the command controllers may ask of the main window's pages: commit
// what the user typed, show the pages again, bring up a record, and which
// page is in front. The main window is the one host; tests may stand in.

#include "model/go_to_kinds.h"

namespace kestrin {

class PageHost
{
  public:
    virtual ~PageHost() = default;

    // Both pages write what the user typed back into the store.
    virtual void CommitPages() = 0;
    // Both pages shown again for the current records.
    virtual void ReshowPages() = 0;
    // Shows a stored record on its page (both pages committed first); true
    // when it was shown.
    virtual bool GoToRecord(const RecordRef& record) = 0;
    // 1 while the person page is in front, 2 for the family page.
    virtual int PageInFront() const = 0;
};

} // namespace kestrin

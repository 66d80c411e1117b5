#pragma once

// A global operator new that can be told to fail (failing_new.cpp, built
// into the programs of the memory tests only).

namespace kestrin {

// While alive, the allocation after count allocations fails; after it,
// either every allocation fails (memory stays short, once false) or all
// succeed again.
class FailingAllocation
{
  public:
    FailingAllocation(long count, bool once);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// The next allocation fails, those after it succeed: armed from inside an
// event, so that the handler the event reaches next meets the failure.
void FailNextAllocation();
// Whether an armed failure has not happened yet; disarms it.
bool DisarmFailure();

// The allocations made so far.
long AllocationsMade();

// How many allocations run takes.
template <class Run> long CountAllocations(Run run)
{
    const long before = AllocationsMade();
    run();
    return AllocationsMade() - before;
}

} // namespace kestrin

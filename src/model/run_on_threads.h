#pragma once

// Short pieces of work run side by side on threads started for them.

#include <cstddef>
#include <thread>
#include <vector>

namespace kestrin {

// Runs work(0), ..., work(count - 1) at the same time: the first on the
// calling thread, the others on threads of their own while threads can be
// had, the rest after the first on the calling thread too.
template <class Work> void RunOnThreads(size_t count, Work work)
{
    std::vector<std::thread> workers;
    workers.reserve(count); // no growing, and so no throw, once a thread runs
    size_t started = 1;
    try {
        for (; started < count; ++started) {
            workers.emplace_back([&work, started] { work(started); });
        }
    } catch (...) {
        // No more threads (or no memory to start one): this one does the
        // rest.
    }
    work(0);
    for (size_t j = started; j < count; ++j) {
        work(j);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
}

} // namespace kestrin

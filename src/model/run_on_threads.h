#pragma once

// Short pieces of work run side by side on threads started for them.

#include <atomic>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace kestrin {

// Runs work(0), ..., work(count - 1) at the same time: the first on the
// calling thread, the others on threads of their own while threads can be
// had, the rest after the first on the calling thread too.
//
// What a piece throws comes back to the caller once every thread has ended:
// the first exception thrown, the others dropped. An exception that left a
// thread's function would end the program (running out of memory on a
// worker among them), and one left on the calling thread would leave the
// workers unjoined. After a failure the calling thread starts no more of the
// pieces left to it.
template <class Work> void RunOnThreads(size_t count, Work work)
{
    std::exception_ptr failure;
    std::atomic_flag failed;
    auto run = [&](size_t j) noexcept {
        try {
            work(j);
        } catch (...) {
            // Only the first to fail writes it; it is read after the joins.
            if (!failed.test_and_set())
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(count); // no growing, and so no throw, once a thread runs
    size_t started = 1;
    try {
        for (; started < count; ++started) {
            workers.emplace_back([&run, started] { run(started); });
        }
    } catch (...) {
        // No more threads (or no memory to start one): this one does the
        // rest.
    }
    run(0);
    for (size_t j = started; j < count && !failed.test(); ++j) {
        run(j);
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace kestrin

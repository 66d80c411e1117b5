#pragma once

// One piece of work on a thread of its own, whose exception goes to the one
// who waits for it. An exception that left a thread's function would end the
// program.

#include <exception>
#include <thread>
#include <utility>

namespace kestrin {

class WorkerThread
{
  public:
    // Starts body on a new thread; throws std::system_error when no thread
    // can be had (or std::bad_alloc), and then nothing runs.
    template <class Body>
    explicit WorkerThread(Body body)
        : thread_([this, body = std::move(body)]() mutable {
              try {
                  body();
              } catch (...) {
                  failure_ = std::current_exception();
              }
          })
    {
    }
    // Waits for the body; what it threw is dropped (Join hands it over).
    ~WorkerThread()
    {
        if (thread_.joinable())
            thread_.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Waits for the body to end and throws what it threw, once.
    void Join()
    {
        if (thread_.joinable())
            thread_.join();
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
    }

  private:
    std::exception_ptr failure_; // written by the thread, read after the join
    std::thread thread_;         // last: it starts once the rest is made
};

} // namespace kestrin

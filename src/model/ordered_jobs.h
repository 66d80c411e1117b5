#pragma once

// Jobs done on worker threads and taken back in the order they were handed
// over: the members of a compressed file, the pieces of a saved document.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrin {

// Which worker does a job.
enum class JobTurns {
    AnyFreeWorker,
    // Worker w does jobs w, w + workers, w + 2 * workers and so on, in two
    // slots of its own that it empties when it ends: the memory a slot's job
    // holds is then always taken and given back on one thread, and the
    // allocator can reuse it. Every worker must start (a job of a missing
    // one would never be done): the constructor throws std::system_error
    // when one cannot.
    WorkerOwnsSlots,
};

// Jobs handed over in turn to a fixed number of slots, two for each worker,
// taken back oldest first. Without workers each job is done as it is handed
// over.
template <class Job> class OrderedJobs
{
  public:
    // Job has a member Failure (std::exception_ptr) that receives what work
    // throws.
    OrderedJobs(size_t workers, std::function<void(Job&)> work,
                JobTurns turns = JobTurns::AnyFreeWorker)
        : work_(std::move(work))
    {
        slots_.resize(std::max<size_t>(2 * workers, 1));
        for (auto& slot : slots_) {
            slot = std::make_unique<Job>();
        }
        done_.assign(slots_.size(), false);
        threads_.reserve(workers);
        for (size_t i = 0; i < workers; ++i) {
            try {
                if (turns == JobTurns::AnyFreeWorker) {
                    threads_.emplace_back([this] { Work(); });
                } else {
                    threads_.emplace_back([this, i, workers] { WorkOwnSlots(i, workers); });
                }
            } catch (const std::system_error&) {
                if (turns == JobTurns::AnyFreeWorker) {
                    break; // fewer threads do the same work
                }
                Stop();
                throw;
            } catch (...) {
                Stop(); // a started thread must be joined before it goes
                throw;
            }
        }
    }
    ~OrderedJobs() { Stop(); }
    OrderedJobs(const OrderedJobs&) = delete;
    OrderedJobs& operator=(const OrderedJobs&) = delete;

    // The job to fill next, or null while every one is handed over and not
    // yet taken back.
    Job* Free()
    {
        const std::lock_guard lock(mutex_);
        return submitted_ - released_ < slots_.size() ? slots_[submitted_ % slots_.size()].get()
                                                      : nullptr;
    }

    // Hands over the job Free gave.
    void Submit()
    {
        const size_t slot = submitted_ % slots_.size();
        if (threads_.empty()) {
            Run(*slots_[slot]);
            const std::lock_guard lock(mutex_);
            done_[slot] = true;
            ++submitted_;
            ++claimed_;
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            done_[slot] = false;
            ++submitted_;
        }
        changed_.notify_all();
    }

    // The oldest job handed over, once it is done (waiting for it); null
    // when none is.
    Job* Oldest()
    {
        std::unique_lock lock(mutex_);
        if (released_ == submitted_) {
            return nullptr;
        }
        const size_t slot = released_ % slots_.size();
        changed_.wait(lock, [&] { return done_[slot]; });
        return slots_[slot].get();
    }

    // The job Oldest gave is taken back.
    void Release()
    {
        const std::lock_guard lock(mutex_);
        ++released_;
    }

  private:
    void Work()
    {
        while (true) {
            size_t n = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || claimed_ < submitted_; });
                if (stopping_) {
                    return;
                }
                n = claimed_++;
            }
            const size_t slot = n % slots_.size();
            Run(*slots_[slot]);
            {
                const std::lock_guard lock(mutex_);
                done_[slot] = true;
            }
            changed_.notify_all();
        }
    }

    void WorkOwnSlots(size_t w, size_t workers)
    {
        for (size_t n = w;; n += workers) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || submitted_ > n; });
                if (stopping_) {
                    break;
                }
            }
            const size_t slot = n % slots_.size();
            Run(*slots_[slot]);
            {
                const std::lock_guard lock(mutex_);
                done_[slot] = true;
            }
            changed_.notify_all();
        }
        for (size_t slot = w; slot < slots_.size(); slot += workers) {
            *slots_[slot] = {};
        }
    }

    void Run(Job& job)
    {
        job.Failure = nullptr;
        try {
            work_(job);
        } catch (...) {
            job.Failure = std::current_exception();
        }
    }

    void Stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
    }

    std::function<void(Job&)> work_;
    std::vector<std::unique_ptr<Job>> slots_; // taken in turn
    std::vector<bool> done_;                  // by slot
    size_t submitted_ = 0;
    size_t claimed_ = 0; // by a worker
    size_t released_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> threads_;
};

} // namespace kestrin

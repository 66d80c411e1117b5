/*
 * Checks that exceptions thrown on worker threads come back to the thread that started the work,
 * for three helpers. An exception escaping a std::thread ends the program, so each helper has to
 * catch it and hand it over: RunOnThreads by throwing in the caller, OrderedJobs by storing it in
 * the job, WorkerThread when joined. The tests loop over the same table of throwing functions and
 * use KindThrown to turn the outcome into a comparable string.
 */
#include "model/ordered_jobs.h"
#include "model/run_on_threads.h"
#include "model/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>

namespace kestrin {
namespace {

// What a worker throws: running out of memory, and anything else.
struct Thrown
{
    const char* Name;
    std::function<void()> Throw;
};
const Thrown Throws[] = {
    {"bad_alloc", [] { throw std::bad_alloc(); }},
    {"runtime_error", [] { throw std::runtime_error("worker failed"); }},
};

// The exception a call threw, by its kind; "" when it threw none.
std::string KindThrown(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::bad_alloc&) {
        return "bad_alloc";
    } catch (const std::runtime_error& error) {
        return std::string("runtime_error") +
               (error.what() == std::string("worker failed") ? "" : "?");
    } catch (...) {
        return "other";
    }
    return "";
}

// Piece 0 runs on the calling thread, the others on threads of their own:
// whichever throws, the caller gets it once every other piece has ended.
TEST(ThreadHelpers, RunOnThreadsHandsAPieceFailureToTheCaller)
{
    constexpr size_t pieces = 4;
    for (const Thrown& thrown : Throws) {
        for (const size_t failing : {size_t{0}, size_t{2}}) {
            std::atomic<int> ended{0};
            const std::string kind = KindThrown([&] {
                RunOnThreads(pieces, [&](size_t j) {
                    if (j == failing)
                        thrown.Throw();
                    // Keeps the other pieces busy while the failing one throws. If the caller
                    // didn't wait for them, fewer than three would have been counted, and they
                    // would go on using a counter that is about to leave scope.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ++ended;
                });
            });
            EXPECT_EQ(kind, thrown.Name) << "piece " << failing;
            EXPECT_EQ(ended, int(pieces) - 1) << thrown.Name << ", piece " << failing;
        }
        // Every piece failing: one exception reaches the caller.
        EXPECT_EQ(KindThrown([&] { RunOnThreads(pieces, [&](size_t) { thrown.Throw(); }); }),
                  thrown.Name);
    }
}

// The job function never touches Failure; OrderedJobs fills it in when that function throws. Done
// stays false then, because it is set after the throw.
struct Job
{
    int Number = 0;
    bool Done = false;
    std::exception_ptr Failure;
};

TEST(ThreadHelpers, OrderedJobsHandAJobFailureBackWithTheJob)
{
    for (const Thrown& thrown : Throws) {
        // With no workers there is no thread to take the job, yet the failure must still arrive
        // inside it rather than out of one of the calls below.
        for (const size_t workers : {size_t{0}, size_t{2}}) {
            for (const JobTurns turns : {JobTurns::AnyFreeWorker, JobTurns::WorkerOwnsSlots}) {
                const std::string what = std::string(thrown.Name) + ", " + std::to_string(workers) +
                                         " workers, turns " + std::to_string(int(turns));
                OrderedJobs<Job> jobs(
                    workers,
                    [&](Job& job) {
                        if (job.Number == 1)
                            thrown.Throw();
                        job.Done = true;
                    },
                    turns);
                std::vector<std::string> kinds;
                for (int n = 0; n < 3; ++n) {
                    // The order for one job is Free, fill, Submit, Oldest, Release. A slot may
                    // have served an earlier job, so it is reset before use; otherwise an old Done
                    // or Failure could be taken for this job's result.
                    Job* job = jobs.Free();
                    ASSERT_NE(job, nullptr) << what;
                    *job = Job{};
                    job->Number = n;
                    jobs.Submit();
                    Job* oldest = jobs.Oldest();
                    ASSERT_NE(oldest, nullptr) << what;
                    kinds.push_back(KindThrown([&] {
                        if (oldest->Failure)
                            std::rethrow_exception(oldest->Failure);
                    }));
                    EXPECT_EQ(oldest->Done, n != 1) << what;
                    jobs.Release();
                }
                // Only job 1 fails. Job 2 coming back without a failure shows that a throwing job
                // neither stops the queue nor leaves its exception behind.
                EXPECT_EQ(kinds, (std::vector<std::string>{"", thrown.Name, ""})) << what;
            }
        }
    }
}

TEST(ThreadHelpers, WorkerThreadHandsItsFailureToJoin)
{
    for (const Thrown& thrown : Throws) {
        WorkerThread worker([&] { thrown.Throw(); });
        EXPECT_EQ(KindThrown([&] { worker.Join(); }), thrown.Name);
        // Told once; and one never joined drops it without ending the
        // program.
        EXPECT_EQ(KindThrown([&] { worker.Join(); }), "");
        const WorkerThread dropped([&] { thrown.Throw(); });
    }
}

} // namespace
} // namespace kestrin

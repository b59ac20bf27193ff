// The helper threads of the parallel search (parallel_search.h): a fixed
// number of threads, each with an engine of its own on the session's tables,
// that wait between searches and are woken for each one. Built into the
// threaded library (vantrel_worker) with the worker thread, never into the
// core, which the browser build runs without threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/parallel_search.h"

namespace vantrel {

class HelperThreads final : public SearchHelpers {
public:
    // Up to `count` helpers on `tables`, which must outlive them: fewer when
    // memory for their engines runs out.
    HelperThreads(HashTables& tables, int count);
    // Stops a running search and ends the threads.
    ~HelperThreads() override;
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

    int count() const { return static_cast<int>(engines_.size()); }
    void start(const Engine& main, const HelperTask& task) override;
    void stop() override;

private:
    void loop(int index);

    std::vector<std::unique_ptr<Engine>> engines_;
    std::vector<std::thread> threads_;
    // Guards everything below but the stop flag, which the searches read
    // at their clock readings.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t round_ = 0;  // searches started: a helper wakes for a new one
    int running_ = 0;          // helpers still in the current search
    bool quit_ = false;
    HelperTask task_;
    std::atomic<bool> stop_{false};
};

}  // namespace vantrel

// The helper threads' loop: wait for a search, search until stopped, report
// in; and their start and stop from the main search thread.
#include "search/helper_threads.h"

#include <new>

namespace vantrel {

HelperThreads::HelperThreads(HashTables& tables, int count) {
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<Engine> engine(new (std::nothrow) Engine(tables));
        if (!engine) break;
        engines_.push_back(std::move(engine));
    }
    for (int i = 0; i < this->count(); ++i) threads_.emplace_back([this, i] { loop(i); });
}

HelperThreads::~HelperThreads() {
    stop();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void HelperThreads::start(const Engine& main, const HelperTask& task) {
    // On this thread, while no helper searches: their engines are theirs
    // once they run.
    for (const auto& engine : engines_) copy_position(main, *engine);
    {
        std::lock_guard lock(mutex_);
        task_ = task;
        stop_.store(false, std::memory_order_relaxed);
        running_ = count();
        ++round_;
    }
    wake_.notify_all();
}

void HelperThreads::stop() {
    stop_.store(true, std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
}

void HelperThreads::loop(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return quit_ || round_ != seen; });
            if (quit_) return;
            seen = round_;
        }
        // task_ changes only while running_ is 0, after this helper has
        // reported in.
        helper_search(*engines_[index], task_, index + 1, stop_);
        {
            std::lock_guard lock(mutex_);
            if (--running_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace vantrel

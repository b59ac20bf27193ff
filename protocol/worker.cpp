// The worker thread's loop: it waits for a search to be handed over, carries
// it out (brain_turn.h), ponders when the search asks (pondering.h), runs
// the jobs that waited for its end and reports itself idle again; and the
// helper threads of the searches that ask for several.
#include "protocol/worker.h"

#include "protocol/brain_turn.h"

namespace vantrel {

Worker::Worker(CommandInterpreter& front) : front_(front) {
    front_.attach(this);
    thread_ = std::thread([this] { worker_loop(); });
}

Worker::~Worker() {
    wait_worker();
    stopping_ = true;
    start_event_.set();
    thread_.join();
    front_.attach(nullptr);
}

void Worker::wait_worker() {
    pondering_.end();
    done_event_.wait();
}

bool Worker::ponder_hit(SearchRequest& request) {
    request.helpers = request.threads - 1 == helper_threads_ ? helpers_.get() : nullptr;
    // The taken-over search is a search: jobs wait for its end.
    {
        std::lock_guard lock(jobs_mutex_);
        searching_ = true;
    }
    if (pondering_.take_over(request)) return true;
    std::lock_guard lock(jobs_mutex_);
    searching_ = false;
    return false;
}

void Worker::start_search(SearchRequest request) {
    const int helpers = request.threads - 1;
    if (helpers != helper_threads_) {
        // The old threads end first, and their engines go, before new ones.
        helpers_.reset();
        if (helpers > 0) helpers_ = std::make_unique<HelperThreads>(front_.tables, helpers);
        helper_threads_ = helpers;
    }
    request.helpers = helpers_.get();
    request_ = std::move(request);
    pondering_.allow();
    {
        std::lock_guard lock(jobs_mutex_);
        searching_ = true;
    }
    done_event_.clear();
    start_event_.set();
}

void Worker::when_idle(std::function<void()> job) {
    {
        std::lock_guard lock(jobs_mutex_);
        if (searching_) {
            jobs_.push_back(std::move(job));
            return;
        }
    }
    job();
}

void Worker::run_jobs() {
    for (;;) {
        std::vector<std::function<void()>> jobs;
        {
            std::lock_guard lock(jobs_mutex_);
            if (jobs_.empty()) {
                searching_ = false;
                return;
            }
            jobs.swap(jobs_);
        }
        for (auto& job : jobs) job();
    }
}

void Worker::worker_loop() {
    for (;;) {
        start_event_.wait();
        if (stopping_) return;
        run_search(request_);
        // Pondering after the answer, and after each turn that takes a
        // ponder search over, until a command ends it. The jobs that waited
        // run once the ponder search has read the game's position.
        SearchRequest turn = request_;
        const Engine* searched = front_.game.engine.get();
        SearchRequest taken;
        while (searched && pondering_.ponder(turn, *searched, taken, [this] { run_jobs(); })) {
            turn = std::move(taken);
            searched = &pondering_.engine();
        }
        run_jobs();
        done_event_.set();
    }
}

}  // namespace vantrel

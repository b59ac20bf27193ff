// Thinking on the opponent's time (INFO pondering 1): after the brain has
// answered a turn, the worker thread searches, on an engine of its own, the
// position after the reply the search expects, until a command ends it.
// Nothing of that search is written (the GUI would draw its lines on the
// real position), and the real game is not touched, so the commands about it
// are answered at once. A TURN on the expected point takes the search over:
// it goes on as that turn's search, its budget counted from the TURN, its
// lines written from then on, its answer placed on the real game. Any other
// command that touches the game or the tables first ends it (the tables
// keep what it found). Owned by the Worker (worker.h): the main thread asks
// it, the worker thread runs it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "protocol/command_interpreter.h"

namespace vantrel {

class Pondering {
public:
    explicit Pondering(CommandInterpreter& front) : front_(front) {}
    ~Pondering();
    Pondering(const Pondering&) = delete;
    Pondering& operator=(const Pondering&) = delete;

    // Worker thread, after `turn` has answered on the real game, `searched`
    // being the engine its search ran on: ponders when the request asks
    // for it and its search expects a reply, until a command ends the
    // ponder search or a turn has taken it over and it has answered. True
    // in the second case, `taken` then being that turn, and engine() the
    // engine its search ran on. `position_taken` runs once the ponder
    // search has taken the real game's position and before it starts:
    // from then on the main thread may use the game.
    bool ponder(const SearchRequest& turn, const Engine& searched, SearchRequest& taken,
                const std::function<void()>& position_taken);
    const Engine& engine() const { return *game_.engine; }

    // Main thread. Whether a ponder search runs that no turn has taken
    // over: the real game is then the main thread's.
    bool pondering();
    // The point the running ponder search expects, or none.
    bool expects(BoardPoint p);
    // Hands the ponder search `turn`, the request for the real game after
    // the expected reply: it becomes that turn's search, under the turn's
    // budget from its start. False when the ponder search has ended.
    bool take_over(const SearchRequest& turn);
    // Ends a ponder search that no turn has taken over, and returns once
    // it has ended (nothing to wait for when none runs, or on the pondering
    // thread itself: a job it runs before its search starts); no ponder
    // search starts after that until allow().
    void end();
    // A search is handed over: it may be pondered after.
    void allow();

    // Counts for the tests and for measuring: ponder searches started, and
    // how many a turn took over; lines held back while pondering.
    int searches() const { return searches_.load(); }
    int hits() const { return hits_.load(); }
    int lines_held_back() const { return held_back_.load(); }

private:
    // Puts game_ in the real game's position after the reply `searched`
    // expects; false when its line expects none.
    bool set_position(const Engine& searched);
    void stop_at(std::int64_t deadline_ms);
    void cancel_deadline();

    CommandInterpreter& front_;
    Game game_;  // the ponder search's position: the ponder engine
    // The state the two threads share, under mutex_.
    std::mutex mutex_;
    std::condition_variable ended_;
    bool running_ = false;  // a ponder search runs
    bool ended_by_command_ = false;  // end() since the last allow()
    std::thread::id thread_;  // the thread that ponders
    bool live_ = false;     // a turn took it over
    BoardPoint expected_;
    SearchRequest taken_;   // the turn that took it over
    // Whether its lines are written: set with live_, read by the reply sink.
    std::atomic<bool> writes_{false};
    // The taken-over search's deadline: a thread that sets the stop request
    // then, as the search started without one.
    std::thread deadline_;
    std::mutex deadline_mutex_;
    std::condition_variable deadline_changed_;
    bool deadline_cancelled_ = false;
    std::atomic<int> searches_{0}, hits_{0}, held_back_{0};
};

}  // namespace vantrel

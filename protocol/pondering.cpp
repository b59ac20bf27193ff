// The ponder search: its position, its silent lines, its end by a command
// or its taking over by the turn it expected, with the turn's deadline.
#include "protocol/pondering.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "protocol/brain_turn.h"
#include "search/parallel_search.h"
#include "search/pv_search.h"

namespace vantrel {

Pondering::~Pondering() { cancel_deadline(); }

bool Pondering::set_position(const Engine& searched) {
    Engine& real = *front_.game.engine;
    if (real.move_count == 0) return false;
    // The reply in the line of the search that answered (its root row, as
    // the last iteration left it: a cut one may have shortened its length,
    // not its moves), else the move the table holds for the position.
    const PvTable& t = searched.pv_table;
    const Point answer = real.history[real.move_count - 1];
    int x = 0, y = 0;
    if (t.pv[0][0] == pv_move(answer.x, answer.y)) {
        x = pv_move_x(t.pv[0][1]);
        y = pv_move_y(t.pv[0][1]);
    }
    if (!playable_empty(real, x, y) && !(real.hash.stored_move(x, y) && playable_empty(real, x, y))) return false;
    if (!game_.engine) game_.engine = EnginePtr(new (std::nothrow) Engine(front_.tables));
    if (!game_.engine) return false;
    copy_position(real, *game_.engine);
    game_.engine->make(x, y);
    game_.board_width = front_.game.board_width;
    game_.board_height = front_.game.board_height;
    game_.brain_side = front_.game.brain_side;
    game_.tables_sized = true;
    expected_ = BoardPoint{x - MARGIN, y - MARGIN};
    return true;
}

bool Pondering::ponder(const SearchRequest& turn, const Engine& searched, SearchRequest& taken,
                       const std::function<void()>& position_taken) {
    if (!turn.ponder || !front_.game.engine) return false;
    std::unique_lock lock(mutex_);
    if (ended_by_command_ || !set_position(searched)) return false;
    SearchRequest r = turn;
    r.kind = SearchKind::Turn;
    r.game = &game_;
    r.started_ms = steady_ms();
    r.until_stopped = true;
    r.flexible_time = false;
    r.lines = 1;
    r.chooser = nullptr;
    r.stop = &front_.stop_request;
    r.reply = [this](std::string_view text) {
        if (writes_.load())
            front_.reply(text);
        else
            ++held_back_;
    };
    // A stop meant for the turn that just answered must not end this one;
    // from here on only end() and a taken-over turn's YXSTOP set it.
    front_.stop_request.store(false);
    running_ = true;
    thread_ = std::this_thread::get_id();
    live_ = false;
    writes_.store(false);
    ++searches_;
    const int stones = game_.engine->move_count;
    lock.unlock();

    position_taken();
    run_search(r);

    lock.lock();
    running_ = false;
    const bool live = live_;
    live_ = false;
    writes_.store(false);
    taken = taken_;
    ended_.notify_all();
    lock.unlock();
    if (!live) return false;
    cancel_deadline();
    // The answer, placed on the ponder engine, goes on the real game too.
    if (game_.engine->move_count == stones + 1) {
        const Point p = game_.engine->history[stones];
        front_.game.place_stone(BoardPoint{p.x - MARGIN, p.y - MARGIN});
    }
    return true;
}

bool Pondering::pondering() {
    std::lock_guard lock(mutex_);
    return running_ && !live_;
}

bool Pondering::expects(BoardPoint p) {
    std::lock_guard lock(mutex_);
    return running_ && !live_ && p == expected_;
}

bool Pondering::take_over(const SearchRequest& turn) {
    std::lock_guard lock(mutex_);
    if (!running_ || live_) return false;
    live_ = true;
    writes_.store(true);
    taken_ = turn;
    ++hits_;
    if (!turn.until_stopped) {
        // Under a match clock the turn's plan aims at its target (the
        // budget is the most it may take): the time pondered has already
        // given the search more than a turn of its own would have had.
        std::int32_t budget = turn.budget.turn_time_ms > 0 ? turn.budget.turn_time_ms : DEFAULT_TURN_TIME_MS;
        if (turn.flexible_time && turn.target_ms > 0) budget = std::min(budget, turn.target_ms);
        stop_at(turn.started_ms + budget - turn.budget.stop_margin_ms);
    }
    return true;
}

void Pondering::end() {
    std::unique_lock lock(mutex_);
    ended_by_command_ = true;
    if (!running_ || live_ || thread_ == std::this_thread::get_id()) return;
    front_.stop_request.store(true);
    ended_.wait(lock, [this] { return !running_; });
}

void Pondering::allow() {
    std::lock_guard lock(mutex_);
    ended_by_command_ = false;
}

void Pondering::stop_at(std::int64_t deadline_ms) {
    cancel_deadline();
    {
        std::lock_guard lock(deadline_mutex_);
        deadline_cancelled_ = false;
    }
    deadline_ = std::thread([this, deadline_ms] {
        std::unique_lock lock(deadline_mutex_);
        while (!deadline_cancelled_) {
            const std::int64_t now = steady_ms();
            if (now >= deadline_ms) {
                front_.stop_request.store(true);
                return;
            }
            deadline_changed_.wait_for(lock, std::chrono::milliseconds(deadline_ms - now));
        }
    });
}

void Pondering::cancel_deadline() {
    {
        std::lock_guard lock(deadline_mutex_);
        deadline_cancelled_ = true;
    }
    deadline_changed_.notify_all();
    if (deadline_.joinable()) deadline_.join();
}

}  // namespace vantrel

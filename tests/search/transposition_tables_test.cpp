// The two transposition tables on real positions: the probe's bound logic and
// mate-range shift, which stores a deeper bounded entry refuses, positions
// that share a slot, the threat table's 8-bit outcomes, and entries torn
// between two stores (as threads sharing the tables can leave them).
#include "search/transposition_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "search/search_profiles.h"
#include "support/position_setup.h"

namespace vantrel {
namespace {

using testing::engine_from_moves;

// Window ends beyond every score these tests store (the highest is 29999), so a probe using them
// never cuts on that side; only the other bound or an exact entry can decide it.
constexpr int NO_ALPHA = -32000, NO_BETA = 32000;

// Each test gets a fresh engine with one stone at (7, 7). Members start in declaration order, so e
// exists before h binds to its hash store; out receives what each probe reports.
class SearchTableTest : public ::testing::Test {
protected:
    // One stone in the middle of a 15 x 15 board: a real position with its
    // own hash words.
    std::unique_ptr<Engine> e = engine_from_moves(15, {{7, 7}});
    HashStore& h = e->hash;
    ProbeOut out;
};

// A table no store has touched answers nothing through any of its four readers.
TEST_F(SearchTableTest, EmptyTableMissesEverything) {
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 0, 0, out), PROBE_MISS);
    int x = 0, y = 0, value = 0;
    EXPECT_FALSE(h.stored_move(x, y));
    EXPECT_FALSE(h.search_lookup_fixed(0, value));
    EXPECT_FALSE(h.threat_probe(value));
}

// One lower bound of 500 at depth 3 with move (11, 12); the probes vary beta and the asked depth
// around it.
TEST_F(SearchTableTest, LowerBoundCutsOnlyAtOrAboveBetaAndOnlyWhenDeepEnough) {
    h.search_store(pack_move(11, 12), 500, BOUND_LOWER, 3);

    EXPECT_EQ(h.search_probe(NO_ALPHA, 400, 3, 0, out), 500);
    EXPECT_EQ(out.x, 11);
    EXPECT_EQ(out.y, 12);
    EXPECT_EQ(out.value, 500);
    EXPECT_EQ(h.search_probe(NO_ALPHA, 500, 3, 0, out), 500) << "v >= beta includes equality";
    // 500 is below beta 600, so there is no cutoff, yet out still carries the stored value and
    // move for the caller.
    EXPECT_EQ(h.search_probe(NO_ALPHA, 600, 3, 0, out), PROBE_MOVE_ONLY);
    EXPECT_EQ(out.value, 500);
    EXPECT_EQ(h.search_probe(NO_ALPHA, 400, 4, 0, out), PROBE_MOVE_ONLY) << "stored at depth 3, asked for 4";
    // A lower bound says nothing about the alpha side.
    EXPECT_EQ(h.search_probe(600, 700, 3, 0, out), PROBE_MOVE_ONLY);
}

// An upper bound of -300 cuts when -300 <= alpha: alpha -300 and -200 cut, alpha -400 does not.
TEST_F(SearchTableTest, UpperBoundCutsOnlyAtOrBelowAlpha) {
    h.search_store(pack_move(9, 9), -300, BOUND_UPPER, 2);
    EXPECT_EQ(h.search_probe(-300, NO_BETA, 2, 0, out), -300);
    EXPECT_EQ(h.search_probe(-200, NO_BETA, 1, 0, out), -300) << "a deeper entry serves a shallower probe";
    EXPECT_EQ(h.search_probe(-400, NO_BETA, 2, 0, out), PROBE_MOVE_ONLY);
    EXPECT_EQ(h.search_probe(NO_ALPHA, -500, 2, 0, out), PROBE_MOVE_ONLY) << "an upper bound never cuts on beta";
}

// An exact entry returns its value even when it lies outside the window (42 against 100..200),
// provided the stored depth 2 covers the asked depth.
TEST_F(SearchTableTest, ExactValueIsUsedInsideAnyWindow) {
    h.search_store(pack_move(9, 9), 42, BOUND_EXACT, 2);
    EXPECT_EQ(h.search_probe(-10, 10, 2, 0, out), 42);
    EXPECT_EQ(h.search_probe(100, 200, 1, 0, out), 42);
    EXPECT_EQ(h.search_probe(100, 200, 3, 0, out), PROBE_MOVE_ONLY);
}

// A depth-0 entry that cannot cut returns PROBE_MISS rather than PROBE_MOVE_ONLY; a beta it
// reaches (10 <= 42) still cuts.
TEST_F(SearchTableTest, ShallowEntryWithoutCutoffIsAMiss) {
    h.search_store(pack_move(9, 9), 42, BOUND_LOWER, 0);
    EXPECT_EQ(h.search_probe(NO_ALPHA, 100, 0, 0, out), PROBE_MISS) << "depth 0 gives no move either";
    EXPECT_EQ(h.search_probe(NO_ALPHA, 10, 0, 0, out), 42);
}

// Scores in the won or lost range are trusted at any depth (stored at 1, asked for 6) and pulled
// towards zero by the probe's ply: 29999 at ply 4 reads 29995, and -29998 at ply 3 reads -29995.
TEST_F(SearchTableTest, WonAndLostScoresMoveTowardsZeroByPlyWhateverTheDepth) {
    h.search_store(pack_move(9, 9), 29999, BOUND_EXACT, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 6, 4, out), 29995);
    EXPECT_EQ(out.value, 29995);

    h.search_store(pack_move(9, 9), -29998, BOUND_UPPER, 1);
    EXPECT_EQ(h.search_probe(-29000, NO_BETA, 9, 3, out), -29995);

    // The edges of the range: 10000 and -10000 are shifted and trusted,
    // 9999 is an ordinary score and needs an entry deep enough.
    h.search_store(pack_move(9, 9), 10000, BOUND_EXACT, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 5, 2, out), 9998);
    h.search_store(pack_move(9, 9), -10000, BOUND_EXACT, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 5, 2, out), -9998);
    h.search_store(pack_move(9, 9), 9999, BOUND_EXACT, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 5, 2, out), PROBE_MOVE_ONLY);
    EXPECT_EQ(out.value, 9999);
}

// A fixed store carries no bound, so 29999 at ply 4 comes back unshifted as 29999 and never cuts,
// though the move is still given.
TEST_F(SearchTableTest, EntryWithoutBoundIsNeitherShiftedNorUsedForCutoffs) {
    h.search_store_fixed(29999, 2, e->move_count, pack_move(10, 10));
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 1, 4, out), PROBE_MOVE_ONLY);
    EXPECT_EQ(out.value, 29999);
    EXPECT_EQ(out.x, 10);
}

// The depth-5 lower bound keeps the slot against an exact store at depth 4: the probe still finds
// 100 and move x 9.
TEST_F(SearchTableTest, DeeperBoundedEntryRefusesShallowerStores) {
    h.search_store(pack_move(9, 9), 100, BOUND_LOWER, 5);
    h.search_store(pack_move(10, 10), 200, BOUND_EXACT, 4);
    EXPECT_EQ(h.search_probe(NO_ALPHA, 100, 5, 0, out), 100);
    EXPECT_EQ(out.x, 9);

    h.search_store(pack_move(10, 10), 200, BOUND_EXACT, 5);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 5, 0, out), 200) << "equal depth overwrites";
    EXPECT_EQ(out.x, 10);
}

// The fixed store's depth 9 does not protect the slot because it has no bound; the depth-1 exact
// store replaces it.
TEST_F(SearchTableTest, DeeperEntryWithoutBoundDoesNotRefuse) {
    h.search_store_fixed(7, 9, e->move_count, pack_move(9, 9));
    h.search_store(pack_move(10, 10), 200, BOUND_EXACT, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 1, 0, out), 200);
}

// The fixed store keeps the exact flag from the depth-7 store but writes its own value and depth
// 2.
TEST_F(SearchTableTest, FixedStoreKeepsTheSlotsFlags) {
    h.search_store(pack_move(9, 9), 100, BOUND_EXACT, 7);
    h.search_store_fixed(-55, 2, e->move_count, pack_move(10, 11));
    // The exact flag survives, so the fixed store's value now reads as exact
    // at depth 2 and still refuses a shallower bounded store.
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 2, 0, out), -55);
    EXPECT_EQ(out.y, 11);
    // Refused: the slot now holds an exact entry at depth 2, deeper than this depth-1 store.
    h.search_store(pack_move(12, 12), 300, BOUND_LOWER, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 2, 0, out), -55);
}

// search_lookup_fixed matches only on the stored depth itself; neither 3 nor 5 finds the depth-4
// entry.
TEST_F(SearchTableTest, FixedLookupNeedsExactlyTheSameDepth) {
    h.search_store_fixed(-123, 4, e->move_count, pack_move(10, 10));
    int value = 0;
    EXPECT_FALSE(h.search_lookup_fixed(3, value));
    EXPECT_FALSE(h.search_lookup_fixed(5, value));
    ASSERT_TRUE(h.search_lookup_fixed(4, value));
    EXPECT_EQ(value, -123);
}

// stored_move wants x != 0 and depth >= 0; depth 0 qualifies here, unlike search_probe's depth-0
// miss above.
TEST_F(SearchTableTest, StoredMoveNeedsAMoveAndANonNegativeDepth) {
    int x = 0, y = 0;
    h.search_store(pack_move(0, 7), 1, BOUND_EXACT, 3);
    EXPECT_FALSE(h.stored_move(x, y)) << "x = 0 means no move";
    h.search_store_fixed(1, -1, e->move_count, pack_move(9, 8));
    EXPECT_FALSE(h.stored_move(x, y)) << "negative depth";
    h.search_store_fixed(1, 0, e->move_count, pack_move(9, 8));
    ASSERT_TRUE(h.stored_move(x, y));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 8);
}

// clear_bounds turns the exact depth-8 entry into one without a bound: its move stays readable, it
// no longer cuts, and it no longer refuses a shallower bounded store such as the depth-1 lower
// bound of 7.
TEST_F(SearchTableTest, ClearBoundsKeepsMovesButDropsCutoffsAndRefusals) {
    h.search_store(pack_move(9, 10), 500, BOUND_EXACT, 8);
    h.clear_bounds();
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 1, 0, out), PROBE_MOVE_ONLY);
    EXPECT_EQ(out.x, 9);
    int x = 0, y = 0;
    ASSERT_TRUE(h.stored_move(x, y));
    EXPECT_EQ(y, 10);
    h.search_store(pack_move(11, 11), 7, BOUND_LOWER, 1);
    EXPECT_EQ(h.search_probe(NO_ALPHA, 7, 1, 0, out), 7);
}

// Coordinates of 35, a negative depth and -9999 all survive packing; -9999 lies below the won/lost
// range, so it is not shifted.
TEST_F(SearchTableTest, FieldsKeepSixteenBitsWithSign) {
    h.search_store(pack_move(35, 35), -9999, BOUND_EXACT, -3);
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, -3, 0, out), -9999);
    EXPECT_EQ(out.x, 35);
    EXPECT_EQ(out.y, 35);
}

// Two positions of the same game tree that land in the same slot: X then O
// on two different pairs of cells whose index keys add up alike. Found by
// playing pairs until two collide (the index has only 18 bits).
struct SlotSharers {
    // a and b hold each position's two moves, X's then O's, as (x, y) on a 15 x 15 board.
    std::pair<int, int> a[2], b[2];
};

// Cells are numbered y * 15 + x. Every ordered pair of distinct cells is played, its masked slot
// index read and both stones taken back; the first index met twice returns both pairs, so the
// engine is left empty.
SlotSharers find_slot_sharers(Engine& e) {
    std::map<int, std::pair<int, int>> seen;  // hash_index -> the two cells, packed
    for (int first = 0; first < 225; ++first) {
        for (int second = 0; second < 225; ++second) {
            if (second == first) continue;
            e.move(first % 15, first / 15);
            e.move(second % 15, second / 15);
            const int index = static_cast<int>(e.hash.hash_index & HASH_INDEX_MASK);
            e.undo();
            e.undo();
            auto [it, fresh] = seen.emplace(index, std::pair{first, second});
            if (!fresh) {
                const auto [f0, s0] = it->second;
                return {{{f0 % 15, f0 / 15}, {s0 % 15, s0 / 15}},
                        {{first % 15, first / 15}, {second % 15, second / 15}}};
            }
        }
    }
    // Reached only if all 225 * 224 pairs land in distinct slots; the failure is recorded and an
    // all-zero pair returned.
    ADD_FAILURE() << "no two positions share a slot";
    return {};
}

class SharedSlotTest : public ::testing::Test {
protected:
    // Ends with the engine at b. The check-word assertion matters: if a and b shared check1 too,
    // the tests below could not tell a rejected entry from a matching one.
    void SetUp() override {
        pair = find_slot_sharers(*e);
        go_to(pair.a);
        a_check1 = e->hash.hash_check1;
        go_to(pair.b);
        ASSERT_NE(e->hash.hash_check1, a_check1) << "the two positions must differ in their check words";
    }
    // Takes back every stone first, so the position depends only on the two moves given.
    void go_to(const std::pair<int, int> (&moves)[2]) {
        while (e->move_count > 0) e->undo();
        e->move(moves[0].first, moves[0].second);
        e->move(moves[1].first, moves[1].second);
    }

    std::unique_ptr<Engine> e = testing::new_engine(15);
    SlotSharers pair;
    std::uint32_t a_check1 = 0;
    ProbeOut out;
};

// a's search and threat entries sit in the slot b probes, but b's check words reject them through
// every reader.
TEST_F(SharedSlotTest, OnePositionNeverReadsTheOthersEntry) {
    go_to(pair.a);
    const std::uint32_t slot = e->hash.hash_index & HASH_INDEX_MASK;
    e->hash.search_store(pack_move(9, 9), 77, BOUND_EXACT, 4);
    e->hash.threat_store(3, pack_move(9, 9));
    go_to(pair.b);
    ASSERT_EQ(e->hash.hash_index & HASH_INDEX_MASK, slot);
    int x = 0, y = 0, value = 0;
    EXPECT_EQ(e->hash.search_probe(NO_ALPHA, NO_BETA, 1, 0, out), PROBE_MISS);
    EXPECT_FALSE(e->hash.stored_move(x, y));
    EXPECT_FALSE(e->hash.search_lookup_fixed(4, value));
    EXPECT_FALSE(e->hash.threat_probe(value));
}

// a's depth-4 upper bound refuses b's depth-3 store even though it belongs to another position, so
// b still misses; alpha 100 >= 77 lets a's bound cut.
TEST_F(SharedSlotTest, DeeperBoundedEntryOfAnotherPositionStays) {
    go_to(pair.a);
    e->hash.search_store(pack_move(9, 9), 77, BOUND_UPPER, 4);
    go_to(pair.b);
    e->hash.search_store(pack_move(10, 10), 88, BOUND_EXACT, 3);
    EXPECT_EQ(e->hash.search_probe(NO_ALPHA, NO_BETA, 1, 0, out), PROBE_MISS);
    go_to(pair.a);
    EXPECT_EQ(e->hash.search_probe(100, NO_BETA, 4, 0, out), 77) << "a's entry survived";

    go_to(pair.b);
    // At equal depth b's store takes the slot, and a now misses.
    e->hash.search_store(pack_move(10, 10), 88, BOUND_EXACT, 4);
    EXPECT_EQ(e->hash.search_probe(NO_ALPHA, NO_BETA, 4, 0, out), 88);
    go_to(pair.a);
    EXPECT_EQ(e->hash.search_probe(NO_ALPHA, NO_BETA, 1, 0, out), PROBE_MISS) << "equal depth replaced it";
}

// Same fixture: one stone at (7, 7) and h on its hash store.
class ThreatTableTest : public SearchTableTest {};

// Outcomes round-trip exactly across the whole signed 8-bit range, each store overwriting the
// last.
TEST_F(ThreatTableTest, KeepsSignedEightBitOutcomes) {
    int value = 0;
    for (int outcome : {0, 1, -2, 5, -128, 127}) {
        h.threat_store(outcome, pack_move(4, 4));
        ASSERT_TRUE(h.threat_probe(value));
        EXPECT_EQ(value, outcome);
    }
}

// Out-of-range outcomes are not written at all, neither as a fresh entry nor over an existing one.
TEST_F(ThreatTableTest, OutcomeBeyondEightBitsStoresNothing) {
    int value = 0;
    h.threat_store(128, 0);
    EXPECT_FALSE(h.threat_probe(value)) << "128 would read back as -128";
    h.threat_store(-129, 0);
    EXPECT_FALSE(h.threat_probe(value));

    h.threat_store(7, 0);
    h.threat_store(131, 0);
    h.threat_store(-200, 0);
    ASSERT_TRUE(h.threat_probe(value));
    EXPECT_EQ(value, 7) << "an earlier entry is left as it was";
}

// A threat store leaves the search table missing, and a search store leaves the threat value as it
// was.
TEST_F(ThreatTableTest, IsSeparateFromTheSearchTable) {
    h.threat_store(9, pack_move(9, 9));
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 0, 0, out), PROBE_MISS);
    h.search_store(pack_move(9, 9), 1, BOUND_EXACT, 1);
    int value = 0;
    ASSERT_TRUE(h.threat_probe(value));
    EXPECT_EQ(value, 9);
}

// Taking back the stone, resetting to 15 and replaying (7, 7) restores the same hash words, so the
// misses show that reset emptied both tables.
TEST_F(ThreatTableTest, ResetEmptiesBothTables) {
    h.threat_store(9, pack_move(9, 9));
    h.search_store(pack_move(9, 9), 1, BOUND_EXACT, 1);
    // Back to the same hash words on the new board: reset leaves them alone.
    e->undo();
    e->reset(15);
    e->move(7, 7);
    int value = 0, x = 0, y = 0;
    EXPECT_FALSE(h.threat_probe(value));
    EXPECT_FALSE(h.stored_move(x, y));
    EXPECT_EQ(h.search_probe(NO_ALPHA, NO_BETA, 0, 0, out), PROBE_MISS);
}

// Two stores for the same position, and every entry a reader could see
// while one thread wrote the second over the first: only the words of one
// store, together, are read as an entry.
TEST_F(ThreatTableTest, AnEntryTornBetweenTwoStoresIsDropped) {
    // Both stores are for the same position, so they land in this slot; copies of the slot after
    // each give the two sets of words.
    ThreatEntry& slot = h.ThreatTable[h.hash_index];
    h.threat_store(3, pack_move(9, 9));
    const ThreatEntry first = slot;
    h.threat_store(-4, 0);
    const ThreatEntry second = slot;
    const ThreatEntry stores[2] = {first, second};
    // All eight mixes of key1, key2 and data from the two stores; only the two mixes taken wholly
    // from one store may be read.
    for (int key1 = 0; key1 < 2; ++key1)
        for (int key2 = 0; key2 < 2; ++key2)
            for (int data = 0; data < 2; ++data) {
                slot = ThreatEntry{stores[key1].key1, stores[key2].key2, stores[data].data};
                int value = 0;
                const bool whole = key1 == data && key2 == data;
                EXPECT_EQ(h.threat_probe(value), whole) << key1 << key2 << data;
                if (whole) {
                    EXPECT_EQ(value, data == 0 ? 3 : -4);
                }
            }
}

// In the strong table an entry is one key word and one data word; mixing them from two stores must
// make both strong_entry and strong_probe miss.
TEST(StrongTable, AnEntryTornBetweenTwoStoresIsDropped) {
    auto e = testing::engine_from_moves(15, {{7, 7}});
    set_profile(*e, SearchProfile::Strong);
    HashStore& h = e->hash;
    StrongData d;
    h.strong_store(pack_move(8, 8), 100, BOUND_LOWER, 3, 0, 0, false);
    const StrongEntry* found = h.strong_entry(d);
    ASSERT_NE(found, nullptr);
    // Turns the const pointer into a writable reference to the same slot by its offset from the
    // table's start.
    StrongEntry& slot = h.StrongTable.begin()[found - h.StrongTable.begin()];
    const StrongEntry first = slot;
    h.strong_store(pack_move(9, 9), -50, BOUND_EXACT, 5, 0, 0, true);
    // A second store for the same position must reuse the slot, or the copies below would not be
    // two versions of one entry.
    ASSERT_EQ(h.strong_entry(d), &slot) << "the same position keeps its slot";
    const StrongEntry second = slot;
    const StrongEntry stores[2] = {first, second};
    for (int key = 0; key < 2; ++key)
        for (int data = 0; data < 2; ++data) {
            slot.key = stores[key].key;
            slot.data = stores[data].data;
            EXPECT_EQ(h.strong_entry(d) != nullptr, key == data) << key << data;
            ProbeOut out;
            if (key != data) {
                EXPECT_EQ(h.strong_probe(NO_ALPHA, NO_BETA, 0, 0, out), PROBE_MISS);
            }
        }
    // With the second store's words put back whole, the entry reads again with that store's value
    // -50 and move (9, 9).
    slot = second;
    ASSERT_NE(h.strong_entry(d), nullptr);
    EXPECT_EQ(d.value, -50);
    EXPECT_EQ(d.move, (Point{9, 9}));
}

}  // namespace
}  // namespace vantrel

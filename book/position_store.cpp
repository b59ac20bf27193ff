// What a search may change of a record (see position_store.h).
#include "book/position_store.h"

namespace vantrel::book {

bool take_search_result(Record& record, const SearchResult& result) {
    const bool decided = is_win(result.label) || is_loss(result.label);
    const bool was_decided = !record.label_by_player && (is_win(record.label) || is_loss(record.label));
    if (was_decided && !decided) return false;
    // A player's label hides whether the kept value was decided: only a
    // deeper search replaces it.
    if ((decided == was_decided || record.label_by_player) && result.depth < record.depth) return false;
    record.value = result.value;
    record.depth = result.depth;
    record.bound = result.bound;
    if (!record.label_by_player) record.label = result.label;
    return true;
}

}  // namespace vantrel::book

// Where the person left off: what is kept reads back; a link to a game wins
// over it and an address without one takes it; a damaged record or a
// storage that refuses is no failure of the page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { SavedState, startingSearch } from "../../web/saved_state.js";
import { readState } from "../../web/url_state.js";

class MemoryStorage {
  items = new Map();
  writes = 0;
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) { this.writes++; this.items.set(key, String(value)); }
}

const GAME = "?size=15&rule=renju&mode=play&brain=black&time=3000&level=2&pos=h8i9";

test("the last settings and game read back, and the page opened without a link starts from them", () => {
  const storage = new MemoryStorage();
  assert.equal(new SavedState(storage).load(), null, "nothing kept yet");
  assert.equal(startingSearch("", null), "");
  const saved = new SavedState(storage);
  saved.save({ search: "?size=15&pos=h8", lines: 2, numbers: false });
  saved.save({ search: GAME, lines: 5, numbers: true });
  saved.save({ search: GAME, lines: 5, numbers: true });
  assert.equal(storage.writes, 2, "an unchanged state is not written again");
  // A page opened later: a new instance over the same storage.
  const kept = new SavedState(storage).load();
  assert.deepEqual(kept, { search: GAME, lines: 5, numbers: true });
  for (const search of ["", "?utm_source=homescreen"]) {
    const state = readState(startingSearch(search, kept));
    assert.equal(state.level, 2);
    assert.equal(state.moves.length, 2);
  }
  // A link with a setting or a position wins over what is kept, whole.
  assert.deepEqual(readState(startingSearch("?level=7", kept)).moves, []);
  assert.equal(readState(startingSearch("?pos=a1", kept)).level, 10);
});

test("a damaged record is nothing kept; a storage that refuses or is missing keeps nothing and throws nothing", () => {
  const storage = new MemoryStorage();
  for (const text of ["{", "null", "[]", '{"search": 3}', '"?pos=h8"']) {
    storage.items.set("vantrel.last", text);
    assert.equal(new SavedState(storage).load(), null, text);
  }
  storage.items.set("vantrel.last", '{"search": "?pos=h8", "lines": "3", "numbers": "yes"}');
  assert.deepEqual(new SavedState(storage).load(), { search: "?pos=h8", lines: null, numbers: false });
  const full = { getItem: () => null, setItem: () => { throw new Error("QuotaExceededError"); } };
  assert.doesNotThrow(() => new SavedState(full).save({ search: GAME, lines: 3, numbers: false }));
  const missing = new SavedState(null);
  missing.save({ search: GAME, lines: 3, numbers: false });
  assert.equal(missing.load(), null);
});

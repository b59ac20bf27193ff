// The brain's levels of play as the page offers them: 1 (a beginner can
// win) to 10 (full strength, exactly the engine's default play), each with
// a name shown beside its number. The engine weakens itself by the level
// (INFO play_level); the page only chooses it for the brain's own moves.

export const MIN_LEVEL = 1;
export const FULL_STRENGTH = 10;

const NAMES = ["Beginner", "Novice", "Casual", "Improver", "Intermediate", "Club player", "Strong club player",
  "Expert", "Master", "Full strength"];

// "Beginner 1" ... "Full strength 10".
export function levelLabel(level) {
  return `${NAMES[level - MIN_LEVEL]} ${level}`;
}

export const LEVELS = NAMES.map((_, index) => index + MIN_LEVEL);

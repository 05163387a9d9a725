// @ts-check
// Words that more than one of the page's modules says the same way: a turn as an ordinal.
// replay.js and exercise.js import it; web/test/replay_test.mjs checks it.

/**
 * A turn as an ordinal: 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st.
 * @param {number} n
 * @returns {string}
 */
export function ordinal(n) {
  const tens = n % 100;
  if (tens >= 11 && tens <= 13) return `${n}th`;
  return `${n}${['th', 'st', 'nd', 'rd'][n % 10] ?? 'th'}`;
}

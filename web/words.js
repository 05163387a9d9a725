// @ts-check
// Words that more than one of the page's modules says the same way: a turn as an ordinal, names
// in a list, and a long count's whole laps. replay.js and exercise.js import them;
// web/test/replay_test.mjs and web/test/exercise_test.mjs check them through their callers.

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

/**
 * Names in a list: "A", "A and B", "A, B and C".
 * @param {string[]} names
 * @returns {string}
 */
export function inWords(names) {
  if (names.length < 2) return names.join('');
  return `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

/**
 * A count of `count` on a ring of `size` fruits said as `rounds` whole laps and the places after
 * them: "38 laps (38 × 26 = 988), then 999 − 988 = 11 more". The one wording of laps that the
 * replay and the exercise both use.
 * @param {number} count
 * @param {number} size
 * @param {number} rounds
 * @returns {string}
 */
export function lapsInWords(count, size, rounds) {
  const laps = rounds * size;
  return `${rounds === 1 ? '1 lap' : `${rounds} laps`} (${rounds} × ${size} = ${laps}), then ` +
    `${count} − ${laps} = ${count - laps} more`;
}

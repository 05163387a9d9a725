// @ts-check
// The working of a run backwards, without the DOM: where the last fruit stood at every turn,
// from one fruit left up to the whole ring less the first fruit. Each place is read from the
// program's own announcements (the listing and the order of the fruits added), and each row's
// step from the row below, (place + count) mod the fruits left, is what the rows are seen to
// obey, with the count that replay.js recovers from the same order. The learner types the
// column of places and names the last fruit; a wrong cell gets one sentence that works it and
// names the slip it shows, and a column worked for a count before its run is told the cell
// where it went wrong. web/test/rule_test.mjs checks it against the Linux program's runs.

import { countOf, fruitsLeft } from './replay.js';

/**
 * How a row's place follows from the row below: (below + count) mod left = result.
 * @typedef {{ below: number, count: number, left: number, sum: number, result: number }} RuleStep
 */
/**
 * One turn's count, as the announcements fix it.
 * @typedef {object} Row
 * @property {number} turn the turn whose count this is (2: the first fruit counted to)
 * @property {number} left the fruits in the ring while it counts
 * @property {string[]} ring those fruits in ring order, from the one where the count began
 * @property {string} from the fruit where the count began: the one after the fruit taken last
 * @property {string} taken the fruit that this turn's count took
 * @property {number} place the last fruit's place in `ring` (0: the fruit `from`)
 * @property {RuleStep | null} step the rule from the row below (null with one fruit left)
 */
/**
 * A run's working: its rows from one fruit left upwards.
 * @typedef {object} Working
 * @property {string[]} listed the ring as the program listed it
 * @property {string} first the fruit named first, taken with no count
 * @property {number} count the count the program read
 * @property {string} last the fruit the program announced last
 * @property {Row[]} rows one per turn after the first, the one with one fruit left first
 */
/**
 * What the page says of a learner's answer. Kinds: 'right'; 'unread' (no whole number);
 * 'unadded' (the count not added); 'unwrapped' (the mod not taken); 'smaller' (the mod taken
 * with one fruit fewer); 'start' (the last fruit counted from the first fruit, not the one
 * after it); 'range' (a place no ring of that size has); 'other'.
 * @typedef {{ kind: string, sentence: string }} Verdict
 */

/**
 * The rows as the order `added` fixes them, from the full ring down: for each turn after the
 * first, the fruits left counted from where the count began, and where `last` stands among
 * them. The order is followed as announced; no count is used.
 * @param {string[]} listed
 * @param {string[]} added
 * @returns {Omit<Row, 'step'>[]}
 */
function rowsDown(listed, added) {
  const last = added[added.length - 1];
  const ring = listed.filter((name) => name !== added[0]);
  let start = listed.indexOf(added[0]) % ring.length;
  const rows = [];
  for (const [i, taken] of added.slice(1).entries()) {
    const around = [...ring.slice(start), ...ring.slice(0, start)];
    rows.push({
      turn: i + 2, left: ring.length, ring: around, from: around[0], taken,
      place: around.indexOf(last),
    });
    const at = ring.indexOf(taken);
    ring.splice(at, 1);
    start = at % ring.length;  // NaN once the ring is empty, when no row is left to read
  }
  return rows;
}

/**
 * The working of the run with ring `listed` and salad `added`, the rows from one fruit left
 * upwards, each with its step from the row below; null if the output fixes no count.
 * @param {string[]} listed
 * @param {string[]} added
 * @returns {Working | null}
 */
export function workingOf(listed, added) {
  const count = countOf(listed, added);
  if (count === null) return null;
  const up = rowsDown(listed, added).reverse();
  const rows = up.map((row, i) => {
    if (i === 0) return { ...row, step: null };
    const below = up[i - 1].place;
    const sum = below + count;
    return { ...row, step: { below, count, left: row.left, sum, result: sum % row.left } };
  });
  return { listed, first: added[0], count, last: added[added.length - 1], rows };
}

/**
 * The row with `left` fruits left, or null if the run has none.
 * @param {Working} working
 * @param {number} left
 */
export const rowWith = (working, left) => working.rows.find((row) => row.left === left) ?? null;

/**
 * The place of `row` worked out in words: "(0 + 3) mod 5 = 3", or "0" with one fruit left.
 * @param {Row} row
 */
function worked(row) {
  if (row.step === null) return `${row.place}`;
  const { below, count, left } = row.step;
  return `(${below} + ${count}) mod ${left} = ${row.place}`;
}

/**
 * The cell of `row` shown, as Show me gives it: its place worked out, in one sentence.
 * @param {Row} row
 */
export const shownCell = (row) => `With ${fruitsLeft(row.left)} the place is ${worked(row)}.`;

/**
 * The top row: the fruits left after the first fruit, counted from the fruit after it.
 * @param {Working} working
 */
const topRow = (working) => working.rows[working.rows.length - 1];

/**
 * The slip that the wrong place `typed` in `row` shows, in order: the count not added, the mod
 * not taken, the mod taken with one fruit fewer; then a place out of the ring; else 'other'.
 * @param {Row} row
 * @param {number} typed
 * @returns {{ kind: string, why: string }}
 */
function slipOf(row, typed) {
  const { step, left } = row;
  if (step !== null && typed === step.below) {
    return { kind: 'unadded', why: `the count, ${step.count}, is still to be added` };
  }
  if (step !== null && typed === step.sum) {
    return { kind: 'unwrapped', why: `${step.sum} is still to be taken mod ${left}` };
  }
  if (step !== null && typed === step.sum % (left - 1)) {
    return { kind: 'smaller', why: `that is the mod taken with ${left - 1}, not ${left}` };
  }
  if (typed >= left) {
    const why = left === 1 ? 'the one fruit left is where the count begins' :
      `with ${fruitsLeft(left)} a place is from 0 to ${left - 1}`;
    return { kind: 'range', why };
  }
  return { kind: 'other', why: '' };
}

/**
 * Judges `text`, typed in the cell of `row`: null while the cell is empty; otherwise right, or
 * one sentence that works the place out and names the slip it shows.
 * @param {Row} row
 * @param {string} text
 * @returns {Verdict | null}
 */
export function judgeCell(row, text) {
  if (text.trim() === '') return null;
  if (!/^\s*\d+\s*$/.test(text)) {
    return {
      kind: 'unread',
      sentence: `Type the place with ${fruitsLeft(row.left)} as a whole number` +
        `${row.left === 1 ? '' : `, from 0 to ${row.left - 1}`}.`,
    };
  }
  const typed = Number(text);
  if (typed === row.place) return { kind: 'right', sentence: `Right: ${worked(row)}.` };
  const { kind, why } = slipOf(row, typed);
  return {
    kind,
    sentence: `With ${fruitsLeft(row.left)} the place is ${worked(row)}, not ${typed}` +
      `${why === '' ? '' : `: ${why}`}.`,
  };
}

/**
 * The last fruit named from the first fruit and the count alone: the rule run up from 0 with
 * one fruit left gives the place with all but the first left, and that place, counted from the
 * fruit after the first, names a fruit. It is the one announced last, as the count is the one
 * that gives the announced order.
 * @param {Working} working
 */
export function lastFruitOf(working) {
  const top = topRow(working);
  let place = 0;
  for (let left = 2; left <= top.left; ++left) place = (place + working.count) % left;
  const name = top.ring[place];
  return {
    name, place, from: top.from,
    sentence: `Place ${place}, counted from ${top.from}, the fruit after ${working.first}, ` +
      `among the ${top.left} fruits left, is ${name}: the fruit the program announced last.`,
  };
}

/**
 * Judges `text`, the learner's name for the last fruit: right if it is the fruit announced
 * last; 'start' if it is the fruit at the top row's place counted with the first fruit as 0;
 * 'unread' if it names no fruit of the ring; 'other' for any other fruit.
 * @param {Working} working
 * @param {string} text
 * @returns {Verdict | null}
 */
export function judgeLast(working, text) {
  const typed = text.trim().toUpperCase();
  if (typed === '') return null;
  if (!working.listed.includes(typed)) {
    return { kind: 'unread', sentence: `${text.trim()} is not one of the ring's fruits.` };
  }
  const top = topRow(working);
  if (typed === working.last) {
    return { kind: 'right', sentence: `Right: ${working.last} is the last fruit.` };
  }
  const fromFirst = [working.first, ...top.ring];
  const said = `Place ${top.place} counted from ${top.from}, the fruit after ${working.first}, ` +
    `is ${working.last}, not ${typed}`;
  if (typed !== fromFirst[top.place]) return { kind: 'other', sentence: `${said}.` };
  return { kind: 'start', sentence: `${said}: ${working.first} is not counted, as it is taken.` };
}

/**
 * For a count longer than the `left` fruits left after the first, the sentence that its
 * working is no longer than a short count's; null for a shorter count. The listing alone fixes
 * `left`, so the note can be said as soon as a count is picked, before its run.
 * @param {number} count
 * @param {number} left
 */
export function longCountNote(count, left) {
  if (count <= left) return null;
  return `Counting ${count} fruit by fruit goes round the ring again and again, but the ` +
    `working never does: each row is one sum and one remainder, (place + ${count}) mod the ` +
    'fruits left, as much work as for a count of 3.';
}

/**
 * A column worked before its run is seen, judged against the run: `cells` maps the fruits left
 * to the place typed, `named` is the fruit said to be last. `same` says whether it is the one
 * announced last; `wrongAt` is the lowest row whose cell is not the run's (null if none), where
 * the working went wrong, with its verdict (null for an empty cell).
 * @param {Working} working
 * @param {Map<number, string>} cells
 * @param {string} named
 */
export function predictionOf(working, cells, named) {
  const typed = (/** @type {Row} */ row) => cells.get(row.left) ?? '';
  const wrongAt = working.rows.find((row) => judgeCell(row, typed(row))?.kind !== 'right');
  return {
    same: judgeLast(working, named)?.kind === 'right',
    wrongAt: wrongAt ?? null,
    verdict: wrongAt === undefined ? null : judgeCell(wrongAt, typed(wrongAt)),
  };
}

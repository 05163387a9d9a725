// @ts-check
// Predict another's column, without the DOM: the places that a learner types for a count of
// their own, each judged as it is typed against the program's run of that count in the
// background (background-run.js), with the verdicts and Show me of the run's own column
// (rule.js). Until that run answers, the column says that it waits, and the places typed by
// then are judged when it answers; a run ended by its owner, the learner having left, says
// nothing. rule-page.js lays the column out; web/test/prediction_test.mjs drives it with
// stored runs and runs that answer late.

import { judgeCell, rowWith, shownCell } from './rule.js';

/** @typedef {import('./background-run.js').BackgroundEnd} BackgroundEnd */
/** @typedef {import('./rule.js').Working} Working */
/**
 * What the column tells its view: `say` puts a sentence in the polite region; `mark` marks the
 * cell with `left` fruits left right, shown (filled by Show me) or wrong, and gives the place
 * that a right or shown cell holds.
 * @typedef {object} ColumnHooks
 * @property {(sentence: string) => void} say
 * @property {(left: number, kind: 'right' | 'shown' | 'wrong', place: string) => void} mark
 */
/**
 * The column's state: the run's working once it answers, the sentence of a run that gave
 * none, the text last typed in each cell, the text last told wrong in each, the cells taken
 * (right or shown), the cells left as typed (Enter, or leaving the cell) while the run had not
 * answered, whose wrong verdict is told when it does, and whether the wait has been said or
 * the column closed.
 * @typedef {object} Column
 * @property {number} count
 * @property {ColumnHooks} hooks
 * @property {Working | null} working
 * @property {string | null} failed
 * @property {Map<number, string>} typed
 * @property {Map<number, string>} told
 * @property {Set<number>} taken
 * @property {Set<number>} asked
 * @property {boolean} waited
 * @property {boolean} closed
 */

/**
 * The sentence said while the run of `count` has not answered.
 * @param {number} count
 */
const waitingFor = (count) => `The program's run counting ${count} has not answered yet: ` +
  'each place typed is checked as soon as it does.';

/**
 * Judges the cell with `left` fruits left against the answered run, as the run's own column
 * does: a right place is taken at once; a wrong one is told when `tell` (Enter, or leaving the
 * cell), once for each text. Returns the verdict's sentence to say, or null for none.
 * @param {Column} column
 * @param {number} left
 * @param {boolean} tell
 * @returns {string | null}
 */
function judge(column, left, tell) {
  const row = rowWith(column.working, left);
  const text = column.typed.get(left) ?? '';
  const verdict = row === null ? null : judgeCell(row, text);
  if (verdict === null) return null;
  if (verdict.kind === 'right') {
    column.taken.add(left);
    column.hooks.mark(left, 'right', `${row.place}`);
  } else if (!tell || column.told.get(left) === text) {
    return null;
  } else {
    column.told.set(left, text);
    column.hooks.mark(left, 'wrong', text);
  }
  return verdict.sentence;
}

/**
 * Takes the run's end: its working, against which the cells typed so far are judged and
 * their verdicts said together, from one fruit left up (a wrong one only if it was left as
 * typed, not one still being typed); or the sentence of a run that gave none. An end that the
 * owner caused, or a closed column, says nothing.
 * @param {Column} column
 * @param {BackgroundEnd} end
 */
function answer(column, { kind, working }) {
  if (column.closed || kind === 'ended') return;
  const ran = `The program's run counting ${column.count}`;
  if (working === null) {
    column.failed = kind === 'not-loaded' ? 'The program could not be loaded, so no place ' +
      'can be checked.' : `${ran} made no salad, so no place can be checked.`;
    column.hooks.say(column.failed);
    return;
  }
  column.working = working;
  const lefts = [...column.typed.keys()].sort((a, b) => a - b);
  const sentences = lefts.map((left) => judge(column, left, column.asked.has(left)))
    .filter((s) => s !== null);
  if (sentences.length > 0) column.hooks.say(`${ran} has answered. ${sentences.join(' ')}`);
  else if (column.waited) column.hooks.say(`${ran} has answered: type each place to check it.`);
}

/**
 * Says why nothing can be judged yet: the run's failure, or, once for the column, that the
 * run has not answered.
 * @param {Column} column
 * @param {boolean} again whether to say the wait even if it was said before
 */
function sayWhyUnjudged(column, again) {
  if (column.failed !== null) {
    if (again) column.hooks.say(column.failed);
  } else if (again || !column.waited) {
    column.waited = true;
    column.hooks.say(waitingFor(column.count));
  }
}

/**
 * Predict another's column for `count`, judged against `done`, the end of the program's run
 * of it. `type` takes a cell's text as typed, `tell` on Enter or on leaving the cell, and
 * returns the verdict's kind once judged; `show` fills the cell being worked (or, if that one
 * is taken, the lowest cell not taken) and returns its fruits left; `answered` resolves once
 * the run's end is taken; `close` silences the column for good.
 * @param {number} count
 * @param {Promise<BackgroundEnd>} done
 * @param {ColumnHooks} hooks
 */
export function checkColumn(count, done, hooks) {
  /** @type {Column} */
  const column = { count, hooks, working: null, failed: null, typed: new Map(), told: new Map(),
    taken: new Set(), asked: new Set(), waited: false, closed: false };
  return {
    type: (/** @type {number} */ left, /** @type {string} */ text, /** @type {boolean} */ tell) =>
      typeCell(column, left, text, tell),
    show: (/** @type {number} */ left) => showCell(column, left),
    answered: done.then((end) => answer(column, end)),
    close: () => {
      column.closed = true;
    },
  };
}

/**
 * Takes `text` typed in the cell with `left` fruits left and judges it if the run has
 * answered; otherwise says, once, that it waits. Returns the verdict's kind, or null.
 * @param {Column} column
 * @param {number} left
 * @param {string} text
 * @param {boolean} tell
 * @returns {string | null}
 */
function typeCell(column, left, text, tell) {
  if (column.closed || column.taken.has(left)) return null;
  column.typed.set(left, text);
  if (column.working === null) {
    if (tell) column.asked.add(left);
    else column.asked.delete(left);
    if (text.trim() !== '') sayWhyUnjudged(column, false);
    return null;
  }
  const sentence = judge(column, left, tell);
  if (sentence === null) return null;
  column.hooks.say(sentence);
  return column.taken.has(left) ? 'right' : 'wrong';
}

/**
 * Show me: fills the cell with `left` fruits left, or the lowest one not taken if that one is,
 * with its place worked out, and says it. Before the run has answered, says why it cannot.
 * Returns the fruits left of the cell filled, or null.
 * @param {Column} column
 * @param {number} left
 * @returns {number | null}
 */
function showCell(column, left) {
  if (column.closed) return null;
  if (column.working === null) {
    sayWhyUnjudged(column, true);
    return null;
  }
  const open = column.working.rows.filter((row) => !column.taken.has(row.left));
  const row = open.find((other) => other.left === left) ?? open[0];
  if (row === undefined) return null;
  column.taken.add(row.left);
  column.hooks.mark(row.left, 'shown', `${row.place}`);
  column.hooks.say(shownCell(row));
  return row.left;
}

// @ts-check
// The rule mode of the ring: the working of a run's last fruit (rule-view.js) beside the ring,
// which draws the row chosen, with Present, Copy link and Back to the replay; and Predict
// another count, where the learner works a column for a count of their own while the program
// runs that count in the background, each cell judged against that run as it is typed
// (prediction.js), then sees the program's answer: the same last fruit, or the cell where the
// working went wrong. Everything it opens closes when the mode is left.

import { runInBackground } from './background-run.js';
import { $, judgeAsTyped, made } from './dom.js';
import { copyLink } from './links.js';
import { checkColumn } from './prediction.js';
import { fruitsLeft } from './replay.js';
import { showOrder, togglePresent } from './replay-view.js';
import * as ring from './ring-view.js';
import { longCountNote, predictionOf, workingOf } from './rule.js';
import { renderRule, ruleMarks } from './rule-view.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./app.js').AppRun} AppRun */
/** @typedef {import('./runner.js').Runner} Runner */
/** @typedef {import('./rule.js').Working} Working */
/** @typedef {import('./background-run.js').BackgroundEnd} BackgroundEnd */

/** @type {App} */
let app;
/** @type {Runner} */
let runner;
/** @typedef {ReturnType<typeof checkColumn>} ColumnCheck */
/**
 * The rule mode under way: the run's working, its view, and the prediction whose program
 * still runs or has run (its count, its background run's end, and its column's judge).
 * @type {{ working: Working, view: { focus: () => void } | null,
 *          prediction: { count: number, done: Promise<BackgroundEnd>, end: () => void,
 *                        check: ColumnCheck } | null }
 *        | null}
 */
let open = null;

/**
 * The working of `run`'s salad, or null if it has none.
 * @param {AppRun} run
 */
export function workingOfRun(run) {
  if (run.replay === null) return null;
  return workingOf(run.listed, run.replay.steps.map((step) => step.chosen));
}

/**
 * Renders `working` into `container`, the row chosen drawn on the ring, and focuses the field
 * being worked. Returns the view's handle.
 * @param {HTMLElement} container
 * @param {Working} working
 */
export function showWorking(container, working) {
  const view = renderRule(container, working, {
    onRow: (row) => ring.render(ruleMarks(working, row)),
  });
  view.focus();
  return view;
}

/** @type {Working | null} a working asked for by the table, for the next entry only */
let asked = null;

/**
 * Opens the rule mode on `working`, a run of the program other than the one under way (the
 * table's row for another count), the same view as for the run's own.
 * @param {Working} working
 */
export function openWorking(working) {
  asked = working;
  app.enter('rule');
  asked = null;
}

/**
 * Enters the rule mode on `run`, or on the working the table asked for: the working beside the
 * ring and Predict another offered. Leaving the mode closes the view, ends a prediction's run
 * and hides it all.
 * @param {AppRun} run
 */
export function enterRule(run) {
  const working = asked ?? workingOfRun(run);
  if (working === null) return;
  open = { working, view: null, prediction: null };
  $('rule').hidden = false;
  $('predict-first').textContent = working.first;
  clearPrediction();
  // The salad is the run's answer, already in the conversation: the working explains it.
  if (run.replay !== null) showOrder(run.replay, run.replay.steps.length);
  $('ring').scrollIntoView({ block: 'start' });
  const view = showWorking($('rule-work'), working);
  open.view = view;
  app.onLeave('mode', () => {
    view.close();
    clearPrediction();
    open = null;
    $('rule').hidden = true;
    $('rule-told').textContent = '';
  });
}

// Empties Predict another: its column, its note and what it said; its run ended and its
// column's judge silenced.
function clearPrediction() {
  open?.prediction?.check.close();
  open?.prediction?.end();
  if (open !== null) open.prediction = null;
  $('predict-work').replaceChildren();
  $('predict-work').hidden = true;
  $('predict-note').textContent = '';
  $('predict-said').textContent = '';
}

/**
 * The count in Predict another's field: a whole number from 1 to 999, or null.
 * @param {string} text
 */
function pickedCount(text) {
  if (!/^\s*\d{1,3}\s*$/.test(text)) return null;
  const count = Number(text);
  return count >= 1 ? count : null;
}

/**
 * A labelled field of Predict another's column, with `attributes` besides its id.
 * @param {string} id
 * @param {string} label
 * @param {Record<string, string | number>} [attributes]
 */
function fieldOf(id, label, attributes = {}) {
  const field = made('input', { id, name: id, autocomplete: 'off', ...attributes });
  const line = made('p');
  line.append(made('label', { for: id }, label), ' ', field);
  return { line, field };
}

/**
 * Lays out the column for `count` with `left` fruits left after the first: one field per
 * place from one fruit left up, each judged by `check` as it is typed, Show me, then the last
 * fruit's name and the button that compares.
 * @param {number} count
 * @param {number} left
 * @param {ColumnCheck} check
 */
function columnOf(count, left, check) {
  const worked = { left: 1 };  // the cell being worked, the one Show me fills
  const fields = Array.from({ length: left }, (_, i) => {
    const { line, field } = fieldOf(`predict-place-${i + 1}`, `Place with ${fruitsLeft(i + 1)}:`,
                                    { inputmode: 'numeric', size: 4 });
    wirePlace(field, i + 1, check, worked);
    return line;
  });
  const show = made('button', { type: 'button', id: 'predict-show' }, 'Show me');
  show.addEventListener('click', () => moveOn(check.show(worked.left)));
  const last = fieldOf('predict-last', `Which fruit will be last, counting ${count}?`);
  const compare = made('button', { type: 'submit' }, 'Compare with the program\'s run');
  $('predict-work').replaceChildren(...fields, show, last.line, compare);
  $('predict-work').hidden = false;
}

/**
 * Wires the field of the place with `left` fruits left to `check`: judged on each input, and
 * told if wrong on Enter (which does not compare yet) or on leaving it. Focusing it makes it
 * the cell that Show me fills.
 * @param {HTMLInputElement} field
 * @param {number} left
 * @param {ColumnCheck} check
 * @param {{ left: number }} worked
 */
function wirePlace(field, left, check, worked) {
  judgeAsTyped(field, (tell) => check.type(left, field.value, tell));
  field.addEventListener('focus', () => {
    worked.left = left;
  });
}

/**
 * Moves the focus to the field above the cell with `left` fruits left, taken: the next place,
 * or the last fruit's name above the top one. Does nothing for null, no cell taken.
 * @param {number | null} left
 */
function moveOn(left) {
  if (left === null) return;
  const next = document.getElementById(`predict-place-${left + 1}`) ?? $('predict-last');
  next.focus();
}

/**
 * Marks the field of the place with `left` fruits left as the column's judge found it: a
 * wrong one invalid; a right one, or one that Show me filled, closed with its place, the focus
 * moved up a row if it was there (also when the run's answer judged it).
 * @param {number} left
 * @param {'right' | 'shown' | 'wrong'} kind
 * @param {string} place
 */
function markPlace(left, kind, place) {
  const field = /** @type {HTMLInputElement} */ ($(`predict-place-${left}`));
  if (kind === 'wrong') {
    field.setAttribute('aria-invalid', 'true');
    return;
  }
  field.value = place;
  field.removeAttribute('aria-invalid');
  field.readOnly = true;
  field.parentElement?.classList.add(kind);
  if (document.activeElement === field) moveOn(left);
}

/**
 * Predict another, on a count picked: the program starts on it in the background, the column
 * is laid out to be judged against that run, and the long count's note said when the count is
 * longer than the ring.
 */
function predict() {
  if (open === null) return;
  const count = pickedCount($('predict-count').value);
  if (count === null) {
    $('predict-said').textContent = 'Pick a whole number from 1 to 999.';
    return;
  }
  clearPrediction();
  const left = open.working.listed.length - 1;
  const run = runInBackground(app, runner, open.working.first, count);
  const check = checkColumn(count, run.done, {
    say: (sentence) => {
      $('predict-said').textContent = sentence;
    },
    mark: markPlace,
  });
  open.prediction = { count, ...run, check };
  $('predict-note').textContent = longCountNote(count, left) ?? '';
  columnOf(count, left, check);
  $('predict-place-1').focus();
}

/**
 * What the program's run says of the column typed for `count`: the same last fruit (and the
 * column right), or the cell where the working went wrong, worked out.
 * @param {Working} working
 * @param {ReturnType<typeof predictionOf>} prediction
 * @param {string} named
 */
function comparedInWords(working, prediction, named) {
  const { same, wrongAt, verdict } = prediction;
  const answer = same ? `The program's run agrees: ${working.last} was the last fruit.` :
    `The program's run announced ${working.last} last${named.trim() === '' ? '' :
      `, not ${named.trim().toUpperCase()}`}.`;
  if (wrongAt === null) return `${answer} Every place in the column is right.`;
  const cell = verdict?.sentence ?? `The place with ${fruitsLeft(wrongAt.left)} is empty.`;
  return `${answer} The working first went wrong with ${fruitsLeft(wrongAt.left)}: ${cell}`;
}

// Compares the column with the program's run once that run has ended: says the outcome, marks
// the cell that went wrong, and draws that row (or the top one) of the program's run.
async function compare() {
  const prediction = open?.prediction;
  if (prediction == null) return;
  $('predict-said').textContent = 'Waiting for the program\'s run…';
  const { kind, working } = await prediction.done;
  if (open?.prediction !== prediction) return;
  if (working === null) {
    $('predict-said').textContent = kind === 'not-loaded' ? 'The program could not be loaded.' :
      `The program made no salad counting ${prediction.count}.`;
    return;
  }
  /** @type {Map<number, string>} */
  const cells = new Map(working.rows.map((row) => [row.left,
    /** @type {HTMLInputElement} */ ($(`predict-place-${row.left}`)).value]));
  const named = $('predict-last').value;
  const outcome = predictionOf(working, cells, named);
  for (const field of $('predict-work').querySelectorAll('input')) {
    field.removeAttribute('aria-invalid');
  }
  const row = outcome.wrongAt ?? working.rows[working.rows.length - 1];
  if (outcome.wrongAt !== null) {
    $(`predict-place-${outcome.wrongAt.left}`).setAttribute('aria-invalid', 'true');
  }
  if (!outcome.same) $('predict-last').setAttribute('aria-invalid', 'true');
  ring.render(ruleMarks(working, row));
  $('predict-said').textContent = comparedInWords(working, outcome, named);
}

/**
 * Wires the rule mode's controls to `app`; `theRunner` runs Predict another's programs.
 * @param {App} theApp
 * @param {Runner} theRunner
 */
export function wire(theApp, theRunner) {
  app = theApp;
  runner = theRunner;
  $('rule-open').addEventListener('click', () => app.enter('rule'));
  $('rule-from-end').addEventListener('click', () => app.enter('rule'));
  $('rule-leave').addEventListener('click', () => {
    app.enter('replay');
    $('play').focus();
  });
  // Present keeps the focus on the field being worked, brought into the presented view.
  $('present-rule').addEventListener('click', () => {
    togglePresent();
    open?.view?.focus();
  });
  $('rule-link').addEventListener('click', () => {
    if (open === null) return;
    copyLink(open.working.first, open.working.count, 'rule', (sentence) => {
      $('rule-told').textContent = sentence;
    });
  });
  $('predict').addEventListener('submit', (event) => {
    event.preventDefault();
    predict();
  });
  $('predict-work').addEventListener('submit', (event) => {
    event.preventDefault();
    compare();
  });
}

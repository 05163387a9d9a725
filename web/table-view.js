// @ts-check
// The table of the last fruit for each count from 1 to 30, from the run's first fruit, filled
// on demand with one fresh run of the program each, for a teacher. The fill belongs to the run
// whose replay it extends: a new run stops it. Each row opens, on demand, the working of its
// count (rule-page.js) from one more run of the program.

import { runInBackground, runOnAnswers } from './background-run.js';
import { hashOf } from './conversation.js';
import { $, made } from './dom.js';
import { openWorking } from './rule-page.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./app.js').AppRun} AppRun */
/** @typedef {import('./runner.js').Runner} Runner */

/** @type {App} */
let app;
/** @type {Runner} */
let runner;
/** @type {AppRun | null} the run whose table is offered */
let offered = null;

/**
 * Runs a fresh instance of the program on the answers `first` and `count`: gives back what
 * ends it early, and how it ended with its last fruit (null if it announced none).
 * @param {string} first
 * @param {number} count
 */
function lastFruitOf(first, count) {
  /** @type {string | null} */
  let last = null;
  const run = runOnAnswers(runner, first, count, {
    fruit: () => {}, listed: () => {}, added: (name, isLast) => {
      if (isLast) last = name;
    },
  });
  return { end: run.end, done: run.done.then((end) => ({ kind: end.kind, last })) };
}

/**
 * The table's row for `count`, its last fruit `last`; the run's own count is marked.
 * @param {number} count
 * @param {string | null} last
 * @param {number} runCount
 */
function rowOf(count, last, runCount) {
  const row = made('tr', count === runCount ? { class: 'this-run' } : {});
  const working = made('td');
  if (last !== null) working.append(workingButton(count));
  row.append(made('th', { scope: 'row' }, count === runCount ? `${count} (this run)` : `${count}`),
             made('td', {}, last ?? '(none)'), working);
  return row;
}

/**
 * The button of the row for `count`: it runs the program for that count in the background and
 * opens its working, as the rule mode shows it.
 * @param {number} count
 */
function workingButton(count) {
  const button = made('button', { type: 'button' }, `The working for ${count}`);
  button.addEventListener('click', async () => {
    const first = offered?.replay?.first;
    if (first == null) return;
    $('table-progress').textContent = `Running the program for the count ${count}…`;
    const { working } = await runInBackground(app, runner, first, count).done;
    $('table-progress').textContent = working === null ? 'The program made no working.' : '';
    if (working !== null) openWorking(working);
  });
  return button;
}

/**
 * Empties the table for a fill from `first` and says that it starts.
 * @param {string} first
 */
function tableStarted(first) {
  $('table-rows').replaceChildren();
  $('table-first').textContent = first;
  if (offered?.replay != null) {
    $('table-rule').setAttribute('href', `#${hashOf(first, String(offered.replay.count), 'rule')}`);
  }
  $('table').hidden = false;
  $('table-note').hidden = true;
  $('table-fill').disabled = true;
  $('table-progress').textContent = 'Running the program for the counts 1 to 30…';
}

/**
 * Ends the fill, saying `sentence`; with `filled`, the note under the table shows.
 * @param {string} sentence
 * @param {boolean} filled
 */
function tableEnded(sentence, filled) {
  $('table-progress').textContent = sentence;
  $('table-note').hidden = !filled;
  $('table-fill').disabled = false;
}

// Fills the table, one fresh run per count, yielding to the event loop between runs so the
// page stays responsive. Its progress is said when it starts and when it ends.
async function fillTable() {
  if (offered?.replay == null) return;
  const { first, count: runCount } = offered.replay;
  let stopped = false;
  let end = () => {};
  const forget = app.onLeave('run', () => {
    stopped = true;
    end();
  });
  tableStarted(first);
  for (let count = 1; count <= 30; ++count) {
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (stopped) return;
    const instance = lastFruitOf(first, count);
    end = instance.end;
    const { kind, last } = await instance.done;
    if (stopped) return;
    if (kind === 'not-loaded') {
      forget();
      tableEnded('The program could not be loaded.', false);
      return;
    }
    $('table-rows').append(rowOf(count, last, runCount));
  }
  forget();
  tableEnded(`Done: 30 runs of the program, from ${first}.`, true);
}

/**
 * Offers the table for `run` once it ends with a replay; hides and empties it otherwise.
 * @param {AppRun | null} run
 */
export function offerTable(run) {
  offered = run;
  $('last-fruits').hidden = run?.replay == null;
  $('table').hidden = true;
  $('table-note').hidden = true;
  $('table-rows').replaceChildren();
  $('table-progress').textContent = '';
  $('table-fill').disabled = false;
}

/**
 * @param {App} theApp
 * @param {Runner} theRunner the runner of the table's fresh instances
 */
export function wire(theApp, theRunner) {
  app = theApp;
  runner = theRunner;
  $('table-fill').addEventListener('click', fillTable);
  // The note's link is a run link, to copy or open elsewhere; here it opens the working of
  // the run under way, leaving its table as it is.
  $('table-rule').addEventListener('click', (event) => {
    event.preventDefault();
    app.enter('rule');
  });
}

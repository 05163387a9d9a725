// @ts-check
// A run of the program that the learner does not watch: a fresh instance on a first fruit and a
// count, its input then ended, read only for its ring and its salad, so that the page can judge
// a learner's working against the program's own answer. The mode that starts it owns it:
// leaving the mode, by any transition, ends the instance. The table of last fruits starts its
// runs the same way, owned by the run it extends.

import { createAnswers, createRingReader } from './conversation.js';
import { workingOf } from './rule.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./conversation.js').RingHandlers} RingHandlers */
/** @typedef {import('./runner.js').Runner} Runner */
/** @typedef {import('./rule.js').Working} Working */
/**
 * How a background run ended: the runner's kind ('exit', 'ended', 'not-loaded', ...) and the
 * run's working, null unless the program exited with a salad whose order fixes a count.
 * @typedef {{ kind: string, working: Working | null }} BackgroundEnd
 */

/**
 * Starts a fresh instance through `runner` on the answers `first` and `count`, its input then
 * ended, its output read for its ring by `handlers`. Returns the runner's run.
 * @param {Runner} runner
 * @param {string} first
 * @param {number} count
 * @param {RingHandlers} handlers
 */
export function runOnAnswers(runner, first, count, handlers) {
  const ring = createRingReader(handlers);
  const answers = createAnswers(() => {});
  answers.send(first, '\n');
  answers.send(String(count), '\n');
  answers.endInput();
  return runner.run({ answers, onOutput: (text) => ring.take(text) });
}

/**
 * Starts the program through `runner` on `first` and `count`, owned by `app`'s mode. Returns
 * `end`, which ends it early, and `done`, which resolves once it has ended.
 * @param {App} app
 * @param {Runner} runner
 * @param {string} first
 * @param {number} count
 * @returns {{ end: () => void, done: Promise<BackgroundEnd> }}
 */
export function runInBackground(app, runner, first, count) {
  /** @type {string[]} */
  const fruits = [];
  /** @type {string[]} */
  const added = [];
  const instance = runOnAnswers(runner, first, count, {
    fruit: (name) => fruits.push(name), listed: () => {}, added: (name) => added.push(name),
  });
  const forget = app.onLeave('mode', () => instance.end());
  const done = instance.done.then((end) => {
    forget();
    const made = end.kind === 'exit' && added.length === fruits.length;
    return { kind: end.kind, working: made ? workingOf(fruits, added) : null };
  });
  return { end: () => instance.end(), done };
}

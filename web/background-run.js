// @ts-check
// A run of the program that the learner does not watch: a fresh instance on a first fruit and a
// count, its input then ended, read only for its ring and its salad, so that the page can judge
// a learner's working against the program's own answer. The mode that starts it owns it:
// leaving the mode, by any transition, ends the instance.

import { createAnswers, createRingReader } from './conversation.js';
import { workingOf } from './rule.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./runner.js').Runner} Runner */
/** @typedef {import('./rule.js').Working} Working */
/**
 * How a background run ended: the runner's kind ('exit', 'ended', 'not-loaded', ...) and the
 * run's working, null unless the program exited with a salad whose order fixes a count.
 * @typedef {{ kind: string, working: Working | null }} BackgroundEnd
 */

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
  const ring = createRingReader({
    fruit: (name) => fruits.push(name), listed: () => {}, added: (name) => added.push(name),
  });
  const answers = createAnswers(() => {});
  answers.send(first, '\n');
  answers.send(String(count), '\n');
  answers.endInput();
  const instance = runner.run({ answers, onOutput: (text) => ring.take(text) });
  const forget = app.onLeave('mode', () => instance.end());
  const done = instance.done.then((end) => {
    forget();
    const made = end.kind === 'exit' && added.length === fruits.length;
    return { kind: end.kind, working: made ? workingOf(fruits, added) : null };
  });
  return { end: () => instance.end(), done };
}

// @ts-check
// The page's one state: the run under way, the mode of the ring beside it (none, replay,
// exercise, rule) and what is scheduled. State nests in three levels: a run holds a mode, and a mode
// holds what its step scheduled. Whatever an effect starts, it registers the undo of with the
// level it belongs to, and every transition first runs the undos of each level it leaves: a new
// run ends the last one, stops the table's fill and cancels every timer; a new mode closes the
// last one; a new step cancels the last step's timers. The views are told by direct calls.

import { createAnswers, createRingReader, endInWords } from './conversation.js';
import { replayOf } from './replay.js';

/** @typedef {import('./replay.js').Replay} Replay */
/** @typedef {import('./runner.js').Runner} Runner */
/** @typedef {import('./runner.js').RunEnd} RunEnd */
/** @typedef {'run' | 'mode' | 'step'} Level */
/** @typedef {'none' | 'replay' | 'exercise' | 'rule'} Mode */
/**
 * Where a run was started: the page itself (its first run, Run again, Try again), a count form
 * (the one beside the ring, or the exercise's), or a link in the address.
 * @typedef {'page' | 'form' | 'exercise-form' | 'link'} Source
 */
/**
 * The run under way, as the views see it.
 * @typedef {object} AppRun
 * @property {Source} source where it was started
 * @property {number} openAt the step its replay opens at
 * @property {boolean} exercise whether its replay opens as an exercise once it ends
 * @property {boolean} rule whether the working of its last fruit opens once it ends
 * @property {boolean} over whether it has ended
 * @property {string} output all that the program wrote
 * @property {string[]} listed the ring's fruits, once listed
 * @property {Replay | null} replay its replay, once the output fixes it
 * @property {ReturnType<typeof createAnswers>} answers the queue the program reads
 * @property {string[]} echoed the answers as the program read them, in turn
 */
/**
 * What the app tells the views. `fresh` clears the page for a new run; `ended` gives the end
 * in words; `failed` says why the program could not be loaded.
 * @typedef {object} Views
 * @property {(run: AppRun) => void} fresh
 * @property {(text: string) => void} echo
 * @property {(text: string) => void} output
 * @property {(names: string[]) => void} listed
 * @property {(run: AppRun, ending: string, status: number | undefined) => void} ended
 * @property {(why: string) => void} failed
 * @property {(mode: Mode, run: AppRun) => void} entered
 */
/**
 * Clock functions; the page's are the window's.
 * @typedef {{ setTimeout(callback: () => void, ms: number): unknown,
 *             clearTimeout(timer: unknown): void }} Clock
 */

const levels = /** @type {Level[]} */ (['run', 'mode', 'step']);

/**
 * The app state over `runner`, telling `views`; `clock` schedules.
 * @param {{ runner: Runner, views: Views, clock?: Clock }} parts
 */
export function createApp({ runner, views, clock = globalThis }) {
  /** @type {Map<Level, Set<() => void>>} */
  const undos = new Map(levels.map((level) => [level, new Set()]));
  /** @type {AppRun | null} */
  let run = null;
  /** @type {Mode} */
  let mode = 'none';
  // Whether the learner chose to try before the program answers.
  let tryFirst = false;

  // Runs the undos of `level` and of every level inside it, the latest first.
  /** @param {Level} level */
  function leave(level) {
    for (const inner of levels.slice(levels.indexOf(level)).reverse()) {
      const registered = [...(undos.get(inner) ?? [])].reverse();
      undos.get(inner)?.clear();
      for (const undo of registered) undo();
    }
  }

  // Registers `undo` with `level`: run once when that level is left. Returns a function that
  // takes it back unrun (an effect that finished by itself).
  /**
   * @param {Level} level
   * @param {() => void} undo
   */
  function onLeave(level, undo) {
    undos.get(level)?.add(undo);
    return () => undos.get(level)?.delete(undo);
  }

  // Calls `callback` after `ms` unless the step is left first.
  /**
   * @param {() => void} callback
   * @param {number} ms
   */
  function later(callback, ms) {
    const forget = onLeave('step', () => clock.clearTimeout(timer));
    const timer = clock.setTimeout(() => {
      forget();
      callback();
    }, ms);
  }

  // Ends `current` with `end`, once, and only while it is the run under way.
  /**
   * @param {AppRun} current
   * @param {RunEnd} end
   */
  function finish(current, end) {
    if (current !== run || current.over || end.kind === 'ended') return;
    current.over = true;
    if (end.kind === 'not-loaded') {
      views.failed(end.why);
      return;
    }
    const status = end.kind === 'page-error' ? undefined : end.status;
    const ending = end.kind === 'page-error' ?
      `The page failed, not the program: ${end.error}. Run again to start afresh.` :
      endInWords(end.status, current.output);
    views.ended(current, ending, status);
    if (current.replay === null) return;
    if (current.exercise) enter('exercise');
    else if (current.rule) enter('rule');
  }

  // Starts a run with `answers` queued ahead, ending the last run and all it started first.
  /**
   * @param {string[]} [answers]
   * @param {{ source?: Source, openAt?: number, exercise?: boolean, rule?: boolean }} [options]
   */
  function start(answers = [], { source = 'page', openAt = 0, exercise = false, rule = false } = {}) {
    leave('run');
    mode = 'none';
    /** @type {AppRun} */
    const current = {
      source, openAt, exercise: exercise || tryFirst, rule, over: false, output: '', listed: [],
      replay: null, echoed: [],
      answers: createAnswers((text) => {
        if (current !== run || current.over) return;
        current.echoed.push(text);
        views.echo(text);
      }),
    };
    run = current;
    views.fresh(current);
    for (const answer of answers) current.answers.send(answer, '\n');
    runProgram(current);
  }

  // Runs the program for `current`, its output shown and read for the ring while it is the run
  // under way; leaving the run ends it.
  /** @param {AppRun} current */
  function runProgram(current) {
    const ring = ringReader(current);
    const instance = runner.run({
      answers: current.answers,
      onOutput: (text) => {
        if (current !== run || current.over) return;
        current.output += text;
        views.output(text);
        ring.take(text);
      },
    });
    onLeave('run', () => {
      current.over = true;
      instance.end();
    });
    instance.done.then((end) => finish(current, end));
  }

  // A reader of `current`'s output that lists its ring and, once the salad is announced,
  // offers its replay.
  /** @param {AppRun} current */
  function ringReader(current) {
    /** @type {string[]} */
    const fruits = [];
    /** @type {string[]} */
    const added = [];
    return createRingReader({
      fruit: (name) => fruits.push(name),
      listed: () => {
        current.listed = fruits.slice();
        views.listed(current.listed);
      },
      added: (name, last) => {
        added.push(name);
        if (!last) return;
        current.replay = replayOf(fruits, added);
        if (current.replay !== null) enter('replay');
      },
    });
  }

  // Stops the run under way as Ctrl-C stops a console program: its instance is dropped.
  function stop() {
    const current = run;
    if (current === null || current.over) return;
    views.echo('^C\n');
    finish(current, { kind: 'exit', status: 130 });
    leave('run');
  }

  // Enters `next` mode on the run's replay, leaving the last mode first.
  /** @param {Mode} next */
  function enter(next) {
    if (run === null || (next !== 'none' && run.replay === null)) return;
    leave('mode');
    mode = next;
    views.entered(next, run);
  }

  // The learner's choice to try before the program answers, or its taking back: the run under
  // way and each later run open as an exercise once they end.
  /** @param {boolean} on */
  function chooseToTry(on) {
    tryFirst = on;
    if (run !== null && !run.over) run.exercise = on;
  }

  return {
    start, stop, enter, later, onLeave, chooseToTry,
    /** Leaves the step under way: its timers cancelled. */
    leaveStep: () => leave('step'),
    /** The run under way or last ended, or null before the first. */
    get run() {
      return run;
    },
    get mode() {
      return mode;
    },
  };
}

/** @typedef {ReturnType<typeof createApp>} App */

// @ts-check
// A program runner for tests, beside the real one in runner.js and with its interface: the
// program is a script that reads lines and writes text, and its load can be held, released or
// failed, so that what happens while the program loads is a plain sequence of calls. Never
// part of the site.

import { END_OF_INPUT } from './conversation.js';

/**
 * A scripted program: reads its answers a line at a time (null at end of input), writes text,
 * and resolves to its exit status.
 * @typedef {(io: { readLine(): Promise<string | null>, write(text: string): void }) =>
 *           Promise<number>} FakeProgram
 */

/**
 * A hold on the program's load: `gate` is what loads wait for until `release()` (the program
 * then loads) or `fail()` (the load fails); `done` is called with either.
 * @param {() => void} done
 */
function holdOf(done) {
  /** @type {{ gate: Promise<void>, release(): void, fail(): void }} */
  const hold = { gate: Promise.resolve(), release: () => {}, fail: () => {} };
  hold.gate = new Promise((resolve, reject) => {
    hold.release = () => {
      done();
      resolve();
    };
    hold.fail = () => {
      done();
      reject(new Error('held load failed'));
    };
  });
  hold.gate.catch(() => {});
  return hold;
}

/**
 * Runs `program` on `answers` once `load()` resolves, handing its output to `onOutput` until
 * the run is ended.
 * @param {FakeProgram} program
 * @param {() => Promise<unknown>} load
 * @param {import('./runner.js').RunRequest} request
 * @param {() => void} started called once the instance starts
 */
function runOf(program, load, { answers, onOutput }, started) {
  let over = false;
  const done = (async () => {
    try {
      await load();
    } catch {
      return over ? { kind: 'ended' } : { kind: 'not-loaded', why: 'the load failed.' };
    }
    if (over) return { kind: 'ended' };
    started();
    const status = await program({
      readLine: () => readLine(answers),
      write: (text) => {
        if (!over) onOutput(text);
      },
    });
    return over ? { kind: 'ended' } : { kind: 'exit', status };
  })();
  return {
    done: /** @type {Promise<import('./runner.js').RunEnd>} */ (done),
    end() {
      over = true;
    },
  };
}

/**
 * A runner of `program`. `hold()` makes loads wait until the hold it returns is released (the
 * program then loads) or failed (the load fails); `runs` counts the instances started.
 * @param {FakeProgram} program
 */
export function createFakeRunner(program) {
  /** @type {Promise<void> | null} */
  let gate = null;
  const runner = {
    runs: 0,
    hold() {
      const hold = holdOf(() => {
        gate = null;
      });
      gate = hold.gate;
      return hold;
    },
    load: () => gate ?? Promise.resolve(),
    /** @param {import('./runner.js').RunRequest} request */
    run: (request) => runOf(program, runner.load, request, () => {
      runner.runs += 1;
    }),
  };
  return runner;
}

// Reads bytes from `answers` up to a line end; null at end of input with nothing read.
/** @param {{ read(): Promise<number> }} answers */
async function readLine(answers) {
  let line = '';
  for (;;) {
    const byte = await answers.read();
    if (byte === END_OF_INPUT) return line === '' ? null : line;
    if (byte === 10) return line;
    line += String.fromCharCode(byte);
  }
}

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
      /** @type {{ release(): void, fail(): void }} */
      const hold = { release: () => {}, fail: () => {} };
      gate = new Promise((resolve, reject) => {
        hold.release = () => {
          gate = null;
          resolve();
        };
        hold.fail = () => {
          gate = null;
          reject(new Error('held load failed'));
        };
      });
      gate.catch(() => {});
      return hold;
    },
    load: () => gate ?? Promise.resolve(),
    /** @param {import('./runner.js').RunRequest} request */
    run({ answers, onOutput }) {
      let over = false;
      const done = (async () => {
        try {
          await runner.load();
        } catch {
          return over ? { kind: 'ended' } : { kind: 'not-loaded', why: 'the load failed.' };
        }
        if (over) return { kind: 'ended' };
        runner.runs += 1;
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
    },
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

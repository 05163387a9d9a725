// @ts-check
// The program runner: the only code that loads and runs the program. The program's script (its
// WebAssembly inside, so that the page also works from a file) is loaded once; each run is a
// fresh instance that reads its answers from a queue and hands its output on as text. A run
// gives back a promise of how it ended and a way to end it early, after which nothing it
// writes is handed on. web/fake-runner.js is the same interface over a scripted program.

import { textOf } from './conversation.js';

/**
 * How a run ended: the program's exit status (`fault` when a processor fault ended it, as the
 * program's own fault handler reports it), an error of the page's own, the program that could
 * not be loaded (with why, in words), or `ended` when the page ended it first.
 * @typedef {{ kind: 'exit', status: number } | { kind: 'fault', status: number } |
 *           { kind: 'page-error', error: unknown } | { kind: 'not-loaded', why: string } |
 *           { kind: 'ended' }} RunEnd
 */
/**
 * A run under way: `done` resolves once, to how it ended; `end()` drops it.
 * @typedef {{ done: Promise<RunEnd>, end(): void }} Run
 */
/**
 * What a run reads and where its output goes.
 * @typedef {{ answers: { read(): Promise<number> }, onOutput(text: string): void }} RunRequest
 */
/**
 * A program runner: `load()` resolves once the program is there; `run()` starts an instance.
 * @typedef {{ load(): Promise<unknown>, run(request: RunRequest): Run }} Runner
 */

const programFile = 'saladorium.js';

// Maps a trap to the fault kind that saladorium_fault_trapped takes: 0 invalid memory (stack
// overflow included), 2 arithmetic, 3 illegal instruction. Engines word traps differently
// ("divide by zero", "Division by zero"), so the message is matched loosely, ignoring case.
/** @param {Error} trap */
export function faultKindOf(trap) {
  if (/divi(de|sion) by zero|integer overflow|unrepresentable/i.test(trap.message)) return 2;
  if (/unreachable|signature mismatch/i.test(trap.message)) return 3;
  return 0;
}

// Whether `error` is the program's processor fault: a WebAssembly trap, or the stack check's
// abort on a stack overflow. Any other error is the page's own.
/** @param {unknown} error */
export function isProcessorFault(error) {
  if (!(error instanceof WebAssembly.RuntimeError)) return false;
  return !/^Aborted\(/.test(error.message) || /stack overflow/i.test(error.message);
}

// Why the program's script failed to load, in words: over HTTP, a HEAD request asks the server
// again; from a file, the file is missing.
/** @param {string} file */
async function whyNotLoaded(file) {
  if (!/^https?:$/.test(location.protocol)) return `${file} is not beside this page.`;
  try {
    const response = await fetch(file, { method: 'HEAD', cache: 'no-store' });
    if (!response.ok) {
      return `the server answered ${response.status} ${response.statusText} for ${file}.`;
    }
    return `${file} came, but the browser could not run it.`;
  } catch {
    return 'the connection to the server failed.';
  }
}

// The page's only Trusted Types policy: it creates the program's script URL and nothing else;
// no text ever becomes HTML or script.
const policy = window.trustedTypes?.createPolicy('saladorium', {
  createScriptURL: (url) => {
    if (url !== programFile) throw new TypeError(`${url} is not the program's script`);
    return url;
  },
});

/** @type {Promise<SaladoriumFactory> | null} */
let programFactory = null;

// Loads the program's script once and keeps the promise, so later runs work offline. A failed
// load is not kept: the next run tries again.
function loadProgram() {
  if (programFactory !== null) return programFactory;
  programFactory = new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = policy ? policy.createScriptURL(programFile) : programFile;
    const failed = () => {
      element.remove();
      reject(new Error(`cannot load ${programFile}`));
    };
    element.onload = () => {
      if (typeof window.create_saladorium === 'function') resolve(window.create_saladorium);
      else failed();
    };
    element.onerror = failed;
    document.body.appendChild(element);
  });
  programFactory.catch(() => {
    programFactory = null;
  });
  return programFactory;
}

// Ends an instance after `error` escaped it: a processor fault goes to the program's fault
// handler on a fresh stack, which writes the report as the program does on Linux.
/**
 * @param {SaladoriumProgram} program
 * @param {unknown} error
 * @returns {RunEnd}
 */
function afterError(program, error) {
  if (!isProcessorFault(error)) return { kind: 'page-error', error };
  try {
    program.stackRestore(program._emscripten_stack_get_base());
    program._saladorium_fault_trapped(faultKindOf(/** @type {Error} */ (error)));
  } catch {
    // The handler ends the run by unwinding out of the call.
  }
  return { kind: 'fault', status: 1 };
}

/** @returns {Promise<RunEnd>} the program not loaded, with why in words */
const notLoaded = async () => ({ kind: 'not-loaded', why: await whyNotLoaded(programFile) });

// Runs one instance to its end: loads the program if needed, then runs it unless `live()` no
// longer holds.
/**
 * @param {RunRequest} request
 * @param {() => boolean} live
 * @returns {Promise<RunEnd>}
 */
async function runInstance(request, live) {
  /** @type {SaladoriumFactory} */
  let create;
  try {
    create = await loadProgram();
  } catch {
    return notLoaded();
  }
  return live() ? runMain(create, request, live) : { kind: 'ended' };
}

// Creates an instance that reads `answers` and hands its output to `onOutput` while `live()`
// holds, and runs its main: resolves when the program ends (by its end hook or by main's
// return) or when an error escapes it.
/**
 * @param {SaladoriumFactory} create
 * @param {RunRequest} request
 * @param {() => boolean} live
 * @returns {Promise<RunEnd>}
 */
function runMain(create, { answers, onOutput }, live) {
  return new Promise((resolve) => {
    /** @type {SaladoriumProgram | undefined} */
    let program;
    create({
      saladorium: {
        readByte: () => answers.read(),
        write: (stream, bytes) => {
          if (live()) onOutput(textOf(bytes));
        },
        end: (status) => resolve({ kind: 'exit', status }),
      },
    }).then((made) => {
      program = made;
      return made.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
    }).then((status) => resolve({ kind: 'exit', status }), async (error) => {
      resolve(program === undefined ? await notLoaded() : afterError(program, error));
    });
  });
}

/**
 * The runner of the real program.
 * @returns {Runner}
 */
export function createRunner() {
  return {
    load: loadProgram,
    run(request) {
      let over = false;
      const done = runInstance(request, () => !over);
      return {
        done: done.then((end) => (over ? { kind: 'ended' } : end)),
        end() {
          over = true;
        },
      };
    },
  };
}

// The page: a terminal (xterm.js) in which the program runs as soon as the page has loaded,
// its keys going through the line discipline, and, when a run ends, its exit status, a
// button that starts a fresh run, and a link that saves the run's transcript (what the
// program wrote and the echoed answers, in the order shown, with LF line ends).
'use strict';

const terminal = new Terminal({
  convertEol: true,  // the program's line ends are LF; the screen needs CR LF
  screenReaderMode: true,
  cursorBlink: true,
  scrollback: 1000,
  fontSize: 15,
});
const fit = new FitAddon.FitAddon();
terminal.loadAddon(fit);
terminal.open(document.getElementById('terminal'));
fit.fit();
window.addEventListener('resize', () => fit.fit());

const ended = document.getElementById('ended');
const statusLine = document.getElementById('status');
const again = document.getElementById('again');
const transcriptLink = document.getElementById('transcript');

// The program that the page runs: saladorium, or a test build of it that the tests name.
const programName = (() => {
  const asked = new URLSearchParams(location.search).get('program');
  return asked !== null && /^saladorium(_[a-z_]+)?$/.test(asked) ? asked : 'saladorium';
})();

// The kind of processor fault that a trap is, by number, as saladorium_fault_trapped takes
// it: 0 invalid memory (a stack overflow among them), 2 arithmetic, 3 illegal instruction.
function faultKindOf(trap) {
  const message = String(trap && trap.message);
  if (/divide by zero|integer overflow|float unrepresentable/.test(message)) return 2;
  if (/unreachable|signature mismatch/.test(message)) return 3;
  return 0;
}

// Loads the program once, its script and its WebAssembly, and gives the function that makes a
// fresh instance of it: later runs need nothing more from the network, so that the page, once
// loaded, works offline.
let programFactory = null;
function loadProgram() {
  if (programFactory !== null) return programFactory;
  const script = new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = `${programName}.js`;
    element.onload = () => resolve(window[`create_${programName}`]);
    element.onerror = () => reject(new Error(`cannot load ${programName}.js`));
    document.body.appendChild(element);
  });
  const wasm = fetch(`${programName}.wasm`).then((response) => response.arrayBuffer());
  programFactory = Promise.all([script, wasm]).then(([create, wasmBinary]) =>
    (settings) => create({ ...settings, wasmBinary }));
  return programFactory;
}

// The run on screen now.
let run = null;

terminal.onData((data) => {
  if (run !== null && !run.over) run.discipline.input(data);
});

// Ends `current` with `status`, once: shows the status, the button and the transcript, as soon
// as the terminal has shown everything that the run wrote (its writes are shown in turn).
function finish(current, status) {
  if (current.over) return;
  current.over = true;
  terminal.write('', () => {
    statusLine.textContent = `The program ended with status ${status}.`;
    if (transcriptLink.href) URL.revokeObjectURL(transcriptLink.href);
    transcriptLink.href = URL.createObjectURL(
      new Blob([current.transcript], { type: 'text/plain' }));
    ended.hidden = false;
    document.body.dataset.status = String(status);
  });
}

// Shows `text` on the terminal and keeps it in the transcript of `current`.
function show(current, text) {
  if (current.over) return;
  current.transcript += text;
  terminal.write(text);
}

async function start() {
  ended.hidden = true;
  delete document.body.dataset.status;
  terminal.reset();
  terminal.focus();
  const current = { over: false, transcript: '', discipline: null };
  run = current;
  current.discipline = createLineDiscipline({
    echo: (text) => show(current, text),
    erase: () => {
      current.transcript = current.transcript.slice(0, -1);
      terminal.write('\b \b');
    },
    // The program is left waiting for its input, and the instance is dropped: the run ends
    // as a program that SIGINT ends at a terminal.
    interrupt: () => finish(current, 130),
  });
  const create = await loadProgram();
  const program = await create({
    saladorium: {
      readByte: () => current.discipline.read(),
      write: (stream, bytes) => show(current, String.fromCharCode(...bytes)),
      end: (status) => finish(current, status),
    },
  });
  try {
    const status = await program.ccall('main', 'number', ['number', 'number'], [0, 0],
                                       { async: true });
    finish(current, status);
  } catch (trap) {
    if (current.over) return;
    // A trap left the stack where it struck: the fault handler starts on a fresh one.
    try {
      program.stackRestore(program._emscripten_stack_get_base());
      program._saladorium_fault_trapped(faultKindOf(trap));
    } catch (unwound) {
      // The handler ends the run by unwinding out of the call.
    }
    finish(current, 1);
  }
}

again.addEventListener('click', () => start());
window.addEventListener('load', () => start());

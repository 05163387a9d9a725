// The page: the program runs as soon as it has loaded. What it writes goes into the
// conversation, a log that screen readers announce; the answer is typed in the browser's own
// text field after the question, and the ring beside it is drawn from the program's listing and
// marked as the program announces each fruit. When a run ends, the page says how in words, and
// offers a fresh run and the run's transcript. The logic without the page is conversation.js.
'use strict';

const $ = (id) => document.getElementById(id);
const log = $('log');
const field = $('answer');
const form = $('answer-form');
const notice = $('notice');

// The program that the page runs: saladorium, or a test build of it that the tests name.
const programName = (() => {
  const asked = new URLSearchParams(location.search).get('program');
  return asked !== null && /^saladorium(_[a-z_]+)?$/.test(asked) ? asked : 'saladorium';
})();
const programFile = `${programName}.js`;

// The program's script, with its WebAssembly inside, so that the page works from a file too.
// Loaded once and kept, so that later runs need nothing from the network; a failed load is
// forgotten, so that Try again loads it anew.
let programFactory = null;
function loadProgram() {
  if (programFactory !== null) return programFactory;
  programFactory = new Promise((resolve, reject) => {
    const element = document.createElement('script');
    element.src = programFile;
    element.onload = () => resolve(window[`create_${programName}`]);
    element.onerror = () => {
      element.remove();
      reject(new Error(`cannot load ${programFile}`));
    };
    document.body.appendChild(element);
  });
  programFactory.catch(() => {
    programFactory = null;
  });
  return programFactory;
}

// Why the program's script did not load, in words: over HTTP the server's answer is asked for
// again; from a file, the file is missing.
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

// The kind of processor fault that a trap is, by number, as saladorium_fault_trapped takes
// it: 0 invalid memory (a stack overflow among them), 2 arithmetic, 3 illegal instruction.
function faultKindOf(trap) {
  if (/divide by zero|integer overflow|float unrepresentable/.test(trap.message)) return 2;
  if (/unreachable|signature mismatch/.test(trap.message)) return 3;
  return 0;
}

// Whether `error` is a processor fault of the program: a WebAssembly trap, or the abort that
// the stack check makes of a stack overflow. Any other error is the page's own.
function isProcessorFault(error) {
  if (!(error instanceof WebAssembly.RuntimeError)) return false;
  return !/^Aborted\(/.test(error.message) || /stack overflow/i.test(error.message);
}

// The run on the page now.
let run = null;

// Adds `text` to the conversation, as the program's output or (`kind` 'echo') as the answer
// shown where it was typed, and keeps the answer field after it.
function show(current, text, kind) {
  if (current.over || text === '') return;
  const piece = document.createElement('span');
  if (kind === 'echo') piece.className = 'echo';
  piece.textContent = text;
  log.append(piece);
  if (kind === 'output') {
    current.written += text;
    current.ring.take(text);
  } else {
    current.written = '';
  }
  if (!current.settling) {
    current.settling = true;
    queueMicrotask(() => settle(current));
  }
}

// Once the program has written what it writes at a time: the answer field is labelled by the
// question and brought to the middle of the screen, its buttons below it. Done once, not for
// each write, as it makes the browser lay out the page.
function settle(current) {
  current.settling = false;
  if (current.over) return;
  notice.hidden = true;
  field.setAttribute('aria-label', questionIn(current.written) || 'Your answer');
  field.scrollIntoView({ block: 'center' });
}

// Shows the answer field and its buttons, or takes them away.
function offerAnswers(offered) {
  for (const control of [field, $('end-input'), $('stop')]) control.disabled = !offered;
  $('controls').hidden = !offered;
}

// Ends `current` once, as `ending` says in words: the answer field and its buttons go, and
// Run again and the transcript come.
function finish(current, ending, status) {
  if (current.over) return;
  current.over = true;
  notice.hidden = true;
  offerAnswers(false);
  $('status').textContent = ending;
  const transcript = $('transcript');
  if (transcript.href) URL.revokeObjectURL(transcript.href);
  transcript.href = URL.createObjectURL(new Blob([log.textContent], { type: 'text/plain' }));
  $('ended').hidden = false;
  document.body.dataset.status = status === undefined ? 'page-error' : String(status);
  $('again').focus();
}

// Stops the run as Ctrl-C stops a program at a console: the program is left waiting for its
// input, and its instance is dropped.
function stop(current) {
  if (current.over) return;
  show(current, '^C\n', 'echo');
  finish(current, endInWords(130), 130);
}

// Sends what the field holds: with a line end, or (Ctrl-D) without one; an empty field's Ctrl-D
// is the end of input.
function sendField(current, ending) {
  if (current.over) return;
  if (ending === '' && field.value === '') current.answers.endInput();
  else current.answers.send(field.value, ending);
  field.value = '';
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (run !== null) sendField(run, '\n');
});

field.addEventListener('keydown', (event) => {
  if (run === null || event.isComposing || !event.ctrlKey || event.altKey || event.metaKey) return;
  const key = event.key.toLowerCase();
  if (key === 'd') {
    event.preventDefault();
    sendField(run, '');
  } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
             String(document.getSelection()) === '') {
    event.preventDefault();
    stop(run);
  }
});

// Pasted lines are sent in turn, as a console takes pasted text; the rest stays in the field.
field.addEventListener('paste', (event) => {
  const pasted = event.clipboardData.getData('text/plain');
  if (run === null || !/[\r\n]/.test(pasted)) return;
  event.preventDefault();
  const value = field.value;
  const { lines, rest, caret } = pasteInto(value.slice(0, field.selectionStart), pasted,
                                          value.slice(field.selectionEnd));
  for (const line of lines) run.answers.send(line, '\n');
  field.value = rest;
  field.setSelectionRange(caret, caret);
});

$('end-input').addEventListener('click', () => {
  if (run !== null) sendField(run, '');
  field.focus();
});
$('stop').addEventListener('click', () => {
  if (run !== null) stop(run);
});

// An SVG element `name` with `attributes`, holding `text` if it is given.
function svgElement(name, attributes, text) {
  const made = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
  if (text !== undefined) made.textContent = text;
  return made;
}

// The place of fruit `name`, number `i` of `count` on the ring: a dot on the circle, clockwise
// from the top, for its turn, and its name outward, upright on either side.
function fruitPlace(name, i, count) {
  const angle = (2 * Math.PI * i) / count - Math.PI / 2;
  const [x, y] = [200 + 118 * Math.cos(angle), 200 + 118 * Math.sin(angle)];
  const degrees = (angle * 180) / Math.PI;
  const left = Math.cos(angle) < 0;
  const place = svgElement('g', { class: 'fruit', 'data-name': name });
  place.append(svgElement('circle', { cx: x, cy: y, r: 11 }),
               svgElement('text', { x, y, class: 'turn' }),
               svgElement('text', {
                 class: 'name', 'text-anchor': left ? 'end' : 'start',
                 transform: `rotate(${left ? degrees + 180 : degrees} ${x} ${y})`,
                 x: left ? x - 16 : x + 16, y,
               }, name));
  return place;
}

// Draws the ring afresh from what the program writes: the fruits of its listing on a circle,
// in ring order, each marked with its turn once the program announces it; the order list beside
// it says the same in words.
function createRing() {
  const drawing = $('ring-fruits');
  const order = $('order');
  const fruits = [];
  const places = new Map();
  drawing.replaceChildren();
  order.replaceChildren();
  return createRingReader({
    fruit: (name) => fruits.push(name),
    listed: () => fruits.forEach((name, i) => {
      places.set(name, drawing.appendChild(fruitPlace(name, i, fruits.length)));
    }),
    added: (name, last) => {
      const turn = String(order.children.length + 1);
      const place = places.get(name);
      if (place !== undefined) {
        place.dataset.turn = turn;
        place.classList.add(last ? 'last' : 'added');
        place.querySelector('.turn').textContent = turn;
      }
      const item = order.appendChild(document.createElement('li'));
      item.textContent = last ? `${name} (the last)` : name;
    },
  });
}

// What the page says when the program could not be loaded, with Try again.
async function failedToLoad(current) {
  const why = await whyNotLoaded(programFile);
  if (run !== current) return;
  notice.hidden = true;
  offerAnswers(false);
  $('failed-reason').textContent = `The program could not be loaded: ${why}`;
  $('failed').hidden = false;
  $('retry').focus();
}

// Ends `current` after `error` left the program's call: a processor fault goes to the
// program's own fault handler, on a fresh stack; any other error is the page's own.
function afterError(current, program, error) {
  if (current.over) return;
  if (!isProcessorFault(error)) {
    finish(current, `The page failed, not the program: ${error}. Run again to start afresh.`);
    return;
  }
  try {
    program.stackRestore(program._emscripten_stack_get_base());
    program._saladorium_fault_trapped(faultKindOf(error));
  } catch {
    // The handler ends the run by unwinding out of the call.
  }
  finish(current, endInWords(1), 1);
}

// Makes the page ready for a fresh run, and that run.
function freshRun() {
  for (const part of ['ended', 'failed']) $(part).hidden = true;
  $('status').textContent = '';
  delete document.body.dataset.status;
  log.replaceChildren();
  notice.hidden = false;
  offerAnswers(true);
  field.setAttribute('aria-label', 'Your answer');
  const current = { over: false, written: '', settling: false, ring: createRing(), answers: null };
  current.answers = createAnswers((text) => show(current, text, 'echo'));
  field.focus();
  return current;
}

// Starts a fresh run: loads the program if it is not yet, makes an instance of it that reads
// the run's answers and writes into its conversation, and calls its main until the run ends.
async function start() {
  const current = freshRun();
  run = current;
  let create;
  try {
    create = await loadProgram();
  } catch {
    await failedToLoad(current);
    return;
  }
  let program;
  try {
    program = await create({
      saladorium: {
        readByte: () => current.answers.read(),
        write: (stream, bytes) => show(current, textOf(bytes), 'output'),
        end: (status) => finish(current, endInWords(status), status),
      },
    });
    const status = await program.ccall('main', 'number', ['number', 'number'], [0, 0],
                                       { async: true });
    finish(current, endInWords(status), status);
  } catch (error) {
    if (program === undefined) await failedToLoad(current);
    else afterError(current, program, error);
  }
}

$('again').addEventListener('click', () => start());
$('retry').addEventListener('click', () => start());
start();

// @ts-check
// The conversation's view: the program's output goes into a live log that screen readers
// announce, in a box that scrolls to follow it; the answer is typed in the browser's own text
// field after the question. When a run ends, the page says how in words and offers a fresh
// run, the ring and the transcript. Keys and buttons reach the run only through the app.

import { pasteInto, questionIn } from './conversation.js';
import { $ } from './dom.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./app.js').AppRun} AppRun */

/** @type {App} */
let app;
const log = $('log');
const screen = $('screen');
const field = $('answer');
const notice = $('notice');

// What the output since the last answer says, whether a layout is queued for this burst of
// output, and whether the box followed the conversation's end before it.
const burst = { written: '', settling: false, follow: true };
// Set when the visitor scrolls after their last answer; the page then stops bringing the
// answer field into view.
let scrolledAway = false;
// The answers echoed in this run, and whether the visitor unfolded the lines after them.
const answered = { echoes: 0, unfolded: false };

// Whether the program's lines are folded away as they come: in a run that opens as an
// exercise, after the second answer, until the visitor unfolds them.
const folding = () => app.run?.exercise === true && answered.echoes >= 2 && !answered.unfolded;

/**
 * Whether `element` stands wholly on the screen.
 * @param {Element} element
 */
function onScreen(element) {
  const box = element.getBoundingClientRect();
  const height = window.visualViewport?.height ?? window.innerHeight;
  return box.top >= 0 && box.bottom <= height;
}

/**
 * Appends `text` to the conversation as output or, for `kind` 'echo', as an answer echoed
 * where it was typed; the answer field stays after it (settle, once per burst).
 * @param {string} text
 * @param {'echo' | 'output'} kind
 */
function show(text, kind) {
  if (text === '') return;
  if (!burst.settling) {
    // Follow the output only if the box showed the conversation's end before it.
    burst.follow = screen.scrollHeight - screen.scrollTop - screen.clientHeight < 8;
    burst.settling = true;
    queueMicrotask(settle);
  }
  const piece = document.createElement('span');
  if (kind === 'echo') {
    piece.className = 'echo';
    answered.echoes += 1;
  } else if (folding()) {
    piece.hidden = true;
    $('folded').hidden = false;
  }
  piece.textContent = text;
  log.append(piece);
  burst.written = kind === 'output' ? burst.written + text : '';
}

/** Shows `text` that the program wrote. @param {string} text */
export const output = (text) => show(text, 'output');
/** Shows `text` as an answer echoed where it was typed. @param {string} text */
export const echo = (text) => show(text, 'echo');

// After a burst of output: labels the answer field with the question, scrolls the box to its
// end, and centres the field if it is off screen and the visitor has not scrolled away. Runs
// once per burst, not per write, since it forces a layout.
function settle() {
  burst.settling = false;
  if (app.run === null || app.run.over) return;
  notice.hidden = true;
  field.setAttribute('aria-label', questionIn(burst.written) || 'Your answer');
  if (burst.follow) screen.scrollTop = screen.scrollHeight;
  if (!scrolledAway && !onScreen(field)) field.scrollIntoView({ block: 'center' });
}

/** @param {boolean} offered whether the answer field and its buttons are shown */
function offerAnswers(offered) {
  for (const control of [field, $('end-input'), $('stop')]) control.disabled = !offered;
  $('controls').hidden = !offered;
}

/**
 * Clears the conversation for `run`. A run from a count form leaves the focus there.
 * @param {AppRun} run
 */
export function freshConversation(run) {
  for (const part of ['ended', 'failed']) $(part).hidden = true;
  $('status').textContent = '';
  delete document.body.dataset.status;
  log.replaceChildren();
  $('folded').hidden = true;
  notice.hidden = false;
  offerAnswers(true);
  field.value = '';
  field.setAttribute('aria-label', 'Your answer');
  Object.assign(burst, { written: '', settling: false, follow: true });
  Object.assign(answered, { echoes: 0, unfolded: false });
  scrolledAway = false;
  if (!fromForm(run)) field.focus({ preventScroll: true });
}

/** @param {AppRun} run whether it was started from a count form */
export const fromForm = (run) => run.source === 'form' || run.source === 'exercise-form';

/**
 * Ends the conversation with `ending` in words: hides the answer field and its buttons, and
 * shows Run again, the ring (if there is a replay) and the transcript, which ends with
 * `ending`. A run from a count form keeps the focus in the ring's section, where the visitor is.
 * @param {AppRun} run
 * @param {string} ending
 * @param {number | undefined} status
 */
export function endConversation(run, ending, status) {
  notice.hidden = true;
  offerAnswers(false);
  field.value = '';
  $('status').textContent = ending;
  const transcript = $('transcript');
  if (transcript.href) URL.revokeObjectURL(transcript.href);
  const conversation = log.textContent ?? '';
  const text = `${conversation}${conversation.endsWith('\n') ? '' : '\n'}${ending}\n`;
  transcript.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
  $('watch').hidden = run.replay === null;
  $('ended').hidden = false;
  document.body.dataset.status = status === undefined ? 'page-error' : String(status);
  if (!fromForm(run)) $('again').focus();
}

/** @param {string} why the program could not be loaded; Try again is offered */
export function failedToLoad(why) {
  notice.hidden = true;
  offerAnswers(false);
  $('failed-reason').textContent = `The program could not be loaded: ${why}`;
  $('failed').hidden = false;
  $('retry').focus();
}

// Hides the program's lines after the last answer it read, from sight and from screen
// readers, and shows a note with a button that unfolds them.
export function fold() {
  const echoes = log.querySelectorAll('.echo');
  if (echoes.length === 0) return;
  for (let piece = echoes[echoes.length - 1].nextElementSibling; piece !== null;
    piece = piece.nextElementSibling) {
    /** @type {HTMLElement} */ (piece).hidden = true;
  }
  $('folded').hidden = false;
}

/** Shows the whole conversation again. */
export function unfold() {
  for (const piece of log.children) /** @type {HTMLElement} */ (piece).hidden = false;
  $('folded').hidden = true;
}

/**
 * Sends the field's text with `ending` (a line end, or '' for Ctrl-D); Ctrl-D on an empty
 * field sends end of input. The page follows the conversation again.
 * @param {string} ending
 */
function sendField(ending) {
  const { run } = app;
  if (run === null || run.over) return;
  if (ending === '' && field.value === '') run.answers.endInput();
  else run.answers.send(field.value, ending);
  field.value = '';
  scrolledAway = false;
}

/** @param {App} theApp the app whose runs this view shows */
export function wire(theApp) {
  app = theApp;
  wireScrolling();
  $('answer-form').addEventListener('submit', (event) => {
    event.preventDefault();
    sendField('\n');
  });
  field.addEventListener('keydown', controlKey);
  field.addEventListener('paste', pasted);
  $('end-input').addEventListener('click', () => {
    sendField('');
    field.focus();
  });
  $('stop').addEventListener('click', () => app.stop());
  $('again').addEventListener('click', () => app.start());
  $('retry').addEventListener('click', () => app.start());
  $('unfold').addEventListener('click', () => {
    answered.unfolded = true;
    unfold();
    screen.focus();
  });
  $('try-before').addEventListener('click', tryBefore);
}

// Ctrl-D in the field ends the input, or sends what it holds without a line end; Ctrl-C stops
// the run unless some text is selected, when it copies as usual.
/** @param {KeyboardEvent} event */
function controlKey(event) {
  if (event.isComposing || !event.ctrlKey || event.altKey || event.metaKey) return;
  const key = event.key.toLowerCase();
  if (key === 'd') {
    event.preventDefault();
    sendField('');
  } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
             String(document.getSelection()) === '') {
    event.preventDefault();
    app.stop();
  }
}

// Try it myself first: the program's lines after the second answer fold away as they come,
// and the exercise opens once the run ends; pressed again, they show.
function tryBefore() {
  const on = $('try-before').getAttribute('aria-pressed') !== 'true';
  $('try-before').setAttribute('aria-pressed', String(on));
  app.chooseToTry(on);
  if (!on) unfold();
  else if (answered.echoes >= 2 && !answered.unfolded) fold();
}

// Pasted lines are sent one by one, as a console takes a paste; the rest stays in the field.
/** @param {ClipboardEvent} event */
function pasted(event) {
  const text = event.clipboardData?.getData('text/plain') ?? '';
  const { run } = app;
  if (run === null || run.over || !/[\r\n]/.test(text)) return;
  event.preventDefault();
  const { value } = field;
  const { lines, rest, caret } = pasteInto(value.slice(0, field.selectionStart ?? 0), text,
                                          value.slice(field.selectionEnd ?? 0));
  for (const line of lines) run.answers.send(line, '\n');
  field.value = rest;
  field.setSelectionRange(caret, caret);
  scrolledAway = false;
}

// Scrolling by wheel, touch or keys (outside the controls) after an answer.
function wireScrolling() {
  const scrollKeys = new Set(['PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', ' ']);
  for (const type of ['wheel', 'touchmove']) {
    window.addEventListener(type, () => {
      scrolledAway = true;
    }, { passive: true });
  }
  window.addEventListener('keydown', (event) => {
    const control = event.target instanceof Element &&
      event.target.closest('input, select, button, textarea') !== null;
    if (scrollKeys.has(event.key) && !control) scrolledAway = true;
  });
}

// @ts-check
// The exercise's view. After a run (or from a link ending in /try), "Try it yourself" turns the
// ring into an exercise on that run: the replay closes, the program's announcements fold out of
// sight (the log's text stays as written), and the learner picks the next fruit for the salad,
// turn by turn; exercise.js judges each pick against the program's own order. The fruits are
// buttons: Tab reaches the ring, arrow keys move round it, Enter picks. The exercise is one
// mode of the app: leaving it, by any transition, turns the ring back into a drawing.

import { fold, unfold } from './conversation-view.js';
import { $, made } from './dom.js';
import {
  answerPlaces, done, fruitName, hintOf, lapsNow, pick, predict, roundsAsked, showMe,
  startExercise, summaryOf,
} from './exercise.js';
import { copyLink } from './links.js';
import { countReadInWords } from './replay.js';
import { showOrder, stepMarks, togglePresent, walkTo } from './replay-view.js';
import * as ring from './ring-view.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./app.js').AppRun} AppRun */
/** @typedef {import('./exercise.js').Exercise} Exercise */
/** @typedef {import('./replay.js').Replay} Replay */
/** @typedef {import('./ring-view.js').RingMarks} RingMarks */

/** @type {App} */
let app;
/**
 * The exercise under way: its state, its run's replay and ring, the fruit that Tab reaches,
 * whether the rows are grown for a finger, and the wrong pick crossed.
 * @type {{ exercise: Exercise, replay: Replay, listed: string[], focused: string,
 *          tall: boolean, wrong: string | null, read: string } | null}
 */
let open = null;
const touch = window.matchMedia('(pointer: coarse)');
const pickingName = 'The ring, to pick from: each fruit is a button named by where it is.';

/**
 * The ring's marks at the learner's turn: the turns found so far, and the fruits as buttons.
 * @param {RingMarks} marks
 * @returns {RingMarks}
 */
function dress(marks) {
  if (open === null) return marks;
  const { exercise } = open;
  // The last fruit's name says the "last" drawn after its turn: a control's name holds what
  // it shows ("WATERMELON #27, last, in the salad").
  /** @param {string} name */
  const named = (name) => {
    const said = fruitName(exercise, name);
    return marks.last && name === marks.chosen ? said.replace(/^[^,]*/, '$&, last') : said;
  };
  const labels = new Map(open.listed.map((name) => [
    name, named(name) + (exercise.shown.includes(name) ? ', shown' : ''),
  ]));
  return {
    ...marks, label: pickingName,
    picking: {
      labels, shown: exercise.shown, wrong: open.wrong, focused: open.focused,
      room: open.tall ? roomForRing() : null,
    },
  };
}

/**
 * The room on the screen for a ring laid out for a finger: all but the feedback's first two
 * lines, which stand under it, and if it can, the first line of the task under them.
 * @returns {import('./ring-view.js').Room}
 */
function roomForRing() {
  const { lineHeight, marginTop } = getComputedStyle($('feedback'));
  const line = parseFloat(lineHeight);
  const gap = parseFloat(marginTop);
  return { height: window.innerHeight - 2 * line - gap - 2, spare: line + gap };
}

// Draws the exercise: the ring with the turns found so far (with `walk`, the turn just taken
// walks fruit by fruit first, unless motion is reduced), and the task.
function draw({ walk = false } = {}) {
  if (open === null) return;
  const { exercise, replay } = open;
  app.leaveStep();
  // At rest, the ring shows what the turns found fix, not the last turn's numbers or laps,
  // which the next turn does not share.
  const rest = dress({
    ...stepMarks(replay, exercise.turn, { label: pickingName }), counted: [], laps: null,
  });
  if (walk) walkTo(replay, exercise.turn, rest, dress);
  else ring.render(rest);
  showOrder(replay, exercise.turn);
  const left = exercise.order.length - exercise.turn;
  const from = exercise.order[exercise.turn - 1];
  $('task').textContent = done(exercise) ? 'The salad is made.' :
    `Turn ${exercise.turn + 1} of ${exercise.order.length}, ${left} ` +
    `${left === 1 ? 'fruit' : 'fruits'} left: which fruit goes into the salad next? Count ` +
    `${exercise.count} from the fruit after ${from}.${open.read}`;
  $('places-form').hidden = !roundsAsked(exercise);
}

/** @param {string} sentence said once in the polite live region */
const say = (sentence) => {
  $('feedback').textContent = sentence;
};

/**
 * Shows every part of the exercise, or with `onlyForm` its count form alone.
 * @param {boolean} onlyForm
 */
function showParts(onlyForm) {
  for (const part of $('exercise').children) {
    /** @type {HTMLElement} */ (part).hidden = onlyForm ? part.id !== 'try-count' :
      ['exercise-end', 'try-count', 'places-form', 'guess'].includes(part.id);
  }
  $('show-me').hidden = true;
  $('hint').hidden = true;
  $('exercise').hidden = false;
}

/**
 * Opens the exercise on `run`'s replay: folds the conversation, makes the ring buttons, and
 * first asks for a guess at the last fruit. Leaving the mode closes it again.
 * @param {AppRun} run
 */
export function enterExercise(run) {
  if (run.replay === null) return;
  const exercise = startExercise(run.listed, run.replay);
  const { listed } = run;
  const focused = listed[(listed.indexOf(exercise.order[0]) + 1) % listed.length];
  open = { exercise, replay: run.replay, listed, focused, tall: false, wrong: null,
    read: readInWords(run) };
  showParts(false);
  fold();
  draw();
  say('');
  $('task').textContent = '';
  $('places-form').hidden = true;
  askGuess(exercise);
  app.onLeave('mode', () => {
    open = null;
    unfold();
    $('exercise').hidden = true;
  });
}

/**
 * The count as the program read it from the learner's answer, as a sentence for the task
 * (" The count 16#1F# was read as 31: 16#1F# is 1F in base 16."), where the answer is not the
 * count as it stands; empty otherwise.
 * @param {AppRun} run
 */
function readInWords(run) {
  const typed = run.echoed[1] ?? '';
  const said = countReadInWords(typed, run.replay?.count ?? 0);
  if (said === null || !said.includes(':')) return '';
  return ` The count ${typed.trim()} was read as ${said}.`;
}

/**
 * Asks for a guess at the last fruit, among the fruits still in the ring, or none.
 * @param {Exercise} exercise
 */
function askGuess(exercise) {
  const guesses = $('guess-fruit');
  guesses.replaceChildren(...['', ...exercise.ring].map((name) =>
    made('option', { value: name }, name === '' ? '(no guess)' : name)));
  $('guess').hidden = false;
  $('ring').scrollIntoView({ block: 'start' });
  guesses.focus({ preventScroll: true });
}

/**
 * Clears the exercise for a fresh run; a run from its own count form keeps that form, with
 * its count and the focus.
 * @param {boolean} keepForm
 */
export function clearExercise(keepForm) {
  if (keepForm) showParts(true);
  else $('exercise').hidden = true;
  $('try').hidden = true;
}

/** @param {AppRun} run a run ended: Try it yourself is offered when it made a replay */
export function offerExercise(run) {
  $('try').hidden = run.replay === null;
}

// Starts the picking, with the learner's guess at the last fruit (null if skipped).
/** @param {string | null} guess */
function begin(guess) {
  if (open === null) return;
  predict(open.exercise, guess);
  $('guess').hidden = true;
  open.tall = touch.matches;
  draw();
  say(guess === null ? 'No guess. Pick the fruit that goes into the salad next.' :
    `Your guess: ${guess}. Pick the fruit that goes into the salad next.`);
  // A ring laid out for a finger starts at the screen's top, the feedback under it.
  if (open.tall) $('ring-drawing').scrollIntoView();
  ring.focusFruit(open.focused);
}

// The learner picks `name`.
/** @param {string} name */
function picked(name) {
  if (open === null || !$('guess').hidden || done(open.exercise)) return;
  answered(pick(open.exercise, name), name);
}

/**
 * Shows `verdict`: a turn taken is drawn with its walk and said with the step's sentence; a
 * wrong pick is crossed, said in one sentence, and Show me is offered.
 * @param {ReturnType<typeof pick>} verdict
 * @param {string | null} [name]
 */
function answered(verdict, name = null) {
  if (verdict === null || open === null) return;
  if (verdict.kind === 'right') {
    const step = open.replay.steps[open.exercise.turn - 1];
    $('show-me').hidden = true;
    $('hint').hidden = true;
    open.wrong = null;
    draw({ walk: true });
    say(`${verdict.sentence} ${step.sentence}`);
    if (done(open.exercise)) finish();
    return;
  }
  if (verdict.kind !== 'unread') {
    // The hint, once a turn, comes before the answer itself.
    if ($('show-me').hidden) $('hint').hidden = false;
    $('show-me').hidden = false;
  }
  open.wrong = verdict.kind === 'unread' ? null : name;
  draw();
  say(verdict.sentence);
}

// Ends the exercise: shows the summary, Try again and Another count, and unfolds the
// conversation.
function finish() {
  if (open === null) return;
  const summary = summaryOf(open.exercise);
  $('summary').textContent = summary.sentence;
  $('exercise-end').hidden = false;
  $('places-form').hidden = true;
  unfold();
  say(`${$('feedback').textContent} ${summary.sentence}`);
  ring.unfocusable();
  $('try-again').focus();
}

/** @param {App} theApp the app whose exercise mode this view shows */
export function wire(theApp) {
  app = theApp;
  $('guess').addEventListener('submit', (event) => {
    event.preventDefault();
    begin($('guess-fruit').value || null);
  });
  $('guess-skip').addEventListener('click', () => begin(null));
  wireRing();
  wireResize();
  wireButtons();
  wireForms();
}

// The ring's keys and clicks while a learner picks.
function wireRing() {
  $('ring-fruits').addEventListener('keydown', (event) => {
    const place = /** @type {Element} */ (event.target).closest('.fruit');
    if (open === null || place === null) return;
    const names = open.listed;
    const at = names.indexOf(place.dataset.name ?? '');
    /** @type {Record<string, number>} */
    const moves = {
      ArrowDown: at + 1, ArrowRight: at + 1, ArrowUp: at - 1, ArrowLeft: at - 1,
      Home: 0, End: names.length - 1,
    };
    if (event.key in moves) {
      event.preventDefault();
      open.focused = names[(moves[event.key] + names.length) % names.length];
      ring.focusFruit(open.focused);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      picked(names[at]);
    }
  });
  $('ring-fruits').addEventListener('click', (event) => {
    const place = /** @type {Element} */ (event.target).closest('.fruit');
    if (open === null || place === null || place.dataset.name === undefined) return;
    open.focused = place.dataset.name;
    picked(place.dataset.name);
  });
}

// A screen resized while a finger picks lays the ring out anew for its new shape, the wrong
// pick's cross kept. A phone turned (a new width) also brings the ring back to the screen's
// top if it no longer stands wholly on the screen; a new height alone, as when a phone's
// address bar hides while the learner scrolls to read, leaves the page where it is.
function wireResize() {
  let width = window.innerWidth;
  window.addEventListener('resize', () => {
    const turned = window.innerWidth !== width;
    width = window.innerWidth;
    if (open === null || !open.tall || done(open.exercise)) return;
    draw();
    const box = $('ring-drawing').getBoundingClientRect();
    const cut = box.top < 0 || box.bottom > window.innerHeight;
    if (turned && cut) $('ring-drawing').scrollIntoView();
  });
}

// Show me, Present, Try again, Another count, Back to the replay, Copy link.
function wireButtons() {
  $('show-me').addEventListener('click', () => {
    if (open === null || showMe(open.exercise) === null) return;
    $('show-me').hidden = true;
    $('hint').hidden = true;
    open.wrong = null;
    draw({ walk: true });
    say(`Shown: ${open.replay.steps[open.exercise.turn - 1].sentence}`);
    if (done(open.exercise)) finish();
    else ring.focusFruit(open.focused);
  });
  $('hint').addEventListener('click', () => {
    const hint = open === null ? null : hintOf(open.exercise);
    if (open === null || hint === null) return;
    $('hint').hidden = true;
    say([hint, lapsNow(open.exercise) ?? ''].join(' ').trim());
    ring.focusFruit(open.focused);
  });
  $('present-exercise').addEventListener('click', togglePresent);
  $('try').addEventListener('click', () => app.enter('exercise'));
  $('try-again').addEventListener('click', () => app.enter('exercise'));
  $('leave').addEventListener('click', () => {
    app.enter('replay');
    $('play').focus();
  });
  $('another-try').addEventListener('click', () => {
    $('try-first').textContent = open?.replay.first ?? '';
    $('try-count').hidden = false;
    $('try-count-field').focus();
    $('try-count-field').select();
  });
  // Copy link: the address that opens this exercise.
  $('try-link').addEventListener('click', () => {
    if (open !== null) copyLink(open.replay.first, open.replay.count, 'try', say);
  });
}

// The places field: how many places on the count ends, after its whole rounds.
function wireForms() {
  $('places-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (open === null) return;
    const field = $('places-on');
    const verdict = answerPlaces(open.exercise, field.value);
    answered(verdict);
    if (verdict?.kind !== 'unread') field.value = '';
  });
}

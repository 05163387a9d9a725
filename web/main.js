// @ts-check
// The page's entry: one app state over the real program runner, and the views it tells. The
// program starts as soon as the page loads, with the answers of a run link in the address
// (`#apple/3/10`) if it has one. The build bundles this module and all it imports into the
// one classic script that the page loads, so nothing here is a name on the window.

import { createApp } from './app.js';
import { linkOf } from './conversation.js';
import * as conversation from './conversation-view.js';
import { $ } from './dom.js';
import * as exercise from './exercise-view.js';
import * as replay from './replay-view.js';
import { drawRing } from './ring-view.js';
import { createRunner } from './runner.js';
import * as table from './table-view.js';

/** @typedef {import('./app.js').AppRun} AppRun */

// Says in the ring's section why a run from a count form made no replay, or no exercise.
/**
 * @param {AppRun} run
 * @param {string} ending
 */
function noSalad(run, ending) {
  if (run.replay !== null || !conversation.fromForm(run)) return;
  const what = run.exercise ? 'exercise' : 'replay';
  $('no-replay').textContent = `No ${what} of this run, as it made no salad: ${ending}`;
  $('no-replay').hidden = false;
}

// Offers the count form that started `run` again with its count selected, so that typing
// replaces it; an exercise that opened has the focus instead.
/** @param {AppRun} run */
function offerCountAgain(run) {
  if (run.source === 'form') $('another-count').select();
  else if (run.source === 'exercise-form' && run.replay === null) $('try-count-field').select();
}

/** @type {import('./app.js').Views} */
const views = {
  fresh: (run) => {
    conversation.freshConversation(run);
    drawRing([]);
    replay.clearReplay(run.source === 'form');
    exercise.clearExercise(run.source === 'exercise-form');
    table.offerTable(null);
  },
  echo: conversation.echo,
  output: conversation.output,
  listed: drawRing,
  ended: (run, ending, status) => {
    conversation.endConversation(run, ending, status);
    exercise.offerExercise(run);
    table.offerTable(run);
    noSalad(run, ending);
    offerCountAgain(run);
  },
  failed: conversation.failedToLoad,
  entered: (mode, run) => {
    if (mode === 'replay') replay.enterReplay(run);
    else if (mode === 'exercise') exercise.enterExercise(run);
  },
};

const runner = createRunner();
const app = createApp({ runner, views, clock: window });
conversation.wire(app);
replay.wire(app);
exercise.wire(app);
table.wire(app, runner);

// "Watch the ring" goes to the replay, leaving the exercise if it is open.
$('watch').addEventListener('click', () => {
  if (app.mode !== 'replay') app.enter('replay');
  $('ring').scrollIntoView({ block: 'start' });
  $('play').focus({ preventScroll: true });
});

// Try another count: the last replay's first fruit and the typed count, sent as ordinary
// answers. The form, its count and the focus stay; an empty count sends nothing.
$('another').addEventListener('submit', (event) => {
  event.preventDefault();
  const first = replay.lastFirst();
  const count = $('another-count').value;
  if (first === null) return;
  if (count.trim() === '') {
    $('no-replay').textContent = 'Type a count first: nothing was sent to the program.';
    $('no-replay').hidden = false;
    return;
  }
  app.start([first, count], { source: 'form' });
});

/**
 * Shows `told` in `note`, each of the link's `answers` in it isolated (`bdi`), so that an
 * answer written right to left, or holding a direction's override, turns no other words.
 * @param {HTMLElement} note
 * @param {string} told
 * @param {string[]} answers
 */
function showNote(note, told, answers) {
  /** @type {(string | HTMLElement)[]} */
  const parts = [];
  let from = 0;
  for (const answer of answers) {
    const at = told.indexOf(`“${answer}”`, from);
    if (at < 0) continue;
    const isolated = document.createElement('bdi');
    isolated.textContent = answer;
    parts.push(told.slice(from, at + 1), isolated);
    from = at + 1 + answer.length;
  }
  note.replaceChildren(...parts, told.slice(from));
}

// Starts the run a link asks for: its answers sent as if typed, the replay opened at its step
// or as an exercise, and a note above the conversation saying what the page did with the
// link. Returns whether the address held a run link.
function startFromLink() {
  const link = linkOf(location.hash);
  const note = $('link-note');
  note.hidden = link === null;
  if (link === null) return false;
  showNote(note, link.told, link.answers);
  app.start(link.answers, { source: 'link', openAt: link.step, exercise: link.exercise });
  return true;
}
window.addEventListener('hashchange', startFromLink);
if (!startFromLink()) app.start();

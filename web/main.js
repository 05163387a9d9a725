// @ts-check
// The page's entry: one app state over the real program runner, and the views it tells. The
// program starts as soon as the page loads, with the answers of a run link in the address
// (`#apple/3/10`) if it has one. The build bundles this module and all it imports into the
// one classic script that the page loads, so nothing here is a name on the window.

import { createApp } from './app.js';
import * as conversation from './conversation-view.js';
import { $ } from './dom.js';
import * as exercise from './exercise-view.js';
import { followLink } from './links.js';
import * as replay from './replay-view.js';
import { drawRing } from './ring-view.js';
import * as rule from './rule-page.js';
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
    else if (mode === 'rule') rule.enterRule(run);
  },
};

const runner = createRunner();
const app = createApp({ runner, views, clock: window });
conversation.wire(app);
replay.wire(app);
exercise.wire(app);
table.wire(app, runner);
rule.wire(app, runner);

// "Watch the ring" goes to the replay, leaving the exercise if it is open.
$('watch').addEventListener('click', () => {
  if (app.mode !== 'replay') app.enter('replay');
  $('ring').scrollIntoView({ block: 'start' });
  $('play').focus({ preventScroll: true });
});

/**
 * Wires a count form: the first fruit that `first` gives and the count typed, sent as ordinary
 * answers to a run from `source`. An empty count sends nothing, and says so.
 * @param {string} form
 * @param {string} field
 * @param {() => string | null} first
 * @param {'form' | 'exercise-form'} source
 */
function wireCountForm(form, field, first, source) {
  $(form).addEventListener('submit', (event) => {
    event.preventDefault();
    const fruit = first();
    const count = /** @type {HTMLInputElement} */ ($(field)).value;
    if (fruit === null) return;
    if (count.trim() === '') {
      $('no-replay').textContent = 'Type a count first: nothing was sent to the program.';
      $('no-replay').hidden = false;
      return;
    }
    app.start([fruit, count], { source, exercise: source === 'exercise-form' });
  });
}
// Try another count, beside the ring, with the last replay's first fruit; the exercise's
// Another count with its own, whose replay opens as an exercise.
wireCountForm('another', 'another-count', replay.lastFirst, 'form');
wireCountForm('try-count', 'try-count-field', () => $('try-first').textContent || null,
              'exercise-form');

window.addEventListener('hashchange', () => followLink(app));
if (!followLink(app)) app.start();

// @ts-check
// The replay's view: once the program has announced its salad, the ring replays the removal
// step by step (replay.js derives the steps from the output), with Restart, Step back, Step,
// Play, End, a speed, Go to step, Present and Copy link. Each press is one transition of the
// app's step: it cancels what the last one scheduled, then stands on its step at once, though
// its walk may still be drawn. The exercise draws its turns through stepMarks and walkTo too.

import { $, made } from './dom.js';
import { copyLink, linkStepsKnown } from './links.js';
import { fullRingSentence, fruitsLeft } from './replay.js';
import * as ring from './ring-view.js';
import { ringName } from './ring-view.js';

/** @typedef {import('./app.js').App} App */
/** @typedef {import('./app.js').AppRun} AppRun */
/** @typedef {import('./replay.js').Replay} Replay */
/** @typedef {import('./ring-view.js').RingMarks} RingMarks */

/** @type {App} */
let app;
/**
 * The replay offered and where it stands: the step drawn (0: the full ring), whether it plays
 * or fills the screen, and the run it was first offered for.
 * @type {{ replay: Replay | null, step: number, playing: boolean, presenting: boolean,
 *          openedFor: AppRun | null }}
 */
const player = { replay: null, step: 0, playing: false, presenting: false, openedFor: null };

// Milliseconds per step while playing, by speed. A walk takes at most 60 % of that, and at
// most an eighth per fruit, so each speed keeps its own pace at any count.
/** @type {Record<string, number>} */
const paces = { slow: 4000, normal: 2000, fast: 800 };
export const pace = () => paces[$('speed').value] ?? paces.normal;
const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
const replayButtons = ['restart', 'back', 'step', 'play', 'end'];

/**
 * The marks of step `n` of `replay` (0: the full ring): the fruits taken with their turns and,
 * unless `walk` is false, step n's walk with its numbers, the chosen fruit keeping the count's
 * last number and the pointer.
 * @param {Replay} replay
 * @param {number} n
 * @param {{ walk?: boolean, label?: string }} [options]
 * @returns {RingMarks}
 */
export function stepMarks(replay, n, { walk = true, label = ringName } = {}) {
  const { steps } = replay;
  const taken = new Map(steps.slice(0, n).map((step, i) => [step.chosen, i + 1]));
  const current = n > 0 && walk ? steps[n - 1] : null;
  return {
    taken, counted: current?.counted ?? [], at: current?.chosen ?? null,
    chosen: current?.chosen ?? null, last: current?.last ?? false,
    laps: lapsOf(replay, current), label, picking: null,
  };
}

/**
 * The whole laps that `step` of `replay` goes round at once, for the lap counter; null for no
 * step.
 * @param {Replay} replay
 * @param {Replay['steps'][number] | null} step
 */
const lapsOf = (replay, step) =>
  step === null ? null : { rounds: step.rounds, size: step.size, count: replay.count };

/**
 * Draws step `n`'s walk fruit by fruit at the speed's pace, each frame through `dress`, then
 * `rest`; drawn at once when motion is unwelcome or the step walks nothing.
 * @param {Replay} replay
 * @param {number} n
 * @param {RingMarks} rest
 * @param {(marks: RingMarks) => RingMarks} [dress]
 */
export function walkTo(replay, n, rest, dress = (marks) => marks) {
  const step = replay.steps[n - 1];
  if (reducedMotion.matches || step === undefined || step.counted.length === 0) {
    ring.render(rest);
    return;
  }
  const before = { ...stepMarks(replay, n - 1, { walk: false, label: rest.label }), laps: lapsOf(replay, step) };
  ring.render(dress(before));
  const each = Math.min(pace() / 8, (pace() * 0.6) / step.counted.length);
  step.counted.forEach(({ name }, i) => app.later(() => ring.render(dress({
    ...before, counted: step.counted.slice(0, i + 1), at: name,
  })), each * i));
  app.later(() => ring.render(rest), each * step.counted.length);
}

/**
 * "The salad, in order": the first `n` steps' fruits; "Not made yet" only where Step or Play
 * can make it.
 * @param {Replay | null} replay
 * @param {number} n
 */
export function showOrder(replay, n) {
  $('order').replaceChildren(...(replay?.steps ?? []).slice(0, n).map((step, i) =>
    made('li', {}, `#${i + 1} ${step.chosen}${step.last ? ' (the last)' : ''}`)));
  $('order-empty').hidden = n > 0 || app.mode !== 'replay';
}

// Whether a replay button may be pressed now. Unavailable buttons keep the focus
// (aria-disabled, not disabled), so the arrow keys go on working from them.
/** @param {string} id */
const enabled = (id) => $(id).getAttribute('aria-disabled') !== 'true';
/**
 * @param {string} id
 * @param {boolean} on
 */
function enable(id, on) {
  if (on) $(id).removeAttribute('aria-disabled');
  else $(id).setAttribute('aria-disabled', 'true');
}

/**
 * The words of step `n` and the controls' states: how many fruits are left, the step in a
 * sentence (the whole walk behind a disclosure when the sentence shortens it), and the slider.
 * @param {Replay} replay
 * @param {number} n
 */
function drawWords(replay, n) {
  const { steps } = replay;
  const current = n > 0 ? steps[n - 1] : null;
  const size = player.openedFor?.listed.length ?? 0;
  $('fruits-left').textContent = current === null ?
    `The full ring: ${size} fruits, before step 1 of ${steps.length}.` :
    `Step ${n} of ${steps.length}: ${fruitsLeft(current.left)}.`;
  $('step-told').textContent = current === null ? fullRingSentence(size) : current.sentence;
  $('walk').hidden = current?.walkInFull == null;
  $('walk-in-full').textContent = current?.walkInFull ?? '';
  for (const id of ['restart', 'back']) enable(id, n > 0);
  for (const id of ['step', 'end']) enable(id, n < steps.length);
  const slider = $('go-to');
  slider.value = String(n);
  slider.setAttribute('aria-valuetext', current === null ? 'the full ring' :
    `step ${n} of ${steps.length}`);
}

/**
 * Goes to step `n` as one transition. With `walk`, when the move is one step forward, the
 * count walks fruit by fruit. `say` is what a screen reader hears: the sentence (true), a
 * short cue ('cue'), or nothing.
 * @param {number} n
 * @param {{ walk?: boolean, say?: boolean | 'cue' }} [options]
 */
function goTo(n, { walk = false, say = true } = {}) {
  const { replay } = player;
  if (replay === null) return;
  app.leaveStep();
  const from = player.step;
  player.step = n;
  drawWords(replay, n);
  showOrder(replay, n);
  const step = n > 0 ? replay.steps[n - 1] : null;
  if (say === 'cue') $('step-said').textContent = step?.cue ?? '';
  else if (say) $('step-said').textContent = $('step-told').textContent;
  const label = n === replay.steps.length ?
    `${ringName} The last fruit was ${replay.steps[n - 1].chosen}.` : ringName;
  const rest = stepMarks(replay, n, { label });
  if (walk && n === from + 1) walkTo(replay, n, rest);
  else ring.render(rest);
}

/** @param {boolean} on whether the replay plays; its button says what a press does */
function setPlaying(on) {
  player.playing = on;
  $('play').textContent = on ? 'Pause' : 'Play';
}

// Play: a step at each beat of the speed chosen, from the step after this one (from the full
// ring when at the end), each said as a short cue; the replay stops by itself at its end.
function playNext() {
  if (player.replay === null) return;
  if (player.step === player.replay.steps.length) {
    setPlaying(false);
    $('step-said').textContent = $('step-told').textContent;
    return;
  }
  goTo(player.step + 1, { walk: true, say: 'cue' });
  app.later(playNext, pace());
}

// The presentation view: the ring and its controls (the replay's, the exercise's or the
// working's) fill the
// screen, labels scaled with it; Escape (or the same button) returns.
/** @param {boolean} on */
function present(on) {
  player.presenting = on;
  $('stage').classList.toggle('presenting', on);
  for (const id of ['present', 'present-exercise', 'present-rule']) {
    $(id).textContent = on ? 'Leave presentation' : 'Present';
  }
}

/** Present, in the replay or the exercise: enters the presentation view or leaves it. */
export const togglePresent = () => present(!player.presenting);

/**
 * Enters the replay of `run`: from the step its link asked for when first offered, else from
 * the full ring. Leaving it stops Play and hides its controls.
 * @param {AppRun} run
 */
export function enterReplay(run) {
  if (run.replay === null) return;
  player.replay = run.replay;
  const at = player.openedFor === run ? 0 : run.openAt;
  if (player.openedFor !== run && run.source === 'link') linkStepsKnown(run.replay.steps.length);
  player.openedFor = run;
  $('fact-first').textContent = run.replay.first;
  $('fact-count').textContent = `${run.replay.count}, as the program read it`;
  $('another-first').textContent = run.replay.first;
  $('go-to').max = String(run.replay.steps.length);
  for (const part of ['facts', 'replay', 'another']) $(part).hidden = false;
  goTo(Math.min(at, run.replay.steps.length), { say: false });
  app.onLeave('mode', () => {
    setPlaying(false);
    $('replay').hidden = true;
  });
}

/**
 * Empties the replay for a fresh run: no steps, its parts hidden; the count form stays when
 * `keepForm`.
 * @param {boolean} keepForm
 */
export function clearReplay(keepForm) {
  player.replay = null;
  player.step = 0;
  present(false);
  for (const part of ['replay', 'facts', 'no-replay']) $(part).hidden = true;
  if (!keepForm) $('another').hidden = true;
  showOrder(null, 0);
  $('link-told').textContent = '';
}

/** The first fruit of the replay last offered, or null before the first. */
export const lastFirst = () => player.openedFor?.replay?.first ?? null;

/**
 * Wires the replay's controls to `app`: each press (and each repeat of a held key) is one
 * transition.
 * @param {App} theApp
 */
export function wire(theApp) {
  app = theApp;
  /** @type {Record<string, () => number>} */
  const moves = {
    restart: () => 0,
    back: () => player.step - 1,
    step: () => player.step + 1,
    end: () => player.replay?.steps.length ?? 0,
  };
  for (const [id, target] of Object.entries(moves)) {
    $(id).addEventListener('click', () => {
      if (player.replay === null || !enabled(id)) return;
      setPlaying(false);
      goTo(target(), { walk: id === 'step' });
    });
  }
  $('play').addEventListener('click', () => {
    if (player.replay === null) return;
    if (player.playing) {
      setPlaying(false);
      goTo(player.step);
      return;
    }
    if (player.step === player.replay.steps.length) goTo(0, { say: false });
    setPlaying(true);
    playNext();
  });
  // On a new speed, the walk under way is drawn finished, and Play goes on at the new pace.
  $('speed').addEventListener('change', () => {
    if (player.replay === null) return;
    goTo(player.step, { say: false });
    if (player.playing) app.later(playNext, pace());
  });
  $('go-to').addEventListener('input', () => {
    if (player.replay === null) return;
    setPlaying(false);
    goTo(Number($('go-to').value));
  });
  wireKeys();
}

// The arrow keys, Home and End on a replay button; Escape leaves the presentation.
function wireKeys() {
  /** @type {Record<string, string>} */
  const keyMoves = { ArrowLeft: 'back', ArrowRight: 'step', Home: 'restart', End: 'end' };
  for (const id of replayButtons) {
    $(id).addEventListener('keydown', (event) => {
      const move = keyMoves[event.key];
      if (move === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      $(move).click();
    });
  }
  $('present').addEventListener('click', togglePresent);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && player.presenting) present(false);
  });
  // Copy link: the address of this run at this step.
  $('copy-link').addEventListener('click', () => {
    const { replay } = player;
    if (replay === null) return;
    copyLink(replay.first, replay.count, player.step, (sentence) => {
      $('link-told').textContent = sentence;
    });
  });
}

// @ts-check
// The exercise's logic, without the DOM: turn by turn, the learner picks the fruit that goes
// into the salad next, judged against the order the program announced and the count replay.js
// recovers. A wrong pick gets one sentence, derived from the run, saying why (a fruit already
// in the salad, counting from the fruit taken last, the wrong distance); when the count exceeds
// the fruits left, the learner may instead give the places left after the whole rounds.
// page.js and exercise-page.js put it on the ring; web/test/exercise_test.mjs checks it against
// the Linux program's runs.

import { ordinal } from './words.js';

/** @typedef {import('./replay.js').Replay} Replay */

/**
 * An exercise under way, a plain record.
 * @typedef {object} Exercise
 * @property {string[]} listed the ring as the program listed it
 * @property {string[]} order the order the program announced
 * @property {number} count the count the program read
 * @property {string[]} ring the fruits still in the ring, in ring order
 * @property {number} start where counting starts: the index in `ring` of the fruit after the
 *   one taken last
 * @property {number} turn the turn to find next, an index into `order`
 * @property {boolean} missed whether this turn had a wrong pick
 * @property {string[]} found the turns found at the first try
 * @property {string[]} foundLater the turns found after a wrong pick
 * @property {string[]} shown the turns shown
 * @property {string | null | undefined} prediction the guess at the last fruit (null: skipped)
 */

/**
 * Starts the exercise on the run with ring `listed` and replay `replay` (replay.js): its first
 * fruit is already in the salad; the learner finds the rest.
 * @param {string[]} listed
 * @param {Replay} replay
 * @returns {Exercise}
 */
export function startExercise(listed, replay) {
  const order = replay.steps.map((step) => step.chosen);
  const ring = listed.filter((name) => name !== order[0]);
  return {
    listed, order, count: replay.count, ring, start: listed.indexOf(order[0]) % ring.length,
    turn: 1, missed: false, found: [], foundLater: [], shown: [], prediction: undefined,
  };
}

/**
 * Whether every turn has been found or shown.
 * @param {Exercise} exercise
 */
export const done = (exercise) => exercise.turn === exercise.order.length;
/**
 * The fruit taken last, after which counting starts.
 * @param {Exercise} exercise
 */
const lastTaken = (exercise) => exercise.order[exercise.turn - 1];

/**
 * Records the learner's guess at the last fruit (`name`; null if skipped).
 * @param {Exercise} exercise
 * @param {string | null} name
 */
export function predict(exercise, name) {
  exercise.prediction = name;
}

/**
 * Splits the count into whole rounds of the fruits left and the places after them (1 to the
 * fruits left).
 * @param {Exercise} exercise
 */
function roundsOf(exercise) {
  const size = exercise.ring.length;
  const rounds = Math.floor((exercise.count - 1) / size);
  return { size, rounds, rest: exercise.count - rounds * size };
}

/**
 * How far past the fruit taken last `name` lies among the fruits left (1: the next one); 0 if
 * it is in the salad.
 * @param {Exercise} exercise
 * @param {string} name
 */
export function placesOn(exercise, name) {
  const at = exercise.ring.indexOf(name);
  if (at < 0) return 0;
  return ((at - exercise.start + exercise.ring.length) % exercise.ring.length) + 1;
}

/**
 * The fruit `places` past the fruit taken last (1 to the fruits left).
 * @param {Exercise} exercise
 * @param {number} places
 */
const fruitOn = (exercise, places) =>
  exercise.ring[(exercise.start + places - 1) % exercise.ring.length];

/**
 * The count on the ring as it stands, in words: the count alone, or its rounds and the places
 * after them, as the replay words it.
 * @param {Exercise} exercise
 */
function countInWords(exercise) {
  const { size, rounds, rest } = roundsOf(exercise);
  if (rounds === 0) return `the count is ${exercise.count}`;
  const times = rounds === 1 ? 'once' : `${rounds} times`;
  return `the count is ${exercise.count}: round the ${size} fruits ${times} ` +
    `(${rounds * size}), then ${rest} more`;
}

/**
 * Moves the turn's fruit into the salad, recorded as found (first try or after a wrong pick)
 * or, if `shown`, as shown; then advances the turn.
 * @param {Exercise} exercise
 * @param {boolean} shown
 */
function take(exercise, shown) {
  const name = exercise.order[exercise.turn];
  const at = exercise.ring.indexOf(name);
  if (shown) exercise.shown.push(name);
  else if (exercise.missed) exercise.foundLater.push(name);
  else exercise.found.push(name);
  exercise.ring.splice(at, 1);
  exercise.start = at % exercise.ring.length;
  exercise.turn += 1;
  exercise.missed = false;
}

/**
 * Judges the pick of `name` for this turn: a right one goes into the salad; a wrong one stays
 * and the verdict says why in one sentence. Verdict kinds: 'right', 'taken' (already in the
 * salad), 'start' (counted from the fruit taken last, not the one after) or 'distance' (any
 * other fruit in the ring).
 * @param {Exercise} exercise
 * @param {string} name
 */
export function pick(exercise, name) {
  if (done(exercise)) return null;
  const from = lastTaken(exercise);
  const places = placesOn(exercise, name);
  if (name === exercise.order[exercise.turn]) {
    take(exercise, false);
    return { kind: 'right', sentence: `Right: ${name}.` };
  }
  exercise.missed = true;
  if (places === 0) {
    return {
      kind: 'taken',
      sentence: `${name} is already in the salad: taken fruits are passed over.`,
    };
  }
  // Counting from the fruit taken last lands one place short, modulo whole rounds (a count of
  // 1 has no such place: its remainder is -1).
  if (places === ((exercise.count - 2) % exercise.ring.length) + 1) {
    return {
      kind: 'start',
      sentence: `You counted from ${from}; counting starts at the fruit after the last one ` +
        `taken, ${fruitOn(exercise, 1)}.`,
    };
  }
  return {
    kind: 'distance',
    sentence: `${name} is ${places} on from ${from}; ${countInWords(exercise)}.`,
  };
}

/**
 * Whether this turn may be answered with the places after the whole rounds, i.e. the count
 * exceeds the fruits left.
 * @param {Exercise} exercise
 */
export const roundsAsked = (exercise) => !done(exercise) && roundsOf(exercise).rounds > 0;

/**
 * Judges `text` as the answer to "how many places on, after the whole rounds": right takes
 * the turn's fruit; wrong gives a 'distance' verdict; anything but a number from 1 to the
 * fruits left gives 'unread', which counts as no pick.
 * @param {Exercise} exercise
 * @param {string} text
 */
export function answerPlaces(exercise, text) {
  if (done(exercise)) return null;
  const { size, rest } = roundsOf(exercise);
  const places = /^\s*\d+\s*$/.test(text) ? Number(text) : NaN;
  if (!(places >= 1 && places <= size)) {
    return {
      kind: 'unread',
      sentence: `Say a whole number from 1 to ${size}: the places on after the whole rounds.`,
    };
  }
  const name = exercise.order[exercise.turn];
  if (places === rest) {
    take(exercise, false);
    return { kind: 'right', sentence: `Right: ${rest} on is ${name}.` };
  }
  exercise.missed = true;
  return {
    kind: 'distance',
    sentence: `${places} on from ${lastTaken(exercise)} is ${fruitOn(exercise, places)}; ` +
      `${countInWords(exercise)}.`,
  };
}

/**
 * "Show me": the turn's fruit goes into the salad as shown, not found. Returns its name.
 * @param {Exercise} exercise
 */
export function showMe(exercise) {
  if (done(exercise)) return null;
  const name = exercise.order[exercise.turn];
  take(exercise, true);
  return name;
}

/**
 * The accessible name of `name`'s control: in the salad with its turn, or in the ring with
 * its distance past the fruit taken last.
 * @param {Exercise} exercise
 * @param {string} name
 */
export function fruitName(exercise, name) {
  const places = placesOn(exercise, name);
  if (places === 0) {
    const turn = exercise.order.indexOf(name) + 1;
    return `${name}, in the salad, ${ordinal(turn)}`;
  }
  return `${name}, in the ring, ${places} after ${lastTaken(exercise)}`;
}

/**
 * The exercise's summary: the turns after the first, how many were found at the first try
 * and after a wrong pick, which were shown, the last fruit and whether the guess was right;
 * and all that as one sentence.
 * @param {Exercise} exercise
 */
export function summaryOf(exercise) {
  const steps = exercise.order.length - 1;
  const last = exercise.order[exercise.order.length - 1];
  const { found, foundLater, shown, prediction } = exercise;
  const said = [`You found ${found.length} of the ${steps} fruits after the first at the ` +
    `first try${foundLater.length > 0 ? `, and ${foundLater.length} after a wrong pick` : ''}.`];
  said.push(shown.length === 0 ? 'None was shown.' :
    `${shown.length === 1 ? '1 was' : `${shown.length} were`} shown: ${shown.join(', ')}.`);
  if (!prediction) said.push(`You made no guess at the last fruit; it was ${last}.`);
  else if (prediction === last) said.push(`You guessed that ${last} would be last, and it was.`);
  else said.push(`You guessed that ${prediction} would be last; it was ${last}.`);
  return {
    steps, found: found.length, foundLater: foundLater.length, shown: shown.slice(),
    last, predicted: prediction === last,
    sentence: said.join(' '),
  };
}

// @ts-check
// The exercise's logic, without the DOM: turn by turn, the learner picks the fruit that goes
// into the salad next, judged against the order the program announced and the count replay.js
// recovers. A wrong pick is told as the slip that explains it, tried in a fixed order (a fruit
// already in the salad, counting the fruits in the salad, counting from the fruit taken last,
// one too far, the wrong way round, laps of the wrong ring size), or else as its distance; when
// the count exceeds the fruits left, the learner may instead give the places left after the
// whole laps, and a place is judged as the fruit it lands on. exercise-view.js puts it on the
// ring; web/test/exercise_test.mjs checks it against the Linux program's runs.

import { inWords, lapsInWords, ordinal } from './words.js';

/** @typedef {import('./replay.js').Replay} Replay */

/**
 * A wrong answer of one turn: the fruit it names (null for a place of 0) and its kind.
 * @typedef {{ turn: number, name: string | null, kind: string }} Slip
 */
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
 * @property {Slip[]} slips the wrong answers so far, each fruit once a turn
 * @property {string | null | undefined} prediction the guess at the last fruit (null: skipped)
 */
/**
 * What an answer gets: its kind ('right', 'unread' or the kind of slip) and one sentence.
 * @typedef {{ kind: string, sentence: string }} Verdict
 */

/**
 * The kinds of slip in the order they are tried, each with its words in the end's summary.
 * 'taken' is a fruit already in the salad; 'zero' a place of 0 where the count is a multiple
 * of the fruits left; 'distance' what no slip explains.
 */
export const slipKinds = Object.freeze({
  taken: 'picking a fruit already in the salad',
  counted: 'counting fruits already in the salad',
  start: 'counting from the fruit taken last',
  far: 'going one too far',
  backwards: 'counting the wrong way round',
  size: 'laps of the wrong ring size',
  zero: 'a remainder of 0',
  distance: 'another distance',
});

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
    turn: 1, missed: false, found: [], foundLater: [], shown: [], slips: [],
    prediction: undefined,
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
 * Splits the count into whole laps of `size` fruits (the fruits left, unless given) and the
 * places after them (1 to `size`).
 * @param {Exercise} exercise
 * @param {number} [size]
 */
function roundsOf(exercise, size = exercise.ring.length) {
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
 * Where a count that is a multiple of the fruits left ends, in words; empty for any other.
 * @param {Exercise} exercise
 */
function zeroInWords(exercise) {
  const { count } = exercise;
  const size = exercise.ring.length;
  if (count % size !== 0) return '';
  return `${count} = ${count / size} × ${size}: the count ends on the ${ordinal(size)} fruit ` +
    'of its last lap, not on 0';
}

/**
 * The count on the ring as it stands, in words: the count alone, or its laps and the places
 * after them, as the replay words them.
 * @param {Exercise} exercise
 */
function countInWords(exercise) {
  const { size, rounds } = roundsOf(exercise);
  if (rounds === 0) return `the count is ${exercise.count}`;
  const zero = zeroInWords(exercise);
  return `the count is ${exercise.count}: ${lapsInWords(exercise.count, size, rounds)}` +
    `${zero === '' ? '' : `; ${zero}`}`;
}

/**
 * The count's laps on the ring as it stands, as a sentence for the view ("999 with 26 fruits
 * left: 38 laps (38 × 26 = 988), then 999 − 988 = 11 more."), a multiple of the fruits left
 * explained; null when the count goes round no whole lap, or when the salad is made.
 * @param {Exercise} exercise
 * @returns {string | null}
 */
export function lapsNow(exercise) {
  if (done(exercise)) return null;
  const { size, rounds } = roundsOf(exercise);
  if (rounds === 0) return null;
  const zero = zeroInWords(exercise);
  return `${exercise.count} with ${size} fruits left: ` +
    `${lapsInWords(exercise.count, size, rounds)}.${zero === '' ? '' : ` ${zero}.`}`;
}

/**
 * The hint short of Show me: the fruit that the count's 1 falls on ("Count 1 is STRAWBERRY.");
 * null when the salad is made.
 * @param {Exercise} exercise
 * @returns {string | null}
 */
export function hintOf(exercise) {
  if (done(exercise)) return null;
  return `Count 1 is ${fruitOn(exercise, 1)}.`;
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
 * Where the count ends when the fruits in the salad are counted too, over the whole list, and
 * the fruits in the salad that such a walk counts.
 * @param {Exercise} exercise
 */
function countedTaken(exercise) {
  const { listed, count, ring } = exercise;
  const from = listed.indexOf(lastTaken(exercise));
  const walked = Array.from({ length: Math.min(count, listed.length) },
                            (_, i) => listed[(from + 1 + i) % listed.length]);
  return {
    end: listed[(from + count) % listed.length],
    counted: walked.filter((name) => !ring.includes(name)),
  };
}

/**
 * The slip of counting fruits in the salad, if it lands on `name`, naming those counted.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {string | null}
 */
function countedSlip(exercise, name) {
  const { end, counted } = countedTaken(exercise);
  if (end !== name) return null;
  const which = counted.length <= 3 ? inWords(counted) : `${counted.length} of them`;
  return `Counting ${exercise.count} with the fruits already in the salad (${which}) ends on ` +
    `${name}; taken fruits are passed over, not counted.`;
}

/**
 * The slip of laps of the wrong ring size (the fruits left before the last one was taken, or
 * the whole list) for a count longer than the fruits left, if it lands on `name`.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {string | null}
 */
function sizeSlip(exercise, name) {
  const { size, rounds } = roundsOf(exercise);
  if (rounds === 0) return null;
  const { count } = exercise;
  for (const wrong of new Set([size + 1, exercise.listed.length])) {
    const other = roundsOf(exercise, wrong);
    if (other.rounds === 0 || fruitOn(exercise, ((other.rest - 1) % size) + 1) !== name) continue;
    return `${name} is where ${count} ends with laps of ${wrong}: ` +
      `${lapsInWords(count, wrong, other.rounds)}; but ${size} fruits are left: ` +
      `${lapsInWords(count, size, rounds)}.`;
  }
  return null;
}

/**
 * The slip of counting from the fruit taken last, which ends one short, if it lands on `name`.
 * A count of 1 so counted ends on the fruit taken last itself, at no place in the ring (the
 * remainder below is -1).
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {string | null}
 */
function startSlip(exercise, name) {
  const { count } = exercise;
  if (placesOn(exercise, name) !== ((count - 2) % exercise.ring.length) + 1) return null;
  return `You counted from ${lastTaken(exercise)}; counting starts at the fruit after the last ` +
    `one taken, ${fruitOn(exercise, 1)}.`;
}

/**
 * The slip of counting one place too far, if it lands on `name`.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {string | null}
 */
function farSlip(exercise, name) {
  const places = placesOn(exercise, name);
  if (places !== (exercise.count % exercise.ring.length) + 1) return null;
  return `${name} is one too far: it is ${places} on from ${lastTaken(exercise)}; ` +
    `${countInWords(exercise)}.`;
}

/**
 * The slip of counting the wrong way round, against the order of the list, if it lands on
 * `name`.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {string | null}
 */
function backwardsSlip(exercise, name) {
  const { count } = exercise;
  const size = exercise.ring.length;
  if (placesOn(exercise, name) !== size - ((count - 1) % size)) return null;
  return `${name} is ${count} back from ${lastTaken(exercise)}, the wrong way round: counting ` +
    'goes clockwise, in the order of the list.';
}

// The slips that a fruit in the ring is tried for, in this order; slipKinds lists them so.
const ringSlips = /** @type {const} */ ([
  ['counted', countedSlip], ['start', startSlip], ['far', farSlip],
  ['backwards', backwardsSlip], ['size', sizeSlip],
]);

/**
 * The verdict on `name`, a wrong answer this turn: the first slip, in the order of slipKinds,
 * that lands on it, or else its distance.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {Verdict}
 */
function wrongPick(exercise, name) {
  const places = placesOn(exercise, name);
  if (places === 0) {
    return { kind: 'taken', sentence: `${name} is already in the salad: taken fruits are ` +
      'passed over.' };
  }
  for (const [kind, slip] of ringSlips) {
    const sentence = slip(exercise, name);
    if (sentence !== null) return { kind, sentence };
  }
  return { kind: 'distance', sentence: `${name} is ${places} on from ${lastTaken(exercise)}; ` +
    `${countInWords(exercise)}.` };
}

/**
 * Records a wrong answer of this turn, naming `name` (null for none), once a turn.
 * @param {Exercise} exercise
 * @param {string | null} name
 * @param {Verdict} verdict
 * @returns {Verdict}
 */
function miss(exercise, name, verdict) {
  exercise.missed = true;
  const { turn, slips } = exercise;
  if (!slips.some((slip) => slip.turn === turn && slip.name === name)) {
    slips.push({ turn, name, kind: verdict.kind });
  }
  return verdict;
}

/**
 * Judges the pick of `name` for this turn: a right one goes into the salad; a wrong one stays
 * and the verdict says why in one sentence, as the slip that explains it (see slipKinds).
 * Null once the salad is made.
 * @param {Exercise} exercise
 * @param {string} name
 * @returns {Verdict | null}
 */
export function pick(exercise, name) {
  if (done(exercise)) return null;
  if (name === exercise.order[exercise.turn]) {
    take(exercise, false);
    return { kind: 'right', sentence: `Right: ${name}.` };
  }
  return miss(exercise, name, wrongPick(exercise, name));
}

/**
 * Whether this turn may be answered with the places after the whole laps, i.e. the count
 * exceeds the fruits left.
 * @param {Exercise} exercise
 */
export const roundsAsked = (exercise) => !done(exercise) && roundsOf(exercise).rounds > 0;

/**
 * Judges `text` as the answer to "how many places on, after the whole laps": right takes the
 * turn's fruit; any other place gets the verdict that picking its fruit gets; 0 where the
 * count is a multiple of the fruits left is the slip 'zero'; anything else but a number from
 * 1 to the fruits left gives 'unread', which counts as no pick. Null once the salad is made.
 * @param {Exercise} exercise
 * @param {string} text
 * @returns {Verdict | null}
 */
export function answerPlaces(exercise, text) {
  if (done(exercise)) return null;
  const { size, rest } = roundsOf(exercise);
  const places = /^\s*\d+\s*$/.test(text) ? Number(text) : NaN;
  if (places === 0 && roundsAsked(exercise) && zeroInWords(exercise) !== '') {
    return miss(exercise, null, { kind: 'zero', sentence: `${zeroInWords(exercise)}.` });
  }
  if (!(places >= 1 && places <= size)) {
    return {
      kind: 'unread',
      sentence: `Say a whole number from 1 to ${size}: the places on after the whole laps.`,
    };
  }
  const name = fruitOn(exercise, places);
  if (places === rest) {
    take(exercise, false);
    return { kind: 'right', sentence: `Right: ${rest} on is ${name}.` };
  }
  return miss(exercise, name, wrongPick(exercise, name));
}

/**
 * "Show me": the turn's fruit goes into the salad as shown, not found. Returns its name; null
 * once the salad is made.
 * @param {Exercise} exercise
 */
export function showMe(exercise) {
  if (done(exercise)) return null;
  const name = exercise.order[exercise.turn];
  take(exercise, true);
  return name;
}

/**
 * The accessible name of `name`'s control, holding what the drawing shows beside its dot: in
 * the salad with its turn, set off by a thin space as the drawing sets it ("APPLE #1, in the
 * salad"), or in the ring with its place in the
 * list, which says where it is without counting from the fruit taken last; and whether it was
 * picked wrongly this turn.
 * @param {Exercise} exercise
 * @param {string} name
 */
export function fruitName(exercise, name) {
  const { turn, slips, listed } = exercise;
  const wrong = slips.some((slip) => slip.turn === turn && slip.name === name) ?
    ', a wrong pick' : '';
  if (placesOn(exercise, name) === 0) {
    return `${name}\u2009#${exercise.order.indexOf(name) + 1}, in the salad${wrong}`;
  }
  return `${name}, in the ring, ${ordinal(listed.indexOf(name) + 1)} of ${listed.length} in ` +
    `the list${wrong}`;
}

/**
 * How often each kind of slip was made, in the order of slipKinds, and that in words ("going
 * one too far twice, counting from the fruit taken last once"); empty words for none.
 * @param {Slip[]} slips
 */
function slipsInWords(slips) {
  /** @type {Record<string, number>} */
  const made = {};
  for (const kind of Object.keys(slipKinds)) {
    const times = slips.filter((slip) => slip.kind === kind).length;
    if (times > 0) made[kind] = times;
  }
  const words = Object.entries(made).map(([kind, times]) =>
    `${slipKinds[/** @type {keyof typeof slipKinds} */ (kind)]} ` +
    `${times === 1 ? 'once' : times === 2 ? 'twice' : `${times} times`}`);
  return { made, words: words.join(', ') };
}

/**
 * The exercise's summary: the turns after the first, how many were found at the first try
 * and after a wrong pick, which were shown, the kinds of slip made and how often, the last
 * fruit and whether the guess was right; and all that as one paragraph.
 * @param {Exercise} exercise
 */
export function summaryOf(exercise) {
  const steps = exercise.order.length - 1;
  const last = exercise.order[exercise.order.length - 1];
  const { found, foundLater, shown, prediction } = exercise;
  const slips = slipsInWords(exercise.slips);
  const said = [`You found ${found.length} of the ${steps} fruits after the first at the ` +
    `first try${foundLater.length > 0 ? `, and ${foundLater.length} after a wrong pick` : ''}.`];
  said.push(shown.length === 0 ? 'None was shown.' :
    `${shown.length === 1 ? '1 was' : `${shown.length} were`} shown: ${shown.join(', ')}.`);
  if (slips.words !== '') said.push(`Your slips: ${slips.words}.`);
  if (!prediction) said.push(`You made no guess at the last fruit; it was ${last}.`);
  else if (prediction === last) said.push(`You guessed that ${last} would be last, and it was.`);
  else said.push(`You guessed that ${prediction} would be last; it was ${last}.`);
  return {
    steps, found: found.length, foundLater: foundLater.length, shown: shown.slice(),
    slips: slips.made, last, predicted: prediction === last, sentence: said.join(' '),
  };
}

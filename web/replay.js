// @ts-check
// Replays a run's removal, without the DOM. From the program's listing and the order it
// announces, it recovers the count the program read (only one count from 1 to 999 gives that
// order) and from it each step's walk; it never takes the count from the visitor's answer, and
// reads that answer only to explain how the program read the count recovered. replay-view.js
// draws the steps; web/test/replay_test.mjs checks them against the Linux program's runs.

/**
 * A fruit that a step's walk counts, with the number the count gives it.
 * @typedef {{ name: string, number: number }} Counted
 */
/**
 * One step of the replay: one fruit going into the salad. Its turn is its index plus one.
 * @typedef {object} Step
 * @property {string} chosen the fruit that goes into the salad
 * @property {string | null} from the fruit taken before, after which counting starts
 * @property {number} size the fruits in the ring while counting
 * @property {number} rounds whole rounds of the ring said at once (0: every place walked)
 * @property {Counted[]} counted the places walked, in order, after those rounds
 * @property {string[]} passed fruits already in the salad that the walk passes over
 * @property {number} left the fruits left in the ring after this step
 * @property {boolean} last whether this is the last fruit
 * @property {string} sentence the step in words
 * @property {string | null} walkInFull the whole walk in words, when the sentence shortens it
 * @property {string} cue a few words for the step while the replay plays
 */
/**
 * @typedef {{ first: string, count: number, steps: Step[] }} Replay
 */

import { inWords, lapsInWords, ordinal } from './words.js';

const largestCount = 999;
// Walks longer than this are said in short form, with the full list on request.
const longestWalkSaid = 4;

/** @param {number} n */
const fruits = (n) => (n === 1 ? '1 fruit' : `${n} fruits`);
/** How many fruits are left, in words. @param {number} n */
export const fruitsLeft = (n) => (n === 0 ? 'no fruit left' : `${fruits(n)} left`);

/**
 * For each step after the first: the ring's size while counting, and how far past the last
 * fruit taken the step's fruit lies (1: the next one). Null unless `added` is a permutation
 * of `listed`.
 * @param {string[]} listed
 * @param {string[]} added
 */
function placesOf(listed, added) {
  if (listed.length < 2 || added.length !== listed.length ||
      !added.every((name) => listed.includes(name)) || new Set(added).size !== added.length) {
    return null;
  }
  const ring = listed.slice();
  let after = ring.indexOf(added[0]);  // where counting starts: the place of the fruit taken
  ring.splice(after, 1);
  const places = [];
  for (const name of added.slice(1)) {
    after %= ring.length;
    const at = ring.indexOf(name);
    places.push({ size: ring.length, place: ((at - after + ring.length) % ring.length) + 1 });
    ring.splice(at, 1);
    after = at;
  }
  return places;
}

/**
 * The count from 1 to 999 that removes the ring `listed` in the order `added`; null if none
 * does.
 * @param {string[]} listed
 * @param {string[]} added
 */
export function countOf(listed, added) {
  const places = placesOf(listed, added);
  if (places === null) return null;
  for (let count = 1; count <= largestCount; ++count) {
    if (places.every(({ size, place }) => (count - place) % size === 0)) return count;
  }
  return null;
}

/**
 * A later step's words: its sentence, and the full walk when the sentence shortens it.
 * @param {Omit<Step, 'sentence' | 'walkInFull' | 'cue'>} step
 * @param {number} count
 */
function sentenceOf(step, count) {
  const { counted } = step;
  const walk = counted.map(({ name, number }) => `${name} ${number}`).join(', ');
  const long = counted.length > longestWalkSaid;
  const said = long ? `${counted[0].name} ${counted[0].number} … ${step.chosen} ${count}` : walk;
  const rounds = step.rounds === 0 ? '' : `${lapsInWords(count, step.size, step.rounds)}: `;
  const passed = step.passed.length === 0 ? '' : step.passed.length > 2 ?
    ` ${step.passed.length} fruits in the salad are passed over.` :
    ` ${inWords(step.passed)}, already in the salad, ${step.passed.length === 1 ? 'is' : 'are'}` +
    ' passed over.';
  return {
    sentence: `Counting ${count} from the fruit after ${step.from}: ${rounds}${said}.` +
      `${passed} ${step.chosen} goes into the salad; ${fruitsLeft(step.left)}.`,
    walkInFull: long ? `${walk}.` : null,
  };
}

/**
 * The replay of the run with ring `listed` and salad `added`; null if the output fixes none.
 * A walk visits every place while the count is at most twice the fruits left; a longer count
 * first skips whole rounds at once.
 * @param {string[]} listed
 * @param {string[]} added
 * @returns {Replay | null}
 */
export function replayOf(listed, added) {
  const count = countOf(listed, added);
  if (count === null) return null;
  const taken = new Set([added[0]]);
  /** @type {Step[]} */
  const steps = [{
    chosen: added[0], from: null, size: listed.length, rounds: 0, counted: [], passed: [],
    left: listed.length - 1, last: false, walkInFull: null, cue: `${added[0]}, 1st`,
    sentence: `${added[0]}, the fruit you named, goes into the salad first; ` +
      `${fruitsLeft(listed.length - 1)}.`,
  }];
  for (const [i, chosen] of added.slice(1).entries()) {
    const size = listed.length - taken.size;
    const from = added[i];
    const cue = `${chosen}, ${ordinal(i + 2)}`;
    if (size === 1) {
      steps.push({
        chosen, from, size, rounds: 0, counted: [], passed: [], left: 0, last: true, cue,
        walkInFull: null,
        sentence: `${chosen} is the only fruit left: it is the last fruit, and goes into the ` +
          `salad last; ${fruitsLeft(0)}.`,
      });
      break;
    }
    const rounds = count > 2 * size ? Math.floor((count - 1) / size) : 0;
    const rest = count - rounds * size;
    /** @type {Counted[]} */
    const counted = [];
    const passed = new Set();
    // Walk the listing from the fruit after the last one taken: count the fruits still in the
    // ring, pass over those in the salad.
    for (let at = listed.indexOf(from) + 1; counted.length < rest; ++at) {
      const name = listed[at % listed.length];
      if (taken.has(name)) passed.add(name);
      else counted.push({ name, number: rounds * size + counted.length + 1 });
    }
    taken.add(chosen);
    const step = {
      chosen, from, size, rounds, counted, passed: [...passed], left: size - 1, last: false, cue,
    };
    steps.push({ ...step, ...sentenceOf(step, count) });
  }
  return { first: added[0], count, steps };
}

/** What the replay shows before its first step. @param {number} size */
export function fullRingSentence(size) {
  return `The full ring of ${fruits(size)}, before any goes into the salad. Counting goes ` +
    'clockwise, in the order of the program\'s list.';
}

// The outline of a whole number as the program reads one: a sign, decimal digits with single
// underscores between them, a based part closed by the character that opened it, and an
// exponent with an optional plus. What follows it is left unread.
const numberOutline =
  /^([+-]?)(\d(?:_?\d)*)(?:([#:])([0-9A-Fa-f](?:_?[0-9A-Fa-f])*)\3)?(?:[Ee]\+?(\d(?:_?\d)*))?/;

/**
 * The character where reading stopped, in words: "the point", "the space", or the character
 * in quotes.
 * @param {string} character
 */
function characterInWords(character) {
  const names = { '.': 'point', ',': 'comma', ' ': 'space', '\t': 'tab', '/': 'slash' };
  const name = names[/** @type {keyof typeof names} */ (character)];
  return name === undefined ? `“${character}”` : `the ${name}`;
}

/**
 * What the numeral of `read` (a match of numberOutline) is worth, as notes, none when it is
 * written plainly: leading zeros, underscores and a plus that change nothing, a base and an
 * exponent.
 * @param {RegExpExecArray} read
 */
function numeralInWords(read) {
  const [numeral, sign, decimal, , based, exponent] = read;
  const digits = decimal.replaceAll('_', '');
  const notes = [];
  if (sign === '+') notes.push('the plus sign changes nothing');
  if (numeral.includes('_')) notes.push('the underscores are left out');
  if (based === undefined && /^0\d/.test(digits)) notes.push('leading zeros count for nothing');
  const base = based === undefined ? 10 : Number(digits);
  const worth = based === undefined ? digits : `${based.replaceAll('_', '')} in base ${base}`;
  const power = exponent === undefined ? '' :
    ` × ${base} to the power ${Number(exponent.replaceAll('_', ''))}`;
  if (based !== undefined || power !== '') {
    notes.push(`${numeral.replace(/^[+]/, '')} is ${worth}${power}`);
  }
  return notes;
}

/**
 * The count as the program read it from the learner's answer `text`, explained beside the
 * count `count` that the program's output fixes: "31: 16#1F# is 1F in base 16", "3: the program
 * stopped reading at the point", or the count alone when the text is the count as it stands.
 * Null when the text, read so, does not give that count.
 * @param {string} text
 * @param {number} count
 * @returns {string | null}
 */
export function countReadInWords(text, count) {
  const typed = text.replace(/^[ \t\r\n]+/, '').replace(/\r?\n$/, '');
  const read = numberOutline.exec(typed);
  if (read === null || valueOf(read) !== count) return null;
  const notes = numeralInWords(read);
  const rest = typed.slice(read[0].length);
  if (rest !== '') notes.push(`the program stopped reading at ${characterInWords(rest[0])}`);
  return notes.length === 0 ? `${count}` : `${count}: ${notes.join('; ')}`;
}

/**
 * The value of `read` (a match of numberOutline), which the caller checks against the count
 * the output fixes.
 * @param {RegExpExecArray} read
 */
function valueOf(read) {
  const [, sign, decimal, , based, exponent] = read;
  const base = based === undefined ? 10 : Number(decimal.replaceAll('_', ''));
  const digits = based === undefined ? decimal : based;
  const worth = parseInt(digits.replaceAll('_', ''), base);
  const power = exponent === undefined ? 0 : Number(exponent.replaceAll('_', ''));
  return (sign === '-' ? -1 : 1) * worth * base ** power;
}

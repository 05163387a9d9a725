// Tests web/exercise.js in node against the Linux program's recorded runs (web/test/linux): the
// right pick each turn is the fruit the program announced; each kind of wrong pick is reported as
// such and takes nothing; the places after a long count's whole rounds; the controls' names; the
// summary.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as exercise from '../exercise.js';
import { replayOf } from '../replay.js';
import { linuxRun } from './linux_run.mjs';

// The exercise of the Linux run `name`, with its first `turns` fruits after the first found.
function exerciseOf(name, turns = 0) {
  const { listed, added } = linuxRun(name);
  const started = exercise.startExercise(listed, replayOf(listed, added));
  for (let turn = 1; turn <= turns; ++turn) exercise.pick(started, added[turn]);
  return { started, listed, added };
}

// Small and long counts, and a count written as a based numeral (16#1F#).
const runs = ['apple_3', 'kiwi_1', 'date_999', 'cherry_31', 'lemon_100', 'banana_3.5'];

test('at each turn the fruit the program announced is right, and any other fruit takes nothing',
     () => {
  for (const name of runs) {
    const { started, listed, added } = exerciseOf(name);
    const count = started.count;
    for (let turn = 1; turn < added.length; ++turn) {
      const where = `${name}, turn ${turn}`;
      const left = added.length - turn;
      // The fruit announced lies as many places on as the count after its whole rounds.
      assert.equal(exercise.placesOn(started, added[turn]), ((count - 1) % left) + 1, where);
      assert.equal(exercise.roundsAsked(started), count > left, where);
      for (const other of listed) {
        if (other === added[turn]) continue;
        const verdict = exercise.pick(started, other);
        const inSalad = added.slice(0, turn).includes(other);
        assert.equal(verdict.kind === 'taken', inSalad, `${where}, ${other}`);
        assert.notEqual(verdict.kind, 'right', `${where}, ${other}`);
        assert.ok(verdict.sentence.includes(other) || verdict.kind === 'start', where);
        assert.equal(started.turn, turn, `${where}: ${other} was taken`);
      }
      const right = exercise.pick(started, added[turn]);
      assert.equal(right.kind, 'right', where);
      assert.ok(right.sentence.includes(added[turn]), where);
    }
    assert.ok(exercise.done(started), name);
    assert.equal(exercise.pick(started, added[0]), null, name);
    assert.equal(exercise.showMe(started), null, name);
    assert.deepEqual(started.foundLater, added.slice(1), name);
  }
});

// The fruits and numbers that `sentence` names, in order (one round as "once"), and its words
// around them, each name as _.
const named = /\b([A-Z]{2,}|\d+|once)\b/g;
const namedIn = (sentence) => sentence.match(named) ?? [];
const wordsOf = (sentence) => sentence.replace(named, '_');

// The words of each kind of wrong pick's sentence (a long count's with its whole rounds).
const wordings = {
  taken: ['_ is already in the salad: taken fruits are passed over.'],
  start: ['You counted from _; counting starts at the fruit after the last one taken, _.'],
  distance: ['_ is _ on from _; the count is _.',
             '_ is _ on from _; the count is _: round the _ fruits _ (_), then _ more.',
             '_ is _ on from _; the count is _: round the _ fruits _ times (_), then _ more.'],
};

// Each kind of wrong pick, from the run itself, and all that its sentence names, in order: the
// fruit picked, or the one counted from and the right start; the places on, the fruit counted
// from, the count and, for a long count alone, the fruits left, its whole rounds and the rest.
test('a wrong pick is told in one sentence of its kind', () => {
  const rows = [
    { run: 'apple_3', pick: 'APPLE', kind: 'taken', names: ['APPLE'] },
    { run: 'apple_3', pick: 'STRAWBERRY', kind: 'start', names: ['APPLE', 'MANGO'] },
    { run: 'apple_3', pick: 'RASPBERRY', kind: 'distance', names: ['RASPBERRY', 4, 'APPLE', 3] },
    // Later turns: the ring has closed up, and counting passes over the fruits taken.
    { run: 'apple_3', turns: 2, pick: 'ORANGE', kind: 'taken', names: ['ORANGE'] },
    { run: 'apple_3', turns: 2, pick: 'PINEAPPLE', kind: 'start',
      names: ['BLACKBERRY', 'STARFRUIT'] },
    { run: 'apple_3', turns: 1, pick: 'BLUEBERRY', kind: 'start', names: ['ORANGE', 'RASPBERRY'] },
    // Two fruits left: STARFRUIT after CANTALOUPE, then WATERMELON; 3 goes round once.
    { run: 'apple_3', turns: 24, pick: 'WATERMELON', kind: 'start',
      names: ['CANTALOUPE', 'STARFRUIT'] },
    { run: 'apple_2', pick: 'MANGO', kind: 'start', names: ['APPLE', 'MANGO'] },
    // A count of 1 has no fruit one short of it.
    { run: 'kiwi_1', pick: 'GRAPES', kind: 'distance', names: ['GRAPES', 2, 'KIWI', 1] },
    { run: 'date_999', pick: 'STARFRUIT', kind: 'start', names: ['DATE', 'BANANA'] },
    { run: 'date_999', pick: 'PEAR', kind: 'distance',
      names: ['PEAR', 12, 'DATE', 999, 26, 38, 988, 11] },
    { run: 'cherry_31', pick: 'STRAWBERRY', kind: 'distance',
      names: ['STRAWBERRY', 3, 'CHERRY', 31, 26, 'once', 26, 5] },
  ];
  for (const row of rows) {
    const { started, added } = exerciseOf(row.run, row.turns);
    const where = `${row.run} after ${row.turns ?? 0}, ${row.pick}`;
    const verdict = exercise.pick(started, row.pick);
    assert.equal(verdict.kind, row.kind, where);
    assert.deepEqual(namedIn(verdict.sentence), row.names.map(String), where);
    assert.ok(wordings[row.kind].includes(wordsOf(verdict.sentence)), verdict.sentence);
    // The turn stays, and a right pick after a wrong one is found, not at the first try.
    assert.equal(exercise.pick(started, added[started.turn]).kind, 'right', where);
    assert.deepEqual([started.found.length, started.foundLater],
                     [row.turns ?? 0, [added[(row.turns ?? 0) + 1]]], where);
  }
});

test('a long count is answered with the places on after its whole rounds', () => {
  const rows = [
    { run: 'date_999', answer: '11', kind: 'right', taken: 'PINEAPPLE' },
    { run: 'date_999', answer: ' 11 ', kind: 'right', taken: 'PINEAPPLE' },
    { run: 'date_999', answer: '12', kind: 'distance',
      sentence: '12 on from DATE is PEAR; the count is 999: round the 26 fruits 38 times (988), ' +
        'then 11 more.' },
    { run: 'date_999', answer: '999', kind: 'unread', says: '1 to 26' },
    { run: 'date_999', answer: '0', kind: 'unread' },
    { run: 'date_999', answer: '27', kind: 'unread' },
    { run: 'date_999', answer: '1.1', kind: 'unread' },
    { run: 'date_999', answer: '', kind: 'unread' },
    // 3 with 2 fruits left: once round, then 1 more.
    { run: 'apple_3', turns: 24, answer: '1', kind: 'right', taken: 'STARFRUIT' },
    { run: 'apple_3', turns: 24, answer: '2', kind: 'distance',
      sentence: '2 on from CANTALOUPE is WATERMELON; the count is 3: round the 2 fruits once ' +
        '(2), then 1 more.' },
  ];
  for (const row of rows) {
    const { started } = exerciseOf(row.run, row.turns);
    const turn = started.turn;
    const where = `${row.run}, ${JSON.stringify(row.answer)}`;
    assert.ok(exercise.roundsAsked(started), where);
    const verdict = exercise.answerPlaces(started, row.answer);
    assert.equal(verdict.kind, row.kind, where);
    if (row.sentence) assert.equal(verdict.sentence, row.sentence, where);
    if (row.says) assert.ok(verdict.sentence.includes(row.says), where);
    if (row.taken) {
      assert.ok(verdict.sentence.includes(`${row.answer.trim()} on is ${row.taken}`), where);
      assert.equal(started.found.at(-1), row.taken, `${where}: not found`);
    }
    assert.equal(started.turn, row.kind === 'right' ? turn + 1 : turn, where);
    if (row.taken) assert.equal(started.order[turn], row.taken, where);
    assert.equal(started.missed, row.kind === 'distance', where);
  }
});

test('each fruit\'s control is named by where it is', () => {
  const { started } = exerciseOf('apple_3', 2);
  const names = Object.fromEntries(['APPLE', 'ORANGE', 'BLACKBERRY', 'STARFRUIT', 'PEAR',
                                    'BLUEBERRY', 'RASPBERRY']
    .map((name) => [name, exercise.fruitName(started, name)]));
  assert.deepEqual(names, {
    APPLE: 'APPLE, in the salad, 1st',
    ORANGE: 'ORANGE, in the salad, 2nd',
    BLACKBERRY: 'BLACKBERRY, in the salad, 3rd',
    STARFRUIT: 'STARFRUIT, in the ring, 1 after BLACKBERRY',
    PEAR: 'PEAR, in the ring, 3 after BLACKBERRY',
    // Round the end of the list, the taken fruits passed over.
    RASPBERRY: 'RASPBERRY, in the ring, 23 after BLACKBERRY',
    BLUEBERRY: 'BLUEBERRY, in the ring, 24 after BLACKBERRY',
  });
  // Each turn in the salad as an ordinal, the teens and the twenties among them.
  const { started: later, added } = exerciseOf('apple_3', 23);
  assert.deepEqual(added.slice(0, 24).map((name) => exercise.fruitName(later, name)
    .replace(`${name}, in the salad, `, '')),
  ['1st', '2nd', '3rd', '4th', '5th', '6th', '7th', '8th', '9th', '10th', '11th', '12th', '13th',
   '14th', '15th', '16th', '17th', '18th', '19th', '20th', '21st', '22nd', '23rd', '24th']);
  assert.equal(exercise.fruitName(later, 'STARFRUIT'), 'STARFRUIT, in the ring, 1 after CHERRY');
});

// The end: found at the first try, after a wrong pick, shown, and the guess at the last fruit.
test('the end sums the exercise up', () => {
  const rows = [
    { prediction: 'WATERMELON', wrong: [], shown: [],
      sentence: 'You found 26 of the 26 fruits after the first at the first try. None was ' +
        'shown. You guessed that WATERMELON would be last, and it was.' },
    { prediction: 'PEAR', wrong: [2], shown: [3],
      sentence: 'You found 24 of the 26 fruits after the first at the first try, and 1 after a ' +
        'wrong pick. 1 was shown: PEAR. You guessed that PEAR would be last; it was ' +
        'WATERMELON.' },
    { prediction: null, wrong: [5, 6], shown: [6, 26],
      sentence: 'You found 23 of the 26 fruits after the first at the first try, and 1 after a ' +
        'wrong pick. 2 were shown: GRAPES, WATERMELON. You made no guess at the last fruit; it ' +
        'was WATERMELON.' },
  ];
  for (const row of rows) {
    const { started, added } = exerciseOf('apple_3');
    exercise.predict(started, row.prediction);
    for (let turn = 1; turn < added.length; ++turn) {
      if (row.wrong.includes(turn)) exercise.pick(started, added[0]);
      if (row.shown.includes(turn)) assert.equal(exercise.showMe(started), added[turn]);
      else exercise.pick(started, added[turn]);
    }
    const summary = exercise.summaryOf(started);
    assert.equal(summary.sentence, row.sentence);
    assert.equal(summary.predicted, row.prediction === 'WATERMELON');
    assert.equal(summary.found + summary.foundLater + summary.shown.length, summary.steps);
  }
});

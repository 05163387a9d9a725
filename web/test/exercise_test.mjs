// Tests web/exercise.js in node against the Linux program's recorded runs (web/test/linux): the
// right pick each turn is the fruit the program announced; a wrong pick is told as the slip that
// explains it and takes nothing; the places after a long count's whole laps, judged as the fruit
// they land on; the hint and the laps in words; the controls' names; the summary.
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

// Whether `sentence` names the fruit `name` (PINEAPPLE does not name APPLE).
const names = (sentence, name) => new RegExp(`\\b${name}\\b`).test(sentence);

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
        assert.match(verdict.sentence, /\w\.$/, `${where}, ${other}: ends in no word`);
        // Only counting from the fruit after the last taken may name the fruit to find.
        assert.ok(verdict.kind === 'start' || !names(verdict.sentence, added[turn]),
                  `${where}, ${other}: ${verdict.sentence}`);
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

// Picks worked out by hand from the listing, one or more per slip: the kind it is told as, and
// what its sentence must name (the fruits counted from or counted in the salad, and a long
// count's laps). The slips are tried in a fixed order, so where two explain one pick the first
// wins: at apple/3's 11th turn RASPBERRY is 3 counted over ORANGE, in the salad, and also 3
// counted from MANGO, the fruit taken last; it is told as counting ORANGE.
test('a wrong pick is told as the first slip that lands on it', () => {
  const rows = [
    { run: 'apple_3', pick: 'APPLE', kind: 'taken', says: ['APPLE'] },
    { run: 'apple_3', pick: 'STRAWBERRY', kind: 'start', says: ['APPLE', 'MANGO'] },
    { run: 'apple_3', pick: 'RASPBERRY', kind: 'far',
      says: ['RASPBERRY', '4 on from APPLE; the count is 3.'] },
    { run: 'apple_3', pick: 'DATE', kind: 'backwards', says: ['DATE', 'APPLE'] },
    { run: 'apple_3', pick: 'BLUEBERRY', kind: 'distance',
      says: ['5 on from APPLE; the count is 3.'] },
    { run: 'apple_3', turns: 9, pick: 'RASPBERRY', kind: 'counted', says: ['ORANGE'] },
    { run: 'apple_3', turns: 9, pick: 'ORANGE', kind: 'taken', says: ['ORANGE'] },
    { run: 'apple_3', turns: 9, pick: 'STARFRUIT', kind: 'far', says: ['4 on from MANGO'] },
    { run: 'apple_3', turns: 9, pick: 'PAPAYA', kind: 'backwards', says: ['MANGO'] },
    // After RASPBERRY: BLUEBERRY and BLACKBERRY, in the salad, then STARFRUIT.
    { run: 'apple_3', turns: 19, pick: 'STARFRUIT', kind: 'counted',
      says: ['BLUEBERRY and BLACKBERRY'] },
    { run: 'apple_3', turns: 19, pick: 'PEACH', kind: 'start', says: ['RASPBERRY', 'STARFRUIT'] },
    { run: 'apple_3', turns: 19, pick: 'WATERMELON', kind: 'far', says: ['4 on'] },
    { run: 'apple_3', turns: 19, pick: 'CANTALOUPE', kind: 'backwards', says: ['RASPBERRY'] },
    // Two fruits left, and 3 goes round them once.
    { run: 'apple_3', turns: 24, pick: 'WATERMELON', kind: 'start', says: ['CANTALOUPE'] },
    // A count of 1 has no fruit one short of it: counting from KIWI ends on KIWI.
    { run: 'kiwi_1', pick: 'GRAPES', kind: 'far', says: ['2 on from KIWI'] },
    { run: 'kiwi_1', pick: 'COCONUT', kind: 'backwards', says: ['KIWI'] },
    { run: 'kiwi_1', pick: 'KIWI', kind: 'taken', says: ['KIWI'] },
    { run: 'date_999', pick: 'STARFRUIT', kind: 'start', says: ['DATE', 'BANANA'] },
    { run: 'date_999', pick: 'PEAR', kind: 'far',
      says: ['12 on from DATE', '38 laps (38 × 26 = 988), then 999 − 988 = 11 more.'] },
    { run: 'date_999', pick: 'CRANBERRY', kind: 'backwards', says: ['999 back from DATE'] },
    // Laps of the whole list's 27 fruits end on the 27th, which is BANANA again.
    { run: 'date_999', pick: 'BANANA', kind: 'size',
      says: ['36 × 27 = 972', '999 − 972 = 27', '38 × 26 = 988', '999 − 988 = 11'] },
    // Turn 3 with laps of the last turn's 26 fruits, where 25 are left.
    { run: 'date_999', turns: 1, pick: 'HONEYDEW', kind: 'size',
      says: ['38 × 26 = 988', '999 − 988 = 11', '39 × 25 = 975', '999 − 975 = 24'] },
    { run: 'date_999', turns: 1, pick: 'BLUEBERRY', kind: 'start', says: ['PINEAPPLE', 'PEAR'] },
    { run: 'date_999', turns: 1, pick: 'STARFRUIT', kind: 'far', says: ['25 on'] },
    { run: 'date_999', turns: 1, pick: 'PLUM', kind: 'backwards', says: ['PINEAPPLE'] },
    // 9 left: 999 = 111 × 9, and one too far is the first fruit of a lap.
    { run: 'date_999', turns: 17, pick: 'CANTALOUPE', kind: 'far',
      says: ['110 laps (110 × 9 = 990), then 999 − 990 = 9 more; 999 = 111 × 9: the count ends ' +
        'on the 9th fruit of its last lap, not on 0.'] },
    // 31 over the whole list counts CHERRY itself on the way round, and every fruit taken
    // later: three named, four counted.
    { run: 'cherry_31', turns: 2, pick: 'MULBERRY', kind: 'counted',
      says: ['(CHERRY, RASPBERRY and PLUM)'] },
    { run: 'cherry_31', turns: 3, pick: 'LEMON', kind: 'counted', says: ['(4 of them)'] },
    { run: 'cherry_31', pick: 'ORANGE', kind: 'counted', says: ['CHERRY'] },
    { run: 'cherry_31', pick: 'BLUEBERRY', kind: 'far', says: ['6 on from CHERRY'] },
    { run: 'cherry_31', pick: 'LEMON', kind: 'backwards', says: ['31 back from CHERRY'] },
    { run: 'cherry_31', pick: 'STRAWBERRY', kind: 'distance',
      says: ['3 on from CHERRY', '1 lap (1 × 26 = 26), then 31 − 26 = 5 more'] },
  ];
  for (const row of rows) {
    const { started, added } = exerciseOf(row.run, row.turns);
    const where = `${row.run} after ${row.turns ?? 0}, ${row.pick}`;
    const verdict = exercise.pick(started, row.pick);
    assert.equal(verdict.kind, row.kind, `${where}: ${verdict.sentence}`);
    for (const said of row.says) assert.ok(verdict.sentence.includes(said), verdict.sentence);
    // The turn stays, and a right pick after a wrong one is found, not at the first try.
    assert.equal(exercise.pick(started, added[started.turn]).kind, 'right', where);
    assert.deepEqual([started.found.length, started.foundLater],
                     [row.turns ?? 0, [added[(row.turns ?? 0) + 1]]], where);
  }
});

// A place said in the field is judged as the fruit it lands on: the same verdict, word for
// word, as picking that fruit on the ring, at every place of every turn of a long count.
test('a place said gets the verdict of the fruit it lands on', () => {
  for (const run of ['date_999', 'cherry_31', 'apple_3']) {
    const { listed, added } = linuxRun(run);
    for (let turns = 0; turns < added.length - 1; ++turns) {
      const { started } = exerciseOf(run, turns);
      if (!exercise.roundsAsked(started)) continue;
      for (const name of listed) {
        const places = exercise.placesOn(started, name);
        if (places === 0) continue;
        const onRing = exercise.pick(exerciseOf(run, turns).started, name);
        const said = exercise.answerPlaces(exerciseOf(run, turns).started, String(places));
        if (onRing.kind === 'right') assert.equal(said.kind, 'right', `${run} ${turns} ${name}`);
        else assert.deepEqual(said, onRing, `${run} after ${turns}, ${places} on`);
      }
    }
  }
});

test('a long count is answered with the places on after its whole laps', () => {
  const rows = [
    { run: 'date_999', answer: '11', kind: 'right', taken: 'PINEAPPLE' },
    { run: 'date_999', answer: ' 11 ', kind: 'right', taken: 'PINEAPPLE' },
    { run: 'date_999', answer: '12', kind: 'far' },
    { run: 'date_999', answer: '999', kind: 'unread', says: '1 to 26' },
    { run: 'date_999', answer: '0', kind: 'unread' },
    { run: 'date_999', answer: '27', kind: 'unread' },
    { run: 'date_999', answer: '1.1', kind: 'unread' },
    { run: 'date_999', answer: '', kind: 'unread' },
    // 9 left: 999 = 111 × 9, so the places after 110 laps are 9, not 0.
    { run: 'date_999', turns: 17, answer: '0', kind: 'zero', says: '999 = 111 × 9' },
    { run: 'date_999', turns: 17, answer: '9', kind: 'right', taken: 'KIWI' },
    { run: 'date_999', turns: 23, answer: '0', kind: 'zero', says: 'the 3rd fruit of its last' },
    // 3 with 2 fruits left: 1 lap, then 1 more.
    { run: 'apple_3', turns: 24, answer: '1', kind: 'right', taken: 'STARFRUIT' },
    { run: 'apple_3', turns: 24, answer: '2', kind: 'start' },
    { run: 'apple_3', turns: 24, answer: '0', kind: 'unread' },
  ];
  for (const row of rows) {
    const { started } = exerciseOf(row.run, row.turns);
    const turn = started.turn;
    const where = `${row.run}, ${JSON.stringify(row.answer)}`;
    assert.ok(exercise.roundsAsked(started), where);
    const verdict = exercise.answerPlaces(started, row.answer);
    assert.equal(verdict.kind, row.kind, where);
    if (row.says) assert.ok(verdict.sentence.includes(row.says), verdict.sentence);
    if (row.taken) {
      assert.ok(verdict.sentence.includes(`${row.answer.trim()} on is ${row.taken}`), where);
      assert.equal(started.found.at(-1), row.taken, `${where}: not found`);
    }
    assert.equal(started.turn, row.kind === 'right' ? turn + 1 : turn, where);
    if (row.taken) assert.equal(started.order[turn], row.taken, where);
    assert.equal(started.missed, !['right', 'unread'].includes(row.kind), where);
  }
});

// The laps as the replay words them, worked out from the fruits left at the turn; a multiple
// of them ends on the lap's last fruit. The hint is the fruit after the one taken last.
test('the hint names the count\'s first fruit, and the laps are said for the turn', () => {
  const rows = [
    { run: 'apple_3', hint: 'MANGO', laps: null },
    { run: 'apple_3', turns: 9, hint: 'STRAWBERRY', laps: null },
    { run: 'apple_3', turns: 24, hint: 'STARFRUIT',
      laps: '3 with 2 fruits left: 1 lap (1 × 2 = 2), then 3 − 2 = 1 more.' },
    { run: 'kiwi_1', turns: 25, hint: 'COCONUT', laps: null },
    { run: 'date_999', hint: 'BANANA',
      laps: '999 with 26 fruits left: 38 laps (38 × 26 = 988), then 999 − 988 = 11 more.' },
    { run: 'date_999', turns: 1, hint: 'PEAR',
      laps: '999 with 25 fruits left: 39 laps (39 × 25 = 975), then 999 − 975 = 24 more.' },
    { run: 'date_999', turns: 17, hint: 'CANTALOUPE',
      laps: '999 with 9 fruits left: 110 laps (110 × 9 = 990), then 999 − 990 = 9 more. ' +
        '999 = 111 × 9: the count ends on the 9th fruit of its last lap, not on 0.' },
    { run: 'cherry_31', hint: 'APPLE',
      laps: '31 with 26 fruits left: 1 lap (1 × 26 = 26), then 31 − 26 = 5 more.' },
  ];
  for (const row of rows) {
    const { started, added } = exerciseOf(row.run, row.turns);
    const where = `${row.run} after ${row.turns ?? 0}`;
    assert.equal(exercise.hintOf(started), `Count 1 is ${row.hint}.`, where);
    assert.equal(exercise.lapsNow(started), row.laps, where);
    for (let turn = started.turn; turn < added.length; ++turn) exercise.pick(started, added[turn]);
    assert.deepEqual([exercise.hintOf(started), exercise.lapsNow(started)], [null, null], where);
  }
});

// The drawing shows a fruit's name, and in the salad its turn (APPLE #1); each control's
// accessible name holds that, says whether the fruit is in the ring or the salad and where it
// stands in the list, never how far it is from the fruit taken last, and says when it was
// picked wrongly this turn.
test('each fruit\'s control is named by what it shows and where it is', () => {
  const { started, added } = exerciseOf('apple_3', 23);
  // A fruit in the ring is named alike at every turn: its name counts nothing from the last.
  const early = exerciseOf('apple_3').started;
  for (const name of added.slice(24)) {
    assert.equal(exercise.fruitName(started, name), exercise.fruitName(early, name), name);
  }
  assert.deepEqual(added.slice(0, 24).map((name) => exercise.fruitName(started, name)),
                   added.slice(0, 24).map((name, i) => `${name}\u2009#${i + 1}, in the salad`));
  const rows = [
    ['APPLE', 'APPLE\u2009#1, in the salad'],
    ['ORANGE', 'ORANGE\u2009#2, in the salad'],
    ['CHERRY', 'CHERRY\u2009#24, in the salad'],
    ['STARFRUIT', 'STARFRUIT, in the ring, 10th of 27 in the list'],
    ['WATERMELON', 'WATERMELON, in the ring, 20th of 27 in the list'],
  ];
  assert.deepEqual(rows.map(([name]) => exercise.fruitName(started, name)),
                   rows.map(([, said]) => said));
  exercise.pick(started, 'WATERMELON');
  exercise.pick(started, 'APPLE');
  assert.ok(exercise.fruitName(started, 'WATERMELON').endsWith(', a wrong pick'));
  assert.ok(exercise.fruitName(started, 'APPLE').endsWith(', a wrong pick'));
  assert.ok(!exercise.fruitName(started, 'STARFRUIT').includes('wrong'));
  // The next turn starts with no wrong pick.
  assert.equal(exercise.pick(started, added[24]).kind, 'right');
  assert.ok(!exercise.fruitName(started, 'APPLE').includes('wrong'));
});

// The end: found at the first try, after a wrong pick, shown, the slips by kind and how often
// (a fruit picked twice in one turn counted once), and the guess at the last fruit.
test('the end sums the exercise up', () => {
  const rows = [
    { prediction: 'WATERMELON', wrong: {}, shown: [], slips: {},
      sentence: 'You found 26 of the 26 fruits after the first at the first try. None was ' +
        'shown. You guessed that WATERMELON would be last, and it was.' },
    { prediction: 'PEAR', wrong: { 2: ['APPLE', 'APPLE'], 4: ['APPLE'] }, shown: [3],
      slips: { taken: 2 },
      sentence: 'You found 23 of the 26 fruits after the first at the first try, and 2 after a ' +
        'wrong pick. 1 was shown: PEAR. Your slips: picking a fruit already in the salad ' +
        'twice. You guessed that PEAR would be last; it was WATERMELON.' },
    { prediction: null, shown: [6, 26], slips: { counted: 1, start: 2, backwards: 1 },
      wrong: { 1: ['STRAWBERRY', 'DATE'], 10: ['RASPBERRY'], 20: ['PEACH'] },
      sentence: 'You found 21 of the 26 fruits after the first at the first try, and 3 after a ' +
        'wrong pick. 2 were shown: GRAPES, WATERMELON. Your slips: counting fruits already in ' +
        'the salad once, counting from the fruit taken last twice, counting the wrong way round ' +
        'once. You made no guess at the last fruit; it was WATERMELON.' },
  ];
  for (const row of rows) {
    const { started, added } = exerciseOf('apple_3');
    exercise.predict(started, row.prediction);
    for (let turn = 1; turn < added.length; ++turn) {
      for (const name of row.wrong[turn] ?? []) exercise.pick(started, name);
      if (row.shown.includes(turn)) assert.equal(exercise.showMe(started), added[turn]);
      else exercise.pick(started, added[turn]);
    }
    const summary = exercise.summaryOf(started);
    assert.equal(summary.sentence, row.sentence);
    assert.deepEqual(summary.slips, row.slips);
    assert.equal(summary.predicted, row.prediction === 'WATERMELON');
    assert.equal(summary.found + summary.foundLater + summary.shown.length, summary.steps);
  }
});

// The slips of a long count in the summary, each kind in its words and how often, in the order
// they are tried: picks on the ring and places said (PEAR picked and said as 12 on in one turn
// counts once, as does 0 said twice), a fruit picked wrongly in two turns twice.
test('the end counts a long count\'s slips by kind', () => {
  const { started, added } = exerciseOf('date_999');
  const wrong = {
    1: [['pick', 'PEAR'], ['pick', 'BANANA'], ['places', '12'], ['pick', 'RASPBERRY']],
    2: [['pick', 'HONEYDEW'], ['pick', 'STARFRUIT']],
    3: [['pick', 'PEAR']],  // 2 on, where 15 are asked
    18: [['places', '0'], ['places', '0'], ['pick', 'CANTALOUPE']],
  };
  for (let turn = 1; turn < added.length; ++turn) {
    for (const [how, what] of wrong[turn] ?? []) {
      if (how === 'pick') exercise.pick(started, what);
      else exercise.answerPlaces(started, what);
    }
    exercise.pick(started, added[turn]);
  }
  const summary = exercise.summaryOf(started);
  const slips = { far: 3, size: 2, zero: 1, distance: 2 };
  assert.deepEqual(summary.slips, slips);
  assert.ok(summary.sentence.includes(`Your slips: ${exercise.slipKinds.far} 3 times, ` +
    `${exercise.slipKinds.size} twice, ${exercise.slipKinds.zero} once, ` +
    `${exercise.slipKinds.distance} twice.`), summary.sentence);
  // Each kind's words are its own.
  assert.equal(new Set(Object.values(exercise.slipKinds).filter((words) => words !== '')).size,
               Object.keys(exercise.slipKinds).length);
});

// Tests web/replay.js in node against the Linux program's recorded runs (web/test/linux): the
// count recovered from the output, each step's walk and its words, and output that fixes no
// replay.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as replay from '../replay.js';
import { ordinal } from '../words.js';
import { linuxRun } from './linux_run.mjs';

// The Linux program's runs, each named after its first fruit and the count it read: counts
// that are multiples of a ring's size (26, 52, 100, 676), counts just over the fruits left
// (27 with 26 left; 53, just over twice them, the longest walk shown whole), small and large.
const runs = ['apple_3', 'kiwi_1', 'date_999', 'cherry_31', 'banana_3.5', 'lemon_100',
              'apple_26', 'grapes_52', 'pear_27', 'mango_53', 'cherry_676', 'plum_4'];
const countIn = (name) => Math.floor(Number(name.split('_')[1]));

test('the count is read back from the output, and each step takes the fruit the program took',
     () => {
  for (const name of runs) {
    const { listed, added } = linuxRun(name);
    const result = replay.replayOf(listed, added);
    assert.equal(result.count, countIn(name), name);
    assert.equal(result.first, added[0], name);
    assert.deepEqual(result.steps.map((step) => step.chosen), added, name);
    assert.deepEqual(result.steps.map((step) => step.left),
                     added.map((_, i) => added.length - 1 - i), name);
    assert.deepEqual(result.steps.map((step) => step.last),
                     added.map((_, i) => i === added.length - 1), name);
  }
});

// Each walk starts at the fruit after the one taken last and goes on in ring order over the
// fruits still in the ring, numbering them up to the count, and stops on the step's fruit. It
// walks every place while the count is at most twice the fruits left; a longer count goes
// round whole laps at once, and the walk after them is shorter than the ring. The fruits
// already in the salad that it passes over are named, as the sentence says them.
test('each walk counts the fruits still in the ring from the one after the last taken', () => {
  for (const name of runs) {
    const { listed, added } = linuxRun(name);
    const { count, steps } = replay.replayOf(listed, added);
    const ring = listed.filter((fruit) => fruit !== added[0]);
    // The first fruit and the last are taken with no walk.
    assert.deepEqual([steps[0].counted, steps.at(-1).counted], [[], []], name);
    for (const [i, step] of steps.entries()) {
      if (i === 0 || i === steps.length - 1) continue;
      const where = `${name}, step ${i + 1}`;
      assert.equal(step.size, ring.length, where);
      if (count <= 2 * ring.length) assert.equal(step.rounds, 0, where);
      else assert.ok(step.counted.length >= 1 && step.counted.length <= ring.length, where);
      assert.equal(step.rounds * step.size + step.counted.length, count, where);
      assert.equal(step.counted.at(-1).name, step.chosen, where);
      assert.equal(step.counted.at(-1).number, count, where);
      const start = listed.indexOf(step.from);
      const around = [...listed.slice(start + 1), ...listed.slice(0, start + 1)];
      const after = around.filter((fruit) => ring.includes(fruit));
      step.counted.forEach(({ name: fruit, number }, j) => {
        assert.equal(fruit, after[j % after.length], where);
        assert.equal(number, step.rounds * step.size + j + 1, where);
      });
      // Passed over: the taken fruits met on the way, up to the step's fruit (its last visit).
      const laps = Math.ceil(step.counted.length / after.length);
      const way = Array(laps).fill(around).flat();
      let visits = 0;
      const end = way.findIndex((fruit) => ring.includes(fruit) &&
        ++visits === step.counted.length);
      const passed = new Set(way.slice(0, end).filter((fruit) => !ring.includes(fruit)));
      assert.deepEqual(step.passed, [...passed], where);
      if (passed.size >= 1 && passed.size <= 2) {
        for (const fruit of passed) assert.ok(step.sentence.includes(fruit), where);
      }
      if (step.rounds > 0) {
        const lapped = step.rounds * step.size;
        assert.ok(step.sentence.includes(`${step.rounds} × ${step.size} = ${lapped}`), where);
        assert.ok(step.sentence.includes(`${count} − ${lapped} = ${step.counted.length}`), where);
      }
      // A long walk is said in short, with the whole of it beside.
      assert.equal(step.walkInFull === null, step.counted.length <= 4, where);
      assert.ok(step.sentence.split(' ').length <= 48, `${where}: ${step.sentence}`);
      ring.splice(ring.indexOf(step.chosen), 1);
    }
  }
});

test('output that no count from 1 to 999 makes fixes no replay', () => {
  const { listed, added } = linuxRun('apple_3');
  // Every order of a small ring has a count (4 fruits: 1 to 6 make them all); in a ring of 27
  // the last two announced swapped ask for an even count besides the 3 that the rest fixes.
  const swapped = [...added.slice(0, -2), added.at(-1), added.at(-2)];
  const rows = [
    { listed, added: swapped, count: null },
    { listed: ['A', 'B', 'C', 'D'], added: ['A', 'B', 'D', 'C'], count: 4 },
    { listed: ['A', 'B', 'C', 'D'], added: ['A', 'C', 'B', 'D'], count: 2 },
    { listed: ['A', 'B', 'C', 'D'], added: ['A', 'B', 'C'], count: null },  // one never taken
    { listed: ['A', 'B', 'C', 'D'], added: ['A', 'B', 'C', 'C'], count: null },  // one twice
    { listed: ['A', 'B', 'C', 'D'], added: ['A', 'B', 'C', 'E'], count: null },  // not listed
    { listed: ['A', 'A', 'C', 'D'], added: ['A', 'A', 'C', 'D'], count: null },  // listed twice
  ];
  for (const row of rows) {
    assert.equal(replay.countOf(row.listed, row.added), row.count, row.added.join(' '));
    assert.equal(replay.replayOf(row.listed, row.added) === null, row.count === null);
  }
});

// The cue while the replay plays names each step's turn: 11th to 13th are the exceptions.
test('turns as ordinals', () => {
  const rows = [[1, '1st'], [2, '2nd'], [3, '3rd'], [4, '4th'], [11, '11th'], [12, '12th'],
                [13, '13th'], [21, '21st'], [22, '22nd'], [23, '23rd'], [27, '27th']];
  assert.deepEqual(rows.map(([n]) => ordinal(n)), rows.map(([, word]) => word));
});

// The count as the program read it, from the stored runs' answers and the count their output
// fixes, and from small answers beside them: what the numeral's form is worth, and where the
// program stopped reading. An answer that cannot give the count gets no explanation.
test('the count read is explained from the answer and the output', () => {
  const stored = [
    ['cherry_31', '31: 16#1F# is 1F in base 16'],
    ['banana_3.5', '3: the program stopped reading at the point'],
    ['lemon_100', '100: 1E2 is 1 × 10 to the power 2'],
    ['apple_3', '3'],
    ['date_999', '999'],
  ];
  for (const [name, said] of stored) {
    const { listed, added, answers } = linuxRun(name);
    assert.equal(replay.countReadInWords(answers[1], replay.countOf(listed, added)), said, name);
  }
  const rows = [
    ['16:1f:', 31, '31: 16:1f: is 1f in base 16'],
    ['2#1#E3', 8, '8: 2#1#E3 is 1 in base 2 × 2 to the power 3'],
    ['16#F#e+1', 240, '240: 16#F#e+1 is F in base 16 × 16 to the power 1'],
    ['+16#1F#', 31, '31: the plus sign changes nothing; 16#1F# is 1F in base 16'],
    ['1_6#1_F#', 31, '31: the underscores are left out; 1_6#1_F# is 1F in base 16'],
    ['1E0_2', 100, '100: the underscores are left out; 1E0_2 is 1 × 10 to the power 2'],
    ['1_000', 1000, '1000: the underscores are left out'],
    ['007', 7, '7: leading zeros count for nothing'],
    ['0_07', 7, '7: the underscores are left out; leading zeros count for nothing'],
    ['+7', 7, '7: the plus sign changes nothing'],
    ['  7\n', 7, '7'],
    ['7 8', 7, '7: the program stopped reading at the space'],
    ['3,5', 3, '3: the program stopped reading at the comma'],
    ['7\t8', 7, '7: the program stopped reading at the tab'],
    ['3/4', 3, '3: the program stopped reading at the slash'],
    ['5x', 5, '5: the program stopped reading at “x”'],
    ['1E2x', 100, '100: 1E2 is 1 × 10 to the power 2; the program stopped reading at “x”'],
    ['3', 4, null],
    ['x', 3, null],
  ];
  for (const [text, count, said] of rows) {
    assert.equal(replay.countReadInWords(text, count), said, JSON.stringify(text));
  }
});

// Steps of the stored runs in the words the page says, worked out by hand from the listing:
// the step's sentence, the cue that Play says, and the fruits left. apple/3: the first step,
// a walk passing nothing, one fruit in the salad passed over, two, more than two, the walk
// round the last two, and the last fruit; date/999: whole laps and a walk said in short, with
// the whole of it beside.
test('each step is said in words, as the page says it', () => {
  const rows = [
    { run: 'apple_3', step: 1, cue: 'APPLE, 1st', left: '26 fruits left',
      sentence: 'APPLE, the fruit you named, goes into the salad first; 26 fruits left.' },
    { run: 'apple_3', step: 2, cue: 'ORANGE, 2nd', left: '25 fruits left',
      sentence: 'Counting 3 from the fruit after APPLE: MANGO 1, STRAWBERRY 2, ORANGE 3. ' +
        'ORANGE goes into the salad; 25 fruits left.' },
    { run: 'apple_3', step: 10, cue: 'MANGO, 10th', left: '17 fruits left',
      sentence: 'Counting 3 from the fruit after DATE: BANANA 1, CHERRY 2, MANGO 3. APPLE, ' +
        'already in the salad, is passed over. MANGO goes into the salad; 17 fruits left.' },
    { run: 'apple_3', step: 12, cue: 'PLUM, 12th', left: '15 fruits left',
      sentence: 'Counting 3 from the fruit after BLUEBERRY: STARFRUIT 1, PINEAPPLE 2, PLUM 3. ' +
        'BLACKBERRY and PEAR, already in the salad, are passed over. PLUM goes into the ' +
        'salad; 15 fruits left.' },
    { run: 'apple_3', step: 20, cue: 'RASPBERRY, 20th', left: '7 fruits left',
      sentence: 'Counting 3 from the fruit after LIME: BANANA 1, CHERRY 2, RASPBERRY 3. 6 fruits ' +
        'in the salad are passed over. RASPBERRY goes into the salad; 7 fruits left.' },
    { run: 'apple_3', step: 26, cue: 'STARFRUIT, 26th', left: '1 fruit left',
      sentence: 'Counting 3 from the fruit after CANTALOUPE: STARFRUIT 1, WATERMELON 2, ' +
        'STARFRUIT 3. 25 fruits in the salad are passed over. STARFRUIT goes into the salad; ' +
        '1 fruit left.' },
    { run: 'apple_3', step: 27, cue: 'WATERMELON, 27th', left: 'no fruit left',
      sentence: 'WATERMELON is the only fruit left: it is the last fruit, and goes into the ' +
        'salad last; no fruit left.' },
    { run: 'date_999', step: 2, cue: 'PINEAPPLE, 2nd', left: '25 fruits left', whole: 11,
      sentence: 'Counting 999 from the fruit after DATE: 38 laps (38 × 26 = 988), then ' +
        '999 − 988 = 11 more: BANANA 989 … PINEAPPLE 999. PINEAPPLE goes into the salad; ' +
        '25 fruits left.' },
  ];
  for (const row of rows) {
    const { listed, added } = linuxRun(row.run);
    const step = replay.replayOf(listed, added).steps[row.step - 1];
    const where = `${row.run}, step ${row.step}`;
    assert.deepEqual([step.sentence, step.cue, replay.fruitsLeft(step.left)],
                     [row.sentence, row.cue, row.left], where);
    // The whole walk of a shortened one: the listing from BANANA, numbered on from the laps.
    const whole = row.whole === undefined ? null :
      `${listed.slice(0, row.whole).map((name, i) => `${name} ${989 + i}`).join(', ')}.`;
    assert.equal(step.walkInFull, whole, where);
  }
  assert.equal(replay.fullRingSentence(27), 'The full ring of 27 fruits, before any goes into ' +
    'the salad. Counting goes clockwise, in the order of the program\'s list.');
  assert.ok(replay.fullRingSentence(1).startsWith('The full ring of 1 fruit, '));
});

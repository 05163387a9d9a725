// The replay's logic (web/replay.js) in node alone, against the Linux program's own runs
// (web/test/linux): the count it reads back from the output, each step's walk and the words
// that tell it, and the output that fixes no replay.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import { createContext, runInContext } from 'node:vm';

// The script as the page loads it, in a context of its own; `process` is there for a mutation
// tool, which switches its planted faults on by it.
const context = createContext({ process: { env: process.env } });
runInContext(readFileSync(new URL('../replay.js', import.meta.url), 'utf8'), context);
const replay = runInContext('saladoriumReplay', context);
const plain = (value) => JSON.parse(JSON.stringify(value));

// The ring and the salad of the Linux run `name`, as its output gives them.
function linuxRun(name) {
  const lines = readFileSync(new URL(`linux/${name}.out`, import.meta.url), 'latin1').split('\n');
  const first = lines.indexOf(' The fruits in the list are:') + 1;
  const listed = lines.slice(first, lines.indexOf('', first));
  const added = lines.map((line) => /^(\w+) was (added|the last fruit)/.exec(line))
    .filter((match) => match !== null).map((match) => match[1]);
  return { listed, added };
}

// Each run: the count the program read, and steps told word for word.
const runs = [
  { name: 'apple_3', count: 3, told: {
    1: 'APPLE, the fruit you named, goes into the salad first; 26 fruits left.',
    2: 'Counting 3 from the fruit after APPLE: MANGO 1, STRAWBERRY 2, ORANGE 3. ORANGE goes ' +
       'into the salad; 25 fruits left.',
    25: 'Counting 3 from the fruit after CHERRY: STARFRUIT 1, WATERMELON 2, CANTALOUPE 3. ' +
        'CANTALOUPE goes into the salad; 2 fruits left.',
    26: 'Counting 3 from the fruit after CANTALOUPE: round the 2 fruits once (2), then 1 ' +
        'more: STARFRUIT 3. STARFRUIT goes into the salad; 1 fruit left.',
    27: 'WATERMELON is the only fruit left: it is the last fruit, and goes into the salad ' +
        'last; no fruit left.',
  } },
  { name: 'kiwi_1', count: 1, told: {
    2: 'Counting 1 from the fruit after KIWI: WATERMELON 1. WATERMELON goes into the salad; ' +
       '25 fruits left.',
  } },
  { name: 'date_999', count: 999, told: {
    2: 'Counting 999 from the fruit after DATE: round the 26 fruits 38 times (988), then 11 ' +
       'more: BANANA 989, CHERRY 990, APPLE 991, MANGO 992, STRAWBERRY 993, ORANGE 994, ' +
       'RASPBERRY 995, BLUEBERRY 996, BLACKBERRY 997, STARFRUIT 998, PINEAPPLE 999. ' +
       'PINEAPPLE goes into the salad; 25 fruits left.',
  } },
  { name: 'cherry_31', count: 31, told: {} },
  { name: 'banana_3.5', count: 3, told: {} },
  { name: 'lemon_100', count: 100, told: {} },
];

test('the count is read back from the output, and each step takes the fruit the program took',
     () => {
  for (const run of runs) {
    const { listed, added } = linuxRun(run.name);
    const result = replay.replayOf(listed, added);
    assert.equal(result.count, run.count, run.name);
    assert.equal(result.first, added[0], run.name);
    assert.deepEqual(plain(result.steps.map((step) => step.chosen)), added, run.name);
    assert.deepEqual(plain(result.steps.map((step) => step.left)),
                     added.map((_, i) => added.length - 1 - i), run.name);
    assert.deepEqual(plain(result.steps.map((step) => step.last)),
                     added.map((_, i) => i === added.length - 1), run.name);
    for (const [turn, sentence] of Object.entries(run.told)) {
      assert.equal(result.steps[turn - 1].sentence, sentence, `${run.name}, step ${turn}`);
    }
  }
});

// Each walk starts at the fruit after the one taken last, goes on in ring order over the fruits
// still in the ring, numbers them up to the count, and stops on the step's fruit; whole rounds
// are told at once, so no walk is longer than the ring.
test('each walk counts the fruits still in the ring from the one after the last taken', () => {
  for (const run of runs) {
    const { listed, added } = linuxRun(run.name);
    const { count, steps } = replay.replayOf(listed, added);
    const ring = listed.filter((name) => name !== added[0]);
    // The first fruit and the last are taken with no walk.
    assert.deepEqual(plain([steps[0].counted, steps.at(-1).counted]), [[], []], run.name);
    for (const [i, step] of steps.entries()) {
      if (i === 0 || i === steps.length - 1) continue;
      const where = `${run.name}, step ${i + 1}`;
      assert.equal(step.size, ring.length, where);
      assert.ok(step.counted.length >= 1 && step.counted.length <= ring.length, where);
      assert.equal(step.rounds * step.size + step.counted.length, count, where);
      assert.equal(step.counted.at(-1).name, step.chosen, where);
      assert.equal(step.counted.at(-1).number, count, where);
      const start = listed.indexOf(step.from);
      const inRing = (name) => ring.includes(name);
      const after = [...listed.slice(start + 1), ...listed.slice(0, start + 1)].filter(inRing);
      step.counted.forEach(({ name, number }, i) => {
        assert.equal(name, after[i % after.length], where);
        assert.equal(number, step.rounds * step.size + i + 1, where);
      });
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

test('the full ring before the first step', () => {
  assert.equal(replay.fullRingSentence(27), 'The full ring of 27 fruits, before any goes into ' +
    'the salad. Counting goes clockwise, in the order of the program\'s list.');
});

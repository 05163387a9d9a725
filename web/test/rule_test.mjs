// Tests web/rule.js in node against the Linux program's recorded runs (web/test/linux): the
// last fruit's place at every turn as the announcements give it, the rule those places obey,
// the verdicts on a learner's cells and on the last fruit named, and the long count's note.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import * as rule from '../rule.js';
import { linuxRun } from './linux_run.mjs';

// Three first fruits: one early in the listing, the one it lists last (whose next fruit is the
// listing's first) and one between; each with counts 1 to 30 and 999.
const counts = [...Array.from({ length: 30 }, (_, i) => i + 1), 999];
const runs = ['apple', 'date', 'kiwi'].flatMap((fruit) => counts.map((count) => ({
  name: `${fruit}_${count}`, count,
})));

/**
 * Where the last fruit stands with 1, 2, ... n fruits left, counted from where the count
 * began, worked out from the count alone: the places the rows must hold.
 * @param {number} count
 * @param {number} n
 */
function placesByRule(count, n) {
  const places = [0];
  for (let left = 2; left <= n; ++left) places.push((places[left - 2] + count) % left);
  return places;
}

/** @param {string} name */
function workingOfRun(name) {
  const { listed, added } = linuxRun(name);
  const working = rule.workingOf(listed, added);
  assert.ok(working !== null, name);
  return { listed, added, working };
}

test('the places read from the announcements are the rule\'s, for every turn', () => {
  for (const { name, count } of runs) {
    const { listed, added, working } = workingOfRun(name);
    assert.equal(working.count, count, name);
    assert.deepEqual(working.rows.map((row) => row.left),
                     added.slice(1).map((_, i) => i + 1), name);
    assert.deepEqual(working.rows.map((row) => row.place),
                     placesByRule(count, listed.length - 1), name);
    for (const row of working.rows.slice(1)) assert.equal(row.step.result, row.place, name);
  }
});

// Each row holds the ring as it stood when that turn's count began: the fruits not yet taken,
// in the listing's order, from the first of them after the fruit taken last; the last fruit
// stands at the row's place, and the count from place 0 ends on the fruit the turn took.
test('each row is the ring of its turn, counted from the fruit after the one taken last', () => {
  for (const { name, count } of runs) {
    const { listed, added, working } = workingOfRun(name);
    for (const row of working.rows) {
      const where = `${name}, ${row.left} left`;
      const takenBefore = added.slice(0, row.turn - 1);
      const before = listed.indexOf(added[row.turn - 2]);
      const around = [...listed.slice(before + 1), ...listed.slice(0, before + 1)];
      assert.deepEqual(row.ring, around.filter((fruit) => !takenBefore.includes(fruit)), where);
      assert.equal(row.from, row.ring[0], where);
      assert.equal(row.ring[row.place], added.at(-1), where);
      assert.equal(row.taken, added[row.turn - 1], where);
      assert.equal(row.ring.indexOf(row.taken), (count - 1) % row.left, where);
    }
  }
  // The example the page is built round: apple/3 with 26 fruits left.
  const top = rule.rowWith(workingOfRun('apple_3').working, 26);
  assert.deepEqual([top.from, top.ring[1], top.place, top.ring[16]],
                   ['MANGO', 'STRAWBERRY', 16, 'WATERMELON']);
});

test('the last fruit named from the first fruit and the count is the one announced last', () => {
  for (const { name } of runs) {
    const { listed, added, working } = workingOfRun(name);
    const last = rule.lastFruitOf(working);
    assert.equal(last.name, added.at(-1), name);
    assert.equal(last.from, listed[(listed.indexOf(added[0]) + 1) % listed.length], name);
    assert.ok(last.sentence.includes(last.name) && last.sentence.includes(`${last.place}`), name);
  }
});

// Wrong cells of each kind, in runs where the slip gives a place other than the right one. With
// apple/3: 4 left, (1 + 3) mod 4 = 0; 5 left, (0 + 3) mod 5 = 3; 9 left, (6 + 3) mod 9 = 0.
// With date/999: 10 left, (5 + 999) mod 10 = 4; 20 left, (6 + 999) mod 20 = 5, and 1005 mod 19
// is 17. `names` are the figures that the slip's own words (after the colon) must give: the
// count not added, the sum and the ring it wants the mod of, the ring of one fruit fewer, the
// largest place (for text that is no place, the whole sentence gives the fruits left and the
// largest place); an 'other' cell names no slip.
test('a typed cell is judged against the run, naming the slip it shows', () => {
  const rows = [
    { run: 'apple_3', left: 5, typed: '3', kind: 'right' },
    { run: 'apple_3', left: 5, typed: ' 3 ', kind: 'right' },
    { run: 'apple_3', left: 5, typed: '0', kind: 'unadded', names: [3] },
    { run: 'apple_3', left: 4, typed: '4', kind: 'unwrapped', names: [4] },
    { run: 'apple_3', left: 9, typed: '9', kind: 'unwrapped', names: [9] },
    { run: 'apple_3', left: 9, typed: '1', kind: 'smaller', names: [8, 9] },
    { run: 'apple_3', left: 5, typed: '4', kind: 'other', names: [] },
    { run: 'apple_3', left: 5, typed: '7', kind: 'range', names: [4] },
    { run: 'apple_3', left: 1, typed: '1', kind: 'range', names: [] },
    { run: 'apple_3', left: 5, typed: '-3', kind: 'unread', names: [5, 4] },
    { run: 'apple_3', left: 5, typed: '3.0', kind: 'unread', names: [4] },
    { run: 'apple_3', left: 5, typed: 'three', kind: 'unread', names: [4] },
    { run: 'date_999', left: 10, typed: '4', kind: 'right' },
    { run: 'date_999', left: 10, typed: '5', kind: 'unadded', names: [999] },
    { run: 'date_999', left: 10, typed: '1004', kind: 'unwrapped', names: [1004, 10] },
    { run: 'date_999', left: 20, typed: '17', kind: 'smaller', names: [19, 20] },
    { run: 'date_999', left: 20, typed: '8', kind: 'other', names: [] },
    { run: 'kiwi_1', left: 3, typed: '1', kind: 'unadded', names: [1] },
  ];
  for (const { run, left, typed, kind, names = [] } of rows) {
    const where = `${run}, ${left} left, ${typed}`;
    const row = rule.rowWith(workingOfRun(run).working, left);
    const verdict = rule.judgeCell(row, typed);
    const { sentence } = verdict;
    assert.equal(verdict.kind, kind, `${where}: ${sentence}`);
    // One sentence, which works the place out from the row below whenever it judges a number.
    assert.equal(sentence.split(/[.?!](\s|$)/).filter((part) => part.trim()).length, 1, where);
    const clause = kind === 'unread' ? sentence : sentence.split(': ')[1] ?? null;
    if (kind !== 'right') assert.equal(clause === null, kind === 'other', `${where}: ${sentence}`);
    for (const figure of names) {
      assert.match(clause, new RegExp(`(^|\\D)${figure}(\\D|$)`), `${where}: ${sentence}`);
    }
    if (kind === 'unread') continue;
    const worked = row.step === null ? `${row.place}` :
      `(${row.step.below} + ${row.step.count}) mod ${left} = ${row.place}`;
    assert.ok(sentence.includes(worked), `${where}: ${sentence}`);
    if (kind !== 'right') assert.ok(sentence.includes(`not ${typed}`), where);
  }
  assert.equal(rule.judgeCell(rule.rowWith(workingOfRun('apple_3').working, 5), ' '), null);
});

test('Show me works each cell out as the run fixes it', () => {
  const { working } = workingOfRun('date_999');
  for (const row of working.rows) {
    assert.equal(rule.judgeCell(row, `${row.place}`).kind, 'right', `${row.left} left`);
    assert.ok(rule.shownCell(row).includes(` ${row.place}.`), rule.shownCell(row));
  }
});

// apple/3 ends on WATERMELON, place 16 from MANGO; counted with APPLE as place 0, place 16 is
// KIWI.
test('the last fruit named by the learner is judged against the one announced last', () => {
  const { working } = workingOfRun('apple_3');
  const rows = [
    { typed: 'WATERMELON', kind: 'right' },
    { typed: ' watermelon', kind: 'right' },
    { typed: 'KIWI', kind: 'start' },
    { typed: 'BANANA', kind: 'other' },
    { typed: 'GRAPE', kind: 'unread' },
    { typed: '16', kind: 'unread' },
  ];
  for (const { typed, kind } of rows) {
    const verdict = rule.judgeLast(working, typed);
    assert.equal(verdict.kind, kind, `${typed}: ${verdict.sentence}`);
    // A wrong fruit is told with the place, where it is counted from, and the right fruit; a
    // name of no fruit is echoed back; a right one names the last fruit.
    const words = { right: ['WATERMELON'], unread: [typed.trim()] }[kind] ??
      ['16', 'MANGO', 'WATERMELON', typed];
    for (const word of words) {
      assert.ok(verdict.sentence.includes(word), `${typed}: ${verdict.sentence}`);
    }
  }
  assert.equal(rule.judgeLast(working, ''), null);
});

// With 26 fruits left after the first, a count over 26 goes round the ring at some turn of
// every run; up to 26 it never laps at the first counted turn.
test('only a count longer than the ring gets the note that its working is as short', () => {
  const rows = [[3, false], [1, false], [26, false], [27, true], [30, true], [999, true]];
  for (const [count, noted] of rows) {
    const note = rule.longCountNote(count, 26);
    assert.equal(note !== null, noted, `${count}`);
    if (noted) assert.match(note, new RegExp(`\\b${count}\\b`), `${count}`);
  }
});

// A column worked for a count before its run: the rule's places, with the cells for the fruits
// left in `off` one place on and those in `empty` left empty, and `named` the fruit said to be
// last (none, when Compare is pressed before naming one), judged against the Linux run of that
// count. The working went wrong at the lowest cell that is not the run's; a column that
// is right throughout has no such cell.
test('a prediction is told the same answer, or the cell where its working went wrong', () => {
  const rows = [
    { run: 'kiwi_7', off: [], empty: [], named: 'PEACH', same: true, wrongAt: null },
    { run: 'kiwi_7', off: [], empty: [], named: 'PEAR', same: false, wrongAt: null },
    { run: 'kiwi_7', off: [], empty: [], named: '', same: false, wrongAt: null },
    { run: 'kiwi_7', off: [12], empty: [], named: 'PEAR', same: false, wrongAt: 12 },
    { run: 'kiwi_7', off: [20], empty: [9], named: 'PEAR', same: false, wrongAt: 9 },
    { run: 'date_999', off: [2, 7], empty: [], named: 'CRANBERRY', same: true, wrongAt: 2 },
  ];
  for (const { run, off, empty, named, same, wrongAt } of rows) {
    const { listed, working } = workingOfRun(run);
    const places = placesByRule(working.count, listed.length - 1);
    const cells = new Map(places.map((place, i) => {
      const left = i + 1;
      if (empty.includes(left)) return [left, ''];
      return [left, `${off.includes(left) ? (place + 1) % left : place}`];
    }));
    const told = rule.predictionOf(working, cells, named);
    const where = `${run}, ${off} off, ${empty} empty`;
    assert.equal(told.same, same, where);
    assert.equal(told.wrongAt?.left ?? null, wrongAt, where);
    assert.equal(told.verdict === null, wrongAt === null || empty.includes(wrongAt), where);
  }
});

test('output that no count makes fixes no working', () => {
  const { listed, added } = linuxRun('apple_3');
  const swapped = [...added.slice(0, -2), added.at(-1), added.at(-2)];
  assert.equal(rule.workingOf(listed, swapped), null);
  assert.equal(rule.workingOf(listed, added.slice(0, -1)), null);
});

// Tests web/prediction.js in node: Predict another's cells judged as they are typed against the
// program's run of their count, here the Linux program's stored run, answered before the cells
// are typed or only after; what is said while the run has not answered; and a run that gives
// no working, or whose column was closed first. The learner leaving while the run goes on is
// in app_test.mjs, which has the app.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { checkColumn } from '../prediction.js';
import { judgeCell, rowWith, shownCell, workingOf } from '../rule.js';
import { linuxRun } from './linux_run.mjs';

/**
 * The end of a background run of the Linux run `name`, as background-run.js gives it.
 * @param {string} name
 */
function storedEnd(name) {
  const { listed, added } = linuxRun(name);
  return { kind: 'exit', working: workingOf(listed, added) };
}

// A column for `count` judged against `done`, and what it said and marked, in order.
function recorded(count, done) {
  const said = [];
  const marks = [];
  const column = checkColumn(count, done, {
    say: (sentence) => said.push(sentence),
    mark: (left, kind, place) => marks.push([left, kind, place]),
  });
  return { column, said, marks };
}

// A promise that resolves only when told to, as a run that has not answered.
function deferred() {
  let resolve;
  const promise = new Promise((done) => {
    resolve = done;
  });
  return { promise, resolve };
}

// With APPLE and 999 the places with 1 to 6 fruits left are 0, 1, 1, 0, 4, 1; a cell is told
// with the run's own verdict, worded as in the run's own column. Each step is [left, text,
// tell] (tell: Enter, or leaving the cell) or ['show', left]; `said` and `marks` are what the
// column says and marks over the steps, a verdict written as [left, text].
test('each cell of a prediction is judged as typed, as in the run\'s own column', async () => {
  const { working } = storedEnd('apple_999');
  const verdict = (left, text) => judgeCell(rowWith(working, left), text).sentence;
  const rows = [
    { name: 'a right place taken on typing', steps: [[1, '0', false], [2, '1', false]],
      kinds: ['right', 'right'], said: [[1, '0'], [2, '1']],
      marks: [[1, 'right', '0'], [2, 'right', '1']] },
    { name: 'a wrong place told on Enter, once, though leaving tells it too',
      steps: [[5, '1003', false], [5, '1003', true], [5, '1003', true]],
      kinds: [null, 'wrong', null], said: [[5, '1003']], marks: [[5, 'wrong', '1003']] },
    { name: 'a wrong place told again only once it is changed, then taken when right',
      steps: [[5, '0', true], [5, '0', true], [5, '3', true], [5, '4', false], [5, '5', true]],
      kinds: ['wrong', null, 'wrong', 'right', null], said: [[5, '0'], [5, '3'], [5, '4']],
      marks: [[5, 'wrong', '0'], [5, 'wrong', '3'], [5, 'right', '4']] },
    { name: 'text that is no place told on Enter', steps: [[3, 'one', true]],
      kinds: ['wrong'], said: [[3, 'one']], marks: [[3, 'wrong', 'one']] },
    { name: 'an emptied cell judged as nothing', steps: [[3, '', true]], kinds: [null],
      said: [], marks: [] },
    { name: 'Show me fills the cell being worked, or the lowest open one if that is taken',
      steps: [['show', 4], [1, '0', false], ['show', 4], ['show', 1]],
      kinds: [4, 'right', 2, 3], said: ['4', [1, '0'], '2', '3'],
      marks: [[4, 'shown', '0'], [1, 'right', '0'], [2, 'shown', '1'], [3, 'shown', '1']] },
  ];
  for (const row of rows) {
    const { column, said, marks } = recorded(999, Promise.resolve(storedEnd('apple_999')));
    await column.answered;
    const kinds = row.steps.map(([left, text, tell]) => (left === 'show' ? column.show(text) :
      column.type(left, text, tell)));
    assert.deepEqual(kinds, row.kinds, row.name);
    assert.deepEqual(said, row.said.map((told) => (typeof told === 'string' ?
      shownCell(rowWith(working, Number(told))) : verdict(...told))), row.name);
    assert.deepEqual(marks, row.marks, row.name);
  }
});

// With APPLE and 7 the places with 1 to 4 fruits left are 0, 1, 2, 1. Cells typed before the
// run answers are held, the wait said once; when it answers, they are judged together, from
// one fruit left up, each verdict said once, and the cells typed after are judged as typed.
test('cells typed before the run answers are judged when it does', async () => {
  const run = deferred();
  const { column, said, marks } = recorded(7, run.promise);
  const kinds = [column.type(3, '1', true), column.type(1, '0', false), column.type(2, '0', true),
    column.type(4, '', true), column.show(4)];
  assert.deepEqual(kinds, [null, null, null, null, null]);
  assert.equal(said.length, 2);
  assert.match(said[0], /^The program's run counting 7 has not answered yet/);
  assert.equal(said[1], said[0], 'Show me says why it cannot fill the cell');
  assert.deepEqual(marks, []);
  const end = storedEnd('apple_7');
  run.resolve(end);
  await column.answered;
  const verdict = (left, text) => judgeCell(rowWith(end.working, left), text).sentence;
  assert.deepEqual(said.slice(2), [`The program's run counting 7 has answered. ` +
    `${verdict(1, '0')} ${verdict(2, '0')} ${verdict(3, '1')}`]);
  assert.deepEqual(marks, [[1, 'right', '0'], [2, 'wrong', '0'], [3, 'wrong', '1']]);
  // A cell told when the run answered is not told again on leaving it.
  assert.equal(column.type(3, '1', true), null);
  assert.equal(column.type(4, '1', false), 'right');
  assert.deepEqual(said.slice(3), [verdict(4, '1')]);
});

// A cell still being typed when the run answers (neither Enter nor left since its last input)
// is taken if right, but a wrong one is told only once it is left, as after the answer.
test('a cell still being typed when the run answers is told wrong only once left', async () => {
  const run = deferred();
  const { column, said, marks } = recorded(7, run.promise);
  column.type(2, '1', false);
  column.type(4, '2', false);
  column.type(3, '0', true);
  column.type(3, '1', false);
  const end = storedEnd('apple_7');
  run.resolve(end);
  await column.answered;
  const verdict = (left, text) => judgeCell(rowWith(end.working, left), text).sentence;
  assert.deepEqual(said.slice(1),
                   [`The program's run counting 7 has answered. ${verdict(2, '1')}`]);
  assert.deepEqual(marks, [[2, 'right', '1']]);
  assert.equal(column.type(4, '2', true), 'wrong');
  assert.deepEqual(said.slice(2), [verdict(4, '2')]);
  assert.deepEqual(marks.slice(1), [[4, 'wrong', '2']]);
});

// The wait said for a cell since emptied: the answer has nothing to judge, and says that the
// run has answered, so that the region no longer says it waits.
test('a run that answers with every cell empty says that it has answered', async () => {
  const run = deferred();
  const { column, said, marks } = recorded(7, run.promise);
  column.type(1, '0', false);
  column.type(1, '', false);
  run.resolve(storedEnd('apple_7'));
  await column.answered;
  assert.equal(said.length, 2);
  assert.match(said[1], /^The program's run counting 7 has answered/);
  assert.deepEqual(marks, []);
});

// The wait said, then the run answers with no working, or ends as its owner ended it, or its
// column was closed first (a new count picked): the learner is told only what they can act on.
test('a run that gives no working is told, and one ended by its owner is not', async () => {
  const rows = [
    { name: 'not loaded', end: { kind: 'not-loaded', working: null },
      after: ['The program could not be loaded, so no place can be checked.'] },
    { name: 'no salad', end: { kind: 'exit', working: null },
      after: ['The program\'s run counting 7 made no salad, so no place can be checked.'] },
    { name: 'ended by its owner', end: { kind: 'ended', working: null }, after: [] },
    { name: 'its column closed', end: storedEnd('apple_7'), close: true, after: [] },
  ];
  for (const { name, end, close, after } of rows) {
    const run = deferred();
    const { column, said, marks } = recorded(7, run.promise);
    column.type(1, '0', false);
    if (close) column.close();
    run.resolve(end);
    await column.answered;
    assert.deepEqual(said.slice(1), after, name);
    // Typing says nothing more; Show me says again why it cannot fill the cell, unless closed.
    assert.equal(column.type(2, '1', true), null, name);
    assert.equal(column.show(2), null, name);
    assert.equal(said.length, close ? 1 : 2 + after.length, name);
    if (!close) assert.equal(said.at(-1), after[0] ?? said[0], name);
    assert.deepEqual(marks, [], name);
  }
});

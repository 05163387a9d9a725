// The page's state in node, with no browser: the app driven through the fake program runner,
// whose program answers as the Linux program did (web/test/linux) and whose load can be held,
// so that what happens while the program loads is a plain sequence of calls. The views are a
// recording of what the app told them.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { linuxRun } from './linux_run.mjs';
import { createApp } from '../app.js';
import { runInBackground } from '../background-run.js';
import { checkColumn } from '../prediction.js';
import { createFakeRunner } from '../fake-runner.js';

const linux = join(import.meta.dirname, 'linux');
const firstPrompt = ' (i.e. remove from the CLIST?): ';
const secondPrompt = ' fruit to add to the salad: ';
const out = (name) => readFileSync(join(linux, `${name}.out`), 'latin1');
const statusOf = (name) => Number(readFileSync(join(linux, `${name}.status`), 'latin1'));
const after = (text, mark) => text.indexOf(mark) + mark.length;

// The Linux program as a script: the opening up to the first question, then the run that its
// answers name (`grape`, or `apple_3`), which a refused fruit ends at once.
async function linuxProgram({ readLine, write }) {
  const opening = out('apple_3');
  write(opening.slice(0, after(opening, firstPrompt)));
  const fruit = (await readLine())?.toLowerCase();
  if (existsSync(join(linux, `${fruit}.out`))) {
    write(out(fruit).slice(after(opening, firstPrompt)));
    return statusOf(fruit);
  }
  write(opening.slice(after(opening, firstPrompt), after(opening, secondPrompt)));
  const name = `${fruit}_${await readLine()}`;
  write(out(name).slice(after(opening, secondPrompt)));
  return statusOf(name);
}

// The Linux run `name` as the conversation shows it: each answer after its question.
function screenOf(name, answers) {
  const text = out(name);
  const first = after(text, firstPrompt);
  const second = after(text, secondPrompt);
  return text.slice(0, first) + `${answers[0]}\n` + text.slice(first, second) +
    `${answers[1]}\n` + text.slice(second);
}

// A clock whose timers run only when told to.
function fakeClock() {
  const timers = new Map();
  let next = 0;
  return {
    setTimeout: (callback) => {
      timers.set(++next, callback);
      return next;
    },
    clearTimeout: (timer) => timers.delete(timer),
    runAll: () => {
      for (const [timer, callback] of [...timers]) {
        timers.delete(timer);
        callback();
      }
    },
    pending: () => timers.size,
  };
}

// An app over the fake runner, and what it told its views: one record per fresh page.
function fixture() {
  const runner = createFakeRunner(linuxProgram);
  const clock = fakeClock();
  const pages = [];
  const modes = [];
  const page = () => pages[pages.length - 1];
  const views = {
    fresh: (run) => pages.push({ source: run.source, text: '', listed: 0, ended: [], failed: [] }),
    echo: (text) => {
      page().text += text;
    },
    output: (text) => {
      page().text += text;
    },
    listed: () => {
      page().listed += 1;
    },
    ended: (run, ending, status) => page().ended.push({ status, replay: run.replay !== null }),
    failed: (why) => page().failed.push(why),
    entered: (mode) => modes.push(mode),
  };
  const app = createApp({ runner, views, clock });
  return { app, runner, clock, pages, modes, page };
}

// Lets every promise and queued task of the runs settle.
const settled = () => new Promise((resolve) => setTimeout(resolve, 5));

test('a run through the fake program matches the Linux run', async () => {
  const { app, page, modes } = fixture();
  app.start(['apple', '3']);
  await settled();
  assert.equal(page().text, screenOf('apple_3', ['apple', '3']));
  assert.deepEqual(page().ended, [{ status: 0, replay: true }]);
  assert.deepEqual(modes, ['replay']);
});

// Two starts while the program loads, whatever started each: one conversation, the second
// run's, ended once; the first never made an instance.
test('a start while a run is starting ends the first run', async (t) => {
  for (const [name, first, second] of [
    ['run again twice', [[], {}], [['apple', '3'], {}]],
    ['a double submit of a count', [['apple', '3'], { source: 'form' }],
      [['apple', '3'], { source: 'form' }]],
    ['a link followed while it loads', [[], {}], [['apple', '3'], { source: 'link' }]],
  ]) {
    await t.test(name, async () => {
      const { app, runner, pages } = fixture();
      const hold = runner.hold();
      app.start(...first);
      app.start(...second);
      hold.release();
      await settled();
      assert.equal(runner.runs, 1);
      assert.equal(pages.length, 2);
      assert.equal(pages[1].text, screenOf('apple_3', ['apple', '3']));
      assert.equal(pages[1].listed, 1);
      assert.deepEqual(pages.flatMap((page) => page.ended), [{ status: 0, replay: true }]);
    });
  }
});

// Stop while the program loads ends the run as Ctrl-C does, once, whether the load then
// succeeds (no instance is made) or fails (no failure is told).
test('stop while the program loads ends the run once', async (t) => {
  for (const outcome of ['release', 'fail']) {
    await t.test(outcome, async () => {
      const { app, runner, page } = fixture();
      const hold = runner.hold();
      app.start();
      app.stop();
      hold[outcome]();
      await settled();
      assert.equal(runner.runs, 0);
      assert.equal(page().text, '^C\n');
      assert.deepEqual(page().ended, [{ status: 130, replay: false }]);
      assert.deepEqual(page().failed, []);
      app.stop();
      assert.deepEqual(page().ended.length, 1);
    });
  }
});

test('a failed load is told, and the next start loads again', async () => {
  const { app, runner, page } = fixture();
  const hold = runner.hold();
  app.start();
  hold.fail();
  await settled();
  assert.deepEqual(page().failed, ['the load failed.']);
  assert.deepEqual(page().ended, []);
  app.start(['apple', '3']);
  await settled();
  assert.deepEqual(page().ended, [{ status: 0, replay: true }]);
});

// A count from the exercise's form that the program refuses: the run ends as refused, told as
// from that form, and no exercise opens; a count it takes opens the exercise.
test('a refused count in the exercise opens no exercise', async () => {
  const { app, page, modes } = fixture();
  app.start(['apple', '3']);
  await settled();
  app.enter('exercise');
  app.start(['APPLE', '1000'], { source: 'exercise-form', exercise: true });
  await settled();
  assert.equal(page().source, 'exercise-form');
  assert.deepEqual(page().ended, [{ status: 0, replay: false }]);
  assert.equal(app.mode, 'none');
  app.start(['APPLE', '5'], { source: 'exercise-form', exercise: true });
  await settled();
  assert.deepEqual(modes, ['replay', 'exercise', 'replay', 'exercise']);
});

// Whatever a mode or a step registered is undone by a new run: the walk's timers never fire,
// and the table's fill (registered with the run) is stopped.
test('a new run during a walk cancels the walk and stops the fill', async () => {
  const { app, clock } = fixture();
  app.start(['apple', '3']);
  await settled();
  const fired = [];
  const undone = [];
  app.later(() => fired.push('walk'), 100);
  app.onLeave('mode', () => undone.push('replay closed'));
  app.onLeave('run', () => undone.push('fill stopped'));
  app.start(['date', '999']);
  clock.runAll();
  assert.deepEqual(fired, []);
  assert.deepEqual(undone, ['replay closed', 'fill stopped']);
});

// A new step cancels only the last step's timers; a new mode closes the last mode too; an
// undo that its effect took back is not run.
test('each transition leaves its own level and those inside it', async () => {
  const { app, clock } = fixture();
  app.start(['apple', '3']);
  await settled();
  const undone = [];
  app.onLeave('mode', () => undone.push('mode'));
  const forget = app.onLeave('run', () => undone.push('forgotten'));
  forget();
  app.later(() => undone.push('fired'), 100);
  app.leaveStep();
  assert.equal(clock.pending(), 0);
  assert.deepEqual(undone, []);
  app.enter('exercise');
  assert.deepEqual(undone, ['mode']);
  app.start();
  assert.deepEqual(undone, ['mode']);
});

// Try it myself first, chosen while the run goes: that run and the next open as exercises;
// taken back, the next opens none.
test('a try chosen while the run goes opens the exercise at its end', async () => {
  const { app, runner, modes } = fixture();
  const hold = runner.hold();
  app.start();
  app.chooseToTry(true);
  app.run.answers.send('apple', '\n');
  app.run.answers.send('3', '\n');
  hold.release();
  await settled();
  assert.deepEqual(modes, ['replay', 'exercise']);
  app.start(['apple', '5']);
  await settled();
  app.chooseToTry(false);
  app.start(['apple', '3']);
  await settled();
  assert.deepEqual(modes, ['replay', 'exercise', 'replay', 'exercise', 'replay']);
});

// The rule mode opens only on a replay: asked for while the run loads, nothing opens; a run
// whose link asks for it opens it once the run ends, after the replay.
test('the rule mode opens once the run that asks for it has its salad', async () => {
  const { app, runner, modes } = fixture();
  const hold = runner.hold();
  app.start(['apple', '3'], { source: 'link', rule: true });
  app.enter('rule');
  assert.equal(app.mode, 'none');
  hold.release();
  await settled();
  assert.deepEqual(modes, ['replay', 'rule']);
  assert.equal(app.mode, 'rule');
});

// Predict another's run of the program, in the background: left alone, it gives the working of
// its own count as the Linux run announced it; a new mode or a new run ends it, and what it
// ends with is no working, whether its program had started or was still loading.
test('the background run gives its count\'s working until a transition ends it', async (t) => {
  await t.test('left alone', async () => {
    const { app, runner } = fixture();
    app.start(['apple', '3']);
    await settled();
    const { done } = runInBackground(app, runner, 'APPLE', 7);
    const { kind, working } = await done;
    const { added } = linuxRun('apple_7');
    assert.equal(kind, 'exit');
    assert.deepEqual([working.count, working.first, working.last],
                     [7, added[0], added[added.length - 1]]);
    assert.equal(app.run.replay.count, 3);
  });
  for (const [name, leave] of [
    ['left for the replay', (app) => app.enter('replay')],
    ['a new run', (app) => app.start(['date', '999'])],
  ]) {
    for (const held of [false, true]) {
      await t.test(`${name}${held ? ' while the program loads' : ' as it runs'}`, async () => {
        const { app, runner } = fixture();
        app.start(['apple', '3']);
        await settled();
        app.enter('rule');
        const hold = held ? runner.hold() : null;
        const before = runner.runs;
        const { done } = runInBackground(app, runner, 'APPLE', 999);
        if (!held) await Promise.resolve();
        leave(app);
        hold?.release();
        const end = await done;
        assert.deepEqual(end, { kind: 'ended', working: null });
        if (held) assert.equal(runner.runs, before + (name === 'a new run' ? 1 : 0));
      });
    }
  }
});

// Predict another's column over its background run, the learner leaving the working while the
// program loads or runs: the wait was said, and once the run ends nothing more is said or
// marked, though the column is not closed and a cell is typed after.
test('a prediction left while its run goes on says nothing more', async (t) => {
  for (const held of [false, true]) {
    await t.test(held ? 'while the program loads' : 'as it runs', async () => {
      const { app, runner } = fixture();
      app.start(['apple', '3']);
      await settled();
      app.enter('rule');
      const hold = held ? runner.hold() : null;
      const { done } = runInBackground(app, runner, 'APPLE', 999);
      const told = [];
      const column = checkColumn(999, done, {
        say: (sentence) => told.push(sentence), mark: (...marked) => told.push(marked),
      });
      column.type(1, '0', false);
      if (!held) await Promise.resolve();
      app.enter('replay');
      hold?.release();
      await column.answered;
      column.type(2, '1', true);
      assert.equal(told.length, 1);
      assert.match(told[0], /has not answered yet/);
    });
  }
});

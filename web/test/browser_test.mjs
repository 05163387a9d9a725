// The page in headless Chromium (driven by puppeteer-core), served from 127.0.0.1 or opened as a
// file, tested as visitors meet it. Each case answers as a visitor would (keys, paste, a phone's
// text input, buttons) and compares the conversation on the page, echoed answers in place, with
// the Linux program's output for the same answers (web/test/linux); others cover the keyboard
// path, what screen readers get, accessibility rules, narrow screens, colours, the ring and its
// replay, loading, and the page's security policy.
// Each case works in a browser context of its own: in the browser that shared_browser.mjs
// started, given its record with --shared-browser, or else in one launched for the case alone.
// Usage: node browser_test.mjs CASE --site DIR --programs DIR --chromium PATH --linux-transcripts DIR
//          [--shared-browser FILE]
//        node browser_test.mjs --list
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { parseArgs } from 'node:util';

const firstPrompt = ' (i.e. remove from the CLIST?): ';
const secondPrompt = ' fruit to add to the salad: ';
const firstQuestion = 'What is the first fruit you want to add to the salad (i.e. remove from the CLIST?):';
const secondQuestion = 'Give me a number in the range 1 to 999 that tells me how far along the ' +
  'CLIST to go to find the subsequent fruit to add to the salad:';
const storageReport = 'raised STORAGE_ERROR : stack overflow or invalid memory access';
const phone = { width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };

// Keys as typed: text, and the named keys Enter, Backspace, Ctrl-D and Ctrl-C.
const ENTER = { key: 'Enter' };
const BACKSPACE = { key: 'Backspace' };
const CTRL_D = { control: 'KeyD' };
const CTRL_C = { control: 'KeyC' };

// The conversations: the program, the keys typed once the first and the second prompt show (or
// `typeAhead` at once, `paste` at the first prompt, `clicks` on buttons), and what the
// conversation and the status must then be. `linux` names the Linux run to match, with
// `echoes` shown after the first and the second prompt.
const conversations = {
  seventy_lines: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
  },
  one_line: { keys: [['apple 3', ENTER]], linux: 'apple_3', echoes: ['apple 3\n', ''] },
  unknown_fruit: { keys: [['grape', ENTER]], linux: 'grape', echoes: ['grape\n'] },
  number_out_of_range: {
    keys: [['apple', ENTER], ['1000', ENTER]], linux: 'apple_1000', echoes: ['apple\n', '1000\n'],
  },
  end_before_fruit: { keys: [[CTRL_D]], linux: 'end_before_fruit', echoes: [''] },
  end_before_number: {
    keys: [['apple', ENTER], [CTRL_D]], linux: 'end_before_number', echoes: ['apple\n', ''],
  },
  // Ctrl-D after some characters sends them without a line end; the second Ctrl-D ends the
  // word, and the end is not remembered: the number is read as usual.
  end_not_remembered: {
    keys: [['apple', CTRL_D, CTRL_D], ['3', ENTER]], linux: 'apple_3', echoes: ['apple', '3\n'],
  },
  backspace: {
    keys: [['applx', BACKSPACE, 'e', ENTER], ['3', ENTER]], linux: 'apple_3',
    echoes: ['apple\n', '3\n'],
  },
  // Pasted lines are sent in turn; each shows after the question it answers.
  paste_two_lines: { paste: 'apple\n3\n', linux: 'apple_3', echoes: ['apple\n', '3\n'] },
  paste_line_and_rest: {
    paste: 'apple\r\n3', keys: [[], [ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
  },
  interrupt: {
    keys: [[CTRL_C]], screen: (run) => upTo(run.out, firstPrompt) + '^C\n', status: 130,
  },
  end_input_button: { clicks: ['#end-input'], linux: 'end_before_fruit', echoes: [''] },
  stop_button: {
    clicks: ['#stop'], screen: (run) => upTo(run.out, firstPrompt) + '^C\n', status: 130,
  },
  transcript: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    transcript: true,
  },
  transcript_refused: {
    keys: [['grape', ENTER]], linux: 'grape', echoes: ['grape\n'], transcript: true,
  },
  second_run: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    runs: 2,
  },
  // Once loaded, the page needs the network no more: a second run works offline.
  offline_second_run: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    runs: 2, offline: true,
  },
  no_heap: {
    program: 'saladorium_no_heap',
    screen: (run) => run.out.slice(0, run.out.indexOf(' A circular')) +
      '\nraised STORAGE_ERROR : heap exhausted\n',
    status: 1,
  },
  fault_memory: fault('o', storageReport),
  fault_arithmetic: fault('d', 'raised CONSTRAINT_ERROR : arithmetic fault'),
  fault_illegal_instruction: fault('i', 'raised PROGRAM_ERROR : illegal instruction'),
  fault_stack_overflow: fault('s', storageReport),
};

// A conversation with the faulty test build: it reads one character and commits the fault it
// names.
function fault(input, report) {
  return {
    program: 'saladorium_faulty', typeAhead: [input, ENTER],
    screen: () => `${input}\n\n${report}\n`, status: 1,
  };
}

// `text` up to and with the first `mark`.
function upTo(text, mark) {
  return text.slice(0, text.indexOf(mark) + mark.length);
}

function linuxRun(folder, name) {
  const part = (suffix) => readFileSync(join(folder, `${name}.${suffix}`), 'latin1');
  return { out: part('out'), err: part('err'), status: Number(part('status').trim()) };
}

// The Linux run with `echoes` put after the prompts, as a console shows it: standard output,
// then the report on standard error.
function screenOf(run, echoes) {
  let screen = run.out;
  let from = 0;
  [firstPrompt, secondPrompt].forEach((prompt, i) => {
    const at = screen.indexOf(prompt, from);
    if (at < 0 || i >= echoes.length) return;
    const end = at + prompt.length;
    screen = screen.slice(0, end) + echoes[i] + screen.slice(end);
    from = end + echoes[i].length;
  });
  return screen + run.err;
}

// The fruits that the Linux run lists, in ring order, and those it adds, in turn.
function ringOf(run) {
  const lines = run.out.split('\n');
  const first = lines.indexOf(' The fruits in the list are:') + 1;
  const listed = lines.slice(first, lines.indexOf('', first));
  const added = lines.map((line) => /^(\w+) was (added|the last fruit)/.exec(line))
    .filter((match) => match !== null).map((match) => match[1]);
  return { listed, added };
}

const refusedInWords = 'The program did not accept the answer and ended (status 0).';
const endInWords = {
  0: 'The program ended normally (status 0).',
  1: 'The program ended with an error report (status 1).',
  130: 'The program was stopped with Ctrl-C (status 130).',
};

async function press(page, key) {
  if (typeof key === 'string') {
    await page.keyboard.type(key);
  } else if (key.control) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key.control);
    await page.keyboard.up('Control');
  } else {
    await page.keyboard.press(key.key);
  }
}

const logText = (page) => page.$eval('#log', (log) => log.textContent);

// Waits until `mark` stands `count` times in the conversation.
async function waitForCount(page, mark, count = 1) {
  await page.waitForFunction(
    (m, n) => document.getElementById('log').textContent.split(m).length - 1 >= n,
    { timeout: 20000 }, mark, count);
}

const waitForEnd = (page) => page.waitForFunction(
  () => document.body.dataset.status !== undefined, { timeout: 20000 });

// `text` with the source line of each report as LINE (`input.cpp:LINE`), as the Linux runs keep
// it: moving a line of the source changes no conversation.
const withoutSourceLines = (text) => text.replace(/\.cpp:[0-9]+$/gm, '.cpp:LINE');

// What the page shows once a run ended: the conversation (with its reports' source lines as
// LINE), and the status in words and as a number.
async function ended(page) {
  await waitForEnd(page);
  const run = await page.evaluate(() => ({
    screen: document.getElementById('log').textContent,
    status: Number(document.body.dataset.status),
    shown: document.getElementById('status').textContent,
  }));
  return { ...run, screen: withoutSourceLines(run.screen) };
}

// The transcript that Save transcript saves, downloaded as a visitor's click downloads it.
async function savedTranscript(page) {
  const folder = mkdtempSync(join(tmpdir(), 'saladorium-download-'));
  try {
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {
      behavior: 'allow', downloadPath: folder, eventsEnabled: true,
      browserContextId: page.browserContext().id,
    });
    const done = new Promise((resolve) => client.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') resolve();
    }));
    await page.click('#transcript');
    await done;
    return readFileSync(join(folder, 'saladorium-transcript.txt'), 'latin1');
  } finally {
    rmSync(folder, { recursive: true });
  }
}

// One conversation on the page: answers as `c` says, and returns what the page shows at its end.
async function converse(page, c) {
  for (const key of c.typeAhead ?? []) await press(page, key);
  if (c.paste) {
    await waitForCount(page, firstPrompt);
    await page.$eval('#answer', (field, text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      field.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true,
                                                        cancelable: true }));
    }, c.paste);
  }
  for (const [i, keys] of (c.keys ?? []).entries()) {
    await waitForCount(page, [firstPrompt, secondPrompt][i]);
    for (const key of keys) await press(page, key);
  }
  for (const button of c.clicks ?? []) {
    await waitForCount(page, firstPrompt);
    await page.click(button);
  }
  return ended(page);
}

// Runs a conversation and checks it against the Linux run, and the end in words (a refused
// answer told as such); the transcript holds the conversation and then the end in words.
async function checkConversation(t, c) {
  const linux = linuxRun(t.linuxFolder, c.linux ?? 'apple_3');
  const expected = c.linux ? screenOf(linux, c.echoes) : c.screen(linux);
  const status = c.linux ? linux.status : c.status;
  const refused = c.linux && linux.out.endsWith(' Invalid Input - program terminated.\n');
  const words = refused ? refusedInWords : endInWords[status];
  for (let runNumber = 0; runNumber < (c.runs ?? 1); ++runNumber) {
    if (runNumber > 0) {
      if (c.offline) await t.page.setOfflineMode(true);
      await t.page.click('#again');
      await t.page.waitForFunction(() => document.body.dataset.status === undefined);
    }
    const run = await converse(t.page, c);
    assert.equal(run.screen, expected, 'the conversation differs from the Linux run');
    assert.equal(run.status, status);
    assert.equal(run.shown, words);
    if (c.transcript) {
      assert.equal(withoutSourceLines(await savedTranscript(t.page)), `${expected}${words}\n`);
    }
  }
}

// The apple-and-3 run, typed, checked against Linux's.
const appleAnd3 = conversations.seventy_lines;

// The conversation of the apple-and-3 run, each answer after its question.
const appleAnd3Screen = (t) => screenOf(linuxRun(t.linuxFolder, 'apple_3'), ['apple\n', '3\n']);

// Each phone input method: how a word arrives in the answer field.
const phoneInputs = {
  // An on-screen keyboard's word or autocomplete: text inserted whole.
  insert_text: (client, text) => client.send('Input.insertText', { text }),
  // An input method: the word composed letter by letter, then committed.
  ime_composition: async (client, text) => {
    for (let i = 1; i <= text.length; ++i) {
      await client.send('Input.imeSetComposition',
                        { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
    }
    await client.send('Input.insertText', { text });
  },
  // Android's keyboards: a key press that says only 229 ("being composed"), then the text.
  keydown_229: async (client, text) => {
    for (const character of text) {
      const key = { windowsVirtualKeyCode: 229, nativeVirtualKeyCode: 229, key: 'Unidentified' };
      await client.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...key });
      await client.send('Input.insertText', { text: character });
      await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...key });
    }
  },
};

// Checks that nothing on the page is wider than the screen and that no line of the
// conversation breaks inside a word: within each word, every character stands on the line of
// the one before it.
async function checkFits(page) {
  const problems = await page.evaluate(() => {
    const found = [];
    if (document.documentElement.scrollWidth > window.innerWidth) found.push('sideways scroll');
    const walker = document.createTreeWalker(document.getElementById('log'), NodeFilter.SHOW_TEXT);
    const range = document.createRange();
    for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
      let previousTop = null;
      for (let i = 0; i < node.data.length; ++i) {
        if (/\s/.test(node.data[i])) {
          previousTop = null;
          continue;
        }
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        const top = range.getBoundingClientRect().top;
        if (previousTop !== null && Math.abs(top - previousTop) > 1) {
          found.push(`broken inside a word: ${node.data.slice(Math.max(0, i - 10), i + 10)}`);
        }
        previousTop = top;
      }
    }
    return found;
  });
  assert.deepEqual(problems, []);
}

// Each focus stop as Tab (or Shift-Tab) reaches it, from the start (or the end) of the page,
// until focus leaves the page: its name, its place, and whether its outline shows. Tab starts
// from where the visitor last clicked or selected, as the caret is put there.
async function tabStops(page, backwards) {
  const [x, y] = await page.evaluate((fromEnd) => {
    const edge = fromEnd ? document.querySelector('footer p').lastChild : document.querySelector('h1');
    edge.parentElement.scrollIntoView();
    const range = document.createRange();
    range.selectNodeContents(edge);
    const box = range.getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, backwards);
  await page.mouse.click(x, y);
  const stops = [];
  for (let i = 0; i < 30; ++i) {
    if (backwards) await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    if (backwards) await page.keyboard.up('Shift');
    const stop = await page.evaluate(() => {
      const element = document.activeElement;
      if (element === document.body || element === null) return null;
      const style = getComputedStyle(element);
      const box = element.getBoundingClientRect();
      return {
        name: element.id || element.getAttribute('href'),
        top: box.top + window.scrollY, left: box.left,
        outlined: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
      };
    });
    if (stop === null) return stops;
    stops.push(stop);
  }
  throw new Error('focus never left the page: it is trapped');
}

// Checks the keyboard path through the page: the stops in visual order, each outlined, the
// same backwards, and focus leaves the page at the end.
async function checkTabOrder(page, expected) {
  const forward = await tabStops(page, false);
  assert.deepEqual(forward.map((stop) => stop.name), expected);
  for (const stop of forward) assert.ok(stop.outlined, `${stop.name} shows no outline`);
  forward.slice(1).forEach((stop, i) => {
    const before = forward[i];
    assert.ok(stop.top > before.top + 1 || (Math.abs(stop.top - before.top) <= 1 &&
      stop.left > before.left), `${stop.name} comes before ${before.name} on the page`);
  });
  const backward = await tabStops(page, true);
  assert.deepEqual(backward.map((stop) => stop.name), [...expected].reverse());
}

// Runs axe-core's rules for WCAG 2.2 A and AA on the page as it stands.
async function checkAccessibilityRules(page) {
  const require = createRequire(import.meta.url);
  const source = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await page.evaluate(source);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
    });
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
  });
  assert.deepEqual(violations, []);
}

// The page's accessibility tree, as a screen reader is given it, flattened.
async function accessibilityNodes(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  return nodes.map((node) => ({
    role: node.role?.value, name: node.name?.value ?? '', description: node.description?.value ?? '',
  }));
}

// The ring as drawn now: each fruit's name, its marks (taken, chosen, counted, at, last) and
// the text in its dot and beside it; the replay's words; the order list.
const ringState = (page) => page.evaluate(() => {
  const places = [...document.querySelectorAll('#ring-fruits .fruit')];
  return {
    fruits: places.map((place) => ({
      name: place.dataset.name,
      marks: ['taken', 'chosen', 'counted', 'at', 'last']
        .filter((mark) => place.classList.contains(mark)),
      dot: place.querySelector('.turn').textContent,
      mark: place.querySelector('.mark').textContent,
      turn: place.querySelector('.turn-of').textContent,
      spot: `${place.querySelector('.dot').getAttribute('cx')},` +
        place.querySelector('.dot').getAttribute('cy'),
    })),
    track: document.getElementById('track').getAttribute('d'),
    laps: document.getElementById('laps').textContent,
    left: document.getElementById('fruits-left').textContent,
    told: document.getElementById('step-told').textContent,
    said: document.getElementById('step-said').textContent,
    order: [...document.querySelectorAll('#order li')].map((item) => item.textContent),
    first: document.getElementById('fact-first').textContent,
    count: document.getElementById('fact-count').textContent,
    name: document.getElementById('ring-drawing').getAttribute('aria-label'),
  };
});

// A state without what says how it was reached (what the live region said last).
const drawn = ({ said, ...rest }) => rest;

// From now on, keeps each text that the live region saying the steps is given, in window.said.
const recordSaid = (page) => page.evaluate(() => {
  const spoken = document.getElementById('step-said');
  window.said = [];
  new MutationObserver(() => window.said.push(spoken.textContent))
    .observe(spoken, { childList: true, characterData: true, subtree: true });
});

// Answers with `fruit` and `count` as typed, and waits for the end of the run.
async function answer(page, fruit, count) {
  await waitForCount(page, firstPrompt);
  await page.keyboard.type(`${fruit}\n`);
  await waitForCount(page, secondPrompt);
  await page.keyboard.type(`${count}\n`);
  await waitForEnd(page);
}

// Asks that nothing move: each step of the replay is then drawn at once.
const reduceMotion = (page) =>
  page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);

// The replay of the run of `fruit` and `count`, checked step by step against the Linux run
// `linux` (whose count is `read`): each step takes the fruit that the program took, its walk
// counts the fruits still in the ring from the one after the last taken up to the count
// (every place while the count is at most twice the fruits left, else the last places after
// whole laps), the taken fruits show their turns beside their names and leave the track, the
// fruits left and the words follow, the last is set apart and named in the ring's name only at
// the end; Step back and Restart give the same states again.
function replayCase(fruit, count, linux, read) {
  return {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, fruit, count);
      const { listed, added } = ringOf(linuxRun(t.linuxFolder, linux));
      const states = [await ringState(t.page)];
      assert.equal(states[0].first, added[0]);
      assert.equal(states[0].count, `${read}, as the program read it`);
      assert.deepEqual(states[0].fruits.map((fruit) => fruit.name), listed);
      assert.ok(states[0].fruits.every((fruit) => fruit.marks.length === 0 && fruit.dot === ''));
      assert.doesNotMatch(states[0].name, /last fruit/);
      const inRing = new Set(listed);
      for (let step = 1; step <= added.length; ++step) {
        await t.page.click('#step');
        const state = await ringState(t.page);
        states.push(state);
        const where = `step ${step}`;
        const chosen = state.fruits.filter((fruit) => fruit.marks.includes('chosen'));
        assert.deepEqual(chosen.map((fruit) => fruit.name), [added[step - 1]], where);
        const taken = state.fruits.filter((fruit) => fruit.marks.includes('taken'));
        assert.deepEqual(taken.map((fruit) => fruit.name).sort(), added.slice(0, step).sort(),
                         where);
        // Turns only beside the names, as #n; the dots hold the count's numbers alone.
        assert.deepEqual(taken.map((fruit) => fruit.turn),
                         taken.map((fruit) => `\u2009#${added.indexOf(fruit.name) + 1}`), where);
        assert.deepEqual(taken.filter((fruit) => !fruit.marks.includes('chosen') &&
          fruit.dot !== '').map((fruit) => fruit.name), [], where);
        const left = added.length - step;
        assert.equal(state.left, `Step ${step} of ${added.length}: ` +
          `${left === 0 ? 'no fruit' : left === 1 ? '1 fruit' : `${left} fruits`} left.`, where);
        assert.deepEqual(state.order, added.slice(0, step).map((name, i) =>
          `#${i + 1} ${name}${i === added.length - 1 ? ' (the last)' : ''}`), where);
        assert.ok(state.told.includes(added[step - 1]), where);
        assert.equal(state.said, state.told, where);
        assert.equal(/last fruit/.test(state.name), step === added.length, where);
        // The track joins the fruits still in the ring, and runs along no taken one.
        const spots = state.track.match(/-?[\d.]+,-?[\d.]+/g) ?? [];
        const along = (state.track.match(/L-?[\d.]+,-?[\d.]+/g) ?? []).map((l) => l.slice(1));
        const outside = state.fruits.filter((fruit) => !fruit.marks.includes('taken'));
        assert.ok(outside.every((fruit) => spots.includes(fruit.spot)), where);
        assert.ok(taken.every((fruit) => !along.includes(fruit.spot)), where);
        const counted = state.fruits.filter((fruit) => fruit.marks.includes('counted'));
        inRing.delete(added[step - 1]);
        if (step > 1 && step < added.length) {
          // The walk: the fruits still in the ring after the one taken last, in ring order,
          // numbered up to the count; the chosen one keeps the count's last number.
          const from = added[step - 2];
          const start = listed.indexOf(from);
          const after = [...listed.slice(start + 1), ...listed.slice(0, start + 1)]
            .filter((name) => inRing.has(name) || name === added[step - 1]);
          assert.equal(chosen[0].dot, String(read), where);
          assert.ok(state.told.startsWith(`Counting ${read} from the fruit after ${from}: `),
                    where);
          const whole = read <= 2 * after.length;
          const laps = whole ? 0 : Math.floor((read - 1) / after.length);
          const past = laps * after.length;
          assert.equal(state.laps, laps === 0 ? '' : `${laps} ${laps === 1 ? 'lap' : 'laps'} ` +
            `(${laps} × ${after.length} = ${past}), then ${read} − ${past} = ${read - past} more`,
            where);
          // The number each counted fruit shows last, walking from the first after `from`.
          const shown = new Map();
          for (let number = laps * after.length + 1; number <= read; ++number) {
            shown.set(after[(number - 1) % after.length], number);
          }
          shown.delete(added[step - 1]);
          assert.deepEqual(Object.fromEntries(counted.map((fruit) => [fruit.name, Number(fruit.dot)])),
                           Object.fromEntries(shown), where);
        }
        if (step === added.length) {
          assert.deepEqual(chosen[0].marks, ['taken', 'chosen', 'at', 'last'], where);
          assert.equal(chosen[0].mark.trim(), 'last', where);
          assert.match(state.told, /last fruit/, where);
        }
      }
      assert.equal(await t.page.$eval('#step', (button) => button.getAttribute('aria-disabled')),
                   'true');
      for (let step = added.length - 1; step >= 0; --step) {
        await t.page.click('#back');
        assert.deepEqual(drawn(await ringState(t.page)), drawn(states[step]), `back to ${step}`);
      }
      for (let i = 0; i < 5; ++i) await t.page.click('#step');
      await t.page.click('#restart');
      assert.deepEqual(drawn(await ringState(t.page)), drawn(states[0]), 'restarted');
    },
  };
}

// The contrast of each text of the page and the drawing against what stands behind it, and
// the lowest found: page text against the first background below it, the drawing's names
// against the page, the numbers in the dots against the dot.
const lowestContrast = (page) => page.evaluate(() => {
  const rgb = (text) => (text.match(/[\d.]+/g) ?? []).map(Number);
  const luminance = ([r, g, b]) => {
    const linear = (c) => ((c / 255) <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  };
  const contrast = (a, b) => {
    const [x, y] = [luminance(rgb(a)), luminance(rgb(b))].sort((m, n) => n - m);
    return (x + 0.05) / (y + 0.05);
  };
  const behind = (element) => {
    for (let e = element; e !== null; e = e.parentElement) {
      const colour = getComputedStyle(e).backgroundColor;
      const [, , , alpha = 1] = rgb(colour);
      if (!/transparent/.test(colour) && alpha > 0) return colour;
    }
    return 'rgb(255, 255, 255)';
  };
  const found = [];
  const html = document.querySelectorAll('h1, h2, h3, p, li, dt, dd, a, button:not(:disabled), ' +
    'label, select, .echo, #log, #answer');
  for (const element of html) {
    if (element.closest('svg') || element.getClientRects().length === 0) continue;
    found.push([contrast(getComputedStyle(element).color, behind(element)),
                element.id || element.tagName]);
  }
  for (const text of document.querySelectorAll('#ring-drawing text')) {
    if (text.textContent === '' || text.getClientRects().length === 0) continue;
    const place = text.closest('.fruit');
    const dot = place.classList.contains('last') ? place.querySelector('.diamond') :
      place.querySelector('.dot');
    const under = text.classList.contains('turn') ? getComputedStyle(dot).fill :
      behind(document.getElementById('ring'));
    found.push([contrast(getComputedStyle(text).fill, under), `${place.dataset.name} ${text.classList}`]);
  }
  return found.sort((a, b) => a[0] - b[0])[0];
});

// Checks that every name and number of the drawing is drawn at 12 CSS pixels at least, and
// that none stands past the drawing's edge, where it would be cut off.
async function checkLabels(page) {
  const problems = await page.evaluate(() => {
    const found = [];
    const svg = document.getElementById('ring-drawing');
    const edge = svg.getBoundingClientRect();
    const scale = edge.width / svg.viewBox.baseVal.width;
    for (const text of svg.querySelectorAll('text')) {
      if (text.textContent === '') continue;
      const size = parseFloat(getComputedStyle(text).fontSize) * scale;
      if (size < 11.95) found.push(`${text.textContent} at ${size.toFixed(1)} px`);
      const box = text.getBoundingClientRect();
      if (box.left < edge.left - 0.5 || box.right > edge.right + 0.5 || box.top < edge.top - 0.5 ||
          box.bottom > edge.bottom + 0.5) {
        found.push(`${text.textContent} cut at the edge`);
      }
    }
    return found;
  });
  assert.deepEqual(problems, []);
}

// WCAG 1.4.12's text spacing, as a visitor's style sheet sets it.
const textSpacing = '* { line-height: 1.5 !important; letter-spacing: 0.12em !important; ' +
  'word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }';

// Adds `css` to the page as a visitor's own style sheet (a browser extension's, say), which the
// page's policy does not govern.
async function visitorStyle(page, css) {
  const client = await page.createCDPSession();
  await client.send('DOM.enable');
  await client.send('CSS.enable');
  const { frameTree } = await client.send('Page.getFrameTree');
  const { styleSheetId } = await client.send('CSS.createStyleSheet',
                                             { frameId: frameTree.frame.id });
  await client.send('CSS.setStyleSheetText', { styleSheetId, text: css });
}

// The replay at its last step, after the run of apple and 3.
async function replayedToTheEnd(page) {
  await reduceMotion(page);
  await answer(page, 'apple', '3');
  for (let i = 0; i < 27; ++i) await page.click('#step');
}

// Sets the emulated media `features` through the browser's own protocol, which takes
// forced-colors too.
async function emulateMedia(page, features) {
  const client = await page.createCDPSession();
  await client.send('Emulation.setEmulatedMedia', { features });
}

// Whether `selector`'s element stands wholly on the screen.
const wholeOnScreen = (page, selector) => page.$eval(selector, (element) => {
  const box = element.getBoundingClientRect();
  return box.top >= 0 && box.bottom <= window.innerHeight && box.height > 0;
});

// Whether the first line of `selector`'s text stands wholly on the screen.
const firstLineOnScreen = (page, selector) => page.$eval(selector, (element) => {
  const range = document.createRange();
  range.selectNodeContents(element);
  const [first] = range.getClientRects();
  return first !== undefined && first.top >= 0 && first.bottom <= window.innerHeight;
});

// What keeps a learner's picks from being seen and made on the screen at once: each fruit's
// target off the screen, under 24x24 CSS pixels, overlapping another or covered where it is
// tapped, and the feedback's first two lines off the screen.
const pickingOffScreen = (page) => page.evaluate(() => {
  const found = [];
  const onScreen = (box) => box.top >= -0.5 && box.left >= -0.5 &&
    box.bottom <= window.innerHeight + 0.5 && box.right <= window.innerWidth + 0.5;
  const places = [...document.querySelectorAll('#ring-fruits .fruit')];
  const boxes = places.map((place) => place.querySelector('.hit').getBoundingClientRect());
  places.forEach((place, i) => {
    const { name } = place.dataset;
    const box = boxes[i];
    if (!onScreen(box)) found.push(`${name} off the screen`);
    if (box.width < 23.95 || box.height < 23.95) {
      found.push(`${name} ${box.width.toFixed(1)}x${box.height.toFixed(1)}`);
    }
    const seen = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    if (seen?.closest('.fruit') !== place) found.push(`${name} covered`);
    boxes.slice(i + 1).forEach((other, j) => {
      if (Math.min(box.right, other.right) - Math.max(box.left, other.left) > 0.5 &&
          Math.min(box.bottom, other.bottom) - Math.max(box.top, other.top) > 0.5) {
        found.push(`${name} overlaps ${places[i + 1 + j].dataset.name}`);
      }
    });
  });
  const range = document.createRange();
  range.selectNodeContents(document.getElementById('feedback'));
  const lines = [...range.getClientRects()];
  if (lines.length === 0) found.push('no feedback');
  if (!lines.slice(0, 2).every(onScreen)) found.push('the feedback off the screen');
  return found;
});

// The ring's names that a reader would stumble on: drawn over another fruit's dot, or squeezed
// to less than three quarters of their own width to fit their room.
const namesCrowded = (page) => page.evaluate(() => {
  const found = [];
  const places = [...document.querySelectorAll('#ring-fruits .fruit')];
  const dots = places.map((place) => [place.dataset.name,
                                      place.querySelector('.body').getBoundingClientRect()]);
  for (const place of places) {
    const label = place.querySelector('.name');
    const squeezed = label.getAttribute('textLength');
    if (squeezed !== null) {
      label.removeAttribute('textLength');
      const natural = label.getComputedTextLength();
      label.setAttribute('textLength', squeezed);
      if (Number(squeezed) < 0.75 * natural) {
        found.push(`${place.dataset.name} squeezed ${(Number(squeezed) / natural).toFixed(2)}`);
      }
    }
    const box = label.getBoundingClientRect();
    for (const [other, dot] of dots) {
      if (other !== place.dataset.name && box.left < dot.right && dot.left < box.right &&
          box.top < dot.bottom && dot.top < box.bottom) {
        found.push(`${place.dataset.name} over ${other}`);
      }
    }
  }
  return found;
});

// Whether the last line of the conversation that holds `text` stands wholly on the screen.
const lineOnScreen = (page, text) => page.evaluate((wanted) => {
  const log = document.getElementById('log');
  const all = log.textContent;
  const at = all.lastIndexOf(wanted);
  const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
  let offset = 0;
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    if (at < offset + node.data.length) {
      const range = document.createRange();
      range.setStart(node, at - offset);
      range.setEnd(node, Math.min(node.data.length, at - offset + wanted.length));
      const box = range.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    }
    offset += node.data.length;
  }
  return false;
}, text);

// ---- The exercise ----

// The exercise as it stands: the fruit focused, each fruit's marks, dot and name, the task, the
// live region's words, the learner's salad, and whether the conversation shows the program's
// announcements.
const exerciseState = (page) => page.evaluate(() => {
  const places = [...document.querySelectorAll('#ring-fruits .fruit')];
  const log = document.getElementById('log');
  return {
    focused: document.activeElement.closest?.('.fruit')?.dataset.name ?? document.activeElement.id,
    fruits: places.map((place) => ({
      name: place.dataset.name, label: place.getAttribute('aria-label'),
      marks: ['taken', 'chosen', 'counted', 'shown', 'wrong', 'last']
        .filter((mark) => place.classList.contains(mark)),
      turn: place.querySelector('.turn-of').textContent.trim(),
    })),
    task: document.getElementById('task').textContent,
    feedback: document.getElementById('feedback').textContent,
    order: [...document.querySelectorAll('#order li')]
      .map((item) => item.textContent.replace(/^#\d+ /, '').replace(/ \(the last\)$/, '')),
    seen: log.innerText, text: log.textContent,
    summary: document.getElementById('exercise-end').hidden ? null :
      document.getElementById('summary').textContent,
    showMe: !document.getElementById('show-me').hidden,
  };
});

// Opens the exercise after the run of `fruit` and `count`, by keyboard from Run again (where
// the focus is at a run's end), and makes the guess `guess` (or skips it).
async function openExercise(page, fruit, count, guess = null) {
  await answer(page, fruit, count);
  while (await page.evaluate(() => document.activeElement.id) !== 'try') {
    await page.keyboard.press('Tab');
  }
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'guess-fruit');
  if (guess === null) {
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'guess-skip');
  } else {
    await page.select('#guess-fruit', guess);
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'guess-start');
  }
  await page.keyboard.press('Enter');
}

// Picks `name` on the ring by keyboard alone: the arrow keys from the fruit focused, then Enter.
async function pickByKeys(page, listed, name) {
  const from = (await exerciseState(page)).focused;
  const moves = (listed.indexOf(name) - listed.indexOf(from) + listed.length) % listed.length;
  for (let i = 0; i < moves; ++i) await page.keyboard.press('ArrowDown');
  assert.equal((await exerciseState(page)).focused, name);
  await page.keyboard.press('Enter');
}

// Picks `name` with a click on its name, as a mouse or a finger does.
const pickByClick = (page, name) =>
  page.click(`#ring-fruits .fruit[data-name="${name}"] .name`);

// The exercise of the apple-and-3 run done right to its end by clicks, after `guess`.
async function exerciseDone(page, t, guess) {
  await reduceMotion(page);
  await openExercise(page, 'apple', '3', guess);
  const { added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
  for (const name of added.slice(1)) await pickByClick(page, name);
  return added;
}

// The last fruit of each Linux run of apple with the counts 1 to 30.
const lastFruitsOfApple = (t) => Array.from({ length: 30 }, (_, i) =>
  ringOf(linuxRun(t.linuxFolder, `apple_${i + 1}`)).added.at(-1));

// ---- Where the last fruit stood ----

// The last fruit's place with 1, 2, ... fruits left, each counted from the fruit after the one
// taken before that turn, read from the Linux run's order (no count is used).
function placesOf(listed, added) {
  const ring = listed.slice();
  const places = [];
  let from = ring.indexOf(added[0]);
  for (const taken of added) {
    const at = ring.indexOf(taken);
    ring.splice(at, 1);
    from = at % Math.max(ring.length, 1);
    if (ring.length === 0) break;
    const around = [...ring.slice(from), ...ring.slice(0, from)];
    places.push(around.indexOf(added.at(-1)));
  }
  return places.reverse();
}

// From now on, keeps each text that a polite region (the working's, unless `region` names
// another) is given, in window.ruleSaid.
const recordRuleSaid = (page, region = '#rule-work .rule-said') => page.evaluate((selector) => {
  const spoken = document.querySelector(selector);
  window.ruleSaid = [];
  new MutationObserver(() => window.ruleSaid.push(spoken.textContent))
    .observe(spoken, { childList: true, characterData: true, subtree: true });
}, region);

// The cases that are not a plain conversation: each runs on a page already open on the site.
const checks = {
  // Phones: the answers arrive as a phone's keyboard sends them, whole.
  ...Object.fromEntries(Object.entries(phoneInputs).map(([name, input]) => [`phone_${name}`, {
    viewport: phone,
    run: async (t) => {
      const client = await t.page.createCDPSession();
      for (const [prompt, answer] of [[firstPrompt, 'apple'], [secondPrompt, '3']]) {
        await waitForCount(t.page, prompt);
        await t.page.focus('#answer');
        await input(client, answer);
        await t.page.keyboard.press('Enter');
      }
      const run = await ended(t.page);
      assert.equal(run.screen, appleAnd3Screen(t));
      await checkFits(t.page);
    },
  }])),
  // Copying: Ctrl-C with a selection, in the conversation or in the field, copies and keeps the
  // run; the run then goes on as usual.
  copy_keeps_run: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      const copied = () => t.page.evaluate(() => window.lastControlC);
      await t.page.evaluate(() => {
        window.addEventListener('keydown', (event) => {
          if (event.ctrlKey && event.key === 'c') window.lastControlC = !event.defaultPrevented;
        });
        const line = [...document.getElementById('log').childNodes]
          .find((piece) => piece.textContent.includes('APPLE'));
        window.getSelection().selectAllChildren(line);
      });
      await press(t.page, CTRL_C);
      assert.equal(await copied(), true, 'Ctrl-C on the selected conversation did not copy');
      await t.page.evaluate(() => window.getSelection().removeAllRanges());
      await t.page.focus('#answer');
      await t.page.keyboard.type('apple');
      await t.page.$eval('#answer', (field) => field.select());
      await press(t.page, CTRL_C);
      assert.equal(await copied(), true, 'Ctrl-C on the selected answer did not copy');
      assert.equal(await t.page.evaluate(() => document.body.dataset.status), undefined);
      await t.page.keyboard.press('End');
      await t.page.keyboard.press('Enter');
      await waitForCount(t.page, secondPrompt);
      await t.page.keyboard.type('3');
      await t.page.keyboard.press('Enter');
      const run = await ended(t.page);
      assert.equal(run.screen, appleAnd3Screen(t));
    },
  },
  // Keyboard only: the answer field has the focus at load; Tab goes through the page in its
  // visual order, during a run and after it.
  keyboard_only: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'answer');
      const footer = ['project-README.txt', 'LICENSE.txt', 'THIRD-PARTY.txt'];
      await checkTabOrder(t.page, ['screen', 'answer', 'end-input', 'stop', 'try-before', ...footer]);
      await t.page.focus('#answer');
      await t.page.keyboard.type('grape');
      await t.page.keyboard.press('Enter');
      await waitForEnd(t.page);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'again');
      await checkTabOrder(t.page, ['screen', 'again', 'transcript', ...footer]);
      await t.page.keyboard.press('Tab');  // to the conversation's box
      await t.page.keyboard.press('Tab');  // to Run again
      await t.page.keyboard.press('Enter');
      await waitForCount(t.page, firstPrompt);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'answer');
    },
  },
  // A screen reader: the conversation is a log (a live region) that holds each question as it
  // comes; the answer field is named by the question it answers; the end is in a status region.
  screen_reader: {
    run: async (t) => {
      const fieldName = async () => (await accessibilityNodes(t.page))
        .find((node) => node.role === 'textbox').name;
      const live = () => t.page.$eval('#log', (log) =>
        `${log.getAttribute('role')}: ${log.textContent}`);
      await waitForCount(t.page, firstPrompt);
      assert.equal(await fieldName(), firstQuestion);
      assert.match(await live(), /^log: WELCOME TO THE SALADORIUM/);
      await t.page.keyboard.type('apple\n');
      await waitForCount(t.page, secondPrompt);
      assert.equal(await fieldName(), secondQuestion);
      assert.ok((await live()).endsWith(secondPrompt));
      await t.page.keyboard.type('3\n');
      await waitForEnd(t.page);
      const nodes = await accessibilityNodes(t.page);
      assert.ok(nodes.some((node) => node.role === 'log'), 'no log in the tree');
      assert.ok(nodes.some((node) => node.role === 'status'), 'no status in the tree');
      assert.ok(nodes.some((node) => node.name === endInWords[0]), 'the end is not in the tree');
      assert.equal(await t.page.$eval('#status', (status) =>
        `${status.getAttribute('role')}: ${status.textContent}`), `status: ${endInWords[0]}`);
      assert.ok((await live()).includes('WATERMELON was the last fruit'));
    },
  },
  // axe-core's rules at the first prompt and after a run, on a desktop and on a phone.
  ...Object.fromEntries([['desktop', undefined], ['phone', phone]].map(([name, viewport]) => [
    `axe_${name}`, {
      viewport,
      run: async (t) => {
        await waitForCount(t.page, firstPrompt);
        await checkAccessibilityRules(t.page);
        await converse(t.page, appleAnd3);
        await checkAccessibilityRules(t.page);
      },
    }])),
  ...Object.fromEntries([320, 360].map((width) => [`narrow_${width}`, {
    viewport: { width, height: 740 },
    run: async (t) => {
      await checkConversation(t, appleAnd3);
      await checkFits(t.page);
    },
  }])),
  // A slow link: the page says that the program is loading, and answers typed meanwhile are
  // answered after their prompts. The server holds the program's script until they are typed,
  // so that the page's own script, as large as the program's, cannot arrive after it.
  slow_link: {
    network: { download: 16 * 1024, upload: 16 * 1024, latency: 200 },
    held: ['/saladorium.js'],
    run: async (t) => {
      await t.page.waitForSelector('#answer');
      assert.equal(await t.page.$eval('#notice', (notice) =>
        notice.hidden ? '' : notice.textContent), 'Loading the program…');
      for (const key of ['apple', ENTER, '3', ENTER]) await press(t.page, key);
      assert.equal(await logText(t.page), '', 'the program had loaded before the answers');
      t.letGo();
      const run = await ended(t.page);
      assert.equal(run.screen, appleAnd3Screen(t));
      assert.equal(await t.page.$eval('#notice', (notice) => notice.hidden), true);
    },
  },
  // A missing program: the page says why and offers Try again, which works once it is back.
  missing_program: {
    missing: ['/saladorium.js'],
    run: async (t) => {
      await t.page.waitForSelector('#failed:not([hidden])');
      assert.equal(await t.page.$eval('#failed-reason', (reason) => reason.textContent),
                   'The program could not be loaded: the server answered 404 Not Found for ' +
                   'saladorium.js.');
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'retry');
      await t.page.click('#retry');
      await t.page.waitForSelector('#failed:not([hidden])');
      t.missing.clear();
      await t.page.click('#retry');
      await checkConversation(t, appleAnd3);
    },
  },
  // An error of the page's own, not a trap of the program, is told as such.
  page_error: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      await t.page.evaluate(() => {
        Uint8Array.prototype.slice = () => {
          throw new TypeError('planted by the test');
        };
      });
      await t.page.keyboard.type('apple\n');
      await waitForEnd(t.page);
      assert.equal(await t.page.evaluate(() => document.body.dataset.status), 'page-error');
      assert.equal(await t.page.$eval('#status', (status) => status.textContent),
                   'The page failed, not the program: TypeError: planted by the test. ' +
                   'Run again to start afresh.');
    },
  },
  // Stop and Ctrl-C leave nothing in the answer field for the next run.
  ...Object.fromEntries([['stop', (page) => page.click('#stop')],
                         ['ctrl_c', (page) => press(page, CTRL_C)]].map(([name, how]) => [
    `field_cleared_by_${name}`, {
      run: async (t) => {
        await waitForCount(t.page, firstPrompt);
        await t.page.keyboard.type('4');
        await how(t.page);
        await waitForEnd(t.page);
        await t.page.click('#again');
        await t.page.waitForFunction(() => document.body.dataset.status === undefined);
        assert.equal(await t.page.$eval('#answer', (field) => field.value), '');
        await checkConversation(t, appleAnd3);
      },
    }])),
  // The status region is there (rendered, in the tree) before the run ends, and Run again is
  // described by the end in words.
  status_region: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      assert.notEqual(await t.page.$eval('#status', (status) => getComputedStyle(status).display),
                      'none');
      const before = await accessibilityNodes(t.page);
      assert.ok(before.filter((node) => node.role === 'status').length >= 1, 'no status region');
      await t.page.keyboard.type('grape\n');
      await waitForEnd(t.page);
      const again = (await accessibilityNodes(t.page))
        .find((node) => node.role === 'button' && node.name === 'Run again');
      assert.equal(again.description, refusedInWords);
    },
  },
  // The page's scripts add no name to the window: window.stop is still the browser's, and no
  // name of the page's own is seen by another script.
  no_page_globals: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      assert.deepEqual(await t.page.evaluate(() => ({
        stop: String(window.stop).includes('[native code]'),
        names: ['start', 'run', 'show', 'finish', 'field', 'player', 'places', '$']
          .filter((name) => name in window),
      })), { stop: true, names: [] });
      const seen = async (name) => t.page.evaluate(`typeof ${name}`);
      assert.deepEqual(await Promise.all(['saladoriumConversation', 'saladoriumReplay',
                                          'saladoriumExercise', 'start', 'show', 'player',
                                          'offered'].map(seen)),
                       Array(7).fill('undefined'));
    },
  },
  // The shipped page runs the program, whatever the address asks for.
  no_program_switch: {
    query: '?program=saladorium_faulty',
    run: async (t) => checkConversation(t, appleAnd3),
  },
  // A script that loads but holds no program (an error page served as it): the page says so,
  // and Try again recovers once the program is there.
  loaded_no_program: {
    aliases: { '/saladorium.js': '/index.html' },
    run: async (t) => {
      await t.page.waitForSelector('#failed:not([hidden])');
      assert.equal(await t.page.$eval('#failed-reason', (reason) => reason.textContent),
                   'The program could not be loaded: saladorium.js came, but the browser could ' +
                   'not run it.');
      delete t.aliases['/saladorium.js'];
      await t.page.click('#retry');
      await checkConversation(t, appleAnd3);
      t.errors.length = 0;  // the page served as a script is a syntax error, as it should be
    },
  },
  // Stop pressed while the program loads, and then the load fails: one end, not two. The
  // server holds the program's script until Stop has ended the run. The page is checked once it
  // has asked the server why the load failed and had the answer: a wrapper of fetch marks the
  // answer, and the page's code awaiting it runs in the same turn, before the check can.
  stop_while_loading: {
    missing: ['/saladorium.js'],
    held: ['/saladorium.js'],
    run: async (t) => {
      await t.page.click('#stop');
      await waitForEnd(t.page);
      await t.page.evaluate(() => {
        const { fetch } = window;
        window.fetch = (...request) => {
          const answer = fetch(...request);
          const answered = () => {
            window.asked = true;
          };
          answer.then(answered, answered);
          return answer;
        };
      });
      t.letGo();
      await t.page.waitForFunction(() => window.asked === true);
      assert.deepEqual(await t.page.evaluate(() => ({
        ended: !document.getElementById('ended').hidden,
        failed: !document.getElementById('failed').hidden,
      })), { ended: true, failed: false });
    },
  },
  // One run at a time, whatever started it: a count form submitted twice at once, and the
  // address's run link changed while the program's script is held. The conversation, the ring
  // and the transcript are the last run's alone.
  ...Object.fromEntries(Object.entries({
    double_submit: {
      start: async (t) => {
        await answer(t.page, 'apple', '3');
        await t.page.type('#another-count', '5');
        await t.page.$eval('#another', (form) => {
          form.requestSubmit();
          form.requestSubmit();
        });
      },
      linux: 'apple_5', echoes: ['APPLE\n', '5\n'],
    },
    link_while_loading: {
      held: ['/saladorium.js'],
      start: async (t) => {
        await t.page.evaluate(() => {
          window.location.hash = '#apple/5';
        });
        await t.page.waitForFunction(() => !document.getElementById('link-note').hidden);
        t.letGo();
      },
      linux: 'apple_5', echoes: ['apple\n', '5\n'],
    },
  }).map(([name, row]) => [`one_run_${name}`, {
    held: row.held,
    run: async (t) => {
      await row.start(t);
      await t.page.waitForFunction((typed) => document.body.dataset.status !== undefined &&
        document.getElementById('log').textContent.includes(typed), {}, row.echoes[1]);
      // Time for a second run, were there one, to write into the same log.
      await new Promise((resolve) => setTimeout(resolve, 500));
      const run = await ended(t.page);
      const linux = linuxRun(t.linuxFolder, row.linux);
      assert.equal(run.screen, screenOf(linux, row.echoes));
      assert.equal(await t.page.$$eval('#ring-fruits .fruit', (places) => places.length),
                   ringOf(linux).listed.length);
      assert.equal(await savedTranscript(t.page), `${run.screen}${run.shown}\n`);
    },
  }])),
  // Key names never break across lines, at any width from a small phone's to a tablet's (the
  // lines' ends fall elsewhere at each); the shortcuts are named where they work, on the field.
  keys_and_shortcuts: {
    viewport: { width: 320, height: 740 },
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      const broken = [];
      for (let width = 320; width <= 800; width += 4) {
        await t.page.setViewport({ width, height: 740 });
        const lines = await t.page.evaluate(() => [...document.querySelectorAll('.key')]
          .map((key) => key.getClientRects().length));
        if (lines.length !== 2 || lines.some((count) => count !== 1)) broken.push([width, lines]);
      }
      assert.deepEqual(broken, []);
      const shortcuts = await t.page.evaluate(() => [
        ...document.querySelectorAll('[aria-keyshortcuts]'),
      ].map((element) => `${element.id}: ${element.getAttribute('aria-keyshortcuts')}`));
      assert.deepEqual(shortcuts, ['answer: Control+D Control+C']);
    },
  },
  // Without JavaScript the page says that it needs it, and where the console program is.
  no_javascript: {
    javascript: false,
    run: async (t) => {
      const said = await t.page.$eval('.no-script', (note) => ({
        text: note.textContent.replace(/\s+/g, ' '), shown: note.getClientRects().length > 0,
        link: note.querySelector('a').getAttribute('href'),
      }));
      assert.ok(said.shown);
      assert.match(said.text, /needs JavaScript/);
      assert.equal(said.link, 'project-README.txt');
    },
  },
  // On a touch screen, the answer field, every button, the Go to step slider and Save
  // transcript are 44 CSS pixels high at least, and the replay's buttons as wide.
  touch_targets: {
    viewport: phone,
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      const heights = (selectors) => t.page.evaluate((list) => list.map((selector) => {
        const box = document.querySelector(selector).getBoundingClientRect();
        return [selector, Math.round(box.height), Math.round(box.width)];
      }), selectors);
      const small = (sizes, wide) => sizes.filter(([, height, width]) =>
        height < 44 || (wide && width < 44));
      assert.deepEqual(small(await heights(['#answer', '#end-input', '#stop']), false), []);
      await t.page.keyboard.type('apple\n');
      await waitForCount(t.page, secondPrompt);
      await t.page.keyboard.type('3\n');
      await waitForEnd(t.page);
      assert.deepEqual(small(await heights(['#again', '#watch', '#transcript', '#another-run',
                                            '#another-count', '#speed', '#go-to']), false), []);
      assert.deepEqual(small(await heights(['#step', '#play']), true), []);
    },
  },
  // The program's script is asked for by the page's HTML, beside its own scripts.
  preloaded: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      assert.deepEqual(await t.page.evaluate(() => performance.getEntriesByType('resource')
        .filter((entry) => entry.name.endsWith('/saladorium.js'))
        .map((entry) => entry.initiatorType)), ['link']);
    },
  },
  // In view: on a desktop the heading and the explanation stay on the screen at the first
  // question; at 200 % zoom and on a phone with its keyboard up (320 pixels of 740), the
  // question and the answer field are on the screen at each prompt.
  in_view_desktop: {
    viewport: { width: 1280, height: 800 },
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.equal(await t.page.evaluate(() => window.scrollY), 0);
      for (const selector of ['h1', 'header p:last-of-type', '#answer']) {
        assert.ok(await wholeOnScreen(t.page, selector), `${selector} is off the screen`);
      }
    },
  },
  ...Object.fromEntries([['zoom_200', { width: 640, height: 400 }],
                         ['phone_keyboard', { ...phone, height: 740 - 320 }]].map(([name, viewport]) => [
    `in_view_${name}`, {
      viewport,
      run: async (t) => {
        for (const [prompt, question, typed] of [[firstPrompt, 'What is the first fruit', 'apple'],
                                                 [secondPrompt, 'Give me a number', '3']]) {
          await waitForCount(t.page, prompt);
          await new Promise((resolve) => setTimeout(resolve, 300));
          assert.ok(await wholeOnScreen(t.page, '#answer'), `the field is off the screen at ${prompt}`);
          assert.ok(await lineOnScreen(t.page, prompt.trim()), `the prompt is off the screen`);
          assert.ok(await lineOnScreen(t.page, question), `${question} is off the screen`);
          await t.page.keyboard.type(`${typed}\n`);
        }
      },
    }])),
  // On a phone, the ring and its replay are one activation away at the end of a run.
  phone_watch_the_ring: {
    viewport: phone,
    run: async (t) => {
      await answer(t.page, 'apple', '3');
      await t.page.tap('#watch');
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await wholeOnScreen(t.page, '#ring-heading'), 'the ring is off the screen');
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'play');
    },
  },
  // After Watch the ring, the drawing and its controls are on the screen together, wherever
  // the replay stands (the sentence below them grows, the controls stay): on phones, on a
  // laptop zoomed to 150 % and 200 %, and on desktops with the legend beside them, where the
  // step's line and its sentence's first line are seen with them too; its text no smaller.
  ...Object.fromEntries([
    ['desktop_1280', { width: 1280, height: 800 },
     ['#ring-drawing', '#step', '#copy-link', '#legend', '#fruits-left'], ['#step-told']],
    ['desktop_1366', { width: 1366, height: 768 },
     ['#ring-drawing', '#step', '#copy-link', '#legend', '#fruits-left'], ['#step-told']],
    ['phone_360', { width: 360, height: 740 }, ['#ring-drawing', '#step']],
    ['phone_320', { width: 320, height: 640 }, ['#ring-drawing', '#step']],
    ['zoom_150', { width: 853, height: 480, deviceScaleFactor: 1.5 }, ['#ring-drawing', '#step']],
    ['zoom_200', { width: 640, height: 400, deviceScaleFactor: 2 },
     ['#ring-drawing', '#step', '#fruits-left'], ['#step-told']],
  ].map(([name, viewport, selectors, firstLines = []]) => [`in_view_ring_${name}`, {
    viewport,
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'date', '999');
      await t.page.click('#watch');
      const stepAt = [];
      for (let step = 0; step < 3; ++step) {
        for (const selector of selectors) {
          assert.ok(await wholeOnScreen(t.page, selector), `${selector} is off the screen at step ${step}`);
        }
        for (const selector of step > 0 ? firstLines : []) {
          assert.ok(await firstLineOnScreen(t.page, selector),
                    `${selector}'s first line is off the screen at step ${step}`);
        }
        stepAt.push(await t.page.$eval('#step', (button) => button.getBoundingClientRect().top));
        await t.page.$eval('#step', (button) => button.click());
      }
      assert.equal(new Set(stepAt).size, 1, `Step moved: ${stepAt}`);
      await checkLabels(t.page);
    },
  }])),
  // axe-core's rules after a replay, on a desktop and on a phone.
  ...Object.fromEntries([['desktop', undefined], ['phone', phone]].map(([name, viewport]) => [
    `axe_replay_${name}`, {
      viewport,
      run: async (t) => {
        await answer(t.page, 'apple', '3');
        for (let i = 0; i < 3; ++i) await t.page.click('#step');
        await checkAccessibilityRules(t.page);
      },
    }])),
  replay_apple_3: replayCase('apple', '3', 'apple_3', 3),
  replay_kiwi_1: replayCase('kiwi', '1', 'kiwi_1', 1),
  replay_date_999: replayCase('date', '999', 'date_999', 999),
  replay_cherry_16_1F: replayCase('cherry', '16#1F#', 'cherry_31', 31),
  // The walk shown fruit by fruit where motion is welcome: for 999 with 26 fruits left, the
  // pointer visits the 11 counted after the 38 laps, no more, within about two seconds at
  // normal speed, and each visit is seen on the drawing; the sentence says the laps' arithmetic.
  replay_walk: {
    run: async (t) => {
      await answer(t.page, 'date', '999');
      await t.page.click('#step');
      await t.page.evaluate(() => {
        window.visits = [];
        new MutationObserver(() => {
          const at = document.querySelector('#ring-fruits .fruit.at:not(.chosen)');
          if (at !== null && window.visits.at(-1) !== at.dataset.name) {
            window.visits.push(at.dataset.name);
          }
        }).observe(document.getElementById('ring-fruits'), { attributes: true, subtree: true });
        window.stepStarted = performance.now();
      });
      await t.page.click('#step');
      await t.page.waitForFunction(() => document.querySelector('#ring-fruits .fruit.chosen')
        ?.dataset.name === 'PINEAPPLE', { timeout: 5000 });
      const { visits, took } = await t.page.evaluate(() => ({
        visits: window.visits, took: performance.now() - window.stepStarted,
      }));
      assert.deepEqual(visits, ['BANANA', 'CHERRY', 'APPLE', 'MANGO', 'STRAWBERRY', 'ORANGE',
                                'RASPBERRY', 'BLUEBERRY', 'BLACKBERRY', 'STARFRUIT',
                                'PINEAPPLE']);
      assert.ok(took < 2500, `the step took ${took.toFixed(0)} ms`);
      const state = await ringState(t.page);
      assert.match(state.told, /38 laps \(38 × 26 = 988\), then 999 − 988 = 11 more: BANANA 989 … PINEAPPLE 999\./);
      assert.equal(state.laps, '38 laps (38 × 26 = 988), then 999 − 988 = 11 more');
      assert.equal(await t.page.$eval('#walk-in-full', (walk) => walk.textContent.split(', ').length), 11);
    },
  },
  // Each speed is its own pace, in a walk drawn fruit by fruit and in Play, also where less
  // motion is asked for (each step then drawn at once, no animation running).
  ...Object.fromEntries([false, true].map((reduced) => [`replay_speeds${reduced ? '_reduced_motion' : ''}`, {
    run: async (t) => {
      if (reduced) await reduceMotion(t.page);
      await answer(t.page, 'apple', '3');
      await t.page.click('#step');
      const periods = {};
      for (const speed of ['slow', 'normal', 'fast']) {
        await t.page.select('#speed', speed);
        // The time between Play's first two steps after the one at once.
        periods[speed] = await t.page.evaluate(() => new Promise((resolve) => {
          const times = [];
          const left = document.getElementById('fruits-left');
          const observer = new MutationObserver(() => {
            times.push(performance.now());
            if (times.length === 2) {
              observer.disconnect();
              document.getElementById('play').click();
              resolve(times[1] - times[0]);
            }
          });
          observer.observe(left, { childList: true, characterData: true, subtree: true });
          document.getElementById('play').click();
        }));
        if (reduced) assert.equal(await t.page.evaluate(() => document.getAnimations().length), 0);
      }
      assert.ok(periods.slow > periods.normal * 1.5 && periods.normal > periods.fast * 1.5,
                JSON.stringify(periods));
      // A walk at each pace: the step's fruit is drawn chosen later the slower the speed.
      if (reduced) return;
      const walks = {};
      for (const speed of ['slow', 'normal', 'fast']) {
        await t.page.select('#speed', speed);
        walks[speed] = await t.page.evaluate(() => new Promise((resolve) => {
          const started = performance.now();
          const drawing = document.getElementById('ring-fruits');
          const before = drawing.querySelectorAll('.taken').length;
          const observer = new MutationObserver(() => {
            if (drawing.querySelectorAll('.taken').length > before) {
              observer.disconnect();
              resolve(performance.now() - started);
            }
          });
          observer.observe(drawing, { attributes: true, subtree: true });
          document.getElementById('step').click();
        }));
      }
      assert.ok(walks.slow > walks.normal * 1.5 && walks.normal > walks.fast * 1.5,
                JSON.stringify(walks));
    },
  }])),
  // Play is one toggle: its label says what a press does (Play, Pause), with no aria-pressed
  // beside it; each step is cued in a few words while it plays, and said once in full where it
  // pauses.
  replay_play_pause: {
    run: async (t) => {
      await answer(t.page, 'kiwi', '1');
      await t.page.select('#speed', 'fast');
      const play = () => t.page.$eval('#play', (button) =>
        [button.textContent, button.getAttribute('aria-pressed')]);
      assert.deepEqual(await play(), ['Play', null]);
      await recordSaid(t.page);
      await t.page.click('#play');
      assert.deepEqual(await play(), ['Pause', null]);
      await new Promise((resolve) => setTimeout(resolve, 2000));
      await t.page.click('#play');
      assert.deepEqual(await play(), ['Play', null]);
      const paused = await ringState(t.page);
      const said = await t.page.evaluate(() => window.said);
      const { added } = ringOf(linuxRun(t.linuxFolder, 'kiwi_1'));
      const steps = paused.order.length;
      assert.ok(steps >= 2, 'Play took too few steps');
      assert.deepEqual(said, [...added.slice(0, steps).map((name, i) =>
        `${name}, ${i + 1}${['st', 'nd', 'rd'][i] ?? 'th'}`), paused.told]);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      assert.deepEqual(drawn(await ringState(t.page)), drawn(paused), 'it went on after Pause');
    },
  },
  // A step taken by hand is said once, walk or no walk.
  replay_said_once: {
    run: async (t) => {
      await answer(t.page, 'apple', '3');
      await recordSaid(t.page);
      await t.page.click('#step');
      await t.page.click('#step');
      await new Promise((resolve) => setTimeout(resolve, 2500));
      const told = (await ringState(t.page)).told;
      const said = await t.page.evaluate(() => window.said);
      assert.equal(said.length, 2, JSON.stringify(said));
      assert.equal(said[1], told);
    },
  },
  // Keyboard only through the replay: its controls come after the run's own, all of them
  // reachable; the arrow keys step back and forward, Home and End go to either end, and Watch
  // the ring puts the focus on Play. A control that has nothing to do keeps the focus, and the
  // keys go on working from it.
  replay_keyboard: {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'apple', '3');
      const footer = ['project-README.txt', 'LICENSE.txt', 'THIRD-PARTY.txt'];
      const replay = ['restart', 'back', 'step', 'play', 'end', 'speed', 'go-to', 'present',
                      'copy-link', 'rule-open'];
      await checkTabOrder(t.page, ['screen', 'again', 'watch', 'try', 'transcript', ...replay,
                                   'another-count', 'another-run', 'table-fill', ...footer]);
      await t.page.focus('#watch');
      await t.page.keyboard.press('Enter');
      const focused = () => t.page.evaluate(() => document.activeElement.id);
      const left = async () => (await ringState(t.page)).left;
      assert.equal(await focused(), 'play');
      await t.page.keyboard.press('ArrowRight');
      await t.page.keyboard.press('ArrowRight');
      assert.equal(await left(), 'Step 2 of 27: 25 fruits left.');
      await t.page.keyboard.press('ArrowLeft');
      assert.equal(await left(), 'Step 1 of 27: 26 fruits left.');
      // From Step to the end, and back one; from Step back to the full ring, and on one.
      for (const [from, keys, after] of [
        ['step', ['End'], 'Step 27 of 27: no fruit left.'],
        ['step', ['ArrowRight', 'ArrowLeft'], 'Step 26 of 27: 1 fruit left.'],
        ['back', ['Home'], 'The full ring: 27 fruits, before step 1 of 27.'],
        ['back', ['ArrowLeft', 'ArrowRight'], 'Step 1 of 27: 26 fruits left.'],
      ]) {
        await t.page.focus(`#${from}`);
        for (const key of keys) await t.page.keyboard.press(key);
        assert.equal(await left(), after, `${keys} from ${from}`);
        assert.equal(await focused(), from, `focus after ${keys} from ${from}`);
      }
      // Go to step n: the slider, by its arrow keys.
      await t.page.focus('#go-to');
      await t.page.keyboard.press('End');
      assert.equal(await left(), 'Step 27 of 27: no fruit left.');
      await t.page.keyboard.press('ArrowLeft');
      assert.equal(await left(), 'Step 26 of 27: 1 fruit left.');
    },
  },
  // The presentation view: the ring, its controls and the legend fill the screen, the names
  // drawn larger; the keys work in it, and Escape returns.
  presentation: {
    viewport: { width: 1920, height: 1080 },
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'apple', '3');
      const size = () => t.page.evaluate(() => {
        const box = document.getElementById('ring-drawing').getBoundingClientRect();
        const name = document.querySelector('#ring-fruits .name').getBoundingClientRect();
        return { height: box.height, name: name.height };
      });
      const before = await size();
      await t.page.click('#present');
      const presented = await size();
      assert.ok(presented.height > 1080 * 0.6, `the ring is ${presented.height} px high`);
      assert.ok(presented.name > before.name * 1.3, 'the names are no larger');
      assert.ok(await wholeOnScreen(t.page, '#step'), 'Step is off the screen');
      // Seen, not merely placed on the screen: the page under the view holds a legend too.
      assert.ok(await t.page.$eval('#legend', (legend) => {
        const box = legend.getBoundingClientRect();
        const seen = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return box.top >= 0 && box.bottom <= window.innerHeight && legend.contains(seen);
      }), 'the legend is not seen');
      await t.page.focus('#step');
      await t.page.keyboard.press('ArrowRight');
      assert.equal((await ringState(t.page)).left, 'Step 1 of 27: 26 fruits left.');
      await t.page.keyboard.press('Escape');
      assert.deepEqual(await size(), before);
    },
  },
  // Present in the exercise too: the ring fills the screen with the task and the feedback
  // beside it, and a pick works there; Escape returns.
  exercise_presentation: {
    viewport: { width: 1920, height: 1080 },
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      const height = () => t.page.$eval('#ring-drawing',
                                        (ring) => ring.getBoundingClientRect().height);
      const before = await height();
      await t.page.click('#present-exercise');
      assert.ok(await height() > 1080 * 0.6, `the ring is ${await height()} px high`);
      await pickByClick(t.page, 'ORANGE');
      assert.ok(await wholeOnScreen(t.page, '#feedback'), 'the feedback is off the screen');
      assert.match((await exerciseState(t.page)).feedback, /^Right: ORANGE\./);
      await t.page.keyboard.press('Escape');
      assert.equal(await height(), before);
    },
  },
  // Try another count: the same first fruit and the count typed, both answers shown where the
  // program reads them. A count the program refuses (or none) is refused as usual; the form
  // stays with the count in it, the ring's section says why there is no replay, and the focus
  // stays in that section.
  another_count: {
    run: async (t) => {
      await answer(t.page, 'cherry', '2');
      // The run ends at once: its answers are there before the program reads them.
      const endedWith = (text) => t.page.waitForFunction((typed) => document.body.dataset
        .status !== undefined && document.getElementById('log').textContent.includes(typed),
      {}, text);
      await t.page.type('#another-count', '16#1F#');
      await t.page.click('#another-run');
      await endedWith('16#1F#\n');
      const run = await ended(t.page);
      assert.equal(run.screen, screenOf(linuxRun(t.linuxFolder, 'cherry_31'),
                                        ['CHERRY\n', '16#1F#\n']));
      assert.equal(await t.page.$eval('#fact-count', (fact) => fact.textContent),
                   '31, as the program read it');
      for (const count of ['many']) {
        await t.page.click('#another-count', { clickCount: 3 });
        await t.page.keyboard.press('Backspace');
        await t.page.keyboard.type(count);
        await t.page.keyboard.press('Enter');
        await endedWith(`${secondPrompt}${count}\n`);
        const refused = await ended(t.page);
        assert.equal(refused.shown, refusedInWords);
        assert.ok(refused.screen.endsWith(`${secondPrompt}${count}\n Invalid Input - program ` +
                                          'terminated.\n'), count);
        assert.deepEqual(await t.page.evaluate(() => ({
          form: !document.getElementById('another').hidden,
          count: document.getElementById('another-count').value,
          why: document.getElementById('no-replay').hidden ? '' :
            document.getElementById('no-replay').textContent,
          focus: document.activeElement.closest('#ring') !== null,
        })), { form: true, count, why: `No replay of this run, as it made no salad: ${refusedInWords}`,
               focus: true });
      }
      // No count: nothing is sent, and the section says so.
      const log = await logText(t.page);
      await t.page.click('#another-count', { clickCount: 3 });
      await t.page.keyboard.press('Backspace');
      await t.page.keyboard.press('Enter');
      assert.equal(await logText(t.page), log);
      assert.equal(await t.page.$eval('#no-replay', (why) => why.hidden ? '' : why.textContent),
                   'Type a count first: nothing was sent to the program.');
    },
  },
  // Both count forms alike, the one beside the ring and the exercise's Another count: a count
  // that the program refuses is refused in the conversation, the form stays with the count in
  // it, selected, and the focus, and the ring's section says why there is no replay or
  // exercise; a count typed then replaces it; an empty count sends nothing.
  ...Object.fromEntries(Object.entries({
    beside_the_ring: {
      open: (t) => answer(t.page, 'apple', '3'), form: '#another', field: '#another-count',
      what: 'replay', opened: '#replay',
    },
    in_the_exercise: {
      open: async (t) => {
        await exerciseDone(t.page, t, null);
        await t.page.click('#another-try');
      },
      form: '#try-count', field: '#try-count-field', what: 'exercise', opened: '#guess',
    },
  }).map(([name, row]) => [`count_form_${name}`, {
    run: async (t) => {
      await row.open(t);
      const endedWith = (text) => t.page.waitForFunction((typed) => document.body.dataset
        .status !== undefined && document.getElementById('log').textContent.includes(typed),
      {}, text);
      await t.page.focus(row.field);
      await t.page.keyboard.type('1000\n');
      await endedWith(`${secondPrompt}1000\n`);
      assert.equal((await ended(t.page)).shown, refusedInWords);
      assert.deepEqual(await t.page.evaluate((form, field) => ({
        form: document.querySelector(form).checkVisibility(),
        count: document.querySelector(field).value,
        selected: [document.querySelector(field).selectionStart,
                   document.querySelector(field).selectionEnd],
        focus: document.activeElement === document.querySelector(field),
        why: document.getElementById('no-replay').checkVisibility() ?
          document.getElementById('no-replay').textContent : '',
      }), row.form, row.field), {
        form: true, count: '1000', selected: [0, 4], focus: true,
        why: `No ${row.what} of this run, as it made no salad: ${refusedInWords}`,
      });
      await t.page.keyboard.press('Backspace');
      const log = await logText(t.page);
      await t.page.keyboard.press('Enter');
      assert.equal(await logText(t.page), log);
      assert.equal(await t.page.$eval('#no-replay', (why) => why.textContent),
                   'Type a count first: nothing was sent to the program.');
      await t.page.keyboard.type('5\n');
      await endedWith(`${secondPrompt}5\n`);
      await t.page.waitForSelector(`${row.opened}:not([hidden])`);
      assert.equal((await ended(t.page)).screen,
                   screenOf(linuxRun(t.linuxFolder, 'apple_5'), ['APPLE\n', '5\n']));
    },
  }])),
  // Interruptions part-way through a walk of date and 999 (step 2's, 11 fruits), with motion:
  // each press is one transition that cancels what the walk scheduled. Once the walk's time
  // has passed, the page stands where the press put it, drawn as that step is drawn when gone
  // to directly, and stays there; no page error is thrown (each case fails on one).
  ...Object.fromEntries(Object.entries({
    step: { press: (page) => page.click('#step'), step: 3 },
    step_back: { press: (page) => page.click('#back'), step: 1 },
    restart: { press: (page) => page.click('#restart'), step: 0 },
    end: { press: (page) => page.click('#end'), step: 27 },
    speed: { press: (page) => page.select('#speed', 'fast'), step: 2 },
    play: { press: (page) => page.click('#play'), pause: true },
    quick_presses: {
      press: async (page) => {
        for (let i = 0; i < 5; ++i) await page.click('#step');
      },
      step: 7,
    },
    held_key: {
      press: async (page) => {
        await page.focus('#step');
        for (let i = 0; i < 6; ++i) await page.keyboard.down('ArrowRight');
        await page.keyboard.up('ArrowRight');
      },
      step: 8,
    },
    run_again: { press: (page) => page.click('#again'), fresh: true },
    another_count: {
      press: async (page) => {
        await page.type('#another-count', '3');
        await page.click('#another-run');
      },
      fresh: true,
    },
    // Stop is there while a run is: a new run, stopped at once, ends as Ctrl-C ends it.
    stop: {
      press: async (page) => {
        await page.click('#again');
        await page.click('#stop');
      },
      fresh: true,
      status: '130',
    },
  }).map(([name, row]) => [`interrupt_${name}`, {
    run: async (t) => {
      await answer(t.page, 'date', '999');
      await t.page.click('#step');
      await t.page.click('#step');
      await new Promise((resolve) => setTimeout(resolve, 300));
      await row.press(t.page);
      await new Promise((resolve) => setTimeout(resolve, 2500));
      if (row.pause) {
        assert.equal(await t.page.$eval('#play', (button) => button.textContent), 'Pause');
        await t.page.click('#play');
      }
      if (row.status !== undefined) {
        assert.equal(await t.page.evaluate(() => document.body.dataset.status), row.status);
      }
      const settled = await ringState(t.page);
      if (row.fresh) {
        assert.ok(settled.fruits.every((fruit) => fruit.marks.length === 0 && fruit.dot === ''),
                  'marks of the last walk on the new ring');
      } else {
        const step = Number(/^Step (\d+)/.exec(settled.left)?.[1] ?? 0);
        if (row.step !== undefined) assert.equal(step, row.step);
        // The same step gone to directly, from the slider.
        for (const at of [step === 0 ? 1 : 0, step]) {
          await t.page.$eval('#go-to', (slider, value) => {
            slider.value = String(value);
            slider.dispatchEvent(new Event('input', { bubbles: true }));
          }, at);
        }
        assert.deepEqual(drawn(await ringState(t.page)), drawn(settled));
      }
      await new Promise((resolve) => setTimeout(resolve, 2500));
      assert.deepEqual(drawn(await ringState(t.page)), drawn(settled), 'it moved by itself');
    },
  }])),
  // Colours: the light and the dark scheme, and forced colours in a dark theme: every text of
  // the page and of the drawing at 4.5:1 at least, after a replay to its end; the legend calls
  // a taken fruit's dot filled only where it is drawn filled.
  ...Object.fromEntries([
    ['light', [{ name: 'prefers-color-scheme', value: 'light' }]],
    ['dark', [{ name: 'prefers-color-scheme', value: 'dark' }]],
    ['forced_dark', [{ name: 'forced-colors', value: 'active' },
                     { name: 'prefers-color-scheme', value: 'dark' }]],
  ].map(([name, features]) => [`colours_${name}`, {
    run: async (t) => {
      await emulateMedia(t.page, features);
      await replayedToTheEnd(t.page);
      // Filled: unlike the dot of a fruit still in the ring.
      const taken = await t.page.$eval('#legend', (legend) => {
        const fill = (selector) => getComputedStyle(legend.querySelector(selector)).fill;
        return { filled: fill('.taken .dot') !== fill('li:first-child .dot'),
                 said: legend.querySelector('.taken').closest('li').innerText };
      });
      assert.equal(/\bfilled\b/.test(taken.said), taken.filled, taken.said);
      await t.page.click('#back');
      const [lowest, where] = await lowestContrast(t.page);
      assert.ok(lowest >= 4.5, `contrast ${lowest.toFixed(2)}:1 at ${where}`);
    },
  }])),
  // A count's numbers of three digits stay inside their dots, within the dot's edge, as the
  // chosen fruit's thick one: 989 to 999 at step 2 of date and 999.
  ring_numbers_in_dots: {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'date', '999');
      for (let i = 0; i < 2; ++i) await t.page.click('#step');
      const out = await t.page.$$eval('#ring-fruits .fruit:not(.last)', (places) => places
        .filter((place) => place.querySelector('.turn').textContent.length === 3)
        .map((place) => {
          const dot = getComputedStyle(place.querySelector('.dot'));
          const room = 2 * (parseFloat(dot.r) - parseFloat(dot.strokeWidth) / 2);
          return [place.querySelector('.turn').textContent,
                  place.querySelector('.turn').getBBox().width, room];
        }));
      assert.equal(out.length, 11, JSON.stringify(out));
      const crossing = out.filter(([, width, room]) => width > room);
      assert.deepEqual(crossing, [], 'numbers wider than their dots');
    },
  },
  // The track runs through the fruits still in the ring and through no taken fruit's dot, at
  // every step of kiwi and 1, whose last turns leave fruits on one side only.
  ring_track_clear: {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'kiwi', '1');
      const crossed = [];
      for (let step = 1; step <= 27; ++step) {
        await t.page.click('#step');
        const through = await t.page.evaluate(() => {
          const track = document.getElementById('track');
          const toScreen = track.getScreenCTM();
          const dots = [...document.querySelectorAll('#ring-fruits .fruit.taken .dot')]
            .map((dot) => [dot.closest('.fruit').dataset.name, dot.getBoundingClientRect()]);
          const hit = new Set();
          for (let at = 0; at < track.getTotalLength(); at += 1) {
            const point = track.getPointAtLength(at).matrixTransform(toScreen);
            for (const [name, box] of dots) {
              const r = box.width / 2;
              if (Math.hypot(point.x - box.left - r, point.y - box.top - r) < r) hit.add(name);
            }
          }
          return [...hit];
        });
        if (through.length > 0) crossed.push(`step ${step}: ${through.join(', ')}`);
      }
      assert.deepEqual(crossed, []);
    },
  },
  // "last", beside the last fruit, covers no other fruit's dot, on either side of the ring:
  // apple and 3 ends on the left, kiwi and 1 on the right.
  ...Object.fromEntries([['apple', '3'], ['kiwi', '1']].map(([fruit, count]) => [
    `ring_last_clear_${fruit}`, {
      run: async (t) => {
        await reduceMotion(t.page);
        await answer(t.page, fruit, count);
        await t.page.click('#end');
        const covered = await t.page.$eval('#ring-fruits', (ring) => {
          const mark = ring.querySelector('.fruit.last .mark').getBoundingClientRect();
          return [...ring.querySelectorAll('.fruit:not(.last) .dot')].filter((dot) => {
            const box = dot.getBoundingClientRect();
            return box.left < mark.right && mark.left < box.right && box.top < mark.bottom &&
              mark.top < box.bottom;
          }).map((dot) => dot.closest('.fruit').dataset.name);
        });
        assert.deepEqual(covered, []);
      },
    }])),
  // The drawing's names and numbers at 12 CSS pixels at least, none cut off, also with WCAG
  // 1.4.12's text spacing; nothing wider than the screen.
  ...Object.fromEntries([1280, 360, 320].flatMap((width) => [false, true].map((spaced) => [
    `labels_${width}${spaced ? '_text_spacing' : ''}`, {
      viewport: { width, height: 800 },
      run: async (t) => {
        if (spaced) await visitorStyle(t.page, textSpacing);
        await replayedToTheEnd(t.page);
        await checkLabels(t.page);
        await checkFits(t.page);
      },
    }]))),
  // The page's security policy: the page works under it, and refuses an inline script, HTML
  // made of a string, JavaScript's eval and any Trusted Types policy but the page's own.
  security_policy: {
    run: async (t) => {
      await checkConversation(t, appleAnd3);
      assert.deepEqual(t.errors, [], 'the policy refused something that the page needs');
      const refused = await t.page.evaluate(async () => {
        const violations = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => violations.push(event.effectiveDirective));
        const attempt = (action) => {
          try {
            action();
            return 'done';
          } catch (error) {
            return error.name;
          }
        };
        // From a timer, as the page's own code would run: the test's own evaluation is exempt.
        const later = (action) => new Promise((resolve) => setTimeout(() => resolve(attempt(action)), 0));
        const script = document.createElement('script');
        const inline = await later(() => {
          script.textContent = 'window.injected = true;';
          document.body.append(script);
        });
        const html = await later(() => {
          document.getElementById('status').innerHTML = '<b id="injected">injected</b>';
        });
        const evaluated = await later(() => window.eval('true'));
        const policy = await later(() => window.trustedTypes.createPolicy('other', {}));
        await new Promise((resolve) => setTimeout(resolve, 100));
        return {
          inline, html, evaluated, policy, violations: violations.sort(),
          injected: window.injected === true || document.getElementById('injected') !== null,
        };
      });
      assert.deepEqual(refused, {
        inline: 'TypeError', html: 'TypeError', evaluated: 'EvalError', policy: 'TypeError',
        // Trusted Types refuse eval's string too, before script-src is asked.
        violations: ['require-trusted-types-for', 'require-trusted-types-for',
                     'require-trusted-types-for', 'trusted-types'],
        injected: false,
      });
      t.errors.length = 0;  // the refusals just made, which the browser's console tells of
    },
  },
  // A link to a run: its answers typed into the conversation as a visitor's are (echoed
  // where the program reads them), the replay opened at its step, and said in text; Copy link
  // gives the run and the step back. From the ZIP's files too.
  ...Object.fromEntries([['link', false], ['link_from_file', true]].map(([name, fromFile]) => [name, {
    fromFile, query: '#apple/3/10',
    run: async (t) => {
      const run = await ended(t.page);
      assert.equal(run.screen, appleAnd3Screen(t));
      const state = await ringState(t.page);
      assert.equal(state.left, 'Step 10 of 27: 17 fruits left.');
      assert.match(await t.page.$eval('#link-note', (note) => note.textContent),
                   /it answers “apple” and “3”, as if typed, and opens the replay at step 10\./);
      await t.page.click('#step');
      await t.page.click('#copy-link');
      await t.page.waitForFunction(() => document.getElementById('link-told').textContent !== '');
      assert.equal(await t.page.evaluate(() => location.hash), '#apple/3/11');
      assert.ok((await t.page.$eval('#link-told', (told) => told.textContent))
        .endsWith('#apple/3/11'));
    },
  }])),
  // A link to a step past the run's end opens the replay at its last step, and says so.
  link_past_the_end: {
    query: '#apple/3/500',
    run: async (t) => {
      await ended(t.page);
      assert.equal((await ringState(t.page)).left, 'Step 27 of 27: no fruit left.');
      assert.match(await t.page.$eval('#link-note', (note) => note.textContent),
                   /opens the replay at step 27\. From the link, step 500 is past the run's 27 /);
    },
  },
  // A link whose answer is markup: it is typed as text, and the program refuses it as usual.
  link_with_markup: {
    query: '#%3Cimg%20id%3Dinjected%20src%3Dx%3E/3',
    run: async (t) => {
      const run = await ended(t.page);
      assert.equal(run.shown, refusedInWords);
      assert.ok(run.screen.includes(`${firstPrompt}<img id=injected src=x>\n`));
      assert.equal(await t.page.evaluate(() => document.getElementById('injected')), null);
      assert.match(await t.page.$eval('#link-note', (note) => note.textContent),
                   /it answers “<img id=injected src=x>” and “3”/);
    },
  },
  // An answer that overrides the text's direction (U+202E) is isolated in the note, each
  // answer in its own bdi, so that it turns no other words of the note.
  link_answer_isolated: {
    query: '#%E2%80%AEapple/3',
    run: async (t) => {
      await waitForEnd(t.page);
      assert.deepEqual(await t.page.$eval('#link-note', (note) => [...note.children]
        .map((part) => [part.localName, part.textContent])), [['bdi', '\u202eapple'], ['bdi', '3']]);
    },
  },
  // The whole exercise of apple and 3 by keyboard alone: each fruit found with the arrow keys
  // and Enter is the one the program announced, goes into the salad with its turn, and the end
  // counts all 26 found at the first try.
  exercise_keyboard: {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      const { listed, added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
      let state = await exerciseState(t.page);
      // The turns of the run are not on the ring; the focus is on the fruit after APPLE.
      assert.deepEqual(state.fruits.filter((f) => f.turn !== '').map((f) => f.name), ['APPLE']);
      assert.equal(state.focused, 'MANGO');
      // Named by its place in the list, not by how far it is from APPLE.
      assert.equal(state.fruits.find((f) => f.name === 'MANGO').label,
                   `MANGO, in the ring, 4th of ${listed.length} in the list`);
      for (const [i, name] of added.slice(1).entries()) {
        await pickByKeys(t.page, listed, name);
        state = await exerciseState(t.page);
        assert.match(state.feedback, new RegExp(`^Right: ${name}\\. `), name);
        assert.deepEqual(state.order, added.slice(0, i + 2), name);
        const place = state.fruits.find((f) => f.name === name);
        assert.equal(place.turn, `#${i + 2}`, name);
        // The last fruit's name says the "last" drawn beside it.
        const last = i + 2 === added.length ? ', last' : '';
        assert.equal(place.label, `${name}\u2009#${i + 2}${last}, in the salad`);
      }
      assert.match(state.summary, /found 26 of the 26 fruits after the first at the first try/);
      assert.deepEqual(state.fruits.find((f) => f.name === added.at(-1)).marks,
                       ['taken', 'chosen', 'last']);
      assert.equal(state.focused, 'try-again');
    },
  },
  // A wrong pick of each kind, each said once in the polite live region and taken not; then
  // Show me puts the right fruit in, marked shown, and the summary counts it as shown.
  exercise_wrong_picks: {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      await t.page.evaluate(() => {
        window.said = [];
        const region = document.getElementById('feedback');
        new MutationObserver(() => window.said.push(region.textContent))
          .observe(region, { childList: true, characterData: true, subtree: true });
      });
      const rows = [
        ['APPLE', /^APPLE is already in the salad/],
        ['STRAWBERRY', /^You counted from APPLE; .* after the last one taken, MANGO\.$/],
        ['RASPBERRY', /^RASPBERRY is one too far: it is 4 on from APPLE; the count is 3\.$/],
      ];
      for (const [name, sentence] of rows) {
        await pickByClick(t.page, name);
        const state = await exerciseState(t.page);
        assert.match(state.feedback, sentence);
        assert.deepEqual(state.order, ['APPLE'], `${name} was taken`);
        assert.ok(state.fruits.find((f) => f.name === name).marks.includes('wrong'), name);
        assert.ok(state.showMe, 'no Show me');
      }
      // The hint, offered once a turn beside Show me, names the count's first fruit.
      assert.equal(await t.page.$eval('#hint', (button) => button.hidden), false);
      await t.page.click('#hint');
      assert.equal((await exerciseState(t.page)).feedback, 'Count 1 is MANGO.');
      assert.equal(await t.page.$eval('#hint', (button) => button.hidden), true);
      await pickByClick(t.page, 'APPLE');
      assert.equal(await t.page.$eval('#hint', (button) => button.hidden), true, 'hint again');
      await t.page.click('#show-me');
      const shown = await exerciseState(t.page);
      assert.deepEqual(shown.order, ['APPLE', 'ORANGE']);
      assert.deepEqual(shown.fruits.find((f) => f.name === 'ORANGE').marks,
                       ['taken', 'chosen', 'shown']);
      assert.match(shown.feedback, /^Shown: Counting 3 from the fruit after APPLE: MANGO 1, /);
      const said = await t.page.evaluate(() => window.said);
      assert.equal(said.length, 6, 'one sentence per pick and hint');
      const region = (await accessibilityNodes(t.page)).filter((node) => node.role === 'status');
      assert.ok(region.length >= 1);
      assert.equal(await t.page.$eval('#feedback', (p) => p.getAttribute('role')), 'status');
      const { added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
      for (const name of added.slice(2)) await pickByClick(t.page, name);
      // The summary counts the slips by kind, APPLE picked twice in one turn as one.
      assert.match((await exerciseState(t.page)).summary,
                   new RegExp('^You found 25 of the 26 .* first try\\. 1 was shown: ORANGE\\. ' +
                              'Your slips: picking a fruit already in the salad once, counting ' +
                              'from the fruit taken last once, going one too far once\\.'));
      // Back in the replay, the exercise's marks are gone.
      await t.page.click('#leave');
      assert.deepEqual(await t.page.$$eval('#ring-fruits .fruit.shown, #ring-fruits .fruit.wrong',
                                           (places) => places.map((p) => p.dataset.name)), []);
    },
  },
  // The count as the program read it stands beside the count in the task, where the answer
  // is not the count as it stands.
  ...Object.fromEntries([
    ['based', 'cherry', '16#1F#', / The count 16#1F# was read as 31: 16#1F# is 1F in base 16\.$/],
    ['plain', 'apple', '3', /Count 3 from the fruit after APPLE\.$/],
  ].map(([name, fruit, count, task]) => [`exercise_count_read_${name}`, {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, fruit, count);
      assert.match((await exerciseState(t.page)).task, task);
    },
  }])),
  // A long count answered by the places after its whole rounds: 999 with 26 left is 11 on.
  exercise_places: {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'date', '999');
      for (const [typed, taken] of [['12', 1], ['x', 1], ['11', 2]]) {
        await t.page.click('#places-on', { clickCount: 3 });
        await t.page.keyboard.type(`${typed}\n`);
        assert.equal((await exerciseState(t.page)).order.length, taken, typed);
        // The hint for a long count words its laps as the replay does.
        if (typed === '12') {
          await t.page.click('#hint');
          assert.match((await exerciseState(t.page)).feedback, new RegExp('^Count 1 is [A-Z]+\\. ' +
            '999 with 26 fruits left: 38 laps \\(38 × 26 = 988\\), then 999 − 988 = 11 more\\.$'));
        }
      }
      const state = await exerciseState(t.page);
      assert.equal(state.order[1], 'PINEAPPLE');
      assert.match(state.feedback, /^Right: 11 on is PINEAPPLE\. /);
      // While the learner works out turn 3 (39 laps of 25), the ring keeps none of turn 2's
      // numbers or its lap counter (38 laps of 26).
      assert.deepEqual(await t.page.evaluate(() => ({
        laps: document.getElementById('laps').textContent,
        numbers: [...document.querySelectorAll('#ring-fruits .turn')]
          .map((number) => number.textContent).filter((text) => text !== ''),
      })), { laps: '', numbers: [] });
    },
  },
  // Try it myself first, pressed before the answers: the announcements fold away as they come
  // (none is ever on the page unfolded), and the exercise opens asking for the guess.
  exercise_chosen_first: {
    run: async (t) => {
      await waitForCount(t.page, firstPrompt);
      await t.page.evaluate(() => {
        window.shownAnswers = [];
        new MutationObserver((records) => {
          for (const node of records.flatMap((record) => [...record.addedNodes])) {
            if (!node.hidden && /was (added|the last)/.test(node.textContent)) {
              window.shownAnswers.push(node.textContent);
            }
          }
        }).observe(document.getElementById('log'), { childList: true });
      });
      await t.page.click('#try-before');
      await t.page.focus('#answer');
      await t.page.keyboard.type('apple\n');
      await waitForCount(t.page, secondPrompt);
      await t.page.keyboard.type('3\n');
      await t.page.waitForSelector('#guess:not([hidden])');
      assert.deepEqual(await t.page.evaluate(() => ({
        shown: window.shownAnswers,
        seen: document.getElementById('log').innerText.includes('was the last fruit'),
        focus: document.activeElement.id,
        folded: !document.getElementById('folded').hidden,
      })), { shown: [], seen: false, focus: 'guess-fruit', folded: true });
    },
  },
  // "Not made yet" only where Step or Play can make the salad: not before the first salad,
  // not after a refused run, not in the exercise.
  order_not_made_yet: {
    run: async (t) => {
      const shown = () => t.page.$eval('#order-empty', (note) => note.checkVisibility());
      await waitForCount(t.page, firstPrompt);
      assert.equal(await shown(), false, 'before the first salad');
      await t.page.keyboard.type('grape\n');
      await waitForEnd(t.page);
      assert.equal(await shown(), false, 'after a refused run');
      await t.page.click('#again');
      await answer(t.page, 'apple', '3');
      assert.equal(await shown(), true, 'at the full ring of a replay');
      await t.page.click('#try');
      assert.equal(await shown(), false, 'in the exercise');
    },
  },
  // The guess before the first step, told at the end; Try again starts the same exercise anew.
  exercise_prediction: {
    run: async (t) => {
      await exerciseDone(t.page, t, 'PEAR');
      const state = await exerciseState(t.page);
      assert.match(state.summary, /You guessed that PEAR would be last; it was WATERMELON\.$/);
      await t.page.click('#try-again');
      await t.page.click('#guess-skip');
      const again = await exerciseState(t.page);
      assert.deepEqual(again.order, ['APPLE']);
      assert.equal(again.summary, null);
    },
  },
  // While the learner works, the program's announcements are folded out of sight and out of
  // the screen reader's tree, the conversation's text unchanged; one action shows them.
  exercise_unfold: {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      const folded = await exerciseState(t.page);
      assert.equal(folded.text, appleAnd3Screen(t));
      assert.ok(!folded.seen.includes('was added'), 'the answers show');
      assert.ok(folded.seen.includes(secondPrompt.trim()));
      const names = (await accessibilityNodes(t.page)).map((node) => node.name).join('\n');
      assert.ok(!names.includes('ORANGE was added'), 'a screen reader is given the answers');
      await t.page.click('#unfold');
      const unfolded = await exerciseState(t.page);
      assert.ok(unfolded.seen.includes('ORANGE was added to the fruit salad.'));
      assert.equal(unfolded.text, folded.text);
      assert.equal(await t.page.$eval('#folded', (note) => note.hidden), true);
    },
  },
  // A link to an exercise runs the program with its answers, typed into the conversation, and
  // opens the exercise; from a file too. Copy link gives that link back.
  ...Object.fromEntries([['served', false], ['from_file', true]].map(([name, fromFile]) => [
    `exercise_link_${name}`, {
      fromFile, query: '#apple/3/try',
      run: async (t) => {
        await waitForEnd(t.page);
        await t.page.waitForFunction(() => !document.getElementById('guess').hidden);
        assert.equal((await ended(t.page)).screen, appleAnd3Screen(t));
        assert.equal(await t.page.evaluate(() => document.activeElement.id), 'guess-fruit');
        if (fromFile) return;
        const client = await t.page.createCDPSession();
        await client.send('Browser.grantPermissions', {
          browserContextId: t.page.browserContext().id,
          permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
        });
        await t.page.click('#guess-skip');
        await t.page.click('#try-link');
        const copied = await t.page.evaluate(() => navigator.clipboard.readText());
        assert.ok(copied.endsWith('/#apple/3/try'), copied);
      },
    }])),
  // A link whose answer the program refuses is refused as usual, its markup shown as text.
  exercise_link_refused: {
    query: '#%3Cb%3Eapple/3/try',
    run: async (t) => {
      const run = await ended(t.page);
      assert.ok(run.screen.includes(`${firstPrompt}<b>apple\n`));
      assert.equal(run.shown, refusedInWords);
      assert.equal(await t.page.$eval('#exercise', (part) => part.hidden), true);
      assert.equal(await t.page.$('b'), null);
    },
  },
  // The last fruit for each count from 1 to 30, each from a run of the program, is what the
  // Linux program gives; the run's own count is marked.
  last_fruits_table: {
    run: async (t) => {
      await answer(t.page, 'apple', '3');
      await t.page.evaluate(() => {
        window.progressSaid = [];
        const progress = document.getElementById('table-progress');
        new MutationObserver(() => window.progressSaid.push(progress.textContent))
          .observe(progress, { childList: true, characterData: true, subtree: true });
      });
      await t.page.click('#table-fill');
      await t.page.waitForFunction(() => !document.getElementById('table-note').hidden,
                                   { timeout: 20000 });
      // The progress is said twice, when the fill starts and when it ends.
      assert.deepEqual(await t.page.evaluate(() => window.progressSaid), [
        'Running the program for the counts 1 to 30…', 'Done: 30 runs of the program, from APPLE.',
      ]);
      const rows = await t.page.$$eval('#table-rows tr', (trs) => trs.map((tr) =>
        [tr.querySelector('th').textContent, tr.querySelector('td').textContent, tr.className]));
      assert.deepEqual(rows.map((row) => row[1]), lastFruitsOfApple(t));
      assert.deepEqual(rows.filter((row) => row[2] === 'this-run').map((row) => row[0]),
                       ['3 (this run)']);
    },
  },
  // Under forced colours (also on a phone turned, the ring folded), and in the dark scheme at
  // 200 % zoom (a 1280x800 window): every text of the page and the drawing at 4.5:1
  // mid-exercise, the found, shown and wrong marks told apart by their lines, not colour
  // alone, and axe clean there.
  ...Object.fromEntries([
    ['forced_colours', undefined, [{ name: 'forced-colors', value: 'active' }]],
    ['forced_colours_phone_landscape', { ...phone, width: 740, height: 360 },
     [{ name: 'forced-colors', value: 'active' }]],
    ['dark_zoom_200', { width: 640, height: 400, deviceScaleFactor: 2 },
     [{ name: 'prefers-color-scheme', value: 'dark' }]],
  ].map(([name, viewport, features]) => [`exercise_${name}`, {
    viewport,
    run: async (t) => {
      await emulateMedia(t.page, features);
      await reduceMotion(t.page);
      for (const { name: feature, value } of features) {
        const query = `(${feature}: ${value})`;
        assert.ok(await t.page.evaluate((q) => matchMedia(q).matches, query), `not ${query}`);
      }
      await openExercise(t.page, 'apple', '3');
      await pickByClick(t.page, 'ORANGE');
      await pickByClick(t.page, 'MANGO');
      await t.page.click('#show-me');
      await pickByClick(t.page, 'APPLE');
      const [lowest, where] = await lowestContrast(t.page);
      assert.ok(lowest >= 4.5, `contrast ${lowest.toFixed(2)}:1 at ${where}`);
      const lines = await t.page.evaluate(() => Object.fromEntries(['ORANGE', 'BLACKBERRY',
                                                                    'APPLE'].map((name) => {
        const dot = getComputedStyle(document.querySelector(`.fruit[data-name="${name}"] .dot`));
        return [name, `${dot.strokeDasharray} ${dot.strokeWidth}`];
      })));
      assert.equal(new Set(Object.values(lines)).size, 3, JSON.stringify(lines));
      await checkAccessibilityRules(t.page);
    },
  }])),
  // On phones, held upright or turned (and turned mid-exercise): the whole ring, every fruit's
  // target, and the feedback's first two lines on the screen together, at the start and after
  // a right and a wrong pick, each target at least 24x24 CSS pixels and no two overlapping, the
  // drawing's text no smaller and its names clear of other dots, to the end; axe clean
  // mid-exercise and at its end, as on a desktop. Where even the least rows are taller than
  // the screen (`taller`, a small phone turned), the ring scrolls and the feedback's first two
  // lines stay on the screen.
  ...Object.fromEntries([
    ['desktop', undefined], ['phone', phone],
    ['phone_320', { ...phone, width: 320, height: 640 }],
    ['phone_landscape', { ...phone, width: 740, height: 360 }],
    ['phone_landscape_640', { ...phone, width: 640, height: 320 }],
    ['phone_landscape_568', { ...phone, width: 568, height: 320 }, undefined, true],
    ['phone_turned', { ...phone, width: 740, height: 360 }, phone],
    ['phone_turned_landscape', phone, { ...phone, width: 740, height: 360 }],
  ].map(([name, viewport, turned, taller = false]) => [
    `exercise_${name}`, {
      viewport,
      run: async (t) => {
        await reduceMotion(t.page);
        // Where the page stands since the picking started (or the phone turned): it does not
        // move as the learner picks, unless the ring is taller than the screen.
        let at = null;
        const fits = async (when) => {
          if (!viewport) return;
          const y = await t.page.evaluate(() => window.scrollY);
          if (!taller) assert.equal(y, at ?? y, `the page scrolled ${when}`);
          at = y;
          const found = await pickingOffScreen(t.page);
          assert.deepEqual(taller ? found.filter((what) => !/^[A-Z]+ (off the screen|covered)$/
            .test(what)) : found, [], when);
          assert.deepEqual(await namesCrowded(t.page), [], when);
          await checkLabels(t.page);
          await checkFits(t.page);
        };
        await openExercise(t.page, 'apple', '3');
        await fits('at the start');
        await pickByClick(t.page, 'ORANGE');
        await fits('after a right pick');
        if (turned) {
          await t.page.setViewport(turned);
          await t.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
          at = null;
          await fits('turned');
        }
        await pickByClick(t.page, 'PEAR');
        await fits('after a wrong pick');
        await checkAccessibilityRules(t.page);
        const { added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
        for (const fruit of added.slice(2)) await pickByClick(t.page, fruit);
        if (viewport) assert.deepEqual(await namesCrowded(t.page), [], 'at the end');
        await checkAccessibilityRules(t.page);
      },
    }])),
  // A phone's address bar hiding as the learner scrolls down to read the feedback (the screen
  // 56 pixels taller, its width the same) lays the ring out anew but leaves the page where the
  // learner scrolled it, not back at the ring's top as a phone turned is.
  exercise_phone_address_bar: {
    viewport: phone,
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      await pickByClick(t.page, 'ORANGE');
      await t.page.evaluate(() => window.scrollBy(0, 150));
      const scrolled = await t.page.evaluate(() => window.scrollY);
      await t.page.setViewport({ ...phone, height: phone.height + 56 });
      await t.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
      assert.ok(await t.page.evaluate(() => window.scrollY) >= scrolled, 'the page scrolled back');
      assert.deepEqual(await namesCrowded(t.page), []);
    },
  },
  // No leak: 20 exercises in a row, each with a few picks, a wrong one, Show me and back to
  // the replay, leave the page's node count where it was and its heap within a little of it.
  exercise_no_leak: {
    run: async (t) => {
      await reduceMotion(t.page);
      await openExercise(t.page, 'apple', '3');
      const client = await t.page.createCDPSession();
      await client.send('Performance.enable');
      const measure = async () => {
        await client.send('HeapProfiler.collectGarbage');
        const { metrics } = await client.send('Performance.getMetrics');
        const metric = (name) => metrics.find((m) => m.name === name).value;
        return { nodes: metric('Nodes'), heap: metric('JSHeapUsedSize') };
      };
      const exercise = async () => {
        await pickByClick(t.page, 'ORANGE');
        await pickByClick(t.page, 'APPLE');
        await t.page.click('#show-me');
        await t.page.click('#leave');
        await t.page.click('#try');
        await t.page.click('#guess-skip');
      };
      await exercise();
      const before = await measure();
      for (let i = 0; i < 20; ++i) await exercise();
      const after = await measure();
      assert.ok(after.nodes <= before.nodes, `${before.nodes} nodes became ${after.nodes}`);
      assert.ok(after.heap < before.heap + 256 * 1024, `${before.heap} B became ${after.heap}`);
    },
  },
  // ---- Where the last fruit stood ----
  // The column of apple and 3 worked right by keyboard alone, from the replay's button: each
  // place typed is taken at once, the focus moves up a row and the ring draws that row; each
  // verdict is said once in the polite region; the last fruit named is the one announced last.
  rule_keyboard: {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'apple', '3');
      const { listed, added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
      await t.page.focus('#rule-open');
      await t.page.keyboard.press('Enter');
      await recordRuleSaid(t.page);
      const places = placesOf(listed, added);
      for (const [i, place] of places.entries()) {
        const left = i + 1;
        assert.equal(await t.page.evaluate(() => document.activeElement.name), `place-${left}`);
        assert.match((await ringState(t.page)).name,
                     new RegExp(`^The ring with ${left} fruits? left: .* stands at place ${place}\\.$`));
        await t.page.keyboard.type(String(place));
      }
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'rule-last-fruit');
      await t.page.keyboard.type(`${added.at(-1).toLowerCase()}\n`);
      const said = await t.page.evaluate(() => window.ruleSaid);
      assert.equal(said.length, places.length + 1);
      assert.ok(said.slice(0, -1).every((sentence) => sentence.startsWith('Right: ')), said);
      assert.match(said.at(-1), new RegExp(`is ${added.at(-1)}: the fruit the program announced last\\.$`));
    },
  },
  // A wrong cell of each kind that the rule names, with 6 fruits left counting 3 (the place
  // below is 3, so 3 + 3 = 6 and 6 mod 6 = 0): told once though Enter and leaving the field
  // both judge it, marked invalid, not taken; then Show me fills the cell, marked shown.
  rule_wrong_cell: {
    run: async (t) => {
      await reduceMotion(t.page);
      await answer(t.page, 'apple', '3');
      await t.page.click('#rule-open');
      for (const place of ['0', '1', '1', '0', '3']) await t.page.keyboard.type(place);
      await recordRuleSaid(t.page);
      for (const [typed, why] of [
        ['3', 'the count, 3, is still to be added'],
        ['6', '6 is still to be taken mod 6'],
        ['1', 'that is the mod taken with 5, not 6'],
      ]) {
        await t.page.click('#rule-place-6', { clickCount: 3 });
        await t.page.keyboard.type(`${typed}\n`);
        await t.page.keyboard.press('Tab');
        await t.page.focus('#rule-place-6');
        assert.deepEqual(await t.page.evaluate(() => window.ruleSaid.splice(0)),
                         [`With 6 fruits left the place is (3 + 3) mod 6 = 0, not ${typed}: ${why}.`]);
        assert.deepEqual(await t.page.$eval('#rule-place-6', (field) =>
          [field.getAttribute('aria-invalid'), field.readOnly]), ['true', false]);
      }
      await t.page.click('#rule-work > button');
      assert.deepEqual(await t.page.$eval('#rule-place-6', (field) => [field.value,
        field.readOnly, field.closest('tr').className]), ['0', true, 'shown']);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'rule-place-7');
    },
  },
  // Predict another count: 999 from APPLE, longer than the ring, is said to be no more work.
  // Worked by keyboard against the program's own run of it, each cell judged as it is typed:
  // a right place taken and the focus moved up; a wrong one told once on Enter though leaving
  // it tells it too, and left as typed (axe clean then); Show me fills one. The end says the
  // cell where the working went wrong; mended, the same last fruit as the Linux run of apple
  // and 999.
  rule_predict: {
    run: async (t) => {
      await answer(t.page, 'apple', '3');
      await t.page.click('#rule-open');
      await t.page.type('#predict-count', '999\n');
      assert.match(await t.page.$eval('#predict-note', (note) => note.textContent),
                   /as much work as for a count of 3/);
      const { listed, added } = ringOf(linuxRun(t.linuxFolder, 'apple_999'));
      const places = placesOf(listed, added);
      await recordRuleSaid(t.page, '#predict-said');
      const focused = () => t.page.evaluate(() => document.activeElement.id);
      const said = () => t.page.evaluate(() => window.ruleSaid.splice(0));
      // The first cell is judged once the run has answered, which it may not have yet.
      await t.page.keyboard.type('0');
      await t.page.waitForFunction(() => document.getElementById('predict-place-1').readOnly);
      const first = await said();
      assert.ok(first.at(-1).endsWith('Right: 0.') && first.length <= 2, first.join(' | '));
      if (first.length === 2) assert.match(first[0], /counting 999 has not answered yet/);
      for (const [i, place] of places.entries()) {
        const left = i + 1;
        const below = places[i - 1];
        if (left === 1) continue;
        assert.equal(await focused(), `predict-place-${left}`);
        if (left === 5) {
          await t.page.keyboard.type(`${below + 999}\n`);
          await t.page.keyboard.press('Tab');
          assert.deepEqual(await said(), [`With 5 fruits left the place is (${below} + 999) ` +
            `mod 5 = ${place}, not ${below + 999}: ${below + 999} is still to be taken mod 5.`]);
          assert.equal(await t.page.$eval('#predict-place-5',
                                          (f) => f.getAttribute('aria-invalid')), 'true');
          await checkAccessibilityRules(t.page);
        } else if (left === 6) {
          await t.page.focus('#predict-show');
          await t.page.keyboard.press('Enter');
          assert.deepEqual(await said(),
                           [`With 6 fruits left the place is (${below} + 999) mod 6 = ${place}.`]);
        } else {
          await t.page.keyboard.type(String(place));
          assert.deepEqual(await said(), [`Right: (${below} + 999) mod ${left} = ${place}.`]);
        }
      }
      assert.equal(await focused(), 'predict-last');
      const compared = async () => {
        await t.page.waitForFunction(() => /^The program's run (agrees|announced)/.test(
          document.getElementById('predict-said').textContent));
        return t.page.$eval('#predict-said', (region) => region.textContent);
      };
      await t.page.keyboard.type(`${added.at(-1)}\n`);
      assert.match(await compared(), new RegExp(`agrees: ${added.at(-1)} was the last fruit\\. ` +
        'The working first went wrong with 5 fruits left: With 5 fruits left the place is .*' +
        'is still to be taken mod 5\\.$'));
      await t.page.click('#predict-place-5', { clickCount: 3 });
      await t.page.keyboard.type(String(places[4]));
      assert.equal(await focused(), 'predict-place-6');
      assert.deepEqual((await said()).slice(-1),
                       [`Right: (${places[3]} + 999) mod 5 = ${places[4]}.`]);
      await t.page.click('#predict-work > button[type=submit]');
      assert.equal(await compared(), `The program's run agrees: ${added.at(-1)} was the last ` +
        'fruit. Every place in the column is right.');
    },
  },
  // The link to the working opens it once its run ends, says so in its note, and Copy link
  // there gives the same link back.
  rule_link: {
    query: '#date/999/rule',
    run: async (t) => {
      await waitForEnd(t.page);
      await t.page.waitForFunction(() => !document.getElementById('rule').hidden);
      assert.match(await t.page.$eval('#link-note', (note) => note.textContent),
                   /opens the working of where its last fruit stood\.$/);
      assert.match(await t.page.$eval('#rule-work caption', (c) => c.textContent), /counting 999/);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'rule-place-1');
      await t.page.click('#rule-link');
      await t.page.waitForFunction(() => document.getElementById('rule-told').textContent !== '');
      assert.match(await t.page.evaluate(() => location.hash), /^#date\/999\/rule$/);
      // Present: the ring fills the screen, the field being worked still on it.
      await t.page.click('#present-rule');
      assert.equal(await t.page.$eval('#present-rule', (button) => button.textContent),
                   'Leave presentation');
      assert.ok(await wholeOnScreen(t.page, '#rule-place-1'), 'the field is off the screen');
      await t.page.keyboard.press('Escape');
      assert.equal(await t.page.$eval('#stage', (stage) => stage.className), '');
    },
  },
  // The exercise's end opens the working of the same run.
  rule_from_exercise_end: {
    run: async (t) => {
      const added = await exerciseDone(t.page, t, null);
      await t.page.click('#rule-from-end');
      assert.match(await t.page.$eval('#rule-work caption', (c) => c.textContent),
                   new RegExp(`^Where ${added.at(-1)} stood at every turn, counting 3:`));
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'rule-place-1');
      assert.deepEqual(await t.page.evaluate(() => ['exercise', 'replay']
        .map((id) => document.getElementById(id).hidden)), [true, true]);
    },
  },
  // The table's rows open the working of their own count, from a run of the program; its note
  // links to the working of the run under way.
  rule_from_table: {
    run: async (t) => {
      await answer(t.page, 'apple', '3');
      await t.page.click('#table-fill');
      await t.page.waitForFunction(() => !document.getElementById('table-note').hidden,
                                   { timeout: 20000 });
      assert.equal(await t.page.$eval('#table-rule', (link) => link.getAttribute('href')),
                   '#apple/3/rule');
      await t.page.click('#table-rows tr:nth-child(7) button');
      await t.page.waitForFunction(() => !document.getElementById('rule').hidden);
      const { added } = ringOf(linuxRun(t.linuxFolder, 'apple_7'));
      assert.match(await t.page.$eval('#rule-work caption', (c) => c.textContent),
                   new RegExp(`^Where ${added.at(-1)} stood at every turn, counting 7:`));
      assert.equal((await t.page.$$('#table-rows tr')).length, 30);
      await t.page.click('#rule-leave');
      await t.page.click('#table-rule');
      assert.match(await t.page.$eval('#rule-work caption', (c) => c.textContent), /counting 3:/);
    },
  },
  // A phone, a laptop and a laptop at 200 % zoom: the ring and the row being worked on screen
  // together at every row as the column is worked upwards, the ring's text no smaller.
  ...Object.fromEntries([
    ['phone', phone], ['desktop_1280', { width: 1280, height: 800 }],
    ['zoom_200', { width: 640, height: 400, deviceScaleFactor: 2 }],
  ].map(([name, viewport]) => [`rule_${name}`, {
    viewport,
    query: '#apple/3/rule',
    run: async (t) => {
      await t.page.waitForFunction(() => !document.getElementById('rule').hidden);
      const { listed, added } = ringOf(linuxRun(t.linuxFolder, 'apple_3'));
      for (const [i, place] of placesOf(listed, added).entries()) {
        assert.ok(await wholeOnScreen(t.page, '#ring-drawing'), `row ${i + 1}: the ring`);
        assert.ok(await wholeOnScreen(t.page, `#rule-place-${i + 1}`), `row ${i + 1}: the field`);
        await t.page.keyboard.type(String(place));
      }
      await checkLabels(t.page);
      await checkFits(t.page);
    },
  }])),
  // axe clean in the working with a wrong cell told, plain and under forced colours, where the
  // wrong cell's mark is a dashed line rather than a colour.
  ...Object.fromEntries([
    ['plain', []], ['forced_colours', [{ name: 'forced-colors', value: 'active' }]],
  ].map(([name, features]) => [`rule_axe_${name}`, {
    query: '#apple/3/rule',
    run: async (t) => {
      await emulateMedia(t.page, features);
      await t.page.waitForFunction(() => !document.getElementById('rule').hidden);
      await t.page.keyboard.type('0');
      await t.page.keyboard.type('3\n');
      const border = await t.page.$eval('#rule-place-2', (f) => getComputedStyle(f).borderStyle);
      assert.equal(border, features.length === 0 ? 'solid' : 'dashed');
      await checkAccessibilityRules(t.page);
    },
  }])),
  // The site opened from a file, as anyone given its ZIP does, in a folder of its own.
  from_file: {
    fromFile: true,
    run: async (t) => checkConversation(t, appleAnd3),
  },
};

const cases = {
  ...Object.fromEntries(Object.entries(conversations).map(([name, c]) => [name, {
    program: c.program, run: (t) => checkConversation(t, c),
  }])),
  ...checks,
};

// Opens the page for case `c` in a fresh browser context, runs it, and checks that the page
// raised no error of its own and that its security policy refused nothing it needs. The context
// is closed at the end, whatever the outcome.
async function runCase(name, options) {
  const c = cases[name];
  const { openBrowser } = await import('./shared_browser.mjs');
  const { serve } = await import('./server.mjs');
  const missing = new Set(c.missing ?? []);
  const folder = c.fromFile ? mkdtempSync(join(tmpdir(), 'saladorium-site-')) : null;
  if (folder !== null) cpSync(options.site, folder, { recursive: true });
  const aliases = c.program ? { '/saladorium.js': `/${c.program}.js` } : { ...c.aliases };
  // The paths that the case holds unanswered until it lets them go.
  let letGo;
  const released = new Promise((resolve) => {
    letGo = resolve;
  });
  const held = new Map((c.held ?? []).map((path) => [path, released]));
  const { server, origin } = await serve([options.site, options.programs], missing, aliases,
                                         held);
  const browser = await openBrowser(options.chromium, options['shared-browser']);
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    if (c.javascript === false) await page.setJavaScriptEnabled(false);
    if (c.viewport) await page.setViewport(c.viewport);
    if (c.network) await page.emulateNetworkConditions(c.network);
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (/Content Security Policy/.test(message.text())) errors.push(message.text());
    });
    const url = folder !== null ? pathToFileURL(join(folder, 'index.html')).href : `${origin}/`;
    await page.goto(url + (c.query ?? ''), { waitUntil: 'domcontentloaded' });
    await c.run({ page, missing, aliases, letGo, errors,
                  linuxFolder: options['linux-transcripts'] });
    assert.deepEqual(errors, []);
  } finally {
    letGo();
    try {
      await context.close();
    } finally {
      await browser.release();
      server.close();
      if (folder !== null) rmSync(folder, { recursive: true });
    }
  }
}

const { values, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    list: { type: 'boolean' },
    site: { type: 'string' },
    programs: { type: 'string' },
    chromium: { type: 'string' },
    'linux-transcripts': { type: 'string' },
    'shared-browser': { type: 'string' },
  },
});
if (values.list) {
  console.log(Object.keys(cases).join('\n'));
} else {
  const name = positionals[0];
  if (!(name in cases)) throw new Error(`no case named ${name}`);
  await runCase(name, values);
  console.log(`${name}: passed`);
}

// The web page in a real browser, as visitors meet it: headless Chromium, driven by
// puppeteer-core, on the site served from 127.0.0.1 (or opened as a file). Each case answers as
// a visitor would (keys, paste, a phone's text input, buttons) and compares the conversation,
// as the page shows it, with what the Linux program writes for the same answers (web/test/linux),
// the echoed answers in their places; others check the keyboard path, what a screen reader is
// given, accessibility rules, narrow screens, the ring, loading and the page's security policy.
// Usage: node browser_test.mjs CASE --site DIR --programs DIR --chromium PATH --linux-transcripts DIR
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
    await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder,
                                                       eventsEnabled: true });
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

// Runs a conversation and checks it against the Linux run, and the end in words.
async function checkConversation(t, c) {
  const linux = linuxRun(t.linuxFolder, c.linux ?? 'apple_3');
  const expected = c.linux ? screenOf(linux, c.echoes) : c.screen(linux);
  const status = c.linux ? linux.status : c.status;
  for (let runNumber = 0; runNumber < (c.runs ?? 1); ++runNumber) {
    if (runNumber > 0) {
      if (c.offline) await t.page.setOfflineMode(true);
      await t.page.click('#again');
      await t.page.waitForFunction(() => document.body.dataset.status === undefined);
    }
    const run = await converse(t.page, c);
    assert.equal(run.screen, expected, 'the conversation differs from the Linux run');
    assert.equal(run.status, status);
    assert.equal(run.shown, endInWords[status]);
    if (c.transcript) assert.equal(withoutSourceLines(await savedTranscript(t.page)), expected);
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
  for (let i = 0; i < 20; ++i) {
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

// Runs axe-core's rules for WCAG 2.1 A and AA on the page as it stands.
async function checkAccessibilityRules(page) {
  const require = createRequire(import.meta.url);
  const source = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  await page.evaluate(source);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
  });
  assert.deepEqual(violations, []);
}

// The page's accessibility tree, as a screen reader is given it, flattened.
async function accessibilityNodes(page) {
  const client = await page.createCDPSession();
  const { nodes } = await client.send('Accessibility.getFullAXTree');
  return nodes.map((node) => ({ role: node.role?.value, name: node.name?.value ?? '' }));
}

// The ring as drawn, and the order list beside it.
const drawnRing = (page) => page.evaluate(() => {
  const places = [...document.querySelectorAll('#ring-fruits .fruit')];
  return {
    listed: places.map((place) => place.dataset.name),
    byTurn: places.filter((place) => place.dataset.turn !== undefined)
      .sort((a, b) => Number(a.dataset.turn) - Number(b.dataset.turn))
      .map((place) => place.dataset.name),
    turnsShown: places.map((place) => place.querySelector('.turn').textContent),
    last: places.filter((place) => place.classList.contains('last'))
      .map((place) => place.dataset.name),
    order: [...document.querySelectorAll('#order li')].map((item) => item.textContent),
  };
});

// A run of `answers` (a fruit and a number) whose ring must follow the Linux run `linux`.
function ringCase(answers, linux) {
  return async (t) => {
    for (const answer of answers) await press(t.page, answer);
    const expected = ringOf(linuxRun(t.linuxFolder, linux));
    await waitForEnd(t.page);
    const ring = await drawnRing(t.page);
    assert.deepEqual(ring.listed, expected.listed);
    assert.deepEqual(ring.byTurn, expected.added);
    assert.deepEqual(ring.last, expected.added.slice(-1));
    assert.deepEqual(ring.order, expected.added.map((name, i) =>
      i === expected.added.length - 1 ? `${name} (the last)` : name));
    const turns = Object.fromEntries(expected.added.map((name, i) => [name, String(i + 1)]));
    assert.deepEqual(ring.turnsShown, expected.listed.map((name) => turns[name]));
  };
}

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
      await checkTabOrder(t.page, ['answer', 'end-input', 'stop', ...footer]);
      await t.page.focus('#answer');
      await t.page.keyboard.type('grape');
      await t.page.keyboard.press('Enter');
      await waitForEnd(t.page);
      assert.equal(await t.page.evaluate(() => document.activeElement.id), 'again');
      await checkTabOrder(t.page, ['again', 'transcript', ...footer]);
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
  // answered after their prompts.
  slow_link: {
    network: { download: 16 * 1024, upload: 16 * 1024, latency: 200 },
    run: async (t) => {
      await t.page.waitForSelector('#answer');
      assert.equal(await t.page.$eval('#notice', (notice) =>
        notice.hidden ? '' : notice.textContent), 'Loading the program…');
      for (const key of ['apple', ENTER, '3', ENTER]) await press(t.page, key);
      assert.equal(await logText(t.page), '', 'the program had loaded before the answers');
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
  ring_apple_3: { run: ringCase(['apple', ENTER, '3', ENTER], 'apple_3') },
  ring_kiwi_1: { run: ringCase(['kiwi', ENTER, '1', ENTER], 'kiwi_1') },
  ring_date_999: { run: ringCase(['date', ENTER, '999', ENTER], 'date_999') },
  // The page's security policy: the page works under it, and refuses an inline script and
  // JavaScript's eval.
  security_policy: {
    run: async (t) => {
      await checkConversation(t, appleAnd3);
      assert.deepEqual(t.errors, [], 'the policy refused something that the page needs');
      const refused = await t.page.evaluate(async () => {
        const violations = [];
        document.addEventListener('securitypolicyviolation',
                                  (event) => violations.push(event.effectiveDirective));
        const script = document.createElement('script');
        script.textContent = 'window.injected = true;';
        document.body.append(script);
        // From a timer, as the page's own code would: the test's own evaluation is exempt.
        const evaluated = await new Promise((resolve) => setTimeout(() => {
          try {
            resolve(window.eval('true'));
          } catch {
            resolve(false);
          }
        }, 0));
        await new Promise((resolve) => setTimeout(resolve, 100));
        return { injected: window.injected === true, evaluated, violations };
      });
      assert.deepEqual(refused, { injected: false, evaluated: false,
                                  violations: ['script-src-elem', 'script-src'] });
      t.errors.length = 0;  // the refusals just made, which the browser's console tells of
    },
  },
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

// Opens the page for case `c` in a fresh browser, runs it, and checks that the page raised no
// error of its own and that its security policy refused nothing it needs.
async function runCase(name, options) {
  const c = cases[name];
  const { default: puppeteer } = await import('puppeteer-core');
  const { serve } = await import('./server.mjs');
  const missing = new Set(c.missing ?? []);
  const folder = c.fromFile ? mkdtempSync(join(tmpdir(), 'saladorium-site-')) : null;
  if (folder !== null) cpSync(options.site, folder, { recursive: true });
  const { server, origin } = await serve([options.site, options.programs], missing);
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    if (c.viewport) await page.setViewport(c.viewport);
    if (c.network) await page.emulateNetworkConditions(c.network);
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (/Content Security Policy/.test(message.text())) errors.push(message.text());
    });
    const query = c.program ? `?program=${c.program}` : '';
    const url = folder !== null ? pathToFileURL(join(folder, 'index.html')).href : `${origin}/`;
    await page.goto(url + query, { waitUntil: 'domcontentloaded' });
    await c.run({ page, missing, errors, linuxFolder: options['linux-transcripts'] });
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
    if (folder !== null) rmSync(folder, { recursive: true });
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

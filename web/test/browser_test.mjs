// The web page in a real browser: headless Chromium, driven by puppeteer-core, on the site
// served from 127.0.0.1. Each case types its answers key by key once the program asks, waits for
// the run to end, and compares the terminal's whole buffer, scrollback included, with what the
// Linux program writes for the same answers (web/test/linux), the echoed answers in their places.
// Usage: node browser_test.mjs CASE --site DIR --programs DIR --chromium PATH --linux-transcripts DIR
//          [--origin URL]   (a server of the site's already running, python3 -m http.server say)
//        node browser_test.mjs --list
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';

const firstPrompt = ' (i.e. remove from the CLIST?): ';
const secondPrompt = ' fruit to add to the salad: ';
const storageReport = 'raised STORAGE_ERROR : stack overflow or invalid memory access';

// Keys as typed: text, and the named keys Enter, Backspace, Ctrl-D and Ctrl-C.
const ENTER = { key: 'Enter' };
const BACKSPACE = { key: 'Backspace' };
const CTRL_D = { control: 'KeyD' };
const CTRL_C = { control: 'KeyC' };

// Each case: the program, the keys typed once the first and the second prompt are on screen,
// and what the screen and the status must then be. `linux` names the Linux run that the screen
// must match, with `echoes` shown after the first and the second prompt.
const cases = {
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
  // Ctrl-D after some characters hands them over without a line end; the second Ctrl-D ends
  // the word, and the end is not remembered: the number is read as usual.
  end_not_remembered: {
    keys: [['apple', CTRL_D, CTRL_D], ['3', ENTER]], linux: 'apple_3', echoes: ['apple', '3\n'],
  },
  backspace: {
    keys: [['applx', BACKSPACE, 'e', ENTER], ['3', ENTER]], linux: 'apple_3',
    echoes: ['apple\n', '3\n'],
  },
  paste: { paste: 'apple\n3\n', linux: 'apple_3', echoes: ['apple\n3\n', ''] },
  interrupt: { keys: [[CTRL_C]], screen: (run) => upTo(run.out, firstPrompt) + '^C\n', status: 130 },
  second_run: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    runs: 2,
  },
  // Once loaded, the page needs the network no more: a second run works offline.
  offline_second_run: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    runs: 2, offline: true,
  },
  transcript: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    transcript: true,
  },
  no_heap: {
    program: 'saladorium_no_heap', keys: [],
    screen: (run) => run.out.slice(0, run.out.indexOf(' A circular')) +
      '\nraised STORAGE_ERROR : heap exhausted\n',
    status: 1,
  },
  // On a phone's narrow screen the terminal fits the width and the page never scrolls
  // sideways; the run is the same, its long lines wrapped.
  narrow_screen: {
    keys: [['apple', ENTER], ['3', ENTER]], linux: 'apple_3', echoes: ['apple\n', '3\n'],
    viewport: { width: 360, height: 740 },
  },
  fault_memory: fault('o', storageReport),
  fault_arithmetic: fault('d', 'raised CONSTRAINT_ERROR : arithmetic fault'),
  fault_illegal_instruction: fault('i', 'raised PROGRAM_ERROR : illegal instruction'),
  fault_stack_overflow: fault('s', storageReport),
};

// A case of the faulty test build: it reads one character and commits the fault it names.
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

// The Linux run `name` with `echoes` put after the prompts, as a terminal shows it: standard
// output, then the report on standard error.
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

function linuxRun(folder, name) {
  const part = (suffix) => readFileSync(join(folder, `${name}.${suffix}`), 'latin1');
  return { out: part('out'), err: part('err'), status: Number(part('status').trim()) };
}

// The terminal's whole buffer as text: wrapped rows joined, each row up to its last written
// cell (so that a prompt's trailing blank counts), rows ended by LF, empty rows at the end left
// out but one.
function screenText() {
  const buffer = terminal.buffer.active;
  const rows = [];
  for (let y = 0; y < buffer.length; ++y) {
    const line = buffer.getLine(y);
    let text = '';
    let written = 0;
    for (let x = 0; x < line.length; ++x) {
      const chars = line.getCell(x).getChars();
      text += chars === '' ? ' ' : chars;
      if (chars !== '') written = x + 1;
    }
    text = text.slice(0, written);
    if (line.isWrapped && rows.length > 0) rows[rows.length - 1] += text;
    else rows.push(text);
  }
  while (rows.length > 1 && rows[rows.length - 1] === '' && rows[rows.length - 2] === '') rows.pop();
  return rows.join('\n');
}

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

// How often `mark` stands on the screen.
async function countOnScreen(page, mark) {
  return page.evaluate((m) => screenText().split(m).length - 1, mark);
}

async function waitForCount(page, mark, count) {
  const deadline = Date.now() + 20000;
  while ((await countOnScreen(page, mark)) < count) {
    if (Date.now() > deadline) throw new Error(`"${mark}" did not appear ${count} times`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// One run on the page: types the case's keys as the program asks, and returns the screen,
// the status and the transcript once it ended.
async function oneRun(page, c) {
  if (c.typeAhead) for (const key of c.typeAhead) await press(page, key);
  if (c.paste) {
    await waitForCount(page, firstPrompt, 1);
    await page.evaluate((text) => terminal.paste(text), c.paste);
  }
  for (const [i, keys] of (c.keys ?? []).entries()) {
    await waitForCount(page, [firstPrompt, secondPrompt][i], 1);
    for (const key of keys) await press(page, key);
  }
  await page.waitForFunction(() => document.body.dataset.status !== undefined, { timeout: 20000 });
  return page.evaluate(async () => {
    const link = document.getElementById('transcript');
    return {
      screen: screenText(),
      status: Number(document.body.dataset.status),
      transcript: await (await fetch(link.href)).text(),
      shown: document.getElementById('status').textContent,
      download: link.getAttribute('download'),
    };
  });
}

async function runCase(name, options) {
  const c = cases[name];
  const { default: puppeteer } = await import('puppeteer-core');
  const { serve } = await import('./server.mjs');
  const { server, origin } = options.origin
    ? { server: { close() {} }, origin: options.origin }
    : await serve([options.site, options.programs]);
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage();
    if (c.viewport) await page.setViewport(c.viewport);
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    const query = c.program ? `?program=${c.program}` : '';
    await page.goto(`${origin}/${query}`, { waitUntil: 'load' });
    await page.addScriptTag({ content: screenText.toString() });
    // From the keyboard alone: the terminal has the focus at load, for a screen reader too.
    assert.ok(await page.evaluate(() =>
      document.activeElement.classList.contains('xterm-helper-textarea') &&
      terminal.options.screenReaderMode && document.querySelector('.xterm-accessibility') !== null));
    // The terminal has the focus from the start: the keys reach it with no click.
    const folder = options['linux-transcripts'];
    const linux = linuxRun(folder, c.linux ?? 'apple_3');
    const expected = c.linux ? screenOf(linux, c.echoes) : c.screen(linux);
    const status = c.linux ? linux.status : c.status;
    for (let runNumber = 0; runNumber < (c.runs ?? 1); ++runNumber) {
      if (runNumber > 0) {
        if (c.offline) await page.setOfflineMode(true);
        await page.click('#again');
        await page.waitForFunction(() => document.body.dataset.status === undefined);
      }
      const run = await oneRun(page, c);
      assert.equal(run.screen, expected, 'the screen differs from the Linux run');
      assert.equal(run.status, status);
      assert.equal(run.shown, `The program ended with status ${status}.`);
      assert.equal(run.download, 'saladorium-transcript.txt');
      if (c.transcript) assert.equal(run.transcript, expected);
    }
    if (c.viewport) {
      assert.ok(await page.evaluate(() =>
        document.documentElement.scrollWidth <= window.innerWidth &&
        document.querySelector('.xterm-screen').getBoundingClientRect().right <= window.innerWidth));
    }
    assert.deepEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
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
    origin: { type: 'string' },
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

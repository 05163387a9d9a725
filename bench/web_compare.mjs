// Measures the web page beside its floor, the same page running bench/web_floor.c (the least
// program that writes the same opening, built with the same flags): the site's transfer size
// with gzip; the time from navigation to the first prompt on screen in headless Chromium, as the
// median of many loads, of the page, of its floor, and on a slow link (400 ms each way,
// 400 kbit/s) of the page beside the page as it was before its HTML asked for the program's
// script itself (the same site without that preload); the time that one step of the ring's
// replay takes to draw, the median and the longest over the 27 steps; the time from the
// press of Present to the presentation view's first frame; the time that a pick of the
// exercise takes to be answered; the time that the table of the last fruit for each count
// from 1 to 30 takes to fill, with the longest task that the page runs meanwhile; the time that
// a cell of the last fruit's working takes to be judged and drawn, wrong and right; and the
// time from Predict another's count to the program's run of it compared.
// Usage: node web_compare.mjs --site DIR --programs DIR --chromium PATH [--loads N]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { flags } from './shared_browser.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string' },
    programs: { type: 'string' },
    chromium: { type: 'string' },
    loads: { type: 'string', default: '30' },
  },
});
const prompt = ' (i.e. remove from the CLIST?): ';

function gzipped(folder, files) {
  return files.reduce((sum, file) =>
    sum + gzipSync(readFileSync(join(folder, file)), { level: 9 }).length, 0);
}

function plain(folder, files) {
  return files.reduce((sum, file) => sum + readFileSync(join(folder, file)).length, 0);
}

const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
// What a visitor's browser loads, and the documents that the page links to.
const page = ['index.html', 'page.js', 'style.css'];
const documents = ['README.txt', 'project-README.txt', 'LICENSE.txt', 'THIRD-PARTY.txt'];
const program = gzipped(values.site, ['saladorium.js']);
const floor = gzipped(values.programs, ['saladorium_floor.js']);
const shared = gzipped(values.site, page);
console.log('== transfer size, gzip -9 (and uncompressed)');
console.log(`program (js with its wasm): ${kib(program)} (${kib(plain(values.site, ['saladorium.js']))}); ` +
            `floor program: ${kib(floor)}`);
console.log(`page: ${kib(shared)} (${kib(plain(values.site, page))})`);
console.log(`whole site as loaded: ${kib(program + shared)} ` +
            `(${kib(plain(values.site, ['saladorium.js', ...page]))}); floor site: ${kib(floor + shared)}`);
console.log(`documents linked: ${kib(gzipped(values.site, documents))} ` +
            `(${kib(plain(values.site, documents))})`);

function median(numbers) {
  const sorted = [...numbers].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The page as it was before its HTML asked for the program's script: the site without the
// preload, served from a copy.
const unloaded = mkdtempSync(join(tmpdir(), 'saladorium-no-preload-'));
cpSync(values.site, unloaded, { recursive: true });
const html = readFileSync(join(unloaded, 'index.html'), 'utf8');
const withoutPreload = html.replace(/<link rel="preload"[^>]*>\n/, '');
if (withoutPreload === html) throw new Error('the page has no preload to take away');
writeFileSync(join(unloaded, 'index.html'), withoutPreload);

const servers = {
  page: await serve([values.site]),
  floor: await serve([values.site, values.programs], new Set(),
                     { '/saladorium.js': '/saladorium_floor.js' }),
  unloaded: await serve([unloaded]),
};
const browser = await puppeteer.launch({
  executablePath: values.chromium,
  headless: true,
  args: flags,
});
const slowLink = { latency: 400, download: 400 * 1000 / 8, upload: 400 * 1000 / 8 };

// Milliseconds from navigation to the prompt on screen, for one load of `site`, on `network`
// if it is given, in a browser context of its own (its cache empty).
async function timeToPrompt(site, network) {
  const context = await browser.createBrowserContext();
  const tab = await context.newPage();
  if (network) await tab.emulateNetworkConditions(network);
  await tab.goto(`${servers[site].origin}/`, { waitUntil: 'domcontentloaded' });
  const handle = await tab.waitForFunction(
    (p) => document.getElementById('log')?.textContent.includes(p) && performance.now(),
    { polling: 'raf', timeout: 60000 }, prompt);
  const ms = await handle.jsonValue();
  await context.close();
  return ms;
}

// A fresh page, each step drawn at once (less motion asked for), after the run of apple and 3.
async function afterAppleAnd3() {
  const tab = await browser.newPage();
  await tab.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await tab.goto(`${servers.page.origin}/`, { waitUntil: 'domcontentloaded' });
  const shown = (text) => tab.waitForFunction(
    (t) => document.getElementById('log').textContent.includes(t), {}, text);
  await shown(prompt);
  await tab.keyboard.type('apple\n');
  await shown('fruit to add to the salad: ');
  await tab.keyboard.type('3\n');
  await tab.waitForFunction(() => document.body.dataset.status !== undefined);
  return tab;
}

// The milliseconds that each step of the replay takes to draw after the run of apple and 3,
// each step drawn at once (less motion asked for): the step's own work and the layout it asks
// of the browser, measured in the page.
async function stepTimes() {
  const tab = await afterAppleAnd3();
  const times = await tab.evaluate(() => {
    const step = document.getElementById('step');
    const drawing = document.getElementById('ring-drawing');
    const measured = [];
    while (step.getAttribute('aria-disabled') !== 'true') {
      const started = performance.now();
      step.click();
      drawing.getBoundingClientRect();
      void document.body.offsetHeight;
      measured.push(performance.now() - started);
    }
    return measured;
  });
  // The presentation view's first frame: from the press to the frame that shows it, laid out.
  const present = await tab.evaluate(() => new Promise((resolve) => {
    const started = performance.now();
    document.getElementById('present').click();
    requestAnimationFrame(() => {
      document.getElementById('ring-drawing').getBoundingClientRect();
      requestAnimationFrame(() => resolve(performance.now() - started));
    });
  }));
  await tab.close();
  return { times, present };
}

// The exercise after the run of apple and 3, its guess skipped, on a fresh page.
async function exercisePage() {
  const tab = await afterAppleAnd3();
  await tab.click('#try');
  await tab.click('#guess-skip');
  return tab;
}

// The milliseconds that each pick of the exercise takes to be answered (its work and the
// layout it asks of the browser): a wrong pick, then the right one, at each of the 26 turns.
async function pickTimes() {
  const tab = await exercisePage();
  const order = (await tab.$eval('#log', (log) => log.textContent))
    .split('\n').map((line) => /^(\w+) was (added|the last fruit)/.exec(line))
    .filter((match) => match !== null).map((match) => match[1]);
  const times = await tab.evaluate((names) => {
    const drawing = document.getElementById('ring-drawing');
    const measured = [];
    const click = (name) => {
      const started = performance.now();
      document.querySelector(`#ring-fruits .fruit[data-name="${name}"]`)
        .dispatchEvent(new MouseEvent('click', { bubbles: true }));
      drawing.getBoundingClientRect();
      void document.body.offsetHeight;
      measured.push(performance.now() - started);
    };
    for (const name of names.slice(1)) {
      click(names[0]);
      click(name);
    }
    return measured;
  }, order);
  await tab.close();
  return times;
}

// The table of the last fruit for each count from 1 to 30: the milliseconds from the click to
// its last row, and the longest task that the page ran meanwhile (50 ms and more are long).
async function tableTime() {
  const tab = await exercisePage();
  await tab.evaluate(() => {
    window.longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.longest = Math.max(window.longest, entry.duration);
      }
    }).observe({ type: 'longtask' });
    window.tableStarted = performance.now();
    document.getElementById('table-fill').click();
  });
  const handle = await tab.waitForFunction(() => !document.getElementById('table-note').hidden &&
    [performance.now() - window.tableStarted, window.longest], { polling: 'raf', timeout: 60000 });
  const [took, longest] = await handle.jsonValue();
  await tab.close();
  return { took, longest };
}

// The milliseconds that each cell of the working of apple and 3 takes to be judged and drawn
// (its work and the layout it asks of the browser): a wrong place told, then the right one
// taken, for each of the 26 rows.
async function cellTimes() {
  const tab = await afterAppleAnd3();
  await tab.click('#rule-open');
  const times = await tab.evaluate(() => {
    const drawing = document.getElementById('ring-drawing');
    const measured = [];
    const type = (field, value, kind) => {
      const started = performance.now();
      field.value = value;
      field.dispatchEvent(new Event(kind));
      drawing.getBoundingClientRect();
      void document.body.offsetHeight;
      measured.push(performance.now() - started);
    };
    for (let left = 1, place = 0; document.getElementById(`rule-place-${left}`); ++left) {
      if (left > 1) place = (place + 3) % left;
      const field = document.getElementById(`rule-place-${left}`);
      type(field, String(place + left), 'change');
      type(field, String(place), 'input');
    }
    return measured;
  });
  await tab.close();
  return times;
}

// The milliseconds from Predict another's count submitted to the program's run of it compared
// with an empty column, for each of `counts`, on one page in the working of apple and 3.
async function predictTimes(counts) {
  const tab = await afterAppleAnd3();
  await tab.click('#rule-open');
  const times = [];
  for (const count of counts) {
    await tab.evaluate((c) => {
      document.getElementById('predict-count').value = String(c);
      window.predictStarted = performance.now();
      document.getElementById('predict-start').click();
      document.querySelector('#predict-work > button').click();
    }, count);
    const handle = await tab.waitForFunction(() => /^The program's run/.test(
      document.getElementById('predict-said').textContent) &&
      performance.now() - window.predictStarted, { polling: 'raf', timeout: 60000 });
    times.push(await handle.jsonValue());
  }
  await tab.close();
  return times;
}

const format = (ms) => `${ms.toFixed(1)} ms`;
try {
  const times = { page: [], floor: [], slowPage: [], slowUnloaded: [] };
  for (let i = 0; i < Number(values.loads); ++i) {
    // Alternating, so that whatever else the machine does falls on each alike.
    times.page.push(await timeToPrompt('page'));
    times.floor.push(await timeToPrompt('floor'));
  }
  const slowLoads = Math.max(3, Math.round(Number(values.loads) / 3));
  for (let i = 0; i < slowLoads; ++i) {
    times.slowPage.push(await timeToPrompt('page', slowLink));
    times.slowUnloaded.push(await timeToPrompt('unloaded', slowLink));
  }
  const [p, f] = [median(times.page), median(times.floor)];
  console.log(`== time from navigation to the first prompt, median of ${values.loads} loads each`);
  console.log(`program: ${format(p)}; floor: ${format(f)}; ratio ${(p / f).toFixed(3)}`);
  const [sp, su] = [median(times.slowPage), median(times.slowUnloaded)];
  console.log(`== the same on a slow link (400 ms, 400 kbit/s), median of ${slowLoads} loads each`);
  console.log(`page: ${format(sp)}; the page without the preload: ${format(su)}; ` +
              `ratio ${(sp / su).toFixed(3)}`);
  const { times: steps, present } = await stepTimes();
  console.log(`== one step of the replay drawn, over its ${steps.length} steps`);
  console.log(`median ${format(median(steps))}; longest ${format(Math.max(...steps))}`);
  console.log(`== the presentation view's first frame: ${format(present)}`);
  const picks = await pickTimes();
  console.log(`== one pick of the exercise answered, over its ${picks.length} picks`);
  console.log(`median ${format(median(picks))}; longest ${format(Math.max(...picks))}`);
  const tables = [];
  for (let i = 0; i < 5; ++i) tables.push(await tableTime());
  console.log('== the last fruit for each count from 1 to 30, 30 runs, 5 times');
  console.log(`filled in: median ${format(median(tables.map((t) => t.took)))}; longest ` +
              `${format(Math.max(...tables.map((t) => t.took)))}; longest task ` +
              `${format(Math.max(...tables.map((t) => t.longest)))}`);
  const cells = await cellTimes();
  console.log(`== one cell of the working judged and drawn, over its ${cells.length} verdicts`);
  console.log(`median ${format(median(cells))}; longest ${format(Math.max(...cells))}`);
  const counts = [1, 2, 3, 7, 16, 26, 27, 100, 500, 999];
  const predictions = await predictTimes(counts);
  console.log(`== Predict another: the count's run compared, over the counts ${counts.join(', ')}`);
  console.log(`median ${format(median(predictions))}; longest ` +
              `${format(Math.max(...predictions))}`);
} finally {
  await browser.close();
  for (const { server } of Object.values(servers)) server.close();
  rmSync(unloaded, { recursive: true });
}

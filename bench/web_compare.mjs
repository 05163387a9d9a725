// Measures the web page beside its floor, the same page running bench/web_floor.c (the least
// program that writes the same opening, built with the same flags): the site's transfer size
// with gzip, and the time from navigation to the first prompt on screen in headless Chromium,
// as the median of many loads.
// Usage: node web_compare.mjs --site DIR --programs DIR --chromium PATH [--loads N]
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';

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
const page = ['index.html', 'page.js', 'conversation.js', 'replay.js', 'style.css'];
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

const { server, origin } = await serve([values.site, values.programs]);
const browser = await puppeteer.launch({
  executablePath: values.chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
// Milliseconds from navigation to the prompt on screen, for one load of `query`.
async function timeToPrompt(query) {
  const tab = await browser.newPage();
  await tab.goto(`${origin}/${query}`, { waitUntil: 'domcontentloaded' });
  const handle = await tab.waitForFunction(
    (p) => document.getElementById('log')?.textContent.includes(p) && performance.now(),
    { polling: 'raf', timeout: 20000 }, prompt);
  const ms = await handle.jsonValue();
  await tab.close();
  return ms;
}
try {
  const times = { program: [], floor: [] };
  for (let i = 0; i < Number(values.loads); ++i) {
    // Alternating, so that whatever else the machine does falls on both alike.
    times.program.push(await timeToPrompt(''));
    times.floor.push(await timeToPrompt('?program=saladorium_floor'));
  }
  const [p, f] = [median(times.program), median(times.floor)];
  console.log(`== time from navigation to the first prompt, median of ${values.loads} loads each`);
  console.log(`program: ${p.toFixed(1)} ms; floor: ${f.toFixed(1)} ms; ratio ${(p / f).toFixed(3)}`);
} finally {
  await browser.close();
  server.close();
}

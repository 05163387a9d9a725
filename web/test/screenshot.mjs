// Takes the README's screenshot of the page (doc/web.png): a run with the answers apple and
// 3, typed as a user would, in headless Chromium at a desktop size.
// Usage: node screenshot.mjs --site DIR --chromium PATH --out FILE
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';

const { values } = parseArgs({
  options: { site: { type: 'string' }, chromium: { type: 'string' }, out: { type: 'string' } },
});
const { server, origin } = await serve([values.site]);
const browser = await puppeteer.launch({
  executablePath: values.chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--font-render-hinting=none'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 860 });
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  const shown = (text) => page.waitForFunction(
    (t) => document.querySelector('.xterm-rows').textContent.includes(t), {}, text);
  await shown('remove from the CLIST?):');
  await page.keyboard.type('apple');
  await page.keyboard.press('Enter');
  await shown('fruit to add to the salad:');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.status !== undefined);
  await page.screenshot({ path: values.out });
} finally {
  await browser.close();
  server.close();
}

// Takes the README's screenshots of the page, after a run with the answers apple and 3 typed as
// a visitor would, in headless Chromium: on a desktop (doc/web.png) and on a phone
// (doc/web-phone.png). The desktop's shows the top of the page, the ring beside the
// conversation; the phone's shows where the run leaves it, at the end of the conversation.
// Usage: node screenshot.mjs --site DIR --chromium PATH --out FILE --phone-out FILE
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string' }, chromium: { type: 'string' }, out: { type: 'string' },
    'phone-out': { type: 'string' },
  },
});
const { server, origin } = await serve([values.site]);
const browser = await puppeteer.launch({
  executablePath: values.chromium,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--font-render-hinting=none'],
});

// One screenshot of a run at `viewport`, into `path`.
async function screenshot(viewport, path, top) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  const shown = (text) => page.waitForFunction(
    (t) => document.getElementById('log').textContent.includes(t), {}, text);
  await shown('remove from the CLIST?):');
  await page.keyboard.type('apple\n');
  await shown('fruit to add to the salad:');
  await page.keyboard.type('3\n');
  await page.waitForFunction(() => document.body.dataset.status !== undefined);
  if (top) await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path });
  await page.close();
}

try {
  await screenshot({ width: 1100, height: 900 }, values.out, true);
  await screenshot({ width: 360, height: 740, isMobile: true, hasTouch: true,
                     deviceScaleFactor: 2 }, values['phone-out'], false);
} finally {
  await browser.close();
  server.close();
}

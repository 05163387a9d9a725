// Takes the page's screenshots in headless Chromium after a run answered apple and 3 as a
// visitor types them: a desktop mid-replay (doc/web.png: the whole page, the conversation and
// the ring at step 6) and a phone after Watch the ring (doc/web-phone.png: the ring at step 6).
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

// One screenshot of a run at `viewport`, into `path`: on a phone, after Watch the ring.
async function screenshot(viewport, path, phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  const shown = (text) => page.waitForFunction(
    (t) => document.getElementById('log').textContent.includes(t), {}, text);
  await shown('remove from the CLIST?):');
  await page.keyboard.type('apple\n');
  await shown('fruit to add to the salad:');
  await page.keyboard.type('3\n');
  await page.waitForFunction(() => document.body.dataset.status !== undefined);
  if (phone) {
    await page.tap('#watch');
  } else {
    await page.evaluate(() => window.scrollTo(0, 0));
  }
  // Stepped as a click would, without the scroll that bringing the button into view makes.
  await page.evaluate(() => {
    for (let i = 0; i < 6; ++i) document.getElementById('step').click();
  });
  await page.screenshot({ path, fullPage: !phone });
  await page.close();
}

try {
  await screenshot({ width: 1280, height: 800 }, values.out, false);
  await screenshot({ width: 360, height: 740, isMobile: true, hasTouch: true,
                     deviceScaleFactor: 2 }, values['phone-out'], true);
} finally {
  await browser.close();
  server.close();
}

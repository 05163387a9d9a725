// Takes the page's screenshots in headless Chromium after a run answered apple and 3 as a
// visitor types them: a desktop mid-replay (doc/web.png: the whole page, the conversation and
// the ring at step 6) and a phone after Watch the ring (doc/web-phone.png: the ring at step 6);
// or, with --exercise-out, the exercise on phones upright and turned after a right and a wrong
// pick, one file a screen in that folder.
// Usage: node screenshot.mjs --site DIR --chromium PATH --out FILE --phone-out FILE
//        node screenshot.mjs --site DIR --chromium PATH --exercise-out DIR
import { parseArgs } from 'node:util';
import puppeteer from 'puppeteer-core';
import { serve } from './server.mjs';
import { flags } from './shared_browser.mjs';

const { values } = parseArgs({
  options: {
    site: { type: 'string' }, chromium: { type: 'string' }, out: { type: 'string' },
    'phone-out': { type: 'string' }, 'exercise-out': { type: 'string' },
  },
});
const { server, origin } = await serve([values.site]);
const browser = await puppeteer.launch({
  executablePath: values.chromium,
  headless: true,
  args: [...flags, '--font-render-hinting=none'],
});

// A page at `viewport` after a run answered apple and 3.
async function ranAt(viewport) {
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
  return page;
}

// One screenshot of the exercise at `viewport`, into `path`: the guess skipped, then ORANGE
// picked (right) and PEAR (wrong), tapped as a finger does.
async function exerciseShot(viewport, path) {
  const page = await ranAt(viewport);
  await page.tap('#try');
  await page.tap('#guess-skip');
  for (const name of ['ORANGE', 'PEAR']) {
    await page.tap(`#ring-fruits .fruit[data-name="${name}"] .name`);
  }
  await page.screenshot({ path });
  await page.close();
}

// One screenshot of a run at `viewport`, into `path`: on a phone, after Watch the ring.
async function screenshot(viewport, path, phone) {
  const page = await ranAt(viewport);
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

const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
try {
  if (values['exercise-out'] !== undefined) {
    for (const [width, height] of [[320, 640], [360, 740], [640, 320], [740, 360]]) {
      await exerciseShot({ ...phone, width, height },
                         `${values['exercise-out']}/exercise-${width}x${height}.png`);
    }
  } else {
    await screenshot({ width: 1280, height: 800 }, values.out, false);
    await screenshot({ ...phone, width: 360, height: 740 }, values['phone-out'], true);
  }
} finally {
  await browser.close();
  server.close();
}

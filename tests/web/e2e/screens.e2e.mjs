// The page where a class meets it: on phones upright and sideways and on a
// 320-pixel screen, the window at a scale a finger can use, panned and
// pinched.
// Usage: KIRVO_SITE=build-web/site node --test tests/web/e2e/screens.e2e.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { launch, openPage, runsEnded, serveSite } from './page.mjs';

/** Where the screenshots are kept for a look. */
const shots = process.env.KIRVO_SCREENSHOTS ?? path.resolve(import.meta.dirname, '../../../build-web/screenshots');
mkdirSync(shots, { recursive: true });

/** @type {Awaited<ReturnType<typeof serveSite>>} */
let server;
/** @type {import('playwright-core').Browser} */
let browser;
before(async () => {
  server = await serveSite();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

/** @param {string} name */
const box = (name) => `#client [data-name="${name}"]`;

/** @typedef {{x: number, y: number, width: number, height: number}} Rect */
/** @typedef {{width: number, height: number}} Size */

/** A phone's browser: touch, its own viewport rules, three device pixels to the CSS pixel. */
const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const screens = [
  { name: 'phone-upright', viewport: { width: 390, height: 844 }, upright: true },
  { name: 'phone-sideways', viewport: { width: 844, height: 390 }, upright: false },
  { name: 'phone-320', viewport: { width: 320, height: 568 }, upright: true },
];

/** Whether rect lies wholly on a screen of size. @param {Rect} rect @param {Size} size */
const onScreen = (rect, size) => rect.x >= -0.5 && rect.y >= -0.5 && rect.x + rect.width <= size.width + 0.5 &&
  rect.y + rect.height <= size.height + 0.5;

/** An element's box on the screen. @param {import('playwright-core').Page} page @param {string} selector */
async function rectOf(page, selector) {
  return /** @type {Rect} */ (await page.locator(selector).boundingBox());
}

/** How much the page scales the main window: its width on the screen over its width as laid out. @param {import('playwright-core').Page} page */
const windowScale = (page) => page.evaluate(() => {
  const window = /** @type {HTMLElement} */ (document.getElementById('window'));
  return window.getBoundingClientRect().width / window.offsetWidth;
});

/**
 * The main window's controls a pointer works that fail WCAG 2.2 2.5.8 as
 * drawn: smaller than 24 × 24 CSS pixels, and a 24-pixel circle on the
 * centre meets another control or another small control's circle.
 * @param {import('playwright-core').Page} page
 */
async function unusableTargets(page) {
  const targets = await page.$$eval('#client button, #client input, #chart', (elements) => elements.map((e) => {
    const r = e.getBoundingClientRect();
    return { name: e.getAttribute('data-name') ?? '', x: r.x, y: r.y, width: r.width, height: r.height };
  }));
  const small = (/** @type {Rect} */ t) => Math.min(t.width, t.height) < 24;
  const centre = (/** @type {Rect} */ t) => [t.x + t.width / 2, t.y + t.height / 2];
  const toRect = (/** @type {number[]} */ [x, y], /** @type {Rect} */ r) =>
    Math.hypot(Math.max(r.x - x, 0, x - r.x - r.width), Math.max(r.y - y, 0, y - r.y - r.height));
  return targets.filter((a) => small(a) && targets.some((b) => b !== a &&
    (toRect(centre(a), b) < 12 || (small(b) && Math.hypot(centre(a)[0] - centre(b)[0], centre(a)[1] - centre(b)[1]) < 24))))
    .map((t) => `${t.name} ${t.width.toFixed(1)}×${t.height.toFixed(1)}`);
}

for (const { name, viewport, upright } of screens) {
  test(`${name}: the window at a scale a finger can use, panned and pinched${upright ? ', turning suggested' : ''}`, async () => {
    const { page, context, errors } = await openPage(browser, server.url + '#seed=3', { viewport, ...phone });
    await runsEnded(page, 1);
    assert.deepEqual(await unusableTargets(page), [], `scale ${await windowScale(page)}`);
    const window = await rectOf(page, '#window');
    assert.ok(window.x >= 0 && window.y >= 0, `the window's top left is in reach: ${JSON.stringify(window)}`);
    assert.equal(await page.isVisible('#turn-note'), upright);
    if (upright) {
      const note = await rectOf(page, '#turn-note');
      assert.ok(onScreen(note, viewport) && note.y + note.height <= window.y, `the note beside the window: ${JSON.stringify(note)}`);
    }
    await page.screenshot({ path: path.join(shots, `${name}.png`) });

    // A finger drags the window by its plot until its far corner, the boxes, is on the screen.
    const cdp = await context.newCDPSession(page);
    const touch = async (/** @type {string} */ type, /** @type {number[][]} */ points) =>
      cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
    const plot = await rectOf(page, '#plot');
    const grip = [Math.min(plot.x + plot.width, viewport.width) - 20, Math.min(plot.y + plot.height, viewport.height) - 20];
    for (let drag = 0; drag < 2; ++drag) {
      await touch('touchStart', [grip]);
      for (let step = 1; step <= 10; ++step) await touch('touchMove', [[grip[0] - 25 * step, grip[1] - 25 * step]]);
      await touch('touchEnd', []);
    }
    assert.ok(onScreen(await rectOf(page, box('Edit4')), viewport), 'the last box on screen after panning');
    const panned = await rectOf(page, '#window');
    assert.ok(panned.x + panned.width <= viewport.width && panned.y + panned.height <= viewport.height,
      `the window's bottom right on screen after panning: ${JSON.stringify(panned)}`);
    // Two fingers spread apart on the plot zoom in.
    await page.evaluate(() => document.querySelector('main')?.scrollTo(0, 0));
    const [x, y] = [plot.x + 100, plot.y + 100];
    await touch('touchStart', [[x - 20, y], [x + 20, y]]);
    for (let step = 1; step <= 20; ++step) await touch('touchMove', [[x - 20 - 5 * step, y], [x + 20 + 5 * step, y]]);
    await touch('touchEnd', []);
    assert.ok(await page.evaluate(() => (visualViewport?.scale ?? 1) > 1.2), 'pinch zooms in');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

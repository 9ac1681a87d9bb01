// The page where a class meets it: on phones upright and sideways and on a
// 320-pixel screen (the window at a scale a finger can use, panned and
// pinched; the help, the error box and the menu on screen and closable),
// the picture menu by keyboard, and print from a dark screen.
// Usage: KIRVO_SITE=build-web/site node --test tests/web/e2e/screens.e2e.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { openPage, runsEnded, shots, useSite } from './page.mjs';

const site = useSite();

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
    const { page, context, errors } = await openPage(site.browser, site.url + '#seed=3', { viewport, ...phone });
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

for (const { name, viewport } of screens) {
  test(`${name}: help at the window's scale, on screen, closed by its close box or by Close`, async () => {
    const { page, context } = await openPage(site.browser, site.url, { viewport, ...phone });
    await page.tap(box('Button2'));
    assert.ok(await page.isVisible('#help'));
    assert.ok(onScreen(await rectOf(page, '#help'), viewport), 'the help window on screen');
    const closeBox = await rectOf(page, '#help .caption-close');
    assert.ok(onScreen(closeBox, viewport) && closeBox.width >= 24 && closeBox.height >= 24, JSON.stringify(closeBox));
    // It opens at its first line, drawn at the window's scale.
    assert.ok(onScreen(await rectOf(page, '#help [data-name="Label1"]'), viewport), 'the first line on screen');
    const helpScale = await page.evaluate(() => {
      const client = /** @type {HTMLElement} */ (document.querySelector('#help .client'));
      return client.getBoundingClientRect().width / client.offsetWidth;
    });
    assert.ok(Math.abs(helpScale - await windowScale(page)) < 0.01, `help at ${helpScale}`);
    await page.screenshot({ path: path.join(shots, `${name}-help.png`) });
    // Its own Close, reached by scrolling the text; the close box stays on screen meanwhile.
    await page.locator('#help .client button').scrollIntoViewIfNeeded();
    assert.ok(onScreen(await rectOf(page, '#help .client button'), viewport), 'Close on screen');
    assert.ok(onScreen(await rectOf(page, '#help .caption-close'), viewport), 'the close box on screen');
    await page.tap('#help .client button');
    assert.ok(await page.isHidden('#help'));
    await page.tap(box('Button2'));
    await page.tap('#help .caption-close');
    assert.ok(await page.isHidden('#help'));
    await context.close();
  });
}

test('the error box and the menu fit a 320-wide phone, at the window\'s scale, closed by a control on screen', async () => {
  const cases = [
    { name: 'desktop', options: {}, touch: false },
    { name: 'phone-320', options: { viewport: { width: 320, height: 568 }, ...phone }, touch: true },
  ];
  /** @type {Record<string, number[]>} widths of texts in the boxes over the window's scale, by case */
  const texts = {};
  for (const { name, options, touch } of cases) {
    const { page, context } = await openPage(site.browser, site.url, options);
    const viewport = /** @type {Size} */ (page.viewportSize());
    const scale = await windowScale(page);
    /** The width of an element's text as drawn. @param {string} selector */
    const textWidth = (selector) => page.$eval(selector, (e) => {
      const range = document.createRange();
      range.selectNodeContents(e);
      return range.getBoundingClientRect().width;
    });
    await page.fill(box('Edit2'), '20000');
    await page.click(box('Button1'));
    await page.waitForSelector('#error[open]');
    assert.ok(onScreen(await rectOf(page, '#error'), viewport), `${name}: the error box on screen`);
    assert.ok(onScreen(await rectOf(page, '#error button'), viewport), `${name}: OK on screen`);
    const ok = await textWidth('#error button');
    await page.screenshot({ path: path.join(shots, `${name}-error.png`) });
    await page.click('#error button');
    await page.waitForSelector('#error:not([open])', { state: 'attached' });

    // The menu where the plot meets the screen's right edge.
    const plot = await rectOf(page, '#plot');
    const at = { x: Math.min(plot.x + plot.width, viewport.width) - 4, y: plot.y + 100 };
    if (touch) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
      await page.waitForSelector('#menu:not([hidden])');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    } else {
      await page.mouse.click(at.x, at.y, { button: 'right' });
    }
    assert.ok(onScreen(await rectOf(page, '#menu'), viewport), `${name}: the menu on screen`);
    const items = await page.$$eval('#menu button', (buttons) => buttons.map((b) => b.getBoundingClientRect().height));
    assert.ok(items.every((height) => height >= 24), `${name}: items ${items} pixels high`);
    const copy = await textWidth('#menu [data-command="copy"]');
    await page.screenshot({ path: path.join(shots, `${name}-menu.png`) });
    // Away from the menu, a tap or a click closes it.
    await (touch ? page.touchscreen.tap(plot.x + 10, plot.y + 10) : page.mouse.click(plot.x + 10, plot.y + 10));
    assert.ok(await page.isHidden('#menu'), `${name}: the menu closed`);
    texts[name] = [ok / scale, copy / scale];
    await context.close();
  }
  const [desktop, small] = [texts.desktop, texts['phone-320']];
  assert.ok(desktop.every((width, i) => Math.abs(small[i] / width - 1) < 0.05),
    `texts at the window's scale: ${JSON.stringify(texts)}`);
});

test('the picture menu by keyboard: opened by the menu key or Shift+F10, arrows move, focus goes back', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  const focused = () => page.evaluate(() => document.activeElement?.getAttribute('data-name') ??
    document.activeElement?.textContent ?? '');
  const menuAt = async () => {
    const rect = await rectOf(page, '#menu');
    return [Math.round(rect.x), Math.round(rect.y)];
  };
  assert.equal(await focused(), 'Button1');
  await page.keyboard.press('Shift+F10');
  assert.ok(await page.isVisible('#menu'), 'Shift+F10 opens the menu');
  const run = await rectOf(page, box('Button1'));
  assert.deepEqual(await menuAt(), [Math.round(run.x), Math.round(run.y + run.height)], 'below Run');
  // Before a run the link cannot be copied nor the run set against theory: the arrows pass them by.
  const moves = [['ArrowDown', 'Save Picture As…'], ['ArrowDown', 'Repeat Run…'], ['ArrowDown', 'Class Experiment…'],
    ['ArrowDown', 'Show Code for These Settings'], ['ArrowDown', 'Copy Picture'], ['ArrowUp', 'Show Code for These Settings'],
    ['ArrowUp', 'Class Experiment…'], ['ArrowUp', 'Repeat Run…'], ['ArrowUp', 'Save Picture As…'],
    ['End', 'Show Code for These Settings'], ['Home', 'Copy Picture']];
  for (const [key, item] of moves) {
    await page.keyboard.press(key);
    assert.equal(await focused(), item, key);
  }
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#menu'));
  assert.equal(await focused(), 'Button1', 'Escape gives the focus back');

  // The menu key at Print, and a choice: the focus goes back to Print.
  await page.focus(box('Button3'));
  await page.keyboard.press('ContextMenu');
  assert.ok(await page.isVisible('#menu'), 'the menu key opens the menu');
  await page.keyboard.press('ArrowDown');
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
  assert.equal(download.suggestedFilename(), 'kirvo.png');
  assert.ok(await page.isHidden('#menu'));
  assert.equal(await focused(), 'Button3', 'a choice gives the focus back');

  // A right click, then Tab, which leaves the menu as Escape does.
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.keyboard.press('Tab');
  assert.ok(await page.isHidden('#menu'));
  assert.equal(await focused(), 'Button3', 'Tab gives the focus back');

  // With nothing focused, at the window's centre.
  await page.evaluate(() => /** @type {HTMLElement} */ (document.activeElement).blur());
  await page.keyboard.press('Shift+F10');
  const client = await rectOf(page, '#client');
  assert.deepEqual(await menuAt(), [Math.round(client.x + client.width / 2), Math.round(client.y + client.height / 2)]);
  await page.keyboard.press('Escape');

  // A box keeps the browser's own menu for its text.
  await page.focus(box('Edit1'));
  await page.keyboard.press('Shift+F10');
  assert.ok(await page.isHidden('#menu'));

  // After a run the link is there to choose.
  await page.focus(box('Button1'));
  await page.keyboard.press('Enter');
  await runsEnded(page, 1);
  await page.keyboard.press('ContextMenu');
  await page.keyboard.press('End');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('ArrowUp');
  assert.equal(await focused(), 'Copy Link to This Run');
  await page.keyboard.press('End');
  await page.keyboard.press('ArrowDown');
  assert.equal(await focused(), 'Copy Picture', 'Down wraps around');
  await context.close();
});

/**
 * The picture the page prints, once the page has settled on it, as a PNG.
 * @param {import('playwright-core').Page} page
 */
async function printedPicture(page) {
  // The picture is remade when the chart arrives from the worker: wait until it stops changing.
  await page.waitForFunction(() => {
    const image = /** @type {HTMLImageElement & {seen?: string}} */ (document.getElementById('print-image'));
    const settled = image.src !== '' && image.seen === image.src;
    image.seen = image.src;
    return settled;
  }, null, { polling: 500, timeout: 20000 });
  const src = await page.getAttribute('#print-image', 'src') ?? '';
  return PNG.sync.read(Buffer.from(src.replace(/^data:image\/png;base64,/, ''), 'base64'));
}

test('print from a dark screen gives the light window, as from a light one', async () => {
  const seed = '#demes=20&size=10&initial-q=0.3&generations=80&seed=11';
  /** @type {PNG[]} */
  const pictures = [];
  for (const colorScheme of /** @type {const} */ (['light', 'dark'])) {
    const { page, context } = await openPage(site.browser, site.url + seed, { colorScheme });
    await runsEnded(page, 1);
    pictures.push(await printedPicture(page));
    if (colorScheme === 'dark') {
      await page.emulateMedia({ media: 'print', colorScheme: 'dark' });
      await page.screenshot({ path: path.join(shots, 'print-dark.png'), fullPage: true });
      await page.pdf({ path: path.join(shots, 'print-dark.pdf'), format: 'A4' });
    }
    await context.close();
  }
  const [light, dark] = pictures;
  assert.deepEqual([dark.width, dark.height], [light.width, light.height]);
  const pixel = (/** @type {number} */ x, /** @type {number} */ y) => [...dark.data.slice((y * dark.width + x) * 4, (y * dark.width + x) * 4 + 3)];
  // The window's face beside the summary, and the chart's panel inside its border.
  assert.deepEqual([pixel(690, 450), pixel(708, 44)], [[240, 240, 240], [240, 240, 240]]);
  assert.equal(pixelmatch(dark.data, light.data, null, dark.width, dark.height, { threshold: 0 }), 0,
    'the dark screen prints what the light one does');
});

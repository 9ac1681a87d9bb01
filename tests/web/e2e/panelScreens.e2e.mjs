// The panels beside the window on every screen a class meets: scale 1 to 3,
// the dark scheme, forced colours (high contrast) and a 320-pixel phone;
// Compare with Theory and Repeat Run, the Class Experiment and the setup code.
// Each panel is on screen at the window's scale with its caption bar and
// close box in sight, its picture drawn at the screen's own pixels, and
// every text inside its control; a screenshot of each is kept for a look.
// Usage: KIRVO_SITE=build-web/site node --test tests/web/e2e/panelScreens.e2e.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { openPage, runsEnded, shots, useSite } from './page.mjs';

const site = useSite();

/** @typedef {import('playwright-core').Page} Page */
/** @typedef {{x: number, y: number, width: number, height: number}} Rect */

const screens = [
  { name: 'scale-1', options: {} },
  { name: 'scale-2', options: { deviceScaleFactor: 2 } },
  { name: 'scale-3', options: { deviceScaleFactor: 3 } },
  { name: 'dark', options: { colorScheme: /** @type {const} */ ('dark') } },
  { name: 'forced-colors', options: { forcedColors: /** @type {const} */ ('active') } },
  { name: 'phone-320', options: { viewport: { width: 320, height: 568 }, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } },
];

/** Whether rect lies wholly on a screen of size. @param {Rect} rect @param {{width: number, height: number}} size */
const onScreen = (rect, size) => rect.x >= -0.5 && rect.y >= -0.5 && rect.x + rect.width <= size.width + 0.5 &&
  rect.y + rect.height <= size.height + 0.5;

/**
 * How a panel stands on the screen: its box, its close box, its scale
 * against the main window's, its picture's canvas pixels per device pixel,
 * and the controls whose text overflows them.
 * @param {Page} page @param {string} id
 */
function panelFacts(page, id) {
  return page.evaluate((panelId) => {
    const panel = /** @type {HTMLElement} */ (document.getElementById(panelId));
    const client = /** @type {HTMLElement} */ (panel.querySelector('.client'));
    const window = /** @type {HTMLElement} */ (document.getElementById('window'));
    const canvas = /** @type {HTMLCanvasElement} */ (panel.querySelector('canvas'));
    const rect = (/** @type {Element} */ e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    return {
      panel: rect(panel),
      closeBox: rect(/** @type {Element} */ (panel.querySelector('.caption-close'))),
      scale: (client.getBoundingClientRect().width / client.offsetWidth) /
        (window.getBoundingClientRect().width / window.offsetWidth),
      canvas: canvas.width / (canvas.getBoundingClientRect().width * devicePixelRatio),
      overflowing: [...panel.querySelectorAll('.client button, .client input')]
        .filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight).map((e) => e.getAttribute('data-name')),
    };
  }, id);
}

/**
 * Opens a panel by keyboard from the picture menu (after a run: every item
 * can be chosen): up from the last item to the panel's, then Enter.
 * @param {Page} page @param {'theory'|'repeat'|'classes'|'code'} command
 */
async function openByKeyboard(page, command) {
  await page.focus('#client [data-name="Button1"]');
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('End');
  const items = await page.$$eval('#menu button', (buttons) => buttons.map((b) => /** @type {HTMLElement} */ (b).dataset.command));
  for (let i = items.length - 1; items[i] !== command; --i) await page.keyboard.press('ArrowUp');
  await page.keyboard.press('Enter');
  await page.waitForSelector(`#${command}:not([hidden])`);
}

/**
 * Checks a panel on this screen and keeps its screenshot.
 * @param {Page} page @param {string} id @param {string} name
 */
async function checkPanel(page, id, name) {
  const viewport = /** @type {{width: number, height: number}} */ (page.viewportSize());
  const facts = await panelFacts(page, id);
  assert.ok(onScreen(facts.panel, viewport), `${name}: the panel on screen: ${JSON.stringify(facts.panel)}`);
  assert.ok(onScreen(facts.closeBox, viewport) && facts.closeBox.width >= 24 && facts.closeBox.height >= 24,
    `${name}: the close box ${JSON.stringify(facts.closeBox)}`);
  assert.ok(Math.abs(facts.scale - 1) < 0.01, `${name}: at the window's scale (${facts.scale})`);
  assert.ok(Math.abs(facts.canvas - 1) < 0.01, `${name}: canvas pixels are device pixels (${facts.canvas})`);
  assert.deepEqual(facts.overflowing, [], `${name}: texts inside their controls`);
  await page.screenshot({ path: path.join(shots, `${id}-${name}.png`) });
}

for (const { name, options } of screens) {
  test(`${name}: both panels on screen, drawn at the screen's pixels, every text inside its control`, async () => {
    const { page, context, errors } = await openPage(site.browser, site.url + '#demes=20&size=15&seed=3', options);
    await runsEnded(page, 1);
    await openByKeyboard(page, 'theory');
    await page.waitForFunction(() => /** @type {any} */ (document.querySelector('#theory canvas')).drawing?.length > 0);
    await checkPanel(page, 'theory', name);
    await page.keyboard.press('Escape');
    await openByKeyboard(page, 'repeat');
    await page.fill('#repeat [data-name="Edit1"]', '40');
    await page.waitForSelector('#repeat [data-name="Button1"]:not([disabled])');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Number(document.documentElement.dataset.experiments ?? '0') >= 1, null, { timeout: 60000 });
    await checkPanel(page, 'repeat', name);
    // Where the panel is smaller than its client area, the client scrolls to its last button.
    const close = page.locator('#repeat [data-name="Button8"]');
    await close.scrollIntoViewIfNeeded();
    assert.ok(onScreen(/** @type {Rect} */ (await close.boundingBox()), /** @type {any} */ (page.viewportSize())),
      `${name}: Close reached`);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

for (const { name, options } of screens) {
  test(`${name}: the Class Experiment and the setup code on screen, drawn at the screen's pixels`, async () => {
    const { page, context, errors } = await openPage(site.browser, site.url + '#demes=20&size=15&seed=3', options);
    await runsEnded(page, 1);
    await openByKeyboard(page, 'classes');
    await page.fill('#classes [data-name="Memo1"]', [3, 4, 5].map((seed) =>
      `${site.url}#demes=20&size=15&initial-q=0.5&generations=100&seed=${seed}`).concat(['not a link']).join('\n'));
    await page.waitForSelector('#classes [data-name="Button2"]:not([disabled])');
    await page.click('#classes [data-name="Button2"]');
    await page.waitForFunction(() => Number(document.documentElement.dataset.pools ?? '0') >= 1, null, { timeout: 60000 });
    await checkPanel(page, 'classes', name);
    const close = page.locator('#classes [data-name="Button7"]');
    await close.scrollIntoViewIfNeeded();
    assert.ok(onScreen(/** @type {Rect} */ (await close.boundingBox()), /** @type {any} */ (page.viewportSize())),
      `${name}: Close reached`);
    await page.keyboard.press('Escape');
    await openByKeyboard(page, 'code');
    await page.waitForFunction(() => /** @type {any} */ (document.querySelector('#code canvas')).drawing?.length > 0);
    await checkPanel(page, 'code', name);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

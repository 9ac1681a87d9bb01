// The page in Debian's Chromium, headless and offline: the designed window,
// its runs against kirvo's, errors, help, tab order, zoom, Escape, screens,
// the dark scheme and print.
// Usage: KIRVO_SITE=build-web/test-site node --test tests/web/e2e/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import pixelmatch from 'pixelmatch';
import { PNG } from 'pngjs';
import { kirvo, kirvoLastLine, openPage, runsEnded, shots, summaryTexts, useSite } from './page.mjs';

const site = useSite();

/** @param {string} name */
const box = (name) => `#client [data-name="${name}"]`;

/** The seed in the link the menu copies. @param {import('playwright-core').Page} page */
async function copiedLink(page) {
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="link"]');
  return page.evaluate(() => navigator.clipboard.readText());
}

test('the default run: Run focused, Enter runs, the link gives kirvo\'s summary', async () => {
  const { page, context, errors } = await openPage(site.browser, site.url);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Run');
  assert.deepEqual(await page.$$eval('#client input', (inputs) => inputs.map((i) => [i.getAttribute('aria-label'),
    /** @type {HTMLInputElement} */ (i).value])), [['No of Demes', '10'], ['Deme size', '20'], ['Initial Q', '0.5'],
    ['Generation', '100']]);
  await page.keyboard.press('Enter');
  await runsEnded(page, 1);
  const link = await copiedLink(page);
  const match = link.match(/#demes=10&size=20&initial-q=0\.5&generations=100&seed=(\d+)$/);
  assert.ok(match, link);
  const line = kirvoLastLine(['--seed', match[1]]).split(' ');
  assert.deepEqual(await summaryTexts(page), line.slice(0, 4));
  assert.match(await page.getAttribute('#plot', 'aria-description') ?? '',
    /^Q of 10 demes of size 20 from Initial Q 0\.5 over 100 generations\. Result Summary: Generation \d+/);
  assert.match(await page.getAttribute('#chart', 'aria-description') ?? '', /^No\. of demes in each class of Q: 0: \d+;/);
  console.log(`first drawn frame ${await page.evaluate(() => document.documentElement.dataset.firstFrame)} ms after start`);
  await page.screenshot({ path: path.join(shots, 'light.png') });
  assert.deepEqual(errors, []);
  await context.close();
});

const failures = [
  { texts: ['abc', '20', '0.5', '100'], message: "'abc' is not a valid integer value." },
  { texts: ['101', '20', '0.5', '100'], message: "No of Demes must be from 1 to 100; '101' is out of range." },
  { texts: ['10', '0', '0.5', '100'], message: 'Floating point division by zero.' },
  { texts: ['10', '20', 'x', '100'], message: "'x' is not a valid floating point value." },
  { texts: ['10', '20', '0.5', '0'], message: 'Invalid floating point operation.' },
  { texts: ['10', '20000', '0.5', '100'], message: "Deme size must be from 1 to 16383; '20000' is out of range." },
];

test('each designed error in the error box, focus back where it was', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  for (const { texts, message } of failures) {
    for (const [i, text] of texts.entries()) await page.fill(box(`Edit${i + 1}`), text);
    await page.focus(box('Button1'));
    await page.keyboard.press('Space');
    await page.waitForSelector('#error[open]');
    assert.equal(await page.getAttribute('#error', 'role'), 'alertdialog');
    assert.equal(await page.textContent('#error-caption'), 'Project2');
    assert.equal(await page.textContent('#error-message'), message, texts.join(' '));
    assert.ok(await page.isVisible('#error .stop-icon'));
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'OK');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#error:not([open])', { state: 'attached' });
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-name')), 'Button1');
  }
  await page.screenshot({ path: path.join(shots, 'error-box.png') });
  await context.close();
});

test('help opens, closes with Close and Escape, and is the same panel again', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  await page.click(box('Button2'));
  assert.ok(await page.isVisible('#help'));
  assert.equal(await page.getAttribute('#help', 'aria-modal'), 'false');
  const lines = await page.$$eval('#help .label', (labels) => labels.map((l) => l.textContent));
  assert.equal(lines.length, 11);
  assert.equal(lines[0], 'WHAT THE PROGRAM DOES:');
  await page.screenshot({ path: path.join(shots, 'help.png') });
  await page.evaluate(() => { /** @type {any} */ (document.getElementById('help')).kept = true; });
  // Not modal: the main window's boxes take input while it is open.
  await page.fill(box('Edit1'), '12');
  await page.click('#help button');
  assert.ok(await page.isHidden('#help'));
  await page.click(box('Button2'));
  assert.ok(await page.isVisible('#help'));
  assert.equal(await page.evaluate(() => /** @type {any} */ (document.getElementById('help')).kept), true);
  assert.equal(await page.$$eval('#help .label', (labels) => labels.length), 11);
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#help'));
  await context.close();
});

test('Tab steps through the designed tab order', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  const order = [];
  for (let i = 0; i < 7; ++i) {
    order.push(await page.evaluate(() => document.activeElement?.getAttribute('data-name')));
    await page.keyboard.press('Tab');
  }
  assert.deepEqual(order, ['Button1', 'Edit1', 'Edit2', 'Edit3', 'Edit4', 'Button2', 'Button3']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-name')), 'Button3');
  await context.close();
});

/** The chart canvas's pixels as a data URL. @param {import('playwright-core').Page} page */
const chartPixels = (page) => page.evaluate(() => /** @type {HTMLCanvasElement} */ (document.getElementById('chart')).toDataURL());

/**
 * Waits until the chart differs from `than` (or equals it when `same`).
 * @param {import('playwright-core').Page} page @param {string} than @param {boolean} same
 */
async function chartBecomes(page, than, same) {
  await page.waitForFunction(([url, equal]) =>
    (/** @type {HTMLCanvasElement} */ (document.getElementById('chart')).toDataURL() === url) === equal, [than, same]);
}

test('dragging over the chart zooms and unzooms, with the mouse and by touch', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#demes=100&size=20&initial-q=0.5&generations=30&seed=8',
    { hasTouch: true });
  await runsEnded(page, 1);
  await page.waitForTimeout(200);
  const automatic = await chartPixels(page);
  const chart = /** @type {{x: number, y: number}} */ (await page.locator('#chart').boundingBox());
  const at = (/** @type {number} */ x, /** @type {number} */ y) => [chart.x + x, chart.y + y];
  // The mouse: right and down zooms, up and left returns.
  await page.mouse.move(...at(60, 150));
  await page.mouse.down();
  await page.mouse.move(...at(150, 330), { steps: 5 });
  await page.mouse.up();
  await chartBecomes(page, automatic, false);
  await page.mouse.move(...at(150, 330));
  await page.mouse.down();
  await page.mouse.move(...at(60, 150), { steps: 5 });
  await page.mouse.up();
  await chartBecomes(page, automatic, true);
  // Touch, through the browser's touch events.
  const cdp = await context.newCDPSession(page);
  const touch = async (/** @type {string} */ type, /** @type {number[][]} */ points) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
  const drag = async (/** @type {number[]} */ from, /** @type {number[]} */ to) => {
    await touch('touchStart', [at(from[0], from[1])]);
    for (let step = 1; step <= 5; ++step) {
      await touch('touchMove', [at(from[0] + (to[0] - from[0]) * step / 5, from[1] + (to[1] - from[1]) * step / 5)]);
    }
    await touch('touchEnd', []);
  };
  await drag([60, 150], [150, 330]);
  await chartBecomes(page, automatic, false);
  await drag([150, 330], [60, 150]);
  await chartBecomes(page, automatic, true);
  await context.close();
});

test('a link with a seed gives kirvo\'s summary and kirvo --image\'s plot pixels', async () => {
  const texts = ['30', '25', '0.5', '60'];
  const seed = '2030';
  const fragment = `#demes=${texts[0]}&size=${texts[1]}&initial-q=${texts[2]}&generations=${texts[3]}&seed=${seed}`;
  const { page, context } = await openPage(site.browser, site.url + fragment);
  await runsEnded(page, 1);
  await page.waitForTimeout(200);
  const args = ['--seed', seed, '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2], '--generations', texts[3]];
  assert.deepEqual(await summaryTexts(page), kirvoLastLine(args).split(' ').slice(0, 4));
  const folder = mkdtempSync(path.join(tmpdir(), 'kirvo-page-'));
  try {
    const file = path.join(folder, 'run.png');
    execFileSync(kirvo, [...args, '--image', file], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_SCALE_FACTOR: '1' } });
    const desktop = PNG.sync.read(readFileSync(file));
    const client = /** @type {{x: number, y: number}} */ (await page.locator('#client').boundingBox());
    // Inside the axes, where the plot's lines and ticks are and no text is.
    const area = { x: 41, y: 31, width: 640, height: 369 };
    const shot = PNG.sync.read(await page.screenshot({ clip: { x: client.x + area.x, y: client.y + area.y,
      width: area.width, height: area.height } }));
    const expected = new PNG({ width: area.width, height: area.height });
    PNG.bitblt(desktop, expected, area.x, area.y, area.width, area.height, 0, 0);
    const differing = pixelmatch(shot.data, expected.data, null, area.width, area.height, { threshold: 0 });
    assert.equal(differing, 0, 'plot pixels differ from kirvo --image');
    const black = expected.data.filter((v, i) => i % 4 === 0 && v === 0).length;
    assert.ok(black > 1000, `${black} line pixels compared`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  await context.close();
});

test('a fragment without a seed fills the boxes and waits for Run', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#demes=%2414&size=7&initial-q=0.25');
  await page.waitForTimeout(300);
  assert.deepEqual(await page.$$eval('#client input', (inputs) => inputs.map((i) => /** @type {HTMLInputElement} */ (i).value)),
    ['$14', '7', '0.25', '100']);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.runs ?? '0'), '0');
  await context.close();
});

test('the worst run: the page answers within 100 ms, draws at 30 frames a second or more, Escape stops it', async () => {
  const { page, context } = await openPage(site.browser,
    site.url + '#demes=100&size=16383&initial-q=0.5&generations=32767&seed=5');
  await page.waitForSelector('html[data-running]');
  const measured = await page.evaluate(async () => {
    const root = document.documentElement;
    const frames0 = Number(root.dataset.frames);
    const start = performance.now();
    let worst = 0;
    while (performance.now() - start < 3000) {
      const asked = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 0));
      worst = Math.max(worst, performance.now() - asked);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    return { fps: (Number(root.dataset.frames) - frames0) / ((performance.now() - start) / 1000), worst };
  });
  console.log(`worst run: ${measured.fps.toFixed(1)} frames a second, longest wait for the page ${measured.worst.toFixed(1)} ms`);
  assert.ok(measured.worst < 100, `the page waited ${measured.worst} ms`);
  assert.ok(measured.fps >= 30, `${measured.fps} frames a second`);
  // Run does not start another run meanwhile; typing goes into the box.
  await page.click(box('Button1'));
  await page.fill(box('Edit4'), '50');
  const stopped = Date.now();
  await page.keyboard.press('Escape');
  await page.waitForSelector('html:not([data-running])', { timeout: 2000 });
  console.log(`Escape stopped the run after ${Date.now() - stopped} ms`);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => document.documentElement.dataset.runs), '1');
  const drawn = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.getElementById('plot'));
    const data = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).getImageData(0, 0, canvas.width, canvas.height).data;
    return data.filter((v, i) => i % 4 === 3 && v > 0).length;
  });
  assert.ok(drawn > 1000, `the plot keeps what was drawn (${drawn} pixels)`);
  // What is printed is what the window shows once the run stopped.
  const printed = await page.evaluate(async () => {
    const image = /** @type {HTMLImageElement} */ (document.getElementById('print-image'));
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
    ctx.drawImage(image, 0, 0);
    const data = ctx.getImageData(41, 31, 619, 369).data;
    return data.filter((v, i) => i % 4 === 0 && v === 0).length;
  });
  assert.ok(printed > 1000, `the printed picture holds the stopped run's lines (${printed} pixels)`);
  await context.close();
});

test('the worst run to its end gives kirvo\'s summary', async () => {
  const args = ['--seed', '5', '--demes', '100', '--size', '16383', '--initial-q', '0.5', '--generations', '32767'];
  const { page, context } = await openPage(site.browser,
    site.url + '#demes=100&size=16383&initial-q=0.5&generations=32767&seed=5');
  await runsEnded(page, 1, 300000);
  const started = Date.now();
  const line = kirvoLastLine(args).split(' ');
  console.log(`worst run: ${await page.evaluate(() => document.documentElement.dataset.runMilliseconds)} ms in the page, ` +
    `${Date.now() - started} ms for kirvo with its output`);
  assert.deepEqual(await summaryTexts(page), line.slice(0, 4));
  await context.close();
});

test('the browser language\'s decimal separator reads the boxes and writes the labels', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#initial-q=0%2C3&seed=123', { locale: 'de-DE' });
  await runsEnded(page, 1);
  const line = execFileSync(kirvo, ['--seed', '123', '--initial-q', '0,3'], { env: { ...process.env, LC_ALL: 'de_DE.UTF-8' } })
    .toString().trim().split('\n').pop() ?? '';
  const summary = await summaryTexts(page);
  assert.deepEqual(summary, line.split(' ').slice(0, 4));
  assert.match(summary[2] ?? '', /^0,\d+$/);
  assert.match(await page.getAttribute('#chart', 'aria-description') ?? '', /; 0,5: \d+;/);
  await context.close();
});

test('scale factor 2 and a 768-wide portrait screen show the whole window, every text inside its control', async () => {
  const cases = [
    { name: 'scale-2', options: { deviceScaleFactor: 2 }, ratio: 2 },
    { name: 'portrait-768', options: { viewport: { width: 768, height: 1024 }, isMobile: true, hasTouch: true }, ratio: 0 },
    { name: 'chromebook-1366', options: { viewport: { width: 1366, height: 768 } }, ratio: 1 },
  ];
  for (const { name, options, ratio } of cases) {
    const { page, context } = await openPage(site.browser, site.url + '#seed=3', options);
    await runsEnded(page, 1);
    await page.waitForTimeout(200);
    const fit = await page.evaluate(() => {
      const rect = document.getElementById('window')?.getBoundingClientRect();
      const plot = /** @type {HTMLCanvasElement} */ (document.getElementById('plot'));
      const overflowing = [...document.querySelectorAll('#client button, #client input')]
        .filter((e) => e.scrollWidth > e.clientWidth || e.scrollHeight > e.clientHeight).map((e) => e.getAttribute('data-name'));
      return { right: rect?.right ?? 0, bottom: rect?.bottom ?? 0, left: rect?.left ?? -1, width: innerWidth,
        height: innerHeight, canvas: plot.width / (plot.getBoundingClientRect().width * devicePixelRatio), overflowing };
    });
    assert.ok(fit.left >= 0 && fit.right <= fit.width && fit.bottom <= fit.height, `${name}: ${JSON.stringify(fit)}`);
    assert.ok(Math.abs(fit.canvas - 1) < 0.01, `${name}: canvas pixels are device pixels (${fit.canvas})`);
    assert.deepEqual(fit.overflowing, [], name);
    if (ratio) {
      assert.equal(await page.evaluate(() => /** @type {HTMLCanvasElement} */ (document.getElementById('plot')).width),
        963 * ratio);
    }
    await page.screenshot({ path: path.join(shots, `${name}.png`) });
    await context.close();
  }
});

/** Relative luminance of an sRGB colour. @param {number[]} rgb */
function luminance(rgb) {
  const [r, g, b] = rgb.map((v) => { const c = v / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

test('dark scheme: system-like colours, the plot box white, every text at least 4.5:1 on its pixels', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#seed=3', { colorScheme: 'dark' });
  await runsEnded(page, 1);
  await page.waitForTimeout(200);
  await page.screenshot({ path: path.join(shots, 'dark.png') });
  const texts = ['Label5', 'Label6', 'Label10', 'Label11', 'Label1', 'Button1', 'Edit1'];
  for (const name of texts) {
    const rect = /** @type {{x: number, y: number, width: number, height: number}} */ (await page.locator(box(name)).boundingBox());
    const shot = PNG.sync.read(await page.screenshot({ clip: { x: rect.x + 2, y: rect.y + 2, width: rect.width - 4,
      height: rect.height - 4 } }));
    /** @type {Map<string, number>} */
    const counts = new Map();
    for (let i = 0; i < shot.data.length; i += 4) {
      const key = `${shot.data[i]},${shot.data[i + 1]},${shot.data[i + 2]}`;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    const ground = luminance(/** @type {string} */ ([...counts].sort((a, b) => b[1] - a[1])[0][0]).split(',').map(Number));
    const inks = [...counts.keys()].map((k) => luminance(k.split(',').map(Number)));
    const ink = inks.reduce((best, l) => (Math.abs(l - ground) > Math.abs(best - ground) ? l : best), ground);
    const contrast = (Math.max(ink, ground) + 0.05) / (Math.min(ink, ground) + 0.05);
    assert.ok(contrast >= 4.5, `${name}: contrast ${contrast.toFixed(2)}`);
  }
  const plotBox = await page.evaluate(() => {
    const canvas = /** @type {HTMLCanvasElement} */ (document.querySelector('.client-canvas'));
    return [...(/** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d')).getImageData(300, 20, 1, 1).data)];
  });
  assert.deepEqual(plotBox, [255, 255, 255, 255], 'the plot box stays white');
  await context.close();
});

test('the picture menu: by right click or long press, the link only after a run, the picture saved as PNG', async () => {
  const { page, context } = await openPage(site.browser, site.url, { hasTouch: true });
  const items = async () => page.$$eval('#menu button', (buttons) => buttons.map((b) =>
    `${b.textContent}${/** @type {HTMLButtonElement} */ (b).disabled ? ' (off)' : ''}`));
  await page.click('#plot', { button: 'right', position: { x: 100, y: 100 } });
  assert.deepEqual(await items(), ['Copy Picture', 'Save Picture As…', 'Copy Link to This Run (off)',
    'Compare with Theory (off)', 'Repeat Run…', 'Class Experiment…', 'Show Code for These Settings']);
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#menu'));
  // A right click in a box keeps the browser's own menu for its text.
  await page.click(box('Edit1'), { button: 'right' });
  assert.ok(await page.isHidden('#menu'));
  await page.keyboard.press('Escape');
  await page.focus(box('Button1'));
  await page.keyboard.press('Enter');
  await runsEnded(page, 1);
  // A long press by touch opens the menu where it is held.
  const client = /** @type {{x: number, y: number}} */ (await page.locator('#client').boundingBox());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: client.x + 300, y: client.y + 200 }] });
  await page.waitForTimeout(900);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  assert.ok(await page.isVisible('#menu'));
  assert.deepEqual(await items(), ['Copy Picture', 'Save Picture As…', 'Copy Link to This Run', 'Compare with Theory',
    'Repeat Run…', 'Class Experiment…', 'Show Code for These Settings']);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#menu [data-command="save"]')]);
  assert.equal(download.suggestedFilename(), 'kirvo.png');
  const picture = PNG.sync.read(readFileSync(/** @type {string} */ (await download.path())));
  assert.deepEqual([picture.width, picture.height], [963, 621]);
  // The plot box's outline and white inside, as on the screen.
  const pixel = (/** @type {number} */ x, /** @type {number} */ y) => [...picture.data.slice((y * picture.width + x) * 4, (y * picture.width + x) * 4 + 3)];
  assert.deepEqual(pixel(0, 100), [0, 0, 0]);
  assert.deepEqual(pixel(684, 100), [0, 0, 0]);
  assert.deepEqual(pixel(20, 100), [255, 255, 255]);
  await context.close();
});

test('a core that cannot load is reported on the page', async () => {
  const context = await site.browser.newContext();
  await context.route(/kirvo_module\.wasm$/, (route) => route.abort());
  const page = await context.newPage();
  await page.goto(site.url);
  await page.waitForSelector('#failure', { timeout: 30000 });
  assert.match(await page.textContent('#failure') ?? '', /^The simulation could not start in this browser/);
  await context.close();
});

test('print gives one page with the window\'s picture and nothing of the page around it', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#seed=3');
  await runsEnded(page, 1);
  await page.waitForTimeout(300);
  const pdf = (await page.pdf({ format: 'A4' })).toString('latin1');
  assert.equal((pdf.match(/\/Type\s*\/Page[^s]/g) ?? []).length, 1);
  assert.match(pdf, /\/Subtype\s*\/Image/);
  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() => [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none')
    .map((e) => e.id));
  assert.deepEqual(shown, ['print-image']);
  assert.equal(await page.evaluate(() => /** @type {HTMLImageElement} */ (document.getElementById('print-image')).naturalWidth), 963);
  await context.close();
});

// The page's pixels beside kirvo --image's for one seeded run: the client
// area measured in a screenshot, and the whole plot box and the chart pixel
// for pixel at ratios 1 and 2. The texts are left out: the browser and Qt
// rasterise glyphs of their own, so the text boxes the drawings give are
// masked, and everything else (frame, axes, ticks, lines, bars, the cells
// under the texts) must be the same.
// Usage: KIRVO_SITE=build-web/site KIRVO=build/bin/kirvo node --test tests/web/e2e/pixels.e2e.mjs
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PNG } from 'pngjs';
import { kirvo, runsEnded, shots, useSite } from './page.mjs';


const texts = ['40', '12', '0.3', '45'];
const seed = '77';
const fragment = `#demes=${texts[0]}&size=${texts[1]}&initial-q=${texts[2]}&generations=${texts[3]}&seed=${seed}`;
const runArgs = ['--seed', seed, '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2], '--generations', texts[3]];

const site = useSite();
/** @type {string} */
let folder;
before(() => { folder = mkdtempSync(path.join(tmpdir(), 'kirvo-pixels-')); });
after(() => { if (folder) rmSync(folder, { recursive: true, force: true }); });

/** kirvo --image of the run: part 'window', 'plot' or 'chart' at scale. @param {string} part @param {number} scale */
function kirvoImage(part, scale) {
  const file = path.join(folder, `${part}-${scale}.png`);
  execFileSync(kirvo, [...runArgs, '--image', file, '--image-scale', String(scale), '--image-part', part]);
  return PNG.sync.read(readFileSync(file));
}

/**
 * The page after the run, its drawings as the worker sent them kept in
 * window.kirvoDrawings: the plot frame in both faces, and the chart once the run has ended.
 * @param {import('playwright-core').BrowserContextOptions} options
 */
async function runPage(options) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US', ...options });
  await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
  await context.addInitScript(() => {
    const seen = { frame: /** @type {any} */ (null), chart: /** @type {any} */ (null), chartRun: 0 };
    Object.assign(window, { kirvoDrawings: seen });
    const Native = window.Worker;
    window.Worker = class extends Native {
      /** @param {string|URL} url @param {WorkerOptions} [options] */
      constructor(url, options) {
        super(url, options);
        this.addEventListener('message', (event) => {
          if (event.data.type === 'begun') seen.frame = event.data.frame;
          if (event.data.type === 'chart') {
            seen.chart = event.data.ops;
            seen.chartRun = Number(document.documentElement.dataset.runs ?? '0');
          }
        });
      }
    };
  });
  const page = await context.newPage();
  await page.goto(site.url + fragment);
  await runsEnded(page, 1);
  await page.waitForFunction(() => /** @type {any} */ (window).kirvoDrawings.chartRun >= 1);
  // The chart the page painted from those operations is on the screen at the next frame.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return { page, context };
}

/**
 * The text boxes of a drawing the page got, in device pixels at ratio: the
 * chart's, grown by a pixel all round (the fringe of Qt's smoothed glyphs
 * reaches a pixel past their advance), or the plot frame's in both faces
 * (the desktop writes in the bitmap face at ratio 1, the page where the
 * browser lacks it in the scalable one).
 * @param {import('playwright-core').Page} page @param {'frame'|'chart'} which @param {number} ratio
 * @returns {Promise<number[][]>} left, top, right, bottom (exclusive)
 */
async function textBoxes(page, which, ratio) {
  const grow = which === 'chart' ? 1 : 0;
  const boxes = await page.evaluate((name) => {
    const seen = /** @type {any} */ (window).kirvoDrawings;
    const ops = name === 'chart' ? seen.chart : seen.frame.flat();
    return ops.filter((/** @type {any} */ op) => op.op === 'text').map((/** @type {any} */ op) => op.box);
  }, which);
  return boxes.map(([left, top, width, height]) => [left - grow, top - grow, left + width + grow, top + height + grow]
    .map((v) => Math.round(v * ratio)));
}

/**
 * The pixels of shot that differ from expected outside the masks; a pixel
 * in each image's own panel colour (the system's window colour, Qt's
 * palette or the page's) counts as the same.
 * @param {PNG} shot @param {PNG} expected @param {number[][]} masks @param {boolean} panels
 */
function differences(shot, expected, masks, panels) {
  assert.deepEqual([shot.width, shot.height], [expected.width, expected.height]);
  const colour = (/** @type {PNG} */ image, /** @type {number} */ x, /** @type {number} */ y) =>
    [...image.data.subarray((y * image.width + x) * 4, (y * image.width + x) * 4 + 3)].join(',');
  // Inside the panel's bevel, left of the title: panel and nothing else.
  const panel = [colour(shot, 3, 3), colour(expected, 3, 3)];
  /** @type {string[]} */
  const differing = [];
  let ink = 0;
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (masks.some(([l, t, r, b]) => x >= l && x < r && y >= t && y < b)) continue;
      const [page, desktop] = [colour(shot, x, y), colour(expected, x, y)];
      if (desktop !== '255,255,255' && desktop !== panel[1]) ++ink;
      if (page !== desktop && !(panels && page === panel[0] && desktop === panel[1])) differing.push(`${x},${y} ${page} ~ ${desktop}`);
    }
  }
  return { differing, ink };
}

const scales = [
  { name: 'ratio 1', options: {}, ratio: 1 },
  { name: 'ratio 2', options: { deviceScaleFactor: 2 }, ratio: 2 },
  { name: 'ratio 1, dark', options: { colorScheme: /** @type {const} */ ('dark') }, ratio: 1 },
];

test('the client area in a screenshot is kirvo --image\'s window: 963 × 621 pixels at ratio 1', async () => {
  for (const { name, options, ratio } of scales) {
    const { page, context } = await runPage(options);
    const shot = PNG.sync.read(await page.screenshot());
    await page.screenshot({ path: path.join(shots, `pixels-${name.replace(/\W+/g, '-')}.png`) });
    const edge = (await page.evaluate(() => getComputedStyle(/** @type {Element} */ (document.getElementById('window')))
      .borderLeftColor)).match(/\d+/g)?.map(Number) ?? [];
    const isEdge = (/** @type {number} */ x, /** @type {number} */ y) =>
      [0, 1, 2].every((c) => shot.data[(y * shot.width + x) * 4 + c] === edge[c]);
    // Across the window's middle row its outermost edge pixels are its left and right borders.
    const row = Math.round(shot.height * 0.4);
    let left = 0;
    while (!isEdge(left, row)) ++left;
    while (isEdge(left, row)) ++left;
    let right = shot.width - 1;
    while (!isEdge(right, row)) --right;
    while (isEdge(right, row)) --right;
    // Down the client area's last column: the window's top border, the caption bar's bottom border, the bottom border.
    const column = right;
    let top = 0;
    for (let runs = 0; runs < 2; ++runs) {
      while (!isEdge(column, top)) ++top;
      while (isEdge(column, top)) ++top;
    }
    let bottom = shot.height - 1;
    while (!isEdge(column, bottom)) --bottom;
    while (isEdge(column, bottom)) --bottom;
    const measured = [right + 1 - left, bottom + 1 - top];
    const window = kirvoImage('window', ratio);
    assert.deepEqual(measured, [window.width, window.height], name);
    if (ratio === 1) assert.deepEqual(measured, [963, 621], name);
    await context.close();
  }
});

test('the plot box and the chart, but for their texts, are kirvo --image\'s pixels at ratios 1 and 2', async () => {
  for (const { name, options, ratio } of scales) {
    const { page, context } = await runPage(options);
    const client = /** @type {{x: number, y: number}} */ (await page.locator('#client').boundingBox());
    // The plot box is the frame drawing's first operation, its outline.
    const frame = await page.evaluate(() => /** @type {any} */ (window).kirvoDrawings.frame[0][0].box);
    const plot = PNG.sync.read(await page.screenshot({ clip: { x: client.x + frame[0], y: client.y + frame[1], width: frame[2],
      height: frame[3] } }));
    const inPlot = differences(plot, kirvoImage('plot', ratio), await textBoxes(page, 'frame', ratio), false);
    assert.deepEqual(inPlot.differing.slice(0, 10), [], `${name}: the plot box differs in ${inPlot.differing.length} pixels`);
    assert.ok(inPlot.ink > 10000 * ratio * ratio, `${name}: ${inPlot.ink} pixels of the frame and lines compared`);
    // The chart's panel and texts follow the scheme on the page; the desktop's picture has one look.
    if (!options.colorScheme) {
      const box = /** @type {{x: number, y: number, width: number, height: number}} */ (await page.locator('#chart').boundingBox());
      const chart = PNG.sync.read(await page.screenshot({ clip: box }));
      const inChart = differences(chart, kirvoImage('chart', ratio), await textBoxes(page, 'chart', ratio), true);
      assert.deepEqual(inChart.differing.slice(0, 10), [], `${name}: the chart differs in ${inChart.differing.length} pixels`);
      assert.ok(inChart.ink > 5000 * ratio * ratio, `${name}: ${inChart.ink} pixels of the frame, ticks and bars compared`);
    }
    await context.close();
  }
});

// The plot's pixels at a device-pixel ratio: blocks as the desktop's canvas
// fills them, and no pixel lost when the window is scaled below ratio 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { paintDrawing, setPlotPixels } from '../../web/src/drawOps.js';

/** The set device pixels of a width × height image as "x,y" texts. */
function setPixels(width, height, pixels, ratio) {
  const image = { width, height, data: new Uint8ClampedArray(width * height * 4) };
  const changed = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  setPlotPixels(/** @type {ImageData} */ (image), Int32Array.from(pixels), ratio, changed);
  const set = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) if (image.data[(y * width + x) * 4 + 3] === 255) set.push(`${x},${y}`);
  }
  return { set, changed };
}

const cases = [
  { ratio: 1, pixels: [0, 0, 3, 2], set: ['0,0', '3,2'], changed: { left: 0, top: 0, right: 4, bottom: 3 } },
  { ratio: 2, pixels: [1, 1], set: ['2,2', '3,2', '2,3', '3,3'], changed: { left: 2, top: 2, right: 4, bottom: 4 } },
  { ratio: 1.5, pixels: [1, 0], set: ['2,0', '2,1'], changed: { left: 2, top: 0, right: 3, bottom: 2 } },
  // At 0.5 each pixel still sets one device pixel, where round(x r) falls.
  { ratio: 0.5, pixels: [0, 0, 1, 0, 3, 3], set: ['0,0', '1,0', '2,2'], changed: { left: 0, top: 0, right: 3, bottom: 3 } },
  { ratio: 0.75, pixels: [2, 1], set: ['2,1'], changed: { left: 2, top: 1, right: 3, bottom: 2 } },
  // Pixels off the image are left out.
  { ratio: 1, pixels: [-1, 0, 9, 9, 1, 1], set: ['1,1'], changed: { left: 1, top: 1, right: 2, bottom: 2 } },
];

for (const { ratio, pixels, set, changed } of cases) {
  test(`pixels ${pixels.join(' ')} at ratio ${ratio}`, () => {
    const result = setPixels(6, 6, pixels, ratio);
    assert.deepEqual(result.set.sort(), set.sort());
    assert.deepEqual(result.changed, changed);
  });
}

/**
 * A context that keeps which device pixels each colour set, at a scale of
 * ratio: a fill between device pixels (which a browser blends) sets "blend".
 * Strokes are kept by name: they are not whole pixels.
 * @param {number} ratio
 */
function recordingContext(ratio) {
  /** @type {Map<string, string>} */
  const pixels = new Map();
  let transform = { a: ratio, b: 0, c: 0, d: ratio, e: 0, f: 0 };
  /** @type {typeof transform[]} */
  const saved = [];
  const ctx = {
    pixels,
    fillStyle: '',
    strokes: 0,
    getTransform: () => ({ ...transform }),
    /** @param {number|typeof transform} a @param {number[]} rest */
    setTransform(a, ...rest) {
      transform = typeof a === 'object' ? { ...a } : { a, b: rest[0], c: rest[1], d: rest[2], e: rest[3], f: rest[4] };
    },
    save() { saved.push({ ...transform }); },
    restore() { transform = /** @type {typeof transform} */ (saved.pop()); },
    /** @param {number} x @param {number} y @param {number} w @param {number} h */
    fillRect(x, y, w, h) {
      const edges = [x * transform.a + transform.e, y * transform.d + transform.f, (x + w) * transform.a + transform.e,
        (y + h) * transform.d + transform.f];
      const colour = edges.every(Number.isInteger) ? ctx.fillStyle : 'blend';
      for (let row = Math.floor(edges[1]); row < Math.ceil(edges[3]); ++row) {
        for (let column = Math.floor(edges[0]); column < Math.ceil(edges[2]); ++column) pixels.set(`${column},${row}`, colour);
      }
    },
    stroke() { ctx.strokes += 1; },
    beginPath() {}, moveTo() {}, lineTo() {}, rect() {}, clip() {}, setLineDash() {},
  };
  return ctx;
}

/** "x,y" of each pixel of columns x0..x1 and rows y0..y1. */
function block(x0, y0, x1, y1) {
  const set = [];
  for (let y = y0; y <= y1; ++y) for (let x = x0; x <= x1; ++x) set.push(`${x},${y}`);
  return set;
}

const faces = { window: '13px a', chart: '11px b', windowStretch: 1, windowAscent: 10, chartAscent: 9 };
/** @param {number[]} from @param {number[]} to */
const line = (from, to, dotted = false) => ({ op: 'line', from, to, pen: '#000000', width: 1, dotted });
/** @param {number[]} box */
const frame = (box) => ({ op: 'frame', box, fill: null, pen: '#000000' });

// What the desktop sets: the window's pixel canvas draws a line by
// Bresenham and leaves its end unpainted; Qt's painter (its pixels read off
// QImage at these ratios) paints both ends of a solid line, every third pixel
// of a dotted one, and fills a box from and to its edges rounded.
const drawings = [
  { name: 'a tick on the pixel canvas stops before its end, either way', surface: 'pixelCanvas', ratio: 1,
    ops: [line([5, 2], [5, 6]), line([7, 6], [7, 2]), line([2, 8], [6, 8]), line([6, 9], [2, 9])],
    set: [...block(5, 2, 5, 5), ...block(7, 3, 7, 6), ...block(2, 8, 5, 8), ...block(3, 9, 6, 9)] },
  { name: 'the pixel canvas at ratio 2: a tick in whole 2 × 2 blocks, an outline two device pixels wide inside its box',
    surface: 'pixelCanvas', ratio: 2, ops: [line([1, 1], [4, 1]), frame([1, 3, 4, 3])],
    set: [...block(2, 2, 7, 3), ...block(2, 6, 9, 7), ...block(2, 10, 9, 11), ...block(2, 8, 3, 9), ...block(8, 8, 9, 9)] },
  { name: 'a line of no length on the pixel canvas sets nothing', surface: 'pixelCanvas', ratio: 1,
    ops: [line([3, 3], [3, 3])], set: [] },
  { name: 'lines on the painter: solid to both ends, dotted every third pixel from the start (the end when one falls there)',
    surface: 'painter', ratio: 1, ops: [line([2, 1], [12, 1]), line([30, 6], [30, 1]), line([2, 5], [11, 5], true),
      line([12, 7], [2, 7], true), line([20, 1], [20, 6], true)],
    set: [...block(2, 1, 12, 1), ...block(30, 1, 30, 6), '2,5', '5,5', '8,5', '11,5', '12,7', '9,7', '6,7', '3,7', '20,1', '20,4'] },
  { name: 'a fill at ratio 1.5 from and to its edges rounded', surface: 'painter', ratio: 1.5,
    ops: [{ op: 'fill', box: [1, 1, 5, 3], colour: '#000000' }, { op: 'fill', box: [7, 1, 1, 5], colour: '#000000' }],
    set: [...block(2, 2, 8, 5), ...block(11, 2, 11, 8)] },
  { name: 'an outline at ratio 1.5 on the pixel canvas: every edge as wide as the pen', surface: 'pixelCanvas', ratio: 1.5,
    ops: [frame([1, 1, 6, 6])], set: [...block(2, 2, 10, 3), ...block(2, 9, 10, 10), ...block(2, 4, 3, 8), ...block(9, 4, 10, 8)] },
  { name: 'an outline at ratio 1.5 on the painter: each edge its own pixels', surface: 'painter', ratio: 1.5,
    ops: [frame([1, 1, 6, 6])], set: [...block(2, 2, 10, 2), ...block(2, 9, 10, 10), ...block(2, 3, 2, 8), ...block(9, 3, 10, 8)] },
];

for (const { name, surface, ratio, ops, set } of drawings) {
  test(name, () => {
    const ctx = recordingContext(ratio);
    paintDrawing(/** @type {any} */ (ctx), /** @type {any} */ (ops), faces, /** @type {any} */ (surface));
    assert.equal(ctx.strokes, 0, 'whole pixels, no stroke');
    assert.deepEqual([...ctx.pixels].filter(([, colour]) => colour !== '#000000'), [], 'every pixel set in the pen');
    assert.deepEqual([...ctx.pixels.keys()].sort(), [...new Set(set)].sort());
  });
}

// The plot's pixels at a device-pixel ratio: blocks as the desktop's canvas
// fills them, and no pixel lost when the window is scaled below ratio 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { setPlotPixels } from '../../web/src/drawOps.js';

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

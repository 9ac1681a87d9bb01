// The scale the page draws the window at: the least scale at which its
// controls are still targets a finger can hit (WCAG 2.2 2.5.8), and the
// window fitted to the screen but never below that scale nor above 1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { usableScale, windowScale } from '../../web/src/viewport.js';

/** @param {string} kind @param {number} left @param {number} top @param {number} width @param {number} height */
const c = (kind, left, top, width, height) => ({ kind, left, top, width, height });

/** The main window's buttons, boxes, chart and a few labels, as designed. */
const mainWindow = [
  c('label', 704, 496, 0, 0), c('label', 704, 528, 0, 0),
  c('button', 24, 536, 75, 25), c('button', 152, 536, 75, 25), c('button', 280, 536, 75, 25),
  c('chart', 704, 40, 257, 385),
  c('edit', 808, 496, 73, 21), c('edit', 808, 528, 73, 21), c('edit', 808, 560, 73, 21), c('edit', 808, 592, 73, 21),
];

const usable = [
  // The boxes, 32 pixels apart, are the closest small targets: their circles touch at 24 / 32.
  { name: 'the main window', controls: mainWindow, scale: 24 / 32 },
  { name: 'two buttons side by side, 8 apart', controls: [c('button', 0, 0, 75, 25), c('button', 83, 0, 75, 25)],
    scale: 24 / 83 },
  // With no room between them, each box must be 24 pixels high itself.
  { name: 'two boxes one on the other', controls: [c('edit', 0, 0, 73, 21), c('edit', 0, 21, 73, 21)], scale: 24 / 21 },
  // The small button's circle must not reach into the chart, 20 pixels below its edge.
  { name: 'a button above a chart', controls: [c('button', 0, 0, 75, 25), c('chart', 0, 45, 257, 385)],
    scale: 12 / 32.5 },
];

for (const { name, controls, scale } of usable) {
  test(`usable scale: ${name}`, () => {
    assert.ok(Math.abs(usableScale(controls) - scale) < 1e-9, `${usableScale(controls)} for ${scale}`);
  });
}

const fitted = [
  { name: 'a wide screen: as designed, never larger', room: { width: 1264, height: 784 }, least: 0.75, scale: 1 },
  { name: 'a 768-wide tablet: the whole window', room: { width: 752, height: 1008 }, least: 0.75, scale: 752 / 963 },
  { name: 'a short screen: the whole height', room: { width: 1350, height: 450 }, least: 0.5, scale: 450 / 643 },
  { name: 'a phone: the usable scale, panned', room: { width: 374, height: 828 }, least: 0.75, scale: 0.75 },
  { name: 'controls usable only enlarged: as designed', room: { width: 374, height: 828 }, least: 1.2, scale: 1 },
];

for (const { name, room, least, scale } of fitted) {
  test(`window scale: ${name}`, () => {
    assert.equal(windowScale({ width: 963, height: 643 }, room, least), scale);
  });
}

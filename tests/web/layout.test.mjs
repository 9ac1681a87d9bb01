// A panel's controls from the core's layout table: the order of its elements
// (Tab follows the designed tab order, and what is not a tab stop is read
// where it stands), a box's caption, and the helpers Repeat Run starts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { captionOf, panelOrder } from '../../web/src/layout.js';
import { helperCount } from '../../web/src/workPanel.js';

/**
 * @param {string} name @param {string} kind @param {number} left @param {number} top
 * @param {number} width @param {number} height @param {number} tabStop @param {string} [text]
 */
const c = (name, kind, left, top, width, height, tabStop, text = '') =>
  ({ name, kind, left, top, width, height, text, tabStop });

/** Repeat Run as designed: the box and its caption, Run, Stop, the bar and its text, the picture, six buttons. */
const repeat = [
  c('Label1', 'label', 8, 12, 0, 0, 0, 'Replicates'), c('Edit1', 'edit', 72, 8, 73, 21, 1, '100'),
  c('Button1', 'button', 156, 6, 75, 25, 2, 'Run'), c('Button2', 'button', 240, 6, 75, 25, 3, 'Stop'),
  c('Progress1', 'progress', 324, 8, 324, 21, 0), c('Label2', 'label', 8, 36, 0, 0, 0),
  c('Image1', 'picture', 8, 56, 640, 520, 0), c('Button3', 'button', 8, 584, 100, 25, 4, 'Copy Picture'),
  c('Button4', 'button', 116, 584, 100, 25, 5), c('Button5', 'button', 224, 584, 100, 25, 6),
  c('Button6', 'button', 332, 584, 100, 25, 7), c('Button7', 'button', 440, 584, 100, 25, 8),
  c('Button8', 'button', 548, 584, 100, 25, 9, 'Close'),
];

const orders = [
  { why: 'Repeat Run: the bar, its text and the picture between Stop and the buttons under them', controls: repeat,
    order: ['Edit1', 'Button1', 'Button2', 'Progress1', 'Label1', 'Label2', 'Image1', 'Button3', 'Button4', 'Button5',
      'Button6', 'Button7', 'Button8'] },
  { why: 'a picture above its buttons is read first',
    controls: [c('Image1', 'picture', 8, 8, 640, 560, 0), c('Button1', 'button', 8, 576, 100, 25, 1),
      c('Button2', 'button', 116, 576, 100, 25, 2), c('Button3', 'button', 548, 576, 100, 25, 3)],
    order: ['Image1', 'Button1', 'Button2', 'Button3'] },
  { why: 'the tab order, not the places, orders the tab stops; a label below them all comes last',
    controls: [c('A', 'button', 200, 10, 75, 25, 2), c('B', 'button', 10, 10, 75, 25, 3), c('C', 'edit', 10, 50, 73, 21, 1),
      c('Note', 'label', 10, 90, 0, 0, 0, 'note')],
    order: ['C', 'A', 'B', 'Note'] },
];

for (const { why, controls, order } of orders) {
  test(`panel order: ${why}`, () => {
    assert.deepEqual(panelOrder(controls).map((control) => control.name), order);
  });
}

const captions = [
  { why: 'a label centred on the box\'s row, 4 pixels below its top', box: 'Edit1', caption: 'Replicates' },
  { why: 'the text under the row captions nothing: the box is named after itself',
    layout: [c('Label2', 'label', 8, 36, 0, 0, 0, 'Generation'), c('Edit1', 'edit', 72, 8, 73, 21, 1)],
    box: 'Edit1', caption: 'Edit1' },
  { why: 'of two labels on the row, the nearer one',
    layout: [c('Far', 'label', 8, 8, 0, 0, 0, 'Far'), c('Near', 'label', 40, 8, 0, 0, 0, 'Near'),
      c('Edit1', 'edit', 72, 8, 73, 21, 1)],
    box: 'Edit1', caption: 'Near' },
  { why: 'a many-line box takes the label just above it at its left edge',
    layout: [c('Label1', 'label', 8, 8, 0, 0, 0, 'Run links, one per line'), c('Memo1', 'memo', 8, 26, 720, 96, 1)],
    box: 'Memo1', caption: 'Run links, one per line' },
  { why: 'a label above a one-line box captions nothing',
    layout: [c('Label1', 'label', 8, 8, 0, 0, 0, 'Above'), c('Edit1', 'edit', 8, 26, 73, 21, 1)],
    box: 'Edit1', caption: 'Edit1' },
  { why: 'a label far above a many-line box, or off its left edge, captions nothing',
    layout: [c('Far', 'label', 8, 0, 0, 0, 0, 'Far'), c('Off', 'label', 20, 10, 0, 0, 0, 'Off'),
      c('Memo1', 'memo', 8, 26, 720, 96, 1)],
    box: 'Memo1', caption: 'Memo1' },
  { why: 'a summary value, 0 high, takes the label of its own top',
    layout: [c('Label5', 'label', 704, 496, 0, 0, 0, 'Generation'), c('Label1', 'label', 808, 496, 0, 0, 0),
      c('Label6', 'label', 704, 528, 0, 0, 0, 'Fix Demes')],
    box: 'Label1', caption: 'Generation' },
];

for (const { why, layout = repeat, box, caption } of captions) {
  test(`caption: ${why}`, () => {
    const window = { caption: '', left: 0, top: 0, width: 0, height: 0, clientWidth: 0, clientHeight: 0, areaWidth: 0,
      areaHeight: 0, controls: layout };
    const control = layout.find((e) => e.name === box);
    assert.ok(control);
    assert.equal(captionOf(/** @type {any} */ (window), /** @type {any} */ (control)), caption);
  });
}

test('Repeat Run\'s helpers: a core left to the page, at most 8, none on one core', () => {
  assert.deepEqual([0, 1, 2, 3, 4, 9, 10, 64].map(helperCount), [0, 0, 1, 2, 3, 8, 8, 8]);
});

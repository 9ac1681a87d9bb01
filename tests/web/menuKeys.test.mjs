// The picture menu's keys: which press opens it, and where the arrows, Home
// and End move the focus among its items, past the ones that cannot be chosen.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { itemAfterKey, opensMenu } from '../../web/src/menuKeys.js';

const press = (/** @type {string} */ key, modifiers = {}) =>
  ({ key, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false, ...modifiers });

test('the menu key and Shift+F10 open the menu; F10, Shift+F9 and Ctrl+Shift+F10 do not', () => {
  assert.deepEqual([press('ContextMenu'), press('F10', { shiftKey: true }), press('F10'), press('F9', { shiftKey: true }),
    press('F10', { shiftKey: true, ctrlKey: true })].map(opensMenu), [true, true, false, false, false]);
});

const on = { disabled: false };
const off = { disabled: true };
/** The picture menu before a run: its link cannot be copied yet. */
const beforeRun = [on, on, off];
const moves = [
  { items: beforeRun, current: 0, key: 'ArrowDown', to: 1 },
  { items: beforeRun, current: 1, key: 'ArrowDown', to: 0 },
  { items: beforeRun, current: 0, key: 'ArrowUp', to: 1 },
  { items: beforeRun, current: 1, key: 'ArrowUp', to: 0 },
  { items: beforeRun, current: 0, key: 'End', to: 1 },
  { items: beforeRun, current: 1, key: 'Home', to: 0 },
  { items: [off, on, off, on], current: 1, key: 'ArrowDown', to: 3 },
  { items: [off, on, off, on], current: 3, key: 'ArrowUp', to: 1 },
  { items: [off, on, off, on], current: 3, key: 'Home', to: 1 },
  { items: [on, on, on], current: -1, key: 'ArrowDown', to: 0 },
  { items: [on, on, on], current: -1, key: 'ArrowUp', to: 2 },
  { items: [on, on, on], current: 2, key: 'ArrowDown', to: 0 },
  { items: [on, on, on], current: 1, key: 'Tab', to: null },
  { items: [off, off], current: -1, key: 'ArrowDown', to: null },
];

for (const { items, current, key, to } of moves) {
  test(`${key} from item ${current} of ${items.map((i) => (i.disabled ? 'off' : 'on')).join(' ')} goes to ${to}`, () => {
    assert.equal(itemAfterKey(items, current, key), to);
  });
}

// The picture menu by keyboard, as a desktop's context menus take it: the
// menu key or Shift+F10 opens it, the arrows and Home and End move between
// the items that can be chosen.

/**
 * Whether a key press asks for the context menu: the menu key, or Shift+F10.
 * @param {{key: string, shiftKey: boolean, ctrlKey: boolean, altKey: boolean, metaKey: boolean}} e
 */
export function opensMenu(e) {
  if (e.ctrlKey || e.altKey || e.metaKey) return false;
  return e.key === 'ContextMenu' || (e.shiftKey && e.key === 'F10');
}

/**
 * The index of the item a key moves the focus to, past disabled items (Up
 * and Down wrap around); null for a key that moves nothing or a menu with
 * nothing to choose.
 * @param {readonly {disabled: boolean}[]} items the menu's items in order
 * @param {number} current the focused item's index, -1 for none
 * @param {string} key KeyboardEvent.key
 * @returns {number|null}
 */
export function itemAfterKey(items, current, key) {
  const enabled = items.flatMap((item, i) => (item.disabled ? [] : [i]));
  if (enabled.length === 0) return null;
  switch (key) {
    case 'Home':
      return enabled[0];
    case 'End':
      return enabled[enabled.length - 1];
    case 'ArrowDown':
      return enabled.find((i) => i > current) ?? enabled[0];
    case 'ArrowUp':
      return [...enabled].reverse().find((i) => i < current) ?? enabled[enabled.length - 1];
    default:
      return null;
  }
}

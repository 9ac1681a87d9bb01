// A window's controls laid out from the core's layout table (WindowLayouts.h):
// each at its designed place, captioned by the label beside it, and in an
// order that reads as the window looks while Tab follows the designed tab order.

/** @typedef {import('./messages.js').ControlLayout} ControlLayout */
/** @typedef {import('./messages.js').WindowLayout} WindowLayout */

/**
 * Places element at the control's designed place and size.
 * @param {HTMLElement} element
 * @param {ControlLayout} c
 */
export function place(element, c) {
  element.style.left = `${c.left}px`;
  element.style.top = `${c.top}px`;
  if (c.width > 0) element.style.width = `${c.width}px`;
  if (c.height > 0) element.style.height = `${c.height}px`;
}

/**
 * One control of a window as an element at its designed place: an edit box
 * named by its caption, a many-line box (its designed text what it says
 * while empty), a table (fillTable fills it), a button, a canvas for a chart
 * or a picture (an image to assistive technology), a progress bar, or a label.
 * @param {WindowLayout} layout
 * @param {ControlLayout} c
 * @returns {HTMLElement}
 */
export function makeControl(layout, c) {
  /** @type {HTMLElement} */
  let element;
  if (c.kind === 'edit') {
    const input = document.createElement('input');
    input.type = 'text';
    input.value = c.text;
    input.spellcheck = false;
    input.autocomplete = 'off';
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('aria-label', captionOf(layout, c));
    element = input;
  } else if (c.kind === 'memo') {
    const memo = document.createElement('textarea');
    memo.placeholder = c.text;
    memo.spellcheck = false;
    memo.autocomplete = 'off';
    memo.wrap = 'off';
    memo.setAttribute('autocapitalize', 'off');
    memo.setAttribute('aria-label', captionOf(layout, c));
    element = memo;
  } else if (c.kind === 'table') {
    element = makeTable(layout);
  } else if (c.kind === 'button') {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = c.text;
    element = button;
  } else if (c.kind === 'chart' || c.kind === 'picture') {
    element = document.createElement('canvas');
    element.setAttribute('role', 'img');
  } else if (c.kind === 'progress') {
    const progress = document.createElement('progress');
    progress.max = 1;
    progress.value = 0;
    element = progress;
  } else {
    element = document.createElement('span');
    element.textContent = c.text;
  }
  element.classList.add(c.kind);
  element.dataset.name = c.name;
  place(element, c);
  return element;
}

/**
 * A read-only table that scrolls inside its designed box: a region the
 * keyboard can reach (to scroll it), named by its window, holding a table
 * whose column headings stay in sight.
 * @param {WindowLayout} layout
 * @returns {HTMLElement}
 */
function makeTable(layout) {
  const region = document.createElement('div');
  region.tabIndex = 0;
  region.setAttribute('role', 'region');
  region.setAttribute('aria-label', layout.caption);
  const table = document.createElement('table');
  table.append(document.createElement('thead'), document.createElement('tbody'));
  region.append(table);
  return region;
}

/**
 * Fills a table control made by makeControl: one column heading per
 * heading, one row per row, every cell's text as given. The cells there
 * already are kept and only the texts that changed are written, so a table
 * filled again and again as a replay goes on is laid out again only where
 * it changed.
 * @param {HTMLElement} region
 * @param {{headings: string[], rows: string[][]}} content
 */
export function fillTable(region, { headings, rows }) {
  const table = /** @type {HTMLTableElement} */ (region.querySelector('table'));
  const head = /** @type {HTMLTableSectionElement} */ (table.tHead);
  fillRows(head, [headings], 'th');
  for (const th of head.querySelectorAll('th')) th.scope = 'col';
  fillRows(table.tBodies[0], rows, 'td');
}

/**
 * Gives section exactly rows rows of cells of tag with the texts given,
 * reusing its rows and cells.
 * @param {HTMLTableSectionElement} section
 * @param {string[][]} rows
 * @param {'th'|'td'} tag
 */
function fillRows(section, rows, tag) {
  while (section.rows.length > rows.length) section.deleteRow(-1);
  rows.forEach((cells, i) => {
    const tr = section.rows[i] ?? section.insertRow();
    while (tr.cells.length > cells.length) tr.deleteCell(-1);
    cells.forEach((text, j) => {
      const cell = tr.cells[j] ?? tr.appendChild(document.createElement(tag));
      if (cell.textContent !== text) cell.textContent = text;
    });
  });
}

/**
 * A box's caption: the label on the same row left of an edit box, or the
 * label just above a many-line box at its left edge.
 * @param {WindowLayout} layout
 * @param {ControlLayout} edit
 */
export function captionOf(layout, edit) {
  const beside = (/** @type {ControlLayout} */ c) => rowOf(c, edit) && c.left < edit.left;
  const above = (/** @type {ControlLayout} */ c) => edit.kind === 'memo' && c.left === edit.left &&
    c.top + 13 <= edit.top && edit.top - (c.top + 13) <= labelGap;
  const labels = layout.controls.filter((c) => c.kind === 'label' && c.text && (beside(c) || above(c)));
  labels.sort((a, b) => b.left - a.left);
  return labels[0]?.text ?? edit.name;
}

/** Most pixels between a many-line box and the label above it that captions it. */
const labelGap = 8;

/**
 * Whether a label stands on the row of a control: its one line inside the
 * control's height (a label is 13 pixels high, a box 21, centred on it).
 * @param {ControlLayout} label
 * @param {ControlLayout} control
 */
function rowOf(label, control) {
  return label.top >= control.top && label.top + 13 <= control.top + Math.max(control.height, 13);
}

/**
 * A panel's controls in the order of its elements: the tab stops in tab
 * order, and every other control just before the first tab stop that comes
 * after it row by row (top, then left), or last when none does; so a
 * picture is read before the buttons under it, and Tab, which follows the
 * elements' order, follows the designed order.
 * @param {readonly ControlLayout[]} controls
 * @returns {ControlLayout[]}
 */
export function panelOrder(controls) {
  const after = (/** @type {ControlLayout} */ a, /** @type {ControlLayout} */ b) =>
    a.top > b.top || (a.top === b.top && a.left > b.left);
  const stops = controls.filter((c) => c.tabStop > 0).sort((a, b) => a.tabStop - b.tabStop);
  const others = controls.filter((c) => c.tabStop <= 0).sort((a, b) => a.top - b.top || a.left - b.left);
  /** @type {Map<ControlLayout|null, ControlLayout[]>} the controls read before each tab stop, null: after all */
  const before = new Map();
  for (const c of others) {
    const next = stops.find((stop) => after(stop, c)) ?? null;
    before.set(next, [...(before.get(next) ?? []), c]);
  }
  return [...stops.flatMap((stop) => [...(before.get(stop) ?? []), stop]), ...(before.get(null) ?? [])];
}

// A window of the program beside the main one, as a panel over the page:
// built from the core's layout table like the main window, with a caption
// bar and its close box, at the main window's scale, on screen whatever its
// size (where it does not fit, its client area scrolls under the caption
// bar), not modal, and closed by Escape.
import { captionOf, makeControl, panelOrder } from './layout.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ControlLayout} ControlLayout */

/** The stacking order of the last panel brought to the front. */
let frontmost = 10;

/**
 * @typedef {object} Panel
 * @property {HTMLElement} section the panel (role dialog)
 * @property {(name: string) => HTMLElement} control the element of the control named name
 * @property {(focus: string) => void} open shows the panel in front, the control named focus focused
 * @property {() => void} close hides it, the focus back where it was before it opened
 * @property {() => boolean} isOpen
 */

/**
 * What a panel does besides showing and hiding itself.
 * @typedef {object} PanelHooks
 * @property {() => boolean} [escape] takes Escape first (true: taken, the panel stays open)
 * @property {() => void} [closing] called before the panel closes, however it is closed
 */

/**
 * Builds a panel from a window's layout and adds it to the page, hidden.
 * @param {string} id the panel's element id; its caption's is id-caption
 * @param {WindowLayout} layout
 * @param {PanelHooks} [hooks]
 * @returns {Panel}
 */
export function createPanel(id, layout, { escape = () => false, closing = () => undefined } = {}) {
  const section = document.createElement('section');
  section.id = id;
  section.className = 'window panel';
  section.setAttribute('role', 'dialog');
  section.setAttribute('aria-modal', 'false');
  section.setAttribute('aria-labelledby', `${id}-caption`);
  section.hidden = true;
  const bar = document.createElement('div');
  bar.className = 'caption-bar';
  const caption = document.createElement('span');
  caption.id = `${id}-caption`;
  caption.className = 'panel-caption';
  caption.textContent = layout.caption;
  // The close box is for the pointer: the keyboard has Close and Escape.
  const closeBox = document.createElement('button');
  closeBox.type = 'button';
  closeBox.className = 'caption-close';
  closeBox.tabIndex = -1;
  closeBox.setAttribute('aria-label', 'Close');
  closeBox.textContent = '×';
  bar.append(caption, closeBox);
  const view = document.createElement('div');
  view.className = 'panel-view';
  const client = document.createElement('div');
  client.className = 'client';
  client.style.width = `${layout.areaWidth}px`;
  client.style.height = `${layout.areaHeight}px`;
  view.append(client);
  section.append(bar, view);
  /** @type {Map<string, HTMLElement>} */
  const elements = new Map();
  for (const c of panelOrder(layout.controls)) {
    const element = makePanelControl(layout, c);
    elements.set(c.name, element);
    client.append(element);
  }
  document.body.append(section);

  /** @type {Element|null} */
  let focusBefore = null;
  const toFront = () => { section.style.zIndex = String(++frontmost); };
  const panel = {
    section,
    control(/** @type {string} */ name) {
      const element = elements.get(name);
      if (!element) throw new Error(`${layout.caption} has no control ${name}`);
      return element;
    },
    open(/** @type {string} */ focus) {
      if (section.hidden) focusBefore = document.activeElement;
      section.hidden = false;
      toFront();
      view.scrollTo(0, 0);
      panel.control(focus).focus({ preventScroll: true });
    },
    close() {
      if (section.hidden) return;
      closing();
      section.hidden = true;
      if (focusBefore instanceof HTMLElement && focusBefore.isConnected) focusBefore.focus({ preventScroll: true });
      focusBefore = null;
    },
    isOpen: () => !section.hidden,
  };
  closeBox.addEventListener('click', () => panel.close());
  section.addEventListener('pointerdown', toFront);
  section.addEventListener('focusin', toFront);
  section.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    // The page's own Escape (stopping the main window's run) is not this panel's.
    e.stopPropagation();
    e.preventDefault();
    if (!escape()) panel.close();
  });
  return panel;
}

/**
 * One control of a panel as an element: its picture named by the panel's
 * caption, a box's caption read as the box's name and not once more on its own.
 * @param {WindowLayout} layout
 * @param {ControlLayout} c
 * @returns {HTMLElement}
 */
function makePanelControl(layout, c) {
  const element = makeControl(layout, c);
  if (c.kind === 'picture') element.setAttribute('aria-label', layout.caption);
  if (c.kind === 'label' && layout.controls.some((e) => (e.kind === 'edit' || e.kind === 'memo') &&
    captionOf(layout, e) === c.text)) {
    element.setAttribute('aria-hidden', 'true');
  }
  return element;
}

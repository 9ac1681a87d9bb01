// Show Code for These Settings: the link to this page with the main window's
// four texts and no seed (every student's run then draws its own seed), as
// a QR code large enough for a projector and as text to copy. The run's
// worker makes it: the link and the lines under it from the core, the
// symbol's modules from the QR library, their picture from the core at the
// screen's own pixels, so that every module is whole pixels wide and crisp.
import { createPanel } from './panel.js';
import { copyText } from './pictureFile.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').FromWorker} FromWorker */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

/**
 * What the panel needs of the page.
 * @typedef {object} CodeHost
 * @property {() => number} ratio device pixels per designed pixel of the panel's canvases
 * @property {(address: string, side: number) => void} ask asks the run's worker for the code of the main
 *   window's texts now, linking to address, in a square of side device pixels
 * @property {(canvas: HTMLCanvasElement, ops: DrawOp[], side: number) => void} paintPixels sizes a canvas to
 *   side x side device pixels and paints ops on it, one unit a device pixel
 * @property {(message: string) => void} showError shows the error box
 */

/**
 * The code panel of layout.
 * @param {WindowLayout} layout the core's window 6
 * @param {CodeHost} host
 */
export function codePanel(layout, host) {
  const panel = createPanel('code', layout);
  const picture = /** @type {HTMLCanvasElement & {drawing?: DrawOp[]}} */ (panel.control('Image1'));
  const link = /** @type {HTMLInputElement} */ (panel.control('Edit1'));
  const notes = [panel.control('Label1'), panel.control('Label2')];
  const designed = layout.controls.find((c) => c.name === 'Image1')?.width ?? 0;
  link.readOnly = true;
  link.setAttribute('aria-label', layout.caption);
  panel.control('Button1').addEventListener('click', () => copyText(link.value));
  panel.control('Button2').addEventListener('click', () => panel.close());
  // The whole link is selected at a click, ready to copy.
  link.addEventListener('focus', () => link.select());

  /** The side asked for last, device pixels. */
  let side = 0;

  /** Asks for the code of the texts now at the screen's pixels. */
  function ask() {
    side = Math.round(designed * host.ratio());
    host.ask(location.href.split('#')[0], side);
  }

  return {
    /** Opens the panel with the code of the main window's texts now. */
    open() {
      panel.open('Button1');
      ask();
    },
    isOpen: () => panel.isOpen(),
    /** The worker's answer: the link, its picture and the lines under it. @param {Extract<FromWorker, {type: 'code'}>} message */
    answered(message) {
      link.value = message.link;
      notes.forEach((label, i) => { label.textContent = message.note[i] ?? ''; });
      picture.drawing = message.ops;
      host.paintPixels(picture, message.ops, side);
      picture.setAttribute('aria-description', message.link);
      if (message.error) host.showError(message.error);
    },
    /** The screen's pixels changed: the code is drawn again for them. */
    refit() {
      if (panel.isOpen()) ask();
    },
  };
}

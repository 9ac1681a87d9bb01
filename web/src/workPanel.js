// What Repeat Run's and the Class Experiment's panels share: work in workers
// (a coordinator and its helpers, sharedWork.js), started at the first
// opening; Run and Stop, the progress bar and what a screen reader hears of
// it, the picture with the buttons that copy and save it and the CSV. Each
// panel keeps its own controls, messages and texts.
import { createPanel } from './panel.js';
import { copyPng, copyText, pngOf, savePng } from './pictureFile.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

/** Most helpers, whatever the number of cores. */
const mostHelpers = 8;
/** A screen reader hears the progress this often, ms; the end at once. */
const spokenMilliseconds = 10000;

/**
 * The helpers to start beside the coordinator on a machine of cores cores:
 * one core is left to the page.
 * @param {number} cores navigator.hardwareConcurrency (0 or undefined where unknown)
 */
export function helperCount(cores) {
  return cores > 1 ? Math.min(cores - 1, mostHelpers) : 0;
}

/**
 * What the panel needs of the page.
 * @typedef {object} WorkHost
 * @property {(canvas: HTMLCanvasElement, ops: DrawOp[]) => void} paint sizes a picture's canvas for the
 *   screen's pixels and paints ops on it
 * @property {() => Worker} makeWorker a new worker of the panel's coordinator
 * @property {string} decimal the browser language's decimal separator
 */

/**
 * The panel's shared controls by their names in the layout, and its words for the page.
 * @typedef {object} WorkControls
 * @property {string} run the button that starts the work
 * @property {string} stop the button that stops it
 * @property {string[]} results the buttons in use once work ended: copy picture, save picture, copy CSV, then others
 * @property {string} close the Close button
 * @property {string} pictureFile the saved picture's file name
 * @property {string} goingAttribute the page's attribute while work goes on (data-…)
 * @property {string} endedCount the page's dataset key counting ended works
 */

/**
 * A panel whose work runs in workers.
 * @template To the coordinator's messages
 */
export class WorkPanel {
  /**
   * @param {string} id the panel's element id
   * @param {WindowLayout} layout the core's window
   * @param {WorkHost} host
   * @param {WorkControls} names
   */
  constructor(id, layout, host, names) {
    /** The page's part. */
    this.host = host;
    /** The controls' names and the page's words. */
    this.names = names;
    this.panel = createPanel(id, layout, {
      // Escape stops work going on; once none goes on it closes the panel.
      escape: () => {
        if (!this.going) return false;
        this.stop();
        return true;
      },
      // A closed panel shows no work: none goes on unseen.
      closing: () => this.stop(),
    });
    this.runButton = /** @type {HTMLButtonElement} */ (this.panel.control(names.run));
    this.stopButton = /** @type {HTMLButtonElement} */ (this.panel.control(names.stop));
    this.bar = /** @type {HTMLProgressElement} */ (this.panel.control('Progress1'));
    this.progressText = this.panel.control('Label2');
    this.picture = /** @type {HTMLCanvasElement & {drawing?: DrawOp[]}} */ (this.panel.control('Image1'));
    /** Buttons that act on the last work's results. */
    this.resultButtons = names.results.map((name) => /** @type {HTMLButtonElement} */ (this.panel.control(name)));
    /** @type {HTMLButtonElement[]} the panel's other buttons out of use while work goes on */
    this.busyButtons = [];
    this.spoken = document.createElement('p');
    this.spoken.className = 'screen-reader-only';
    this.spoken.setAttribute('aria-live', 'polite');
    this.panel.section.append(this.spoken);
    this.bar.setAttribute('aria-label', layout.caption);
    /** Whether work goes on. */
    this.going = false;
    /** Whether the last work ended and its results stand. */
    this.hasResults = false;
    /** When the screen reader last heard the progress, ms. */
    this.spokenAt = 0;
    /** @type {((csv: string) => void)[]} copies waiting for the CSV */
    this.csvWanted = [];
    /** @type {Worker|null} */
    this.coordinator = null;
    /** Whether the workers are loaded and joined. */
    this.ready = false;
    this.listen();
  }

  /** The shared buttons' actions. */
  listen() {
    const [copyPicture, savePicture, copyCsv] = this.resultButtons;
    this.stopButton.addEventListener('click', () => this.stop());
    copyPicture.addEventListener('click', () => copyPng(pngOf(this.picture)));
    savePicture.addEventListener('click', () => savePng(pngOf(this.picture), this.names.pictureFile));
    copyCsv.addEventListener('click', () => copyText(new Promise((resolve) => {
      this.csvWanted.push(resolve);
      this.send(/** @type {To} */ ({ type: 'csv' }));
    })));
    this.panel.control(this.names.close).addEventListener('click', () => this.panel.close());
  }

  /** @param {To} message */
  send(message) {
    this.coordinator?.postMessage(message);
  }

  /**
   * The coordinator and its helpers, started at the panel's first opening, each joined to it by a channel.
   * @param {(message: any) => void} receive takes the coordinator's messages once it is ready
   * @param {() => void} [loaded] called once all are joined
   */
  startWorkers(receive, loaded = () => undefined) {
    if (this.coordinator) return;
    const made = this.host.makeWorker();
    this.coordinator = made;
    const helpers = Array.from({ length: helperCount(navigator.hardwareConcurrency ?? 1) }, () => this.host.makeWorker());
    let count = 0;
    const whenLoaded = () => {
      if (++count < helpers.length + 1) return;
      const channels = helpers.map(() => new MessageChannel());
      helpers.forEach((helper, i) => helper.postMessage({ type: 'serve', port: channels[i].port2 }, [channels[i].port2]));
      made.postMessage({ type: 'hello', decimal: this.host.decimal });
      const ports = channels.map((c) => c.port1);
      made.postMessage({ type: 'helpers', ports }, ports);
      this.ready = true;
      this.showState();
      loaded();
    };
    for (const helper of helpers) helper.onmessage = () => whenLoaded();
    made.onmessage = (/** @type {MessageEvent<{type: string}>} */ event) => {
      if (event.data.type === 'ready') whenLoaded();
      else if (!this.hear(event.data)) receive(event.data);
    };
  }

  /** Work began: its results are not yet. */
  begun() {
    this.going = true;
    this.hasResults = false;
  }

  /** The bar and its text. @param {number} done items done @param {string} text the core's progress text */
  progress(done, text) {
    this.bar.value = done;
    this.bar.setAttribute('aria-valuetext', text);
    this.progressText.textContent = text;
  }

  /** Says text if the screen reader has not heard the progress for a while. @param {string} text */
  sayNowAndThen(text) {
    if (performance.now() - this.spokenAt >= spokenMilliseconds) this.say(text);
  }

  /** Says text once through the panel's live region. @param {string} text */
  say(text) {
    this.spokenAt = performance.now();
    // The same words twice in a row are a change too.
    this.spoken.textContent = '';
    requestAnimationFrame(() => { this.spoken.textContent = text; });
  }

  /**
   * Takes the coordinator's messages that are the same in every panel: the
   * picture drawn anew (for the screen's pixels) and the CSV for the copies waiting for it.
   * @param {{type: string}} message
   * @returns {boolean} whether it was one of them
   */
  hear(message) {
    const m = /** @type {{type: 'picture', ops: DrawOp[]} | {type: 'csv', csv: string}} */ (message);
    if (m.type === 'picture') this.showPicture(m.ops);
    else if (m.type === 'csv') for (const copy of this.csvWanted.splice(0)) copy(m.csv);
    return m.type === 'picture' || m.type === 'csv';
  }

  /** The picture of ops, its canvas sized for the screen's pixels. @param {DrawOp[]} ops */
  showPicture(ops) {
    this.picture.drawing = ops;
    this.host.paint(this.picture, ops);
  }

  /** The work ended or was stopped: its results stand. @param {string} progress the core's last progress text */
  ended(progress) {
    this.going = false;
    this.hasResults = true;
    this.say(progress);
    this.showState();
    const root = document.documentElement;
    const key = this.names.endedCount;
    root.dataset[key] = String(Number(root.dataset[key] ?? '0') + 1);
  }

  /** Run and Stop, and the buttons that copy results, as the work stands. */
  showState() {
    const focused = document.activeElement;
    this.runButton.disabled = !this.ready || this.going;
    this.stopButton.disabled = !this.going;
    for (const button of this.busyButtons) button.disabled = this.going;
    for (const button of this.resultButtons) button.disabled = this.going || !this.hasResults;
    document.documentElement.toggleAttribute(this.names.goingAttribute, this.going);
    // A button put out of use hands the focus to the one that is in use now.
    if (focused instanceof HTMLButtonElement && focused.disabled && this.panel.isOpen()) {
      (this.going ? this.stopButton : this.runButton).focus();
    }
  }

  stop() {
    if (this.going) this.send(/** @type {To} */ ({ type: 'stop' }));
  }

  /** The screen's pixels changed: the picture is drawn again for them. @param {number} scalable the page's face */
  refit(scalable) {
    if (this.hasResults) this.send(/** @type {To} */ ({ type: 'picture', scalable }));
  }
}

// Repeat Run: a replicate experiment of the main window's texts, its
// progress with the time left, then its picture, CSV, link and command, all
// from the core. The replicates run in workers (replicates.js): one
// coordinator, and where the machine has more than one core, helpers that
// run batches for it (one core is left to the page), so the page answers
// at once however many replicates run.
import { createPanel } from './panel.js';
import { copyPng, copyText, pngOf, savePng } from './pictureFile.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ToCoordinator} ToCoordinator */
/** @typedef {import('./messages.js').FromCoordinator} FromCoordinator */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

/** Most helpers, whatever the number of cores. */
const mostHelpers = 8;
/** A screen reader hears the progress this often, ms; the end at once. */
const spokenMilliseconds = 10000;

/**
 * What the panel needs of the page.
 * @typedef {object} RepeatHost
 * @property {() => number} scalable 1 where the scalable face stands in for the bitmap one
 * @property {(canvas: HTMLCanvasElement, ops: DrawOp[]) => void} paint sizes a picture's canvas for the
 *   screen's pixels and paints ops on it
 * @property {() => Worker} makeWorker a new worker of replicates.js
 * @property {() => string[]} texts the main window's four texts now
 * @property {(message: string) => void} showError shows the error box
 * @property {string} decimal the browser language's decimal separator
 */

/**
 * The helpers to start beside the coordinator on a machine of cores cores:
 * one core is left to the page.
 * @param {number} cores navigator.hardwareConcurrency (0 or undefined where unknown)
 */
export function helperCount(cores) {
  return cores > 1 ? Math.min(cores - 1, mostHelpers) : 0;
}

/**
 * The Repeat Run panel of layout.
 * @param {WindowLayout} layout the core's window 4
 * @param {RepeatHost} host
 */
export function repeatPanel(layout, host) {
  const panel = createPanel('repeat', layout, {
    // Escape stops an experiment going on; once none goes on it closes the panel.
    escape: () => {
      if (!state.going) return false;
      stop();
      return true;
    },
    // A closed panel shows no experiment: none goes on unseen.
    closing: stop,
  });
  const box = /** @type {HTMLInputElement} */ (panel.control('Edit1'));
  const runButton = /** @type {HTMLButtonElement} */ (panel.control('Button1'));
  const stopButton = /** @type {HTMLButtonElement} */ (panel.control('Button2'));
  const bar = /** @type {HTMLProgressElement} */ (panel.control('Progress1'));
  const progressText = panel.control('Label2');
  const picture = /** @type {HTMLCanvasElement & {drawing?: DrawOp[]}} */ (panel.control('Image1'));
  /** Buttons that act on the last experiment's results. */
  const resultButtons = ['Button3', 'Button4', 'Button5', 'Button6', 'Button7']
    .map((name) => /** @type {HTMLButtonElement} */ (panel.control(name)));
  const spoken = document.createElement('p');
  spoken.className = 'screen-reader-only';
  spoken.setAttribute('aria-live', 'polite');
  panel.section.append(spoken);
  bar.setAttribute('aria-label', layout.caption);

  const state = {
    going: false,
    /** @type {import('./messages.js').Ended|null} the last experiment's end */ ended: null,
    /** when the screen reader last heard the progress, ms */ spokenAt: 0,
    /** @type {{seed: string}|null} a linked experiment waiting for the workers or for the one going on */ queued: null,
    /** @type {((csv: string) => void)[]} copies waiting for the CSV */ csvWanted: [],
  };
  /** @type {Worker|null} */
  let coordinator = null;
  let ready = false;

  runButton.addEventListener('click', () => run(''));
  stopButton.addEventListener('click', stop);
  box.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    run('');
  });
  resultButtons[0].addEventListener('click', () => copyPng(pngOf(picture)));
  resultButtons[1].addEventListener('click', () => savePng(pngOf(picture), 'kirvo-replicates.png'));
  resultButtons[2].addEventListener('click', () => copyText(new Promise((resolve) => {
    state.csvWanted.push(resolve);
    send({ type: 'csv' });
  })));
  resultButtons[3].addEventListener('click', () => copyText(state.ended?.link ?? ''));
  resultButtons[4].addEventListener('click', () => copyText(state.ended?.command ?? ''));
  panel.control('Button8').addEventListener('click', () => panel.close());
  showState();

  /** @param {ToCoordinator} message */
  function send(message) {
    coordinator?.postMessage(message);
  }

  /** The coordinator and its helpers, started at the panel's first opening, each joined to it by a channel. */
  function startWorkers() {
    if (coordinator) return;
    const made = host.makeWorker();
    coordinator = made;
    const helpers = Array.from({ length: helperCount(navigator.hardwareConcurrency ?? 1) }, () => host.makeWorker());
    let loaded = 0;
    const whenLoaded = () => {
      if (++loaded < helpers.length + 1) return;
      const channels = helpers.map(() => new MessageChannel());
      helpers.forEach((helper, i) => helper.postMessage({ type: 'serve', port: channels[i].port2 }, [channels[i].port2]));
      send({ type: 'hello', decimal: host.decimal });
      const ports = channels.map((c) => c.port1);
      made.postMessage({ type: 'helpers', ports }, ports);
      ready = true;
      showState();
      if (state.queued) run(state.queued.seed);
    };
    for (const helper of helpers) helper.onmessage = () => whenLoaded();
    made.onmessage = (/** @type {MessageEvent<FromCoordinator>} */ event) => {
      if (event.data.type === 'ready') whenLoaded();
      else receive(event.data);
    };
  }

  /** @param {FromCoordinator} message */
  function receive(message) {
    switch (message.type) {
      case 'error':
        state.going = false;
        showState();
        host.showError(message.message);
        break;
      case 'begun':
        state.going = true;
        state.ended = null;
        bar.max = message.count;
        document.documentElement.dataset.replicateWorkers = String(message.workers);
        progress(0, message.progress);
        say(message.progress);
        picture.drawing = [];
        host.paint(picture, []);
        picture.removeAttribute('aria-description');
        showState();
        break;
      case 'progress':
        progress(message.done, message.progress);
        if (performance.now() - state.spokenAt >= spokenMilliseconds) say(message.progress);
        break;
      case 'ended':
        ended(message);
        break;
      case 'picture':
        picture.drawing = message.ops;
        host.paint(picture, message.ops);
        break;
      case 'csv':
        for (const copy of state.csvWanted.splice(0)) copy(message.csv);
        break;
    }
  }

  /** @param {number} done @param {string} text */
  function progress(done, text) {
    bar.value = done;
    bar.setAttribute('aria-valuetext', text);
    progressText.textContent = text;
  }

  /** Says text once through the panel's live region. @param {string} text */
  function say(text) {
    state.spokenAt = performance.now();
    // The same words twice in a row are a change too.
    spoken.textContent = '';
    requestAnimationFrame(() => { spoken.textContent = text; });
  }

  /** The experiment ended or was stopped: its picture and what copies it. @param {Extract<FromCoordinator, {type: 'ended'}>} message */
  function ended(message) {
    state.going = false;
    state.ended = message;
    progress(message.done, message.progress);
    picture.drawing = message.ops;
    host.paint(picture, message.ops);
    picture.setAttribute('aria-description', message.description);
    say(message.progress);
    showState();
    const root = document.documentElement;
    root.dataset.experiments = String(Number(root.dataset.experiments ?? '0') + 1);
    if (message.error) host.showError(message.error);
    // A link followed meanwhile is taken now, as the window takes one after its run.
    else if (state.queued) run(state.queued.seed);
  }

  /** Run and Stop, and the buttons that copy results, as the experiment stands. */
  function showState() {
    const focused = document.activeElement;
    runButton.disabled = !ready || state.going;
    stopButton.disabled = !state.going;
    for (const button of resultButtons) button.disabled = state.going || state.ended === null;
    document.documentElement.toggleAttribute('data-replicating', state.going);
    // A button put out of use hands the focus to the one that is in use now.
    if (focused instanceof HTMLButtonElement && focused.disabled && panel.isOpen()) {
      (state.going ? stopButton : runButton).focus();
    }
  }

  /** Runs the experiment of the box's count and the main window's texts; seed '' from the clock. @param {string} seed */
  function run(seed) {
    if (state.going) return;
    if (!ready) {
      state.queued = { seed };
      return;
    }
    state.queued = null;
    const address = location.href.split('#')[0];
    send({ type: 'begin', texts: host.texts(), count: box.value, seed, address, scalable: host.scalable() });
  }

  function stop() {
    if (state.going) send({ type: 'stop' });
  }

  return {
    /** Opens the panel, the box focused. */
    open() {
      startWorkers();
      panel.open('Edit1');
    },
    isOpen: () => panel.isOpen(),
    /**
     * Opens the panel with count in the box and runs it from seed, as a
     * link asks ('' from the clock).
     * @param {string} count @param {string} seed
     */
    runLinked(count, seed) {
      startWorkers();
      panel.open('Edit1');
      box.value = count;
      if (state.going) state.queued = { seed };
      else run(seed);
    },
    /** The screen's pixels changed: the picture is drawn again for them. */
    refit() {
      if (state.ended) send({ type: 'picture', scalable: host.scalable() });
    },
  };
}

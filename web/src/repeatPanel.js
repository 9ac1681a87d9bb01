// Repeat Run: a replicate experiment of the main window's texts, its
// progress with the time left, then its picture, CSV, link and command, all
// from the core. The replicates run in workers (replicates.js): one
// coordinator, and where the machine has more than one core, helpers that
// run batches for it (one core is left to the page), so the page answers
// at once however many replicates run.
import { copyText } from './pictureFile.js';
import { WorkPanel } from './workPanel.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ToCoordinator} ToCoordinator */
/** @typedef {import('./messages.js').FromCoordinator} FromCoordinator */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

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
 * The Repeat Run panel of layout.
 * @param {WindowLayout} layout the core's window 4
 * @param {RepeatHost} host
 */
export function repeatPanel(layout, host) {
  /** @type {WorkPanel<ToCoordinator>} */
  const work = new WorkPanel('repeat', layout, host, {
    run: 'Button1', stop: 'Button2', results: ['Button3', 'Button4', 'Button5', 'Button6', 'Button7'], close: 'Button8',
    pictureFile: 'kirvo-replicates.png', goingAttribute: 'data-replicating', endedCount: 'experiments',
  });
  const { panel, picture } = work;
  const box = /** @type {HTMLInputElement} */ (panel.control('Edit1'));
  const state = {
    /** @type {import('./messages.js').Ended|null} the last experiment's end */ ended: null,
    /** @type {{seed: string}|null} a linked experiment waiting for the workers or for the one going on */ queued: null,
  };

  work.runButton.addEventListener('click', () => run(''));
  box.addEventListener('keydown', (e) => {
    if (e.key !== 'Enter') return;
    e.preventDefault();
    run('');
  });
  panel.control('Button6').addEventListener('click', () => copyText(state.ended?.link ?? ''));
  panel.control('Button7').addEventListener('click', () => copyText(state.ended?.command ?? ''));
  work.showState();

  function startWorkers() {
    work.startWorkers(receive, () => {
      if (state.queued) run(state.queued.seed);
    });
  }

  /** @param {FromCoordinator} message */
  function receive(message) {
    switch (message.type) {
      case 'error':
        work.going = false;
        work.showState();
        host.showError(message.message);
        break;
      case 'begun':
        work.begun();
        state.ended = null;
        work.bar.max = message.count;
        document.documentElement.dataset.replicateWorkers = String(message.workers);
        work.progress(0, message.progress);
        work.say(message.progress);
        picture.drawing = [];
        host.paint(picture, []);
        picture.removeAttribute('aria-description');
        work.showState();
        break;
      case 'progress':
        work.progress(message.done, message.progress);
        work.sayNowAndThen(message.progress);
        break;
      case 'ended':
        ended(message);
        break;
    }
  }

  /** The experiment ended or was stopped: its picture and what copies it. @param {Extract<FromCoordinator, {type: 'ended'}>} message */
  function ended(message) {
    state.ended = message;
    work.progress(message.done, message.progress);
    work.showPicture(message.ops);
    picture.setAttribute('aria-description', message.description);
    work.ended(message.progress);
    if (message.error) host.showError(message.error);
    // A link followed meanwhile is taken now, as the window takes one after its run.
    else if (state.queued) run(state.queued.seed);
  }

  /** Runs the experiment of the box's count and the main window's texts; seed '' from the clock. @param {string} seed */
  function run(seed) {
    if (work.going) return;
    if (!work.ready) {
      state.queued = { seed };
      return;
    }
    state.queued = null;
    const address = location.href.split('#')[0];
    work.send({ type: 'begin', texts: host.texts(), count: box.value, seed, address, scalable: host.scalable() });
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
      if (work.going) state.queued = { seed };
      else run(seed);
    },
    /** The screen's pixels changed: the picture is drawn again for them. */
    refit: () => work.refit(host.scalable()),
  };
}

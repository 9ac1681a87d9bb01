// The Class Experiment: a class's run links pasted, dropped or opened from a
// file, replayed exactly in workers (pool.js: one coordinator, and where the
// machine has more than one core, helpers that replay batches for it, so
// the page answers at once however many runs it replays), then the table of
// links, the pooled picture and the CSV, all from the core.
import { fillTable } from './layout.js';
import { createPanel } from './panel.js';
import { copyPng, copyText, pngOf, savePng } from './pictureFile.js';
import { helperCount } from './repeatPanel.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ToPool} ToPool */
/** @typedef {import('./messages.js').FromPool} FromPool */
/** @typedef {import('./messages.js').PoolState} PoolState */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

/** A screen reader hears the progress this often, ms; the end at once. */
const spokenMilliseconds = 10000;

/**
 * What the panel needs of the page.
 * @typedef {object} ClassHost
 * @property {() => number} scalable 1 where the scalable face stands in for the bitmap one
 * @property {(canvas: HTMLCanvasElement, ops: DrawOp[]) => void} paint sizes a picture's canvas for the
 *   screen's pixels and paints ops on it
 * @property {() => Worker} makeWorker a new worker of pool.js
 * @property {(message: string) => void} showError shows the error box
 * @property {string} decimal the browser language's decimal separator
 */

/**
 * The text of the first file among files (a dropped or opened file of links); null for none.
 * @param {FileList|null|undefined} files
 */
function textOfFirst(files) {
  const file = files?.[0];
  return file ? file.text() : null;
}

/**
 * The Class Experiment panel of layout.
 * @param {WindowLayout} layout the core's window 5
 * @param {ClassHost} host
 */
export function classPanel(layout, host) {
  const panel = createPanel('classes', layout, {
    // Escape stops a replay going on; once none goes on it closes the panel.
    escape: () => {
      if (!state.going) return false;
      stop();
      return true;
    },
    // A closed panel shows no replay: none goes on unseen.
    closing: stop,
  });
  const memo = /** @type {HTMLTextAreaElement} */ (panel.control('Memo1'));
  const openButton = /** @type {HTMLButtonElement} */ (panel.control('Button1'));
  const replayButton = /** @type {HTMLButtonElement} */ (panel.control('Button2'));
  const stopButton = /** @type {HTMLButtonElement} */ (panel.control('Button3'));
  const bar = /** @type {HTMLProgressElement} */ (panel.control('Progress1'));
  const progressText = panel.control('Label2');
  const table = panel.control('Table1');
  const picture = /** @type {HTMLCanvasElement & {drawing?: DrawOp[]}} */ (panel.control('Image1'));
  /** Buttons that act on the last pool's results. */
  const resultButtons = ['Button4', 'Button5', 'Button6']
    .map((name) => /** @type {HTMLButtonElement} */ (panel.control(name)));
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.txt,text/plain';
  chooser.hidden = true;
  const spoken = document.createElement('p');
  spoken.className = 'screen-reader-only';
  spoken.setAttribute('aria-live', 'polite');
  panel.section.append(chooser, spoken);
  bar.setAttribute('aria-label', layout.caption);

  const state = {
    going: false,
    ended: false,
    /** when the screen reader last heard the progress, ms */ spokenAt: 0,
    /** @type {((csv: string) => void)[]} copies waiting for the CSV */ csvWanted: [],
    /** @type {ReturnType<typeof setTimeout>|undefined} the picture's paint waiting for its task */ paint: undefined,
  };
  /** @type {Worker|null} */
  let coordinator = null;
  let ready = false;

  openButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', () => {
    takeText(textOfFirst(chooser.files));
    chooser.value = '';
  });
  // A file dropped on the box is read into it; dropped text the browser puts in itself.
  memo.addEventListener('dragover', (e) => {
    if (e.dataTransfer?.types.includes('Files')) e.preventDefault();
  });
  memo.addEventListener('drop', (e) => {
    const text = textOfFirst(e.dataTransfer?.files);
    if (!text) return;
    e.preventDefault();
    takeText(text);
  });
  replayButton.addEventListener('click', replay);
  stopButton.addEventListener('click', stop);
  resultButtons[0].addEventListener('click', () => copyPng(pngOf(picture)));
  resultButtons[1].addEventListener('click', () => savePng(pngOf(picture), 'kirvo-class.png'));
  resultButtons[2].addEventListener('click', () => copyText(new Promise((resolve) => {
    state.csvWanted.push(resolve);
    send({ type: 'csv' });
  })));
  panel.control('Button7').addEventListener('click', () => panel.close());
  showState();

  /** A file's text in the box, the box focused for Replay. @param {Promise<string>|null} text */
  async function takeText(text) {
    if (!text) return;
    memo.value = await text;
    memo.dispatchEvent(new Event('input', { bubbles: true }));
    memo.focus();
  }

  /** @param {ToPool} message */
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
    };
    for (const helper of helpers) helper.onmessage = () => whenLoaded();
    made.onmessage = (/** @type {MessageEvent<FromPool>} */ event) => {
      if (event.data.type === 'ready') whenLoaded();
      else receive(event.data);
    };
  }

  /** @param {FromPool} message */
  function receive(message) {
    switch (message.type) {
      case 'begun':
        state.going = true;
        state.ended = false;
        bar.max = Math.max(1, message.count);
        document.documentElement.dataset.poolWorkers = String(message.workers);
        show(message, true);
        say(message.progress);
        showState();
        break;
      case 'progress':
        show(message, true);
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

  /**
   * The pool as it stands: the bar, its text, the table and the picture
   * when it came; while the replay goes on the picture is painted in a task
   * of its own, apart from the table's layout, so the page answers between
   * the two.
   * @param {PoolState} pool @param {boolean} [later] whether to paint it in a task of its own
   */
  function show(pool, later = false) {
    bar.value = pool.done;
    bar.setAttribute('aria-valuetext', pool.progress);
    progressText.textContent = pool.progress;
    fillTable(table, pool.table);
    if (!pool.ops) return;
    picture.drawing = pool.ops;
    picture.setAttribute('aria-description', pool.description);
    clearTimeout(state.paint);
    // A blank picture (a replay's start) needs no canvas made anew for it.
    if (pool.ops.length === 0) picture.getContext('2d')?.clearRect(0, 0, picture.width, picture.height);
    else if (later) state.paint = setTimeout(() => host.paint(picture, picture.drawing ?? []));
    else host.paint(picture, pool.ops);
  }

  /** Says text once through the panel's live region. @param {string} text */
  function say(text) {
    state.spokenAt = performance.now();
    // The same words twice in a row are a change too.
    spoken.textContent = '';
    requestAnimationFrame(() => { spoken.textContent = text; });
  }

  /** The replay ended or was stopped: its table, picture and what copies them. @param {Extract<FromPool, {type: 'ended'}>} message */
  function ended(message) {
    state.going = false;
    state.ended = true;
    show(message);
    say(message.progress);
    showState();
    const root = document.documentElement;
    root.dataset.pools = String(Number(root.dataset.pools ?? '0') + 1);
    if (message.error) host.showError(message.error);
  }

  /** Replay and Stop, and the buttons that copy results, as the replay stands. */
  function showState() {
    const focused = document.activeElement;
    replayButton.disabled = !ready || state.going;
    stopButton.disabled = !state.going;
    openButton.disabled = state.going;
    for (const button of resultButtons) button.disabled = state.going || !state.ended;
    document.documentElement.toggleAttribute('data-replaying', state.going);
    // A button put out of use hands the focus to the one that is in use now.
    if (focused instanceof HTMLButtonElement && focused.disabled && panel.isOpen()) {
      (state.going ? stopButton : replayButton).focus();
    }
  }

  /** Replays the box's links. */
  function replay() {
    if (state.going || !ready) return;
    send({ type: 'begin', text: memo.value, scalable: host.scalable() });
  }

  function stop() {
    if (state.going) send({ type: 'stop' });
  }

  return {
    /** Opens the panel, the box focused. */
    open() {
      startWorkers();
      panel.open('Memo1');
    },
    isOpen: () => panel.isOpen(),
    /** The screen's pixels changed: the picture is drawn again for them. */
    refit() {
      if (state.ended) send({ type: 'picture', scalable: host.scalable() });
    },
  };
}

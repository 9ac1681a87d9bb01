// The Class Experiment: a class's run links pasted, dropped or opened from a
// file, replayed exactly in workers (pool.js: one coordinator, and where the
// machine has more than one core, helpers that replay batches for it, so
// the page answers at once however many runs it replays), then the table of
// links, the pooled picture and the CSV, all from the core.
import { fillTable } from './layout.js';
import { WorkPanel } from './workPanel.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ToPool} ToPool */
/** @typedef {import('./messages.js').FromPool} FromPool */
/** @typedef {import('./messages.js').PoolState} PoolState */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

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
  /** @type {WorkPanel<ToPool>} */
  const work = new WorkPanel('classes', layout, host, {
    run: 'Button2', stop: 'Button3', results: ['Button4', 'Button5', 'Button6'], close: 'Button7',
    pictureFile: 'kirvo-class.png', goingAttribute: 'data-replaying', endedCount: 'pools',
  });
  const { panel, picture } = work;
  const memo = /** @type {HTMLTextAreaElement} */ (panel.control('Memo1'));
  const openButton = /** @type {HTMLButtonElement} */ (panel.control('Button1'));
  const table = panel.control('Table1');
  const chooser = document.createElement('input');
  chooser.type = 'file';
  chooser.accept = '.txt,text/plain';
  chooser.hidden = true;
  work.spoken.before(chooser);
  work.busyButtons.push(openButton);
  /** @type {ReturnType<typeof setTimeout>|undefined} the picture's paint waiting for its task */
  let paintLater;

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
  work.runButton.addEventListener('click', replay);
  work.showState();

  /** A file's text in the box, the box focused for Replay. @param {Promise<string>|null} text */
  async function takeText(text) {
    if (!text) return;
    memo.value = await text;
    memo.dispatchEvent(new Event('input', { bubbles: true }));
    memo.focus();
  }

  /** @param {FromPool} message */
  function receive(message) {
    switch (message.type) {
      case 'begun':
        work.begun();
        work.bar.max = Math.max(1, message.count);
        document.documentElement.dataset.poolWorkers = String(message.workers);
        show(message, true);
        work.say(message.progress);
        work.showState();
        break;
      case 'progress':
        show(message, true);
        work.sayNowAndThen(message.progress);
        break;
      case 'ended':
        show(message);
        work.ended(message.progress);
        if (message.error) host.showError(message.error);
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
    work.progress(pool.done, pool.progress);
    fillTable(table, pool.table);
    if (!pool.ops) return;
    picture.drawing = pool.ops;
    picture.setAttribute('aria-description', pool.description);
    clearTimeout(paintLater);
    // A blank picture (a replay's start) needs no canvas made anew for it.
    if (pool.ops.length === 0) picture.getContext('2d')?.clearRect(0, 0, picture.width, picture.height);
    else if (later) paintLater = setTimeout(() => host.paint(picture, picture.drawing ?? []));
    else host.paint(picture, pool.ops);
  }

  /** Replays the box's links. */
  function replay() {
    if (work.going || !work.ready) return;
    work.send({ type: 'begin', text: memo.value, scalable: host.scalable() });
  }

  return {
    /** Opens the panel, the box focused. */
    open() {
      work.startWorkers(receive);
      panel.open('Memo1');
    },
    isOpen: () => panel.isOpen(),
    /** The screen's pixels changed: the picture is drawn again for them. */
    refit: () => work.refit(host.scalable()),
  };
}

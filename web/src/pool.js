// The Class Experiment's replay, away from the page, in one of two parts as
// Repeat Run's (sharedWork.js holds what the two share): the coordinator reads the class's links into
// its pool and adds every replayed run in order; helpers, each a worker with
// its own module that read the same links, replay the runs it hands out in
// small batches, so the pool is that of one worker adding them all. Without
// helpers (a one-core machine) the coordinator replays them itself, in
// slices that let Stop in.
import createKirvoModule from '../core/kirvo_module.mjs';
import { SharedWork } from './sharedWork.js';

/** @typedef {import('./messages.js').ToPool} ToPool */
/** @typedef {import('./messages.js').FromPool} FromPool */
/** @typedef {import('./messages.js').ToPoolHelper} ToPoolHelper */
/** @typedef {import('./messages.js').PoolState} PoolState */

/** Least time between two progress messages, ms: each carries the table. */
const progressMilliseconds = 250;
/** Least time between two pictures while the replay goes on, ms: painting one costs the page a few frames. */
const pictureMilliseconds = 2000;

const m = await createKirvoModule();
const core = {
  setSeparator: m.cwrap('kirvo_set_separator', null, ['string']),
  begin: m.cwrap('kirvo_pool_begin', 'number', ['string']),
  advance: m.cwrap('kirvo_pool_advance', 'number', ['number']),
  run: m.cwrap('kirvo_pool_run', 'string', ['number']),
  add: m.cwrap('kirvo_pool_add', 'number', ['string']),
  done: m.cwrap('kirvo_pool_done', 'number', []),
  count: m.cwrap('kirvo_pool_count', 'number', []),
  progress: m.cwrap('kirvo_pool_progress', 'string', ['number']),
  table: m.cwrap('kirvo_pool_table', 'string', []),
  picture: m.cwrap('kirvo_pool_picture', 'string', ['number', 'number']),
  description: m.cwrap('kirvo_pool_description', 'string', ['number']),
  csv: m.cwrap('kirvo_pool_csv', 'string', []),
  notes: m.cwrap('kirvo_pool_notes', 'string', []),
  errorMessage: m.cwrap('kirvo_error_message', 'string', []),
};

/** @param {FromPool} message */
function post(message) {
  /** @type {any} */ (self).postMessage(message);
}

/** The face the last pool's picture was measured in. */
let lastScalable = 0;
/** When the replay going on last sent its picture, ms (performance.now()). */
let drawn = 0;

const work = new SharedWork(core, {
  item: 'run',
  mostPerBatch: 100,
  progressMilliseconds,
  beginHelper: (/** @type {Extract<ToPoolHelper, {type: 'begin'}>} */ message) => {
    core.begin(message.text);
    return true;
  },
  // The table each time and, less often, the picture so far.
  progress: (seconds, now) => {
    const drawing = now - drawn >= pictureMilliseconds;
    if (drawing) drawn = now;
    post({ type: 'progress', ...poolState(true, seconds, drawing) });
  },
  end: (stopped, error, seconds) => post({ type: 'ended', stopped, error, notes: core.notes(), ...poolState(false, seconds) }),
});

/**
 * The pool as it stands: progress, table and, when asked, the picture.
 * @param {boolean} running @param {number} seconds since the replay began @param {boolean} withPicture
 * @returns {PoolState}
 */
function poolState(running, seconds, withPicture = true) {
  const flag = running ? 1 : 0;
  return {
    done: core.done(), count: core.count(), progress: core.progress(seconds), table: JSON.parse(core.table()),
    ops: withPicture ? JSON.parse(core.picture(lastScalable, flag) || '[]') : null,
    description: withPicture ? core.description(flag) : '',
  };
}

/** Reads the links and begins replaying them, alone or with the helpers. @param {Extract<ToPool, {type: 'begin'}>} message */
function beginPool(message) {
  if (work.busy) return;
  const count = core.begin(message.text);
  lastScalable = message.scalable;
  const id = work.open(count);
  drawn = performance.now();
  // Blank until the first picture: painting a picture costs the page most at the start, when it lays out the table.
  post({ type: 'begun', workers: work.workers(), ...poolState(true, work.elapsed(), false), ops: [] });
  if (count === 0) {
    work.end(false, '');
    return;
  }
  /** @type {ToPoolHelper} */
  const hello = { type: 'begin', id, text: message.text };
  work.start(hello);
}

self.onmessage = (/** @type {MessageEvent<ToPool | {type: 'serve', port: MessagePort}>} */ event) => {
  const message = event.data;
  if (work.take(message)) return;
  switch (message.type) {
    case 'begin':
      beginPool(message);
      break;
    case 'picture':
      lastScalable = message.scalable;
      post({ type: 'picture', ops: JSON.parse(core.picture(message.scalable, work.busy ? 1 : 0) || '[]') });
      break;
    case 'csv':
      post({ type: 'csv', csv: core.csv() });
      break;
  }
};

post({ type: 'ready' });

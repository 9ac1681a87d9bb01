// The Class Experiment's replay, away from the page, in one of two parts as
// Repeat Run's (replicates.js): the coordinator reads the class's links into
// its pool and adds every replayed run in order; helpers, each a worker with
// its own module that read the same links, replay the runs it hands out in
// small batches, so the pool is that of one worker adding them all. Without
// helpers (a one-core machine) the coordinator replays them itself, in
// slices that let Stop in.
import createKirvoModule from '../core/kirvo_module.mjs';

/** @typedef {import('./messages.js').ToPool} ToPool */
/** @typedef {import('./messages.js').FromPool} FromPool */
/** @typedef {import('./messages.js').ToPoolHelper} ToPoolHelper */
/** @typedef {import('./messages.js').FromPoolHelper} FromPoolHelper */
/** @typedef {import('./messages.js').PoolState} PoolState */

/** Milliseconds of runs in one slice (alone) or one batch (with helpers). */
const sliceMilliseconds = 8;
const batchMilliseconds = 30;
/** Batches a helper holds at once: while it replays one, the next waits for it. */
const batchesInFlight = 2;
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

// ---- A helper: replays the batches it is handed ----

/** The pool this helper replays runs of; batches of another are left. */
let helping = -1;

/** Answers its coordinator over port. @param {MessagePort} port */
function help(port) {
  port.onmessage = (/** @type {MessageEvent<ToPoolHelper>} */ event) => {
    const message = event.data;
    /** @param {FromPoolHelper} answer */
    const answer = (answer) => port.postMessage(answer);
    if (message.type === 'hello') {
      core.setSeparator(message.decimal);
    } else if (message.type === 'begin') {
      core.begin(message.text);
      helping = message.id;
    } else if (message.type === 'batch' && message.id === helping) {
      const start = performance.now();
      const results = [];
      for (let k = message.first; k <= message.last; ++k) {
        const result = core.run(k);
        if (result === '') {
          answer({ type: 'failed', id: message.id, message: core.errorMessage() });
          return;
        }
        results.push(result);
      }
      answer({ type: 'results', id: message.id, first: message.first, results, milliseconds: performance.now() - start });
    }
  };
}

// ---- The coordinator: holds the pool, hands out batches, adds in order ----

/** @typedef {{port: MessagePort, batches: number}} Helper a helper and the batches it holds */
/** @type {Helper[]} */
const helpers = [];
let decimal = '.';

/**
 * The replay going on; null when none goes on.
 * @type {{id: number, count: number, next: number, started: number, posted: number, drawn: number, perRun: number,
 *   waiting: Map<number, string[]>, scalable: number}|null}
 */
let going = null;
/** The last pool's number. */
let pools = 0;
/** The face the last pool's picture was measured in. */
let lastScalable = 0;
/** Slices of a replay run here give way to messages through this. */
const yielder = new MessageChannel();
yielder.port1.onmessage = () => slice();

/** Seconds since the replay began. */
function elapsed() {
  return going ? (performance.now() - going.started) / 1000 : 0;
}

/**
 * The pool as it stands: progress, table and, when asked, the picture.
 * @param {boolean} running @param {boolean} drawn whether with the picture
 * @returns {PoolState}
 */
function poolState(running, drawn = true) {
  const flag = running ? 1 : 0;
  return {
    done: core.done(), count: core.count(), progress: core.progress(elapsed()), table: JSON.parse(core.table()),
    ops: drawn ? JSON.parse(core.picture(lastScalable, flag) || '[]') : null,
    description: drawn ? core.description(flag) : '',
  };
}

/** Reads the links and begins replaying them, alone or with the helpers. @param {Extract<ToPool, {type: 'begin'}>} message */
function beginPool(message) {
  if (going) return;
  const count = core.begin(message.text);
  lastScalable = message.scalable;
  going = { id: ++pools, count, next: 1, started: performance.now(), posted: 0, drawn: performance.now(), perRun: 0,
    waiting: new Map(), scalable: message.scalable };
  // Blank until the first picture: painting a picture costs the page most at the start, when it lays out the table.
  post({ type: 'begun', workers: Math.max(1, helpers.length), ...poolState(true, false), ops: [] });
  if (count === 0) {
    end(false, '');
    return;
  }
  if (helpers.length === 0) {
    slice();
    return;
  }
  for (const helper of helpers) {
    helper.batches = 0;
    /** @type {ToPoolHelper} */
    const hello = { type: 'begin', id: going.id, text: message.text };
    helper.port.postMessage(hello);
  }
  handOut();
}

/** Replays runs here for a slice, then lets messages in (Stop) before the next. */
function slice() {
  if (!going) return;
  const start = performance.now();
  let status = 0;
  while (status === 0 && performance.now() - start < sliceMilliseconds) status = core.advance(1);
  if (status === 0) {
    progress();
    yielder.port2.postMessage(null);
    return;
  }
  end(false, status < 0 ? core.errorMessage() : '');
}

/** Hands batches to the helpers with room for one, in replay order. */
function handOut() {
  if (!going) return;
  // About batchMilliseconds of work each, once a run's time is known: one run at first.
  const size = going.perRun > 0 ? Math.max(1, Math.min(100, Math.round(batchMilliseconds / going.perRun))) : 1;
  while (going.next <= going.count) {
    const helper = helpers.filter((h) => h.batches < batchesInFlight).sort((a, b) => a.batches - b.batches)[0];
    if (!helper) break;
    const last = Math.min(going.count, going.next + size - 1);
    /** @type {ToPoolHelper} */
    const batch = { type: 'batch', id: going.id, first: going.next, last };
    helper.port.postMessage(batch);
    helper.batches += 1;
    going.next = last + 1;
  }
}

/**
 * A helper's answer: its runs wait until every run before them is added; a
 * failure ends the replay with its message.
 * @param {Helper} helper
 * @param {FromPoolHelper} message
 */
function fromHelper(helper, message) {
  if (!going || message.id !== going.id) return;
  if (message.type === 'failed') {
    end(false, message.message);
    return;
  }
  helper.batches -= 1;
  const per = message.milliseconds / message.results.length;
  going.perRun = going.perRun > 0 ? 0.7 * going.perRun + 0.3 * per : per;
  going.waiting.set(message.first, message.results);
  for (let next = going.waiting.get(core.done() + 1); next; next = going.waiting.get(core.done() + 1)) {
    going.waiting.delete(core.done() + 1);
    for (const result of next) {
      if (core.add(result) !== 1) throw new Error(`run ${core.done() + 1}: a result out of order`);
    }
  }
  if (core.done() === going.count) {
    end(false, '');
    return;
  }
  progress();
  handOut();
}

/** Tells the page how far the replay is, now and then, with the table and, less often, the picture so far. */
function progress() {
  if (!going || performance.now() - going.posted < progressMilliseconds) return;
  going.posted = performance.now();
  const drawn = going.posted - going.drawn >= pictureMilliseconds;
  if (drawn) going.drawn = going.posted;
  post({ type: 'progress', ...poolState(true, drawn) });
}

/**
 * Ends the replay: the runs added so far (1..k, in order) are the pool's;
 * batches still out are left to finish unheard.
 * @param {boolean} stopped whether Stop ended it
 * @param {string} error a failure's message, '' for none
 */
function end(stopped, error) {
  if (!going) return;
  const state = poolState(false);
  going = null;
  post({ type: 'ended', stopped, error, notes: core.notes(), ...state });
}

self.onmessage = (/** @type {MessageEvent<ToPool | {type: 'serve', port: MessagePort}>} */ event) => {
  const message = event.data;
  switch (message.type) {
    case 'serve':
      help(message.port);
      break;
    case 'hello':
      decimal = message.decimal;
      core.setSeparator(decimal);
      break;
    case 'helpers':
      for (const port of message.ports) {
        const helper = { port, batches: 0 };
        helpers.push(helper);
        port.onmessage = (/** @type {MessageEvent<FromPoolHelper>} */ e) => fromHelper(helper, e.data);
        /** @type {ToPoolHelper} */
        const hello = { type: 'hello', decimal };
        port.postMessage(hello);
      }
      break;
    case 'begin':
      beginPool(message);
      break;
    case 'stop':
      end(true, '');
      break;
    case 'picture':
      lastScalable = message.scalable;
      post({ type: 'picture', ops: JSON.parse(core.picture(message.scalable, going ? 1 : 0) || '[]') });
      break;
    case 'csv':
      post({ type: 'csv', csv: core.csv() });
      break;
  }
};

post({ type: 'ready' });

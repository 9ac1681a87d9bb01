// Repeat Run's experiment, away from the page, in one of two parts. The
// coordinator holds the experiment and adds every result in replicate order;
// helpers, each a worker with its own module, run the replicates it hands
// out in small batches over their own channels, so the results, and so the
// summary and the CSV, are those of one worker adding them all. Without
// helpers (a one-core machine) the coordinator runs them itself, in slices
// that let Stop in.
import createKirvoModule from '../core/kirvo_module.mjs';

/** @typedef {import('./messages.js').ToCoordinator} ToCoordinator */
/** @typedef {import('./messages.js').FromCoordinator} FromCoordinator */
/** @typedef {import('./messages.js').ToHelper} ToHelper */
/** @typedef {import('./messages.js').FromHelper} FromHelper */

/** Milliseconds of replicates in one slice (alone) or one batch (with helpers). */
const sliceMilliseconds = 8;
const batchMilliseconds = 30;
/** Batches a helper holds at once: while it runs one, the next waits for it. */
const batchesInFlight = 2;
/** Least time between two progress messages, ms. */
const progressMilliseconds = 100;

const m = await createKirvoModule();
const core = {
  setText: m.cwrap('kirvo_set_text', null, ['number', 'string']),
  setSeparator: m.cwrap('kirvo_set_separator', null, ['string']),
  begin: m.cwrap('kirvo_replicates_begin', 'number', ['string', 'string']),
  advance: m.cwrap('kirvo_replicates_advance', 'number', ['number']),
  run: m.cwrap('kirvo_replicate_run', 'string', ['number']),
  add: m.cwrap('kirvo_replicate_add', 'number', ['string']),
  done: m.cwrap('kirvo_replicates_done', 'number', []),
  count: m.cwrap('kirvo_replicates_count', 'number', []),
  seed: m.cwrap('kirvo_replicates_seed', 'string', []),
  progress: m.cwrap('kirvo_replicates_progress', 'string', ['number']),
  picture: m.cwrap('kirvo_replicates_picture', 'string', ['number']),
  description: m.cwrap('kirvo_replicates_description', 'string', []),
  report: m.cwrap('kirvo_replicates_report', 'string', []),
  csv: m.cwrap('kirvo_replicates_csv', 'string', []),
  link: m.cwrap('kirvo_replicates_link', 'string', ['string']),
  command: m.cwrap('kirvo_replicates_command', 'string', []),
  errorMessage: m.cwrap('kirvo_error_message', 'string', []),
};

/** @param {FromCoordinator} message */
function post(message) {
  /** @type {any} */ (self).postMessage(message);
}

/**
 * Begins the experiment of texts in this module.
 * @param {string[]} texts the four boxes' texts
 * @param {string} count the replicates' text
 * @param {string} seed the base seed's text, '' from the clock
 */
function begin(texts, count, seed) {
  texts.forEach((text, i) => core.setText(i + 1, text));
  return core.begin(count, seed) === 1;
}

// ---- A helper: runs the batches it is handed ----

/** The experiment this helper runs replicates of; batches of another are left. */
let helping = -1;

/** Answers its coordinator over port. @param {MessagePort} port */
function help(port) {
  port.onmessage = (/** @type {MessageEvent<ToHelper>} */ event) => {
    const message = event.data;
    /** @param {FromHelper} answer */
    const answer = (answer) => port.postMessage(answer);
    if (message.type === 'hello') {
      core.setSeparator(message.decimal);
    } else if (message.type === 'begin') {
      helping = begin(message.texts, message.count, message.seed) ? message.id : -1;
      if (helping < 0) answer({ type: 'failed', id: message.id, message: core.errorMessage() });
    } else if (message.type === 'batch' && message.id === helping) {
      const start = performance.now();
      const results = [];
      for (let replicate = message.first; replicate <= message.last; ++replicate) {
        const result = core.run(replicate);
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

// ---- The coordinator: holds the experiment, hands out batches, adds in order ----

/** @typedef {{port: MessagePort, batches: number}} Helper a helper and the batches it holds */
/** @type {Helper[]} */
const helpers = [];
let decimal = '.';

/**
 * The experiment going on; null when none goes on.
 * @type {{id: number, count: number, next: number, started: number, posted: number,
 *   perReplicate: number, waiting: Map<number, string[]>, address: string, scalable: number}|null}
 */
let going = null;
/** The last experiment's number. */
let experiments = 0;
/** Slices of an experiment run here give way to messages through this. */
const yielder = new MessageChannel();
yielder.port1.onmessage = () => slice();

/** Seconds since the experiment began. */
function elapsed() {
  return going ? (performance.now() - going.started) / 1000 : 0;
}

/** Begins an experiment, alone or with the helpers. @param {Extract<ToCoordinator, {type: 'begin'}>} message */
function beginExperiment(message) {
  if (going) return;
  if (!begin(message.texts, message.count, message.seed)) {
    post({ type: 'error', message: core.errorMessage() });
    return;
  }
  const count = core.count();
  going = { id: ++experiments, count, next: 1, started: performance.now(), posted: 0,
    perReplicate: 0, waiting: new Map(), address: message.address, scalable: message.scalable };
  post({ type: 'begun', count, seed: core.seed(), progress: core.progress(0), workers: Math.max(1, helpers.length) });
  if (helpers.length === 0) {
    slice();
    return;
  }
  // The helpers begin the same experiment: the base seed as drawn here, not another from the clock.
  for (const helper of helpers) {
    helper.batches = 0;
    /** @type {ToHelper} */
    const hello = { type: 'begin', id: going.id, texts: message.texts, count: String(count), seed: core.seed() };
    helper.port.postMessage(hello);
  }
  handOut();
}

/** Runs replicates here for a slice, then lets messages in (Stop) before the next. */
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

/** Hands batches to the helpers with room for one, in replicate order. */
function handOut() {
  if (!going) return;
  // About batchMilliseconds of work each, once a replicate's time is known: one replicate at first.
  const size = going.perReplicate > 0 ? Math.max(1, Math.min(1000, Math.round(batchMilliseconds / going.perReplicate))) : 1;
  for (let free = true; free && going.next <= going.count;) {
    const helper = helpers.filter((h) => h.batches < batchesInFlight).sort((a, b) => a.batches - b.batches)[0];
    free = helper !== undefined;
    if (!helper) break;
    const last = Math.min(going.count, going.next + size - 1);
    /** @type {ToHelper} */
    const batch = { type: 'batch', id: going.id, first: going.next, last };
    helper.port.postMessage(batch);
    helper.batches += 1;
    going.next = last + 1;
  }
}

/**
 * A helper's answer: its results wait until every replicate before them is
 * added; a failure ends the experiment with its message.
 * @param {Helper} helper
 * @param {FromHelper} message
 */
function fromHelper(helper, message) {
  if (!going || message.id !== going.id) return;
  if (message.type === 'failed') {
    end(false, message.message);
    return;
  }
  helper.batches -= 1;
  const per = message.milliseconds / message.results.length;
  going.perReplicate = going.perReplicate > 0 ? 0.7 * going.perReplicate + 0.3 * per : per;
  going.waiting.set(message.first, message.results);
  for (let next = going.waiting.get(core.done() + 1); next; next = going.waiting.get(core.done() + 1)) {
    going.waiting.delete(core.done() + 1);
    for (const result of next) {
      if (core.add(result) !== 1) throw new Error(`replicate ${core.done() + 1}: a result out of order`);
    }
  }
  if (core.done() === going.count) {
    end(false, '');
    return;
  }
  progress();
  handOut();
}

/** Tells the page how far the experiment is, now and then. */
function progress() {
  if (!going || performance.now() - going.posted < progressMilliseconds) return;
  going.posted = performance.now();
  post({ type: 'progress', done: core.done(), count: going.count, progress: core.progress(elapsed()) });
}

/**
 * Ends the experiment: the replicates added so far (1..k, in order) are its
 * results; batches still out are left to finish unheard.
 * @param {boolean} stopped whether Stop ended it
 * @param {string} error a failure's message, '' for none
 */
function end(stopped, error) {
  if (!going) return;
  const { address, scalable } = going;
  const progressText = core.progress(elapsed());
  going = null;
  post({
    type: 'ended', stopped, error, done: core.done(), count: core.count(), progress: progressText,
    ops: JSON.parse(core.picture(scalable) || '[]'), description: core.description(), report: core.report(),
    link: core.link(address), command: core.command(),
  });
}

self.onmessage = (/** @type {MessageEvent<ToCoordinator | {type: 'serve', port: MessagePort}>} */ event) => {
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
        port.onmessage = (/** @type {MessageEvent<FromHelper>} */ e) => fromHelper(helper, e.data);
        /** @type {ToHelper} */
        const hello = { type: 'hello', decimal };
        port.postMessage(hello);
      }
      break;
    case 'begin':
      beginExperiment(message);
      break;
    case 'stop':
      end(true, '');
      break;
    case 'picture':
      post({ type: 'picture', ops: JSON.parse(core.picture(message.scalable) || '[]') });
      break;
    case 'csv':
      post({ type: 'csv', csv: core.csv() });
      break;
  }
};

post({ type: 'ready' });

// Repeat Run's experiment, away from the page, in one of two parts. The
// coordinator holds the experiment and adds every result in replicate order;
// helpers, each a worker with its own module, run the replicates it hands
// out in small batches over their own channels, so the results, and so the
// summary and the CSV, are those of one worker adding them all. Without
// helpers (a one-core machine) the coordinator runs them itself, in slices
// that let Stop in. sharedWork.js holds what Class Experiment shares of this.
import createKirvoModule from '../core/kirvo_module.mjs';
import { SharedWork } from './sharedWork.js';

/** @typedef {import('./messages.js').ToCoordinator} ToCoordinator */
/** @typedef {import('./messages.js').FromCoordinator} FromCoordinator */
/** @typedef {import('./messages.js').ToHelper} ToHelper */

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

/**
 * The experiment going on or last ended: the page's address for its link and
 * the face its picture is measured in (1 scalable).
 */
let experiment = { address: '', scalable: 0 };

const work = new SharedWork(core, {
  item: 'replicate',
  mostPerBatch: 1000,
  progressMilliseconds,
  beginHelper: (/** @type {Extract<ToHelper, {type: 'begin'}>} */ message) => begin(message.texts, message.count, message.seed),
  progress: (seconds) => post({ type: 'progress', done: core.done(), count: core.count(), progress: core.progress(seconds) }),
  end: (stopped, error, seconds) => post({
    type: 'ended', stopped, error, done: core.done(), count: core.count(), progress: core.progress(seconds),
    ops: JSON.parse(core.picture(experiment.scalable) || '[]'), description: core.description(), report: core.report(),
    link: core.link(experiment.address), command: core.command(),
  }),
});

/** Begins an experiment, alone or with the helpers. @param {Extract<ToCoordinator, {type: 'begin'}>} message */
function beginExperiment(message) {
  if (work.busy) return;
  if (!begin(message.texts, message.count, message.seed)) {
    post({ type: 'error', message: core.errorMessage() });
    return;
  }
  const count = core.count();
  experiment = { address: message.address, scalable: message.scalable };
  const id = work.open(count);
  post({ type: 'begun', count, seed: core.seed(), progress: core.progress(0), workers: work.workers() });
  // The helpers begin the same experiment: the base seed as drawn here, not another from the clock.
  /** @type {ToHelper} */
  const hello = { type: 'begin', id, texts: message.texts, count: String(count), seed: core.seed() };
  work.start(hello);
}

self.onmessage = (/** @type {MessageEvent<ToCoordinator | {type: 'serve', port: MessagePort}>} */ event) => {
  const message = event.data;
  if (work.take(message)) return;
  switch (message.type) {
    case 'begin':
      beginExperiment(message);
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

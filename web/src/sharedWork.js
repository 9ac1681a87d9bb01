// Work of many numbered items (Repeat Run's replicates, a class's replayed
// runs) shared among worker helpers, in one of two parts. The coordinator
// hands out batches in item order and adds every result in that order, so
// what it holds is what one worker adding them all would hold; a helper runs
// the batches it is handed with its own module. Without helpers (a one-core
// machine) the coordinator runs the items itself, in slices that let Stop in.
// The feature keeps its module calls and its messages; this keeps the rest.

/** Milliseconds of items in one slice (alone) or one batch (with helpers). */
const sliceMilliseconds = 8;
const batchMilliseconds = 30;
/** Batches a helper holds at once: while it runs one, the next waits for it. */
const batchesInFlight = 2;

/**
 * A coordinator's word to a helper: the feature's begin carries its own fields besides these.
 * @typedef {{type: 'hello', decimal: string}
 *   | {type: 'begin', id: number}
 *   | {type: 'batch', id: number, first: number, last: number}} ToWorkHelper
 */
/**
 * A helper's answer: items first.. in order, or a failure's message.
 * @typedef {{type: 'results', id: number, first: number, results: string[], milliseconds: number}
 *   | {type: 'failed', id: number, message: string}} FromWorkHelper
 */
/**
 * The messages the coordinator takes for the feature.
 * @typedef {{type: 'serve', port: MessagePort} | {type: 'hello', decimal: string}
 *   | {type: 'helpers', ports: MessagePort[]} | {type: 'stop'}} WorkMessage
 */

/**
 * What the work needs of the feature's module.
 * @typedef {object} WorkCore
 * @property {(decimal: string) => void} setSeparator the decimal separator of the texts it makes
 * @property {(items: number) => number} advance runs and adds the next items here: 0 while some remain,
 *   1 once all are added, negative on a failure
 * @property {(item: number) => string} run item's result (1-based), '' on a failure
 * @property {(result: string) => number} add adds the result of the item after done(): 1 when taken
 * @property {() => number} done the items added so far, 0..count
 * @property {() => string} errorMessage the last failure's message
 */

/**
 * What the feature does at the work's turns.
 * @typedef {object} WorkFeature
 * @property {string} item the name of one item in an error ('replicate', 'run')
 * @property {number} mostPerBatch most items in one batch, >= 1
 * @property {number} progressMilliseconds least time between two progress messages, ms
 * @property {(message: any) => boolean} beginHelper begins, in a helper, the work of a coordinator's
 *   'begin' message: false (the module's error message then stands) on a failure
 * @property {(seconds: number, now: number) => void} progress tells the page how far the work is,
 *   seconds since it began, now its performance.now()
 * @property {(stopped: boolean, error: string, seconds: number) => void} end tells the page the work ended:
 *   by Stop, with a failure's message ('' for none), seconds after it began
 */

/**
 * Answers a coordinator over port as one of its helpers.
 * @param {MessagePort} port @param {WorkCore} core @param {WorkFeature} feature
 */
function help(port, core, feature) {
  /** The work this helper runs items of; batches of another are left. */
  let helping = -1;
  port.onmessage = (/** @type {MessageEvent<ToWorkHelper>} */ event) => {
    const message = event.data;
    /** @param {FromWorkHelper} answer */
    const answer = (answer) => port.postMessage(answer);
    if (message.type === 'hello') {
      core.setSeparator(message.decimal);
    } else if (message.type === 'begin') {
      helping = feature.beginHelper(message) ? message.id : -1;
      if (helping < 0) answer({ type: 'failed', id: message.id, message: core.errorMessage() });
    } else if (message.type === 'batch' && message.id === helping) {
      answer(runBatch(core, message));
    }
  };
}

/**
 * Runs a batch's items in order: their results, or the first failure.
 * @param {WorkCore} core @param {Extract<ToWorkHelper, {type: 'batch'}>} batch
 * @returns {FromWorkHelper}
 */
function runBatch(core, batch) {
  const start = performance.now();
  const results = [];
  for (let item = batch.first; item <= batch.last; ++item) {
    const result = core.run(item);
    if (result === '') return { type: 'failed', id: batch.id, message: core.errorMessage() };
    results.push(result);
  }
  return { type: 'results', id: batch.id, first: batch.first, results, milliseconds: performance.now() - start };
}

/** @typedef {{port: MessagePort, batches: number}} Helper a helper and the batches it holds, 0..batchesInFlight */

/** One coordinator's shared work: at most one piece of work goes on at a time. */
export class SharedWork {
  /** @param {WorkCore} core @param {WorkFeature} feature */
  constructor(core, feature) {
    /** The feature's module. */
    this.core = core;
    /** The feature's turns. */
    this.feature = feature;
    /** @type {Helper[]} the helpers joined to this coordinator */
    this.helpers = [];
    /** The decimal separator the page asked for. */
    this.decimal = '.';
    /**
     * The work going on, null when none goes on: its number, items, the next to hand out, when it began
     * and last told its progress (ms), the time one item takes (ms, 0 until known), results waiting by first item.
     * @type {{id: number, count: number, next: number, started: number, posted: number, perItem: number,
     *   waiting: Map<number, string[]>}|null}
     */
    this.going = null;
    /** The last work's number. */
    this.last = 0;
    /** Slices of work run here give way to messages through this; made at the first slice. */
    /** @type {MessageChannel|null} */
    this.yielder = null;
  }

  /** Whether work goes on. */
  get busy() {
    return this.going !== null;
  }

  /** Seconds since the work began, 0 when none goes on. */
  elapsed() {
    return this.going ? (performance.now() - this.going.started) / 1000 : 0;
  }

  /** The workers this work runs on, >= 1. */
  workers() {
    return Math.max(1, this.helpers.length);
  }

  /**
   * Takes the coordinator's messages that are the same for every feature.
   * @param {WorkMessage | {type: string}} message
   * @returns {boolean} whether it was one of them
   */
  take(message) {
    const m = /** @type {WorkMessage} */ (message);
    switch (m.type) {
      case 'serve':
        help(m.port, this.core, this.feature);
        return true;
      case 'hello':
        this.decimal = m.decimal;
        this.core.setSeparator(m.decimal);
        return true;
      case 'helpers':
        for (const port of m.ports) this.join(port);
        return true;
      case 'stop':
        this.end(true, '');
        return true;
    }
    return false;
  }

  /** Joins a helper over port. @param {MessagePort} port */
  join(port) {
    const helper = { port, batches: 0 };
    this.helpers.push(helper);
    port.onmessage = (/** @type {MessageEvent<FromWorkHelper>} */ e) => this.fromHelper(helper, e.data);
    /** @type {ToWorkHelper} */
    const hello = { type: 'hello', decimal: this.decimal };
    port.postMessage(hello);
  }

  /**
   * Work of count items begun in this module: its number, for the helpers' begin.
   * @param {number} count items, >= 0
   */
  open(count) {
    this.going = { id: ++this.last, count, next: 1, started: performance.now(), posted: 0, perItem: 0, waiting: new Map() };
    return this.going.id;
  }

  /**
   * Starts the opened work's items: here, or on the helpers, each told to begin it first.
   * @param {Extract<ToWorkHelper, {type: 'begin'}>} begin the helpers' begin, with the feature's fields
   */
  start(begin) {
    if (!this.going) return;
    if (this.helpers.length === 0) {
      this.slice();
      return;
    }
    for (const helper of this.helpers) {
      helper.batches = 0;
      helper.port.postMessage(begin);
    }
    this.handOut();
  }

  /** Runs items here for a slice, then lets messages in (Stop) before the next. */
  slice() {
    if (!this.going) return;
    const start = performance.now();
    let status = 0;
    while (status === 0 && performance.now() - start < sliceMilliseconds) status = this.core.advance(1);
    if (status === 0) {
      this.progress();
      if (!this.yielder) {
        this.yielder = new MessageChannel();
        this.yielder.port1.onmessage = () => this.slice();
      }
      this.yielder.port2.postMessage(null);
      return;
    }
    this.end(false, status < 0 ? this.core.errorMessage() : '');
  }

  /** The items in the next batch: about batchMilliseconds of work once an item's time is known, one at first. */
  batchSize() {
    const per = this.going?.perItem ?? 0;
    return per > 0 ? Math.max(1, Math.min(this.feature.mostPerBatch, Math.round(batchMilliseconds / per))) : 1;
  }

  /** Hands batches to the helpers with room for one, in item order. */
  handOut() {
    const going = this.going;
    if (!going) return;
    const size = this.batchSize();
    while (going.next <= going.count) {
      const helper = this.helpers.filter((h) => h.batches < batchesInFlight).sort((a, b) => a.batches - b.batches)[0];
      if (!helper) break;
      const last = Math.min(going.count, going.next + size - 1);
      /** @type {ToWorkHelper} */
      const batch = { type: 'batch', id: going.id, first: going.next, last };
      helper.port.postMessage(batch);
      helper.batches += 1;
      going.next = last + 1;
    }
  }

  /**
   * A helper's answer: its results wait until every item before them is
   * added; a failure ends the work with its message.
   * @param {Helper} helper @param {FromWorkHelper} message
   */
  fromHelper(helper, message) {
    const going = this.going;
    if (!going || message.id !== going.id) return;
    if (message.type === 'failed') {
      this.end(false, message.message);
      return;
    }
    helper.batches -= 1;
    const per = message.milliseconds / message.results.length;
    going.perItem = going.perItem > 0 ? 0.7 * going.perItem + 0.3 * per : per;
    going.waiting.set(message.first, message.results);
    this.addWaiting(going.waiting);
    if (this.core.done() === going.count) {
      this.end(false, '');
      return;
    }
    this.progress();
    this.handOut();
  }

  /** Adds the waiting results that come next, in item order. @param {Map<number, string[]>} waiting */
  addWaiting(waiting) {
    const core = this.core;
    for (let next = waiting.get(core.done() + 1); next; next = waiting.get(core.done() + 1)) {
      waiting.delete(core.done() + 1);
      for (const result of next) {
        if (core.add(result) !== 1) throw new Error(`${this.feature.item} ${core.done() + 1}: a result out of order`);
      }
    }
  }

  /** Tells the page how far the work is, at most once in the feature's progress time. */
  progress() {
    const going = this.going;
    if (!going || performance.now() - going.posted < this.feature.progressMilliseconds) return;
    going.posted = performance.now();
    this.feature.progress(this.elapsed(), going.posted);
  }

  /**
   * Ends the work: the items added so far (1..k, in order) are its results;
   * batches still out are left to finish unheard.
   * @param {boolean} stopped whether Stop ended it
   * @param {string} error a failure's message, '' for none
   */
  end(stopped, error) {
    if (!this.going) return;
    const seconds = this.elapsed();
    this.going = null;
    this.feature.end(stopped, error, seconds);
  }
}

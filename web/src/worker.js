// The run, away from the page: the core module runs generations in slices of
// a few milliseconds and posts the plot's new pixels after each, so the page
// draws at its own frame rate and answers input while a run goes on; a
// message between slices stops the run. A second instance follows the run
// for the Compare with Theory panel: it makes the same run again (the same
// texts and seed give the same draws) up to the generation the page has
// drawn, so the theory's picture, whose exact chain may cost milliseconds a
// generation, is computed beside the run, never in its way.
import createKirvoModule from '../core/kirvo_module.mjs';
import qrcode from '../vendor/qrcode-generator.mjs';
import { qrModules } from './qrModules.js';

/** @typedef {import('./messages.js').ToWorker} ToWorker */
/** @typedef {import('./messages.js').FromWorker} FromWorker */

/** Milliseconds of generations between two posts of pixels. */
const sliceMilliseconds = 8;

const m = await createKirvoModule();

const core = {
  setText: m.cwrap('kirvo_set_text', null, ['number', 'string']),
  setSeparator: m.cwrap('kirvo_set_separator', null, ['string']),
  setGroupSeparator: m.cwrap('kirvo_set_group_separator', null, ['string']),
  begin: m.cwrap('kirvo_begin', 'number', ['string']),
  advance: m.cwrap('kirvo_advance', 'number', ['number']),
  stop: m.cwrap('kirvo_stop', null, []),
  readLink: m.cwrap('kirvo_read_link', 'number', ['string']),
  linkText: m.cwrap('kirvo_link_text', 'string', ['number']),
  linkSeed: m.cwrap('kirvo_link_seed', 'string', []),
  linkReplicates: m.cwrap('kirvo_link_replicates', 'string', []),
  theoryPicture: m.cwrap('kirvo_theory_picture', 'string', ['number']),
  theoryDescription: m.cwrap('kirvo_theory_description', 'string', []),
  announcement: m.cwrap('kirvo_run_end_announcement', 'string', ['number']),
  seed: m.cwrap('kirvo_seed', 'string', []),
  runLink: m.cwrap('kirvo_run_link', 'string', ['string']),
  pixelCount: m.cwrap('kirvo_pixel_count', 'number', []),
  pixels: m.cwrap('kirvo_pixels', 'number', []),
  takePieces: m.cwrap('kirvo_take_pieces', null, []),
  summaryText: m.cwrap('kirvo_summary_text', 'string', ['number']),
  plotDescription: m.cwrap('kirvo_plot_description', 'string', []),
  chartDescription: m.cwrap('kirvo_chart_description', 'string', []),
  plotFrame: m.cwrap('kirvo_plot_frame', 'string', ['number']),
  errorMessage: m.cwrap('kirvo_error_message', 'string', []),
  errorCaption: m.cwrap('kirvo_error_caption', 'string', []),
  windowLayout: m.cwrap('kirvo_window_layout', 'string', ['number']),
  pageChart: m.cwrap('kirvo_page_chart', 'string', ['number', 'number', 'number', 'number']),
  pageChartArea: m.cwrap('kirvo_page_chart_area', 'string', ['number', 'number', 'number', 'number']),
  setupLink: m.cwrap('kirvo_setup_link', 'string', ['string']),
  qrPicture: m.cwrap('kirvo_qr_picture', 'string', ['string', 'number', 'number']),
  codeNote: m.cwrap('kirvo_code_note', 'string', ['string']),
  pageChartDrag: m.cwrap('kirvo_page_chart_drag', 'number',
    ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number']),
};

/** Whether a run goes on; cleared by a stop. */
let running = false;
/** Generations the run has made so far. */
let generation = 0;
/** Messages that slices give way to. */
const yielder = new MessageChannel();
yielder.port1.onmessage = () => slice();

/** @param {FromWorker} message @param {Transferable[]} [transfer] */
function post(message, transfer = []) {
  /** @type {any} */ (self).postMessage(message, transfer);
}

/** The pixels set since the last post, taken from the core. */
function takePixels() {
  const count = core.pixelCount();
  const pixels = new Int32Array(m.HEAP32.buffer, core.pixels(), count * 2).slice();
  core.takePieces();
  return pixels;
}

/** Runs generations for a slice, posts their pixels, and goes on or ends. */
function slice() {
  if (!running) return;
  const start = performance.now();
  let status = 0;
  while (status === 0 && performance.now() - start < sliceMilliseconds) {
    status = core.advance(1);
    if (status >= 0) ++generation;
  }
  const pixels = takePixels();
  post({ type: 'pixels', pixels, generation }, [pixels.buffer]);
  if (status === 0) {
    yielder.port2.postMessage(null);
    return;
  }
  running = false;
  post({ type: 'done', error: status < 0 ? core.errorMessage() : '', generation, ...shown(false) });
}

/**
 * What the window shows of the run that ended, was stopped or failed: its
 * summary, descriptions and announcement, from the same generation.
 * @param {boolean} stopped whether the user stopped it
 */
function shown(stopped) {
  return {
    summary: [0, 1, 2, 3].map((i) => core.summaryText(i)),
    plotDescription: core.plotDescription(),
    chartDescription: core.chartDescription(),
    announcement: core.announcement(stopped ? 1 : 0),
  };
}

/**
 * A run link's fragment read over the boxes' texts, as every window reads it.
 * @param {string} fragment
 * @param {string[]} texts the boxes' texts now
 */
function readLink(fragment, texts) {
  texts.forEach((text, i) => core.setText(i + 1, text));
  const status = core.readLink(fragment);
  if (status < 0) return { error: core.errorMessage(), texts, seed: '', replicates: '' };
  return { error: '', texts: [1, 2, 3, 4].map((box) => core.linkText(box)), seed: status > 0 ? core.linkSeed() : '',
    replicates: core.linkReplicates() };
}

/** The theory's picture of the run begun last as it stands, and its description. @param {number} scalable */
function theory(scalable) {
  const ops = core.theoryPicture(scalable);
  return { ops: ops === '' ? [] : JSON.parse(ops), description: core.theoryDescription() };
}

/** Least time between two theory pictures of a run followed, ms. */
const pictureMilliseconds = 100;

/**
 * The run the follower makes again: its texts and seed, the generation it
 * has reached and the one the page has drawn, the page's number for the
 * run, the share of its time it works, whether a slice is due, and when
 * and at which generation it last drew the theory; null before the first.
 * @type {{key: string, reached: number, wanted: number, scalable: number, run: number, pace: number,
 *   due: boolean, drawnAt: number, drawn: number}|null}
 */
let followed = null;
/** Slices of the followed run give way to messages through this. */
const follower = new MessageChannel();
follower.port1.onmessage = () => follow();

/**
 * Follows a run to a generation: the same run made again when it is another
 * one (or the page asks for an earlier generation), then carried on.
 * @param {Extract<ToWorker, {type: 'follow'}>} message
 */
function followTo({ texts, seed, generation: wanted, scalable, run, pace }) {
  const key = JSON.stringify([texts, seed]);
  if (followed === null || followed.key !== key || wanted < followed.reached) {
    texts.forEach((text, i) => core.setText(i + 1, text));
    if (core.begin(seed) === 0) {
      post({ type: 'error', message: core.errorMessage() });
      return;
    }
    core.takePieces();
    followed = { key, reached: 0, wanted, scalable, run, pace, due: false, drawnAt: 0, drawn: -1 };
  }
  // A new face or a new run's number asks for the picture again.
  if (followed.scalable !== scalable || followed.run !== run) followed.drawn = -1;
  Object.assign(followed, { wanted, scalable, run, pace });
  if (!followed.due) follow();
}

/**
 * Carries the followed run on for a slice toward the generation drawn,
 * posting the theory's picture now and then on the way and once there.
 */
function follow() {
  if (followed === null) return;
  followed.due = false;
  const start = performance.now();
  let status = 0;
  while (followed.reached < followed.wanted && status === 0 && performance.now() - start < sliceMilliseconds) {
    status = core.advance(1);
    core.takePieces();
    if (status >= 0) ++followed.reached;
  }
  // A run over or failed has no further generation to make.
  if (status !== 0) followed.wanted = followed.reached;
  const there = followed.reached >= followed.wanted;
  if (followed.drawn !== followed.reached && (there || performance.now() - followed.drawnAt >= pictureMilliseconds)) {
    followed.drawnAt = performance.now();
    followed.drawn = followed.reached;
    post({ type: 'theory', ...theory(followed.scalable), generation: followed.reached, run: followed.run });
  }
  if (there) return;
  followed.due = true;
  // Below full pace it rests between slices, leaving the cores to the run it follows.
  if (followed.pace < 1) setTimeout(follow, (performance.now() - start) * (1 / Math.max(followed.pace, 0.05) - 1));
  else follower.port2.postMessage(null);
}

/** The chart as drawn now, with its plotting area. @param {{width: number, height: number, scalable: number, panel: number}} c */
function chart({ width, height, scalable, panel }) {
  return {
    ops: JSON.parse(core.pageChart(width, height, scalable, panel)),
    area: JSON.parse(core.pageChartArea(width, height, scalable, panel)),
  };
}

/**
 * The setup link of texts (no seed) to the page at address, its QR code in
 * a square of side pixels and the lines that say when other devices cannot
 * open it. The boxes' texts the next run reads are set again when it begins.
 * @param {Extract<ToWorker, {type: 'code'}>} message
 */
function setupCode({ texts, address, side }) {
  texts.forEach((text, i) => core.setText(i + 1, text));
  const link = core.setupLink(address);
  const note = JSON.parse(core.codeNote(address));
  try {
    const { size, modules } = qrModules(qrcode, link);
    const ops = core.qrPicture(modules, size, side);
    return { link, ops: ops === '' ? [] : JSON.parse(ops), note, error: ops === '' ? core.errorMessage() : '' };
  } catch (error) {
    // A link longer than the largest symbol holds: the library's words.
    return { link, ops: [], note, error: String(error) };
  }
}

self.onmessage = (/** @type {MessageEvent<ToWorker>} */ event) => {
  const message = event.data;
  switch (message.type) {
    case 'hello':
      core.setSeparator(message.decimal);
      core.setGroupSeparator(message.group);
      post({
        type: 'ready',
        main: JSON.parse(core.windowLayout(1)),
        help: JSON.parse(core.windowLayout(2)),
        theory: JSON.parse(core.windowLayout(3)),
        repeat: JSON.parse(core.windowLayout(4)),
        classes: JSON.parse(core.windowLayout(5)),
        code: JSON.parse(core.windowLayout(6)),
        errorCaption: core.errorCaption(),
        plotDescription: core.plotDescription(),
        chartDescription: core.chartDescription(),
      });
      break;
    case 'run':
      if (running) return;
      message.texts.forEach((text, i) => core.setText(i + 1, text));
      if (core.begin(message.seed) === 0) {
        post({ type: 'error', message: core.errorMessage() });
        return;
      }
      running = true;
      generation = 0;
      post({
        type: 'begun',
        texts: message.texts,
        seed: core.seed(),
        fragment: core.runLink(''),
        frame: [JSON.parse(core.plotFrame(0)), JSON.parse(core.plotFrame(1))],
      });
      slice();
      break;
    case 'stop': {
      if (!running) return;
      running = false;
      core.stop();
      const pixels = takePixels();
      post({ type: 'stopped', pixels, generation, ...shown(true) }, [pixels.buffer]);
      break;
    }
    case 'link':
      post({ type: 'link', ...readLink(message.fragment, message.texts) });
      break;
    case 'follow':
      followTo(message);
      break;
    case 'chart':
      post({ type: 'chart', ...chart(message) });
      break;
    // The chart for the printed picture, on the light panel whatever the screen's: the screen's chart stays.
    case 'paperChart':
      post({ type: 'paperChart', ...chart(message) });
      break;
    case 'code':
      post({ type: 'code', ...setupCode(message) });
      break;
    case 'drag':
      if (core.pageChartDrag(message.width, message.height, message.scalable, message.panel,
        message.x0, message.y0, message.x1, message.y1)) {
        post({ type: 'chart', ...chart(message) });
      }
      break;
  }
};

post({ type: 'loaded' });

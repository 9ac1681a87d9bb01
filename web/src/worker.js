// The run, away from the page: the core module runs generations in slices of
// a few milliseconds and posts the plot's new pixels after each, so the page
// draws at its own frame rate and answers input while a run goes on; a
// message between slices stops the run.
import createKirvoModule from '../core/kirvo_module.mjs';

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
  pageChartDrag: m.cwrap('kirvo_page_chart_drag', 'number',
    ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number']),
};

/** Whether a run goes on; cleared by a stop. */
let running = false;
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
  while (status === 0 && performance.now() - start < sliceMilliseconds) status = core.advance(1);
  const pixels = takePixels();
  post({ type: 'pixels', pixels }, [pixels.buffer]);
  if (status === 0) {
    yielder.port2.postMessage(null);
    return;
  }
  running = false;
  post({ type: 'done', error: status < 0 ? core.errorMessage() : '', ...shown(false) });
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
  if (status < 0) return { error: core.errorMessage(), texts, seed: '' };
  return { error: '', texts: [1, 2, 3, 4].map((box) => core.linkText(box)), seed: status > 0 ? core.linkSeed() : '' };
}

/** The chart as drawn now, with its plotting area. @param {{width: number, height: number, scalable: number, panel: number}} c */
function chart({ width, height, scalable, panel }) {
  return {
    ops: JSON.parse(core.pageChart(width, height, scalable, panel)),
    area: JSON.parse(core.pageChartArea(width, height, scalable, panel)),
  };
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
      post({
        type: 'begun',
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
      post({ type: 'stopped', pixels, ...shown(true) }, [pixels.buffer]);
      break;
    }
    case 'link':
      post({ type: 'link', ...readLink(message.fragment, message.texts) });
      break;
    case 'chart':
      post({ type: 'chart', ...chart(message) });
      break;
    // The chart for the printed picture, on the light panel whatever the screen's: the screen's chart stays.
    case 'paperChart':
      post({ type: 'paperChart', ...chart(message) });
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

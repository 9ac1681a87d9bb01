// The main window in the page: built from the core's layout table, its plot
// and chart drawn from the core's drawing operations and pixels, the run in a
// worker. The page computes no number or pixel of its own.
import { paintDrawing, setPlotPixels } from './drawOps.js';
import { classPanel } from './classPanel.js';
import { codePanel } from './codePanel.js';
import { captionOf, makeControl, place } from './layout.js';
import { separatorsOf } from './locale.js';
import { itemAfterKey, opensMenu } from './menuKeys.js';
import { registerOffline } from './offline.js';
import { copyPng, pngOf, savePng } from './pictureFile.js';
import { repeatPanel } from './repeatPanel.js';
import { runLink } from './runLink.js';
import { theoryPanel } from './theoryPanel.js';
import { upright, usableScale, windowScale } from './viewport.js';

/** @typedef {import('./messages.js').FromWorker} FromWorker */
/** @typedef {import('./messages.js').ToWorker} ToWorker */
/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ControlLayout} ControlLayout */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */
/** @typedef {import('./drawOps.js').Box} Box */

/** A press held this long without moving opens the menu on touch, ms. */
const longPressMilliseconds = 600;
/** A press that moves farther than this is a drag, not a long press, pixels. */
const longPressSlop = 10;

const started = performance.now();
const separators = separatorsOf(navigator.language);
// Named once: the single file carries each worker's code once however many are started.
const runWorker = new URL('./worker.js', import.meta.url);
const replicatesWorker = new URL('./replicates.js', import.meta.url);
const poolWorker = new URL('./pool.js', import.meta.url);
const worker = new Worker(runWorker, { type: 'module' });
// After one visit the site keeps working with the network off.
registerOffline();

/** @param {ToWorker} message */
function send(message) {
  worker.postMessage(message);
}

/** The page's state. */
const state = {
  /** @type {WindowLayout|null} */ main: null,
  /** @type {WindowLayout|null} */ help: null,
  errorCaption: '',
  running: false,
  /** the link fragment of the last run that began; null before the first */
  /** @type {{fragment: string}|null} */ lastRun: null,
  /** device pixels per logical pixel of the canvases */
  ratio: 1,
  /** @type {DrawOp[][]|null} the plot frame of the run, bitmap and scalable */ frame: null,
  /** @type {Int32Array[]} pixels posted but not yet drawn */ pending: [],
  /** @type {Int32Array[]} every pixel of the run, to draw again at a new ratio */ drawn: [],
  /** @type {DrawOp[]|null} */ chartOps: null,
  /** @type {Box|null} */ chartArea: null,
  /** @type {number|null} time of the first drawn frame */ firstFrame: null,
  /** whether the browser renders the bitmap face (many drop its bitmap strikes) */ bitmapFace: false,
  /** when the last run began, ms */ runStarted: 0,
  /** a run link followed while a run went on, taken when it ends; null: none */
  /** @type {string|null} */ queuedLink: null,
};

/** The panels beside the window, built once the core gave their layouts. */
const panels = {
  /** @type {ReturnType<typeof theoryPanel>|null} */ theory: null,
  /** @type {ReturnType<typeof repeatPanel>|null} */ repeat: null,
  /** @type {ReturnType<typeof classPanel>|null} */ classes: null,
  /** @type {ReturnType<typeof codePanel>|null} */ code: null,
};

/** Element lookups made once the window is built. */
const ui = {
  /** @type {HTMLElement} */ window: /** @type {any} */ (null),
  /** @type {HTMLElement} */ scaler: /** @type {any} */ (null),
  /** @type {HTMLCanvasElement} */ frameCanvas: /** @type {any} */ (null),
  /** @type {HTMLCanvasElement} */ lineCanvas: /** @type {any} */ (null),
  /** @type {HTMLCanvasElement} */ chart: /** @type {any} */ (null),
  /** @type {HTMLElement} */ zoomBox: /** @type {any} */ (null),
  /** @type {HTMLInputElement[]} */ boxes: [],
  /** @type {HTMLElement[]} */ summary: [],
  /** @type {Map<string, HTMLButtonElement>} */ buttons: new Map(),
  /** @type {ImageData|null} */ lines: null,
};

worker.onmessage = (/** @type {MessageEvent<FromWorker>} */ event) => receive(event.data);
// Without its core the page can do nothing: it says so instead of staying blank.
worker.onerror = (/** @type {ErrorEvent} */ event) => {
  const note = /** @type {HTMLElement} */ (document.getElementById('failure'));
  note.textContent = `The simulation could not start in this browser${event.message ? `: ${event.message}` : '.'}`;
  note.hidden = false;
  document.documentElement.dataset.failed = 'true';
};

/** @param {FromWorker} message */
function receive(message) {
  switch (message.type) {
    case 'loaded':
      send({ type: 'hello', decimal: separators.decimal, group: separators.group });
      break;
    case 'ready':
      ready(message);
      break;
    case 'error':
      showError(message.message);
      break;
    case 'begun':
      begun(message.fragment, message.frame);
      panels.theory?.begun(message.texts, message.seed);
      break;
    case 'pixels':
      queuePixels(message.pixels);
      panels.theory?.drawn(message.generation);
      break;
    case 'stopped':
      queuePixels(message.pixels);
      done({ ...message, type: 'done', error: '' });
      break;
    case 'done':
      done(message);
      break;
    case 'link':
      linkRead(message);
      break;
    case 'chart':
      state.chartOps = message.ops;
      state.chartArea = message.area;
      paintChart();
      break;
    case 'paperChart':
      paperChartDrawn(message.ops);
      break;
    case 'code':
      panels.code?.answered(message);
      break;
  }
}

/** @param {Extract<FromWorker, {type: 'ready'}>} message */
async function ready(message) {
  state.main = message.main;
  state.help = message.help;
  state.errorCaption = message.errorCaption;
  await Promise.all([document.fonts.load(`13px "Kirvo MS Sans Serif"`), document.fonts.load(`11px "Kirvo Sans"`)])
    .catch(() => undefined);
  state.bitmapFace = inks('13px "Kirvo MS Sans Serif"');
  buildWindow(message.main);
  describe(message.plotDescription, message.chartDescription);
  buildHelp(message.help);
  buildPanels(message);
  fit();
  requestChart();
  // Where the page pans (a phone), it opens at the window's top, not scrolled to Run.
  ui.buttons.get('Button1')?.focus({ preventScroll: true });
  addEventListener('resize', fit);
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', requestChart);
  followLinks();
  document.documentElement.dataset.ready = 'true';
  followFragment(location.hash);
}

/**
 * The control of the main window's layout named name.
 * @param {string} name
 * @returns {ControlLayout}
 */
function control(name) {
  const found = state.main?.controls.find((c) => c.name === name);
  if (!found) throw new Error(`No control ${name}`);
  return found;
}

/** Builds the main window from its layout: tab stops first, in tab order, so the DOM order is the tab order. */
function buildWindow(/** @type {WindowLayout} */ layout) {
  document.title = layout.caption.trim();
  ui.scaler = /** @type {HTMLElement} */ (document.getElementById('scaler'));
  ui.window = /** @type {HTMLElement} */ (document.getElementById('window'));
  const caption = /** @type {HTMLElement} */ (document.getElementById('caption'));
  caption.textContent = layout.caption;
  const client = /** @type {HTMLElement} */ (document.getElementById('client'));
  client.style.width = `${layout.areaWidth}px`;
  client.style.height = `${layout.areaHeight}px`;
  ui.window.style.width = `${layout.areaWidth}px`;

  ui.frameCanvas = document.createElement('canvas');
  ui.lineCanvas = document.createElement('canvas');
  ui.frameCanvas.className = 'client-canvas';
  ui.lineCanvas.className = 'client-canvas';
  ui.lineCanvas.id = 'plot';
  ui.lineCanvas.setAttribute('role', 'img');
  ui.lineCanvas.setAttribute('aria-label', 'Trajectory plot');
  client.append(ui.frameCanvas, ui.lineCanvas);

  for (const element of readingOrder(layout)) client.append(element);
  ui.boxes = ['Edit1', 'Edit2', 'Edit3', 'Edit4'].map((name) => /** @type {HTMLInputElement} */ (
    client.querySelector(`[data-name="${name}"]`)));
  ui.summary = ['Label1', 'Label2', 'Label3', 'Label4'].map((name) => /** @type {HTMLElement} */ (
    client.querySelector(`[data-name="${name}"]`)));
  nameSummary();
  ui.zoomBox = document.createElement('div');
  ui.zoomBox.className = 'zoom-box';
  ui.zoomBox.hidden = true;
  client.append(ui.zoomBox);
  ui.buttons.get('Button1')?.addEventListener('click', () => run(''));
  ui.buttons.get('Button2')?.addEventListener('click', openHelp);
  ui.buttons.get('Button3')?.addEventListener('click', () => { if (!state.running) print(); });
  client.addEventListener('contextmenu', openMenuAt);
  addLongPress(client);
  addChartDrag();
  addEventListener('keydown', keydown);
  setUpMenu();
}

/**
 * The window's controls as elements in the order a screen reader reads them,
 * the tab stops in tab order among them: the chart, then each panel's
 * headings and summary values before the first tab stop below them in their
 * panel (the plot's column left of the chart's, the chart's column), so
 * "Result Summary" and its values come before Run and "Input Parameters"
 * before the boxes. A caption is read with what it captions: a box by its
 * name, a summary value as one text ("Generation 100").
 * @param {WindowLayout} layout
 * @returns {HTMLElement[]}
 */
function readingOrder(layout) {
  const chart = control('Chart1');
  const panel = (/** @type {ControlLayout} */ c) => (c.left >= chart.left ? 1 : 0);
  const stops = layout.controls.filter((c) => c.tabStop > 0).sort((a, b) => a.tabStop - b.tabStop);
  const captioned = layout.controls.filter((c) => c.kind === 'edit' || isSummaryValue(c));
  const captions = new Set(captioned.map((c) => captionOf(layout, c)));
  /** @type {Map<ControlLayout, HTMLElement[]>} elements read before each tab stop */
  const before = new Map(stops.map((c) => [c, []]));
  /** @type {HTMLElement[]} */
  const first = [];
  /** @type {HTMLElement[]} */
  const last = [];
  // Row by row, left to right (labels are transparent: their order paints nothing over another).
  const others = layout.controls.filter((c) => c.tabStop === 0).sort((a, b) => a.top - b.top || a.left - b.left);
  for (const c of others) {
    const element = makeWindowControl(layout, c);
    if (c.kind === 'chart') {
      first.push(element);
      continue;
    }
    const read = [element];
    if (captions.has(c.text) || isSummaryValue(c)) element.setAttribute('aria-hidden', 'true');
    if (isSummaryValue(c)) read.push(summaryName(layout, c));
    else if (captions.has(c.text)) { last.push(element); continue; }
    const next = stops.find((stop) => panel(stop) === panel(c) && stop.top > c.top);
    (next ? /** @type {HTMLElement[]} */ (before.get(next)) : last).push(...read);
  }
  return [...first, ...stops.flatMap((c) => [...(before.get(c) ?? []), makeWindowControl(layout, c)]), ...last];
}

/** Whether c is one of the summary line's values: a label the run writes, empty as designed. */
function isSummaryValue(/** @type {ControlLayout} */ c) {
  return c.kind === 'label' && c.text === '';
}

/**
 * The text a screen reader reads for a summary value, its caption first.
 * @param {WindowLayout} layout
 * @param {ControlLayout} value
 */
function summaryName(layout, value) {
  const name = document.createElement('span');
  name.className = 'screen-reader-only summary-name';
  name.dataset.caption = captionOf(layout, value);
  name.dataset.value = value.name;
  return name;
}

/** The summary values' spoken texts, "Generation 100", as the labels show them now. */
function nameSummary() {
  for (const name of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('#client .summary-name'))) {
    const value = document.querySelector(`#client [data-name="${name.dataset.value}"]`)?.textContent ?? '';
    name.textContent = value ? `${name.dataset.caption} ${value}` : `${name.dataset.caption}`;
  }
}

/**
 * The element of the page with this id; a missing one is a fault of the page.
 * @param {string} id
 * @returns {HTMLElement}
 */
function byId(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error(`The page has no element #${id}`);
  return element;
}

/**
 * One control of the main window as an element; the window keeps its buttons and its chart.
 * @param {WindowLayout} layout
 * @param {ControlLayout} c
 * @returns {HTMLElement}
 */
function makeWindowControl(layout, c) {
  const element = makeControl(layout, c);
  if (c.kind === 'button') ui.buttons.set(c.name, /** @type {HTMLButtonElement} */ (element));
  if (c.kind === 'chart') {
    element.id = 'chart';
    ui.chart = /** @type {HTMLCanvasElement} */ (element);
  }
  return element;
}

/** Sets the plot's and the chart's accessible descriptions. */
function describe(/** @type {string} */ plot, /** @type {string} */ chart) {
  ui.lineCanvas.setAttribute('aria-description', plot);
  ui.chart.setAttribute('aria-label', chartTitle());
  ui.chart.setAttribute('aria-description', chart);
}

/** The chart's accessible name: the words of its title, as the window names it. */
function chartTitle() {
  const title = state.chartOps?.filter((op) => op.op === 'text' && op.ink === '#0000ff')
    .map((op) => /** @type {any} */ (op).words).join(' ');
  return title || 'Chart';
}

// ---- Scale and the canvases' resolution ----

/**
 * Scales the window to fit the viewport (never up, never below the scale at
 * which its controls stay usable: there the page pans) and sizes the canvases
 * at the device's pixels.
 */
function fit() {
  const layout = state.main;
  if (!layout) return;
  const width = ui.window.offsetWidth;
  const height = ui.window.offsetHeight;
  const margin = 16;
  // The layout viewport, not the visual one: a pinch zoom magnifies the window, it does not rescale it.
  const room = { width: document.documentElement.clientWidth - margin, height: document.documentElement.clientHeight - margin };
  const scale = windowScale({ width, height }, room, usableScale(layout.controls));
  // The window is scaled inside a box of its scaled size, so what overflows is that box, and the page scrolls it.
  ui.window.style.transform = scale < 1 ? `scale(${scale})` : '';
  ui.scaler.style.width = `${width * scale}px`;
  ui.scaler.style.height = `${height * scale}px`;
  document.documentElement.style.setProperty('--scale', String(scale));
  (/** @type {HTMLElement} */ (document.getElementById('turn-note'))).hidden = !(upright() && width * scale > room.width);
  // Centred, the client area may start between pixels, where the browser
  // puts its canvases' pixels half a pixel away from where it says it is.
  ui.scaler.style.left = ui.scaler.style.top = '0px';
  const at = /** @type {HTMLElement} */ (document.getElementById('client')).getBoundingClientRect();
  ui.scaler.style.left = `${Math.round(at.left) - at.left}px`;
  ui.scaler.style.top = `${Math.round(at.top) - at.top}px`;
  const ratio = devicePixelRatio * scale;
  if (ratio === state.ratio && ui.lines) return;
  state.ratio = ratio;
  document.documentElement.classList.toggle('scalable-face', scalable() === 1);
  const w = Math.round(layout.areaWidth * ratio);
  const h = Math.round(layout.areaHeight * ratio);
  for (const canvas of [ui.frameCanvas, ui.lineCanvas]) {
    canvas.width = w;
    canvas.height = h;
  }
  ui.lines = new ImageData(w, h);
  paintFrame();
  for (const pixels of state.drawn) setPlotPixels(ui.lines, pixels, ratio);
  /** @type {CanvasRenderingContext2D} */ (ui.lineCanvas.getContext('2d')).putImageData(ui.lines, 0, 0);
  requestChart();
  panels.theory?.refit();
  panels.repeat?.refit();
  panels.classes?.refit();
  panels.code?.refit();
}

/** Whether the scalable face stands in for the bitmap one: away from ratio 1, or where the browser cannot render it. */
function scalable() {
  return state.ratio === 1 && state.bitmapFace ? 0 : 1;
}

/**
 * Whether a font puts ink on a canvas: a face whose glyphs the browser
 * dropped writes nothing.
 * @param {string} font CSS font
 */
function inks(font) {
  const canvas = document.createElement('canvas');
  canvas.width = 40;
  canvas.height = 20;
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d', { willReadFrequently: true }));
  ctx.font = font;
  ctx.fillText('Hg', 2, 15);
  return ctx.getImageData(0, 0, 40, 20).data.some((value, i) => i % 4 === 3 && value > 0);
}

/** The fonts the drawings' faces are painted in at the current ratio. */
function faces() {
  const bitmap = scalable() === 0;
  const windowFont = bitmap ? '13px "Kirvo MS Sans Serif"' : '11px "Kirvo Sans"';
  const chartFont = '11px "Kirvo Sans"';
  const ctx = /** @type {CanvasRenderingContext2D} */ (document.createElement('canvas').getContext('2d'));
  ctx.font = windowFont;
  const windowAscent = ctx.measureText('Hg').fontBoundingBoxAscent;
  ctx.font = chartFont;
  const chartAscent = ctx.measureText('Hg').fontBoundingBoxAscent;
  return { window: windowFont, chart: chartFont, windowStretch: bitmap ? 1 : 0.95, windowAscent, chartAscent };
}

/**
 * A canvas's context mapping logical pixels, cleared.
 * @param {HTMLCanvasElement} canvas
 */
function logicalContext(canvas) {
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.setTransform(state.ratio, 0, 0, state.ratio, 0, 0);
  ctx.imageSmoothingEnabled = false;
  return ctx;
}

/** Paints the plot's frame of the last run begun (nothing before the first run). */
function paintFrame() {
  const ctx = logicalContext(ui.frameCanvas);
  // The desktop draws the frame on the window's pixel canvas.
  if (state.frame) paintDrawing(ctx, state.frame[scalable()], faces(), 'pixelCanvas');
}

// ---- The chart ----

/** The window's face colour as 0xRRGGBB: the chart's panel; on paper, the light palette's. */
function panelColour(paper = false) {
  const face = inPalette(paper, () => getComputedStyle(ui.window).getPropertyValue('--face'));
  const [r, g, b] = (face.trim().match(/[0-9a-f]{2}/gi) ?? ['f0', 'f0', 'f0']).map((hex) => parseInt(hex, 16));
  return (r << 16) | (g << 8) | b;
}

/**
 * What read gives with the window in the light palette (paper) or the screen's.
 * @template T
 * @param {boolean} paper
 * @param {() => T} read
 * @returns {T}
 */
function inPalette(paper, read) {
  // Nothing is painted while read runs: the screen never shows the light palette.
  ui.window.classList.toggle('paper', paper);
  try {
    return read();
  } finally {
    ui.window.classList.remove('paper');
  }
}

/** The chart's size and faces as the worker takes them. */
function chartRequest() {
  const c = control('Chart1');
  return { width: c.width, height: c.height, scalable: scalable(), panel: panelColour() };
}

function requestChart() {
  if (!ui.chart) return;
  send({ type: 'chart', ...chartRequest() });
}

function paintChart() {
  if (!state.chartOps) return;
  const c = control('Chart1');
  ui.chart.width = Math.round(c.width * state.ratio);
  ui.chart.height = Math.round(c.height * state.ratio);
  paintDrawing(logicalContext(ui.chart), state.chartOps, faces());
  ui.chart.setAttribute('aria-label', chartTitle());
  if (!state.running) updatePrintImage();
}

/** Zoom by dragging over the chart with any pointer, as the window's chart does with the mouse. */
function addChartDrag() {
  /** @type {{id: number, x: number, y: number}|null} */
  let drag = null;
  /** @param {PointerEvent} e */
  const at = (e) => {
    const rect = ui.chart.getBoundingClientRect();
    const scale = rect.width / control('Chart1').width;
    return { x: Math.round((e.clientX - rect.left) / scale), y: Math.round((e.clientY - rect.top) / scale) };
  };
  ui.chart.addEventListener('pointerdown', (e) => {
    if (e.button !== 0 || !state.chartArea) return;
    const p = at(e);
    const [left, top, width, height] = state.chartArea;
    if (p.x < left || p.x >= left + width || p.y < top || p.y >= top + height) return;
    drag = { id: e.pointerId, ...p };
    ui.chart.setPointerCapture(e.pointerId);
    e.preventDefault();
  });
  ui.chart.addEventListener('pointermove', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const p = at(e);
    const c = control('Chart1');
    Object.assign(ui.zoomBox.style, {
      left: `${c.left + Math.min(drag.x, p.x)}px`, top: `${c.top + Math.min(drag.y, p.y)}px`,
      width: `${Math.abs(p.x - drag.x)}px`, height: `${Math.abs(p.y - drag.y)}px`,
    });
    ui.zoomBox.hidden = false;
  });
  /** @param {PointerEvent} e */
  const finish = (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    const p = at(e);
    ui.zoomBox.hidden = true;
    if (e.type === 'pointerup') send({ type: 'drag', ...chartRequest(), x0: drag.x, y0: drag.y, x1: p.x, y1: p.y });
    drag = null;
  };
  ui.chart.addEventListener('pointerup', finish);
  ui.chart.addEventListener('pointercancel', finish);
}

// ---- The run ----

/** Starts a run with the boxes' texts; seed "" takes one from the clock. */
function run(/** @type {string} */ seed = '') {
  // A run in progress is not interrupted by another: Run, Help and Print
  // wait for it to end, as the window's buttons do while it computes.
  if (state.running) return;
  send({ type: 'run', texts: ui.boxes.map((box) => box.value), seed });
}

/**
 * @param {string} fragment the run link's fragment, as the core writes it
 * @param {DrawOp[][]} frame
 */
function begun(fragment, frame) {
  state.running = true;
  state.runStarted = performance.now();
  document.documentElement.dataset.running = 'true';
  state.lastRun = { fragment };
  state.frame = frame;
  state.pending = [];
  state.drawn = [];
  if (ui.lines) ui.lines.data.fill(0);
  paintFrame();
  /** @type {CanvasRenderingContext2D} */ (ui.lineCanvas.getContext('2d')).clearRect(0, 0, ui.lineCanvas.width,
    ui.lineCanvas.height);
  requestAnimationFrame(drawPending);
}

function queuePixels(/** @type {Int32Array} */ pixels) {
  if (pixels.length === 0) return;
  state.pending.push(pixels);
  state.drawn.push(pixels);
}

/** Draws the pixels posted since the last frame, once per display frame while a run goes on. */
function drawPending() {
  if (state.pending.length > 0 && ui.lines) {
    const changed = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
    for (const pixels of state.pending) setPlotPixels(ui.lines, pixels, state.ratio, changed);
    state.pending = [];
    // Only the pixels' bounding box is copied: the main thread stays free for input.
    if (changed.right > changed.left) {
      /** @type {CanvasRenderingContext2D} */ (ui.lineCanvas.getContext('2d')).putImageData(ui.lines, 0, 0,
        changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top);
    }
    if (state.firstFrame === null) {
      state.firstFrame = performance.now() - started;
      document.documentElement.dataset.firstFrame = String(Math.round(state.firstFrame));
    }
  }
  const frames = Number(document.documentElement.dataset.frames ?? '0') + 1;
  document.documentElement.dataset.frames = String(frames);
  panels.theory?.frame();
  if (state.running) requestAnimationFrame(drawPending);
}

/**
 * A run ended, was stopped or failed: the window shows what the core shows of
 * it (summary, chart, descriptions, all of one generation), a screen reader
 * hears it once, and a link followed meanwhile is taken.
 * @param {Extract<FromWorker, {type: 'done'}>} message
 */
function done(message) {
  endRun();
  drawPending();
  panels.theory?.ended(message.generation);
  message.summary.forEach((text, i) => { ui.summary[i].textContent = text; });
  nameSummary();
  describe(message.plotDescription, message.chartDescription);
  requestChart();
  announce(message.announcement);
  if (message.error) showError(message.error);
  const link = state.queuedLink;
  state.queuedLink = null;
  if (link !== null && !message.error) followFragment(link);
}

/** Says text once through the page's polite live region. */
function announce(/** @type {string} */ text) {
  const region = byId('announcement');
  // The same words twice in a row are a change too.
  region.textContent = '';
  requestAnimationFrame(() => { region.textContent = text; });
}

function endRun() {
  state.running = false;
  // How long the run took, for whoever measures the page.
  document.documentElement.dataset.runMilliseconds = String(Math.round(performance.now() - state.runStarted));
  delete document.documentElement.dataset.running;
  document.documentElement.dataset.runs = String(Number(document.documentElement.dataset.runs ?? '0') + 1);
}

/**
 * Follows a run link's fragment: the core reads it as every window reads
 * one; while a run goes on it waits for the run's end.
 */
function followFragment(/** @type {string} */ hash) {
  if (hash === '' || hash === '#') return;
  if (state.running) {
    state.queuedLink = hash;
    return;
  }
  send({ type: 'link', fragment: hash, texts: ui.boxes.map((box) => box.value) });
}

/** The boxes filled from a link the core read, and its run when it has a seed. */
function linkRead(/** @type {Extract<FromWorker, {type: 'link'}>} */ message) {
  if (message.error) {
    showError(message.error);
    return;
  }
  message.texts.forEach((text, i) => { ui.boxes[i].value = text; });
  // A link with replicates is an experiment of the texts: Repeat Run runs it, the window waits.
  if (message.replicates !== '') panels.repeat?.runLinked(message.replicates, message.seed);
  else if (message.seed !== '') run(message.seed);
}

/**
 * Every run link opened in this tab: a new fragment, and the same link
 * opened again, which changes no fragment (where the browser tells of it).
 */
function followLinks() {
  const navigation = /** @type {any} */ (globalThis).navigation;
  if (navigation && typeof navigation.addEventListener === 'function') {
    navigation.addEventListener('navigate', (/** @type {any} */ event) => {
      const url = new URL(event.destination.url);
      const here = new URL(location.href);
      if (url.origin + url.pathname + url.search !== here.origin + here.pathname + here.search) return;
      if (!event.hashChange && event.navigationType !== 'push' && event.navigationType !== 'replace') return;
      // Taken once the address shows it.
      setTimeout(() => followFragment(url.hash));
    });
  } else {
    addEventListener('hashchange', () => followFragment(location.hash));
  }
}

/** Escape stops a run (the plot keeps what was drawn), or closes the help panel or menu. */
function keydown(/** @type {KeyboardEvent} */ e) {
  if (e.key !== 'Escape') return;
  const menu = /** @type {HTMLElement} */ (document.getElementById('menu'));
  if (!menu.hidden) {
    closeMenu(true);
  } else if (state.running) {
    send({ type: 'stop' });
  } else if (!(/** @type {HTMLElement} */ (document.getElementById('help'))).hidden) {
    closeHelp();
  } else {
    return;
  }
  e.preventDefault();
}

// ---- The help window ----

/** @type {Element|null} */
let focusBeforeHelp = null;

/** The help panel, built once and shown again on every Help. */
function buildHelp(/** @type {WindowLayout} */ layout) {
  const panel = /** @type {HTMLElement} */ (document.getElementById('help'));
  (/** @type {HTMLElement} */ (document.getElementById('help-caption'))).textContent = layout.caption;
  const client = /** @type {HTMLElement} */ (panel.querySelector('.client'));
  client.style.width = `${layout.areaWidth}px`;
  client.style.height = `${layout.areaHeight}px`;
  for (const c of layout.controls) {
    const element = c.kind === 'button' ? document.createElement('button') : document.createElement('span');
    element.textContent = c.text;
    element.className = c.kind;
    element.dataset.name = c.name;
    place(element, c);
    if (element instanceof HTMLButtonElement) {
      element.type = 'button';
      element.addEventListener('click', closeHelp);
    }
    client.append(element);
  }
  panel.querySelector('.caption-close')?.addEventListener('click', closeHelp);
  panel.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      closeHelp();
      e.stopPropagation();
    }
  });
}

function openHelp() {
  if (state.running) return;
  const panel = /** @type {HTMLElement} */ (document.getElementById('help'));
  focusBeforeHelp = document.activeElement;
  panel.hidden = false;
  // Close has the focus, as designed, but a help that scrolls opens at its first line.
  panel.querySelector('.help-view')?.scrollTo(0, 0);
  /** @type {HTMLElement|null} */ (panel.querySelector('.client button'))?.focus({ preventScroll: true });
}

function closeHelp() {
  const panel = /** @type {HTMLElement} */ (document.getElementById('help'));
  panel.hidden = true;
  if (focusBeforeHelp instanceof HTMLElement) focusBeforeHelp.focus();
}

// ---- The panels beside the window: Compare with Theory, Repeat Run, Class Experiment, the setup code ----

/**
 * Builds the panels from the core's layouts of windows 3 to 6.
 * @param {{theory: WindowLayout, repeat: WindowLayout, classes: WindowLayout, code: WindowLayout}} layouts
 */
function buildPanels({ theory, repeat, classes, code }) {
  panels.theory = theoryPanel(theory, {
    scalable,
    paint: paintPicture,
    makeWorker: () => new Worker(runWorker, { type: 'module' }),
    // Besides the run's worker and the page, a third busy thread would slow
    // the run on a machine of two or three cores: there it works an eighth of the time
    // (measured on two cores: the run 3 % slower at a twentieth, 17 % at a quarter).
    followPace: () => ((navigator.hardwareConcurrency ?? 1) >= 4 ? 1 : 1 / 8),
    separators,
  });
  panels.repeat = repeatPanel(repeat, {
    scalable,
    paint: paintPicture,
    makeWorker: () => new Worker(replicatesWorker, { type: 'module' }),
    texts: () => ui.boxes.map((box) => box.value),
    showError,
    decimal: separators.decimal,
  });
  panels.classes = classPanel(classes, {
    scalable,
    paint: paintPicture,
    makeWorker: () => new Worker(poolWorker, { type: 'module' }),
    showError,
    decimal: separators.decimal,
  });
  panels.code = codePanel(code, {
    ratio: () => state.ratio,
    ask: (address, side) => send({ type: 'code', texts: ui.boxes.map((box) => box.value), address, side }),
    paintPixels: paintDevicePixels,
    showError,
  });
}

/**
 * Paints a picture the core drew in device pixels on its canvas, sized side x side device pixels.
 * @param {HTMLCanvasElement} canvas
 * @param {DrawOp[]} ops
 * @param {number} side
 */
function paintDevicePixels(canvas, ops, side) {
  canvas.width = side;
  canvas.height = side;
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  ctx.imageSmoothingEnabled = false;
  paintDrawing(ctx, ops, faces());
}

/**
 * Paints a picture the core drew on its canvas at the screen's pixels: its
 * designed size (as placed) times the canvases' ratio.
 * @param {HTMLCanvasElement} canvas
 * @param {DrawOp[]} ops
 */
function paintPicture(canvas, ops) {
  canvas.width = Math.round(parseFloat(canvas.style.width) * state.ratio);
  canvas.height = Math.round(parseFloat(canvas.style.height) * state.ratio);
  paintDrawing(logicalContext(canvas), ops, faces());
}

// ---- The error box ----

/** Shows the error box with the message as the core gives it; focus returns where it was. */
function showError(/** @type {string} */ message) {
  const dialog = /** @type {HTMLDialogElement} */ (document.getElementById('error'));
  const before = document.activeElement;
  (/** @type {HTMLElement} */ (document.getElementById('error-caption'))).textContent = state.errorCaption;
  (/** @type {HTMLElement} */ (document.getElementById('error-message'))).textContent = message;
  dialog.addEventListener('close', () => { if (before instanceof HTMLElement) before.focus(); }, { once: true });
  dialog.showModal();
  dialog.querySelector('button')?.focus();
}

// ---- The picture menu ----

/** @type {Element|null} where the focus was before the menu opened */
let focusBeforeMenu = null;

/** The menu's items run their commands; its keys move among them; the menu key and Shift+F10 open it. */
function setUpMenu() {
  const menu = /** @type {HTMLElement} */ (document.getElementById('menu'));
  for (const item of menu.querySelectorAll('[data-command]')) {
    item.addEventListener('click', () => menuCommand(/** @type {HTMLElement} */ (item).dataset.command ?? ''));
  }
  menu.addEventListener('keydown', (e) => {
    // Tab leaves a menu as Escape does: the focus goes back, not on to the page behind it.
    if (e.key === 'Tab') {
      e.preventDefault();
      closeMenu(true);
      return;
    }
    const items = /** @type {HTMLButtonElement[]} */ ([...menu.querySelectorAll('button')]);
    const to = itemAfterKey(items, items.indexOf(/** @type {HTMLButtonElement} */ (document.activeElement)), e.key);
    if (to === null) return;
    e.preventDefault();
    items[to].focus();
  });
  addEventListener('keydown', (e) => { if (opensMenu(e)) openMenuByKey(e); });
  // A right click on the window's picture leaves the focus where it is, for the menu to give back.
  ui.window.addEventListener('mousedown', (e) => {
    if (e.button === 2 && !(e.target instanceof HTMLInputElement)) e.preventDefault();
  });
}

/** Opens the menu at a right click outside the boxes, as the window's menu. */
function openMenuAt(/** @type {MouseEvent} */ e) {
  if (e.target instanceof HTMLInputElement) return;
  e.preventDefault();
  // A browser that also turns the menu key into a right click: the key opened the menu already.
  if (!(/** @type {HTMLElement} */ (document.getElementById('menu'))).hidden) return;
  openMenu(e.clientX, e.clientY);
}

/** Opens the menu by key below the focused control of the window, or at the window's centre. */
function openMenuByKey(/** @type {KeyboardEvent} */ e) {
  const focused = document.activeElement;
  // A box keeps the browser's own menu for its text; the error box holds the focus until it is closed;
  // the menu is the main window's, not a panel's.
  if (focused instanceof HTMLInputElement || document.querySelector('dialog[open]') || focused?.closest('.panel')) return;
  e.preventDefault();
  if (focused instanceof HTMLElement && ui.window.contains(focused)) {
    const rect = focused.getBoundingClientRect();
    openMenu(rect.left, rect.bottom);
  } else {
    const rect = (/** @type {HTMLElement} */ (document.getElementById('client'))).getBoundingClientRect();
    openMenu(rect.left + rect.width / 2, rect.top + rect.height / 2);
  }
}

/** Opens the menu with its top left at x, y, moved as little as keeps it on the screen. */
function openMenu(/** @type {number} */ x, /** @type {number} */ y) {
  const menu = /** @type {HTMLElement} */ (document.getElementById('menu'));
  // Before the first run there is no run to link to or to set against theory.
  for (const command of ['link', 'theory']) {
    /** @type {HTMLButtonElement} */ (menu.querySelector(`[data-command="${command}"]`)).disabled = state.lastRun === null;
  }
  if (menu.hidden) focusBeforeMenu = document.activeElement;
  menu.hidden = false;
  // The menu is drawn at the window's scale: its box on the screen, not its layout size.
  const { width, height } = menu.getBoundingClientRect();
  const room = document.documentElement;
  menu.style.left = `${Math.max(0, Math.min(x, room.clientWidth - width))}px`;
  menu.style.top = `${Math.max(0, Math.min(y, room.clientHeight - height))}px`;
  /** @type {HTMLElement|null} */ (menu.querySelector('button:not([disabled])'))?.focus();
  const away = (/** @type {PointerEvent} */ event) => {
    if (!menu.contains(/** @type {Node} */ (event.target))) closeMenu();
  };
  setTimeout(() => addEventListener('pointerdown', away, { once: true }));
}

/** Hides the menu; restore gives the focus back to where it was before the menu opened. */
function closeMenu(restore = false) {
  const menu = /** @type {HTMLElement} */ (document.getElementById('menu'));
  menu.hidden = true;
  if (restore) {
    if (document.activeElement instanceof HTMLElement && menu.contains(document.activeElement)) document.activeElement.blur();
    // Where the page pans, going back to the control does not scroll the page to it.
    if (focusBeforeMenu instanceof HTMLElement) focusBeforeMenu.focus({ preventScroll: true });
  }
  focusBeforeMenu = null;
}

/** A long press (touch or pen) opens the menu where it is held. */
function addLongPress(/** @type {HTMLElement} */ target) {
  /** @type {ReturnType<typeof setTimeout>|undefined} */
  let timer;
  let x = 0;
  let y = 0;
  target.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse' || e.target instanceof HTMLInputElement) return;
    x = e.clientX;
    y = e.clientY;
    timer = setTimeout(() => openMenu(x, y), longPressMilliseconds);
  });
  target.addEventListener('pointermove', (e) => {
    if (timer !== undefined && Math.hypot(e.clientX - x, e.clientY - y) > longPressSlop) {
      clearTimeout(timer);
      timer = undefined;
    }
  });
  for (const type of ['pointerup', 'pointercancel']) {
    target.addEventListener(type, () => { clearTimeout(timer); timer = undefined; });
  }
}

async function menuCommand(/** @type {string} */ command) {
  closeMenu(true);
  if (command === 'copy') {
    await copyPng(pngOf(windowPicture()));
  } else if (command === 'save') {
    await savePng(pngOf(windowPicture()), 'kirvo.png');
  } else if (command === 'link' && state.lastRun) {
    await navigator.clipboard.writeText(runLink(location.href, state.lastRun.fragment)).catch(() => undefined);
  } else if (command === 'theory' && state.lastRun) {
    panels.theory?.open();
  } else if (command === 'repeat') {
    panels.repeat?.open();
  } else if (command === 'classes') {
    panels.classes?.open();
  } else if (command === 'code') {
    panels.code?.open();
  }
}

// ---- The window's picture: for the menu and for print ----

/**
 * The client area as a picture at the canvases' ratio: the window face, the
 * plot's frame and lines, the chart, and the controls' texts in their places.
 * @param {HTMLCanvasElement} chartPicture the chart, drawn in the picture's palette
 * @param {boolean} paper whether in the light palette, as on paper, or as on the screen
 * @returns {HTMLCanvasElement}
 */
function windowPicture(chartPicture = ui.chart, paper = false) {
  return inPalette(paper, () => paintWindowPicture(chartPicture));
}

/** The window's picture in the palette the window has now (see windowPicture). @param {HTMLCanvasElement} chartPicture */
function paintWindowPicture(chartPicture) {
  const layout = /** @type {WindowLayout} */ (state.main);
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(layout.areaWidth * state.ratio);
  canvas.height = Math.round(layout.areaHeight * state.ratio);
  const ctx = /** @type {CanvasRenderingContext2D} */ (canvas.getContext('2d'));
  const style = getComputedStyle(ui.window);
  ctx.fillStyle = style.getPropertyValue('--face').trim() || '#f0f0f0';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.drawImage(ui.frameCanvas, 0, 0);
  ctx.drawImage(ui.lineCanvas, 0, 0);
  const chart = control('Chart1');
  ctx.drawImage(chartPicture, Math.round(chart.left * state.ratio), Math.round(chart.top * state.ratio),
    Math.round(chart.width * state.ratio), Math.round(chart.height * state.ratio));
  ctx.setTransform(state.ratio, 0, 0, state.ratio, 0, 0);
  const f = faces();
  for (const element of /** @type {NodeListOf<HTMLElement>} */ (document.querySelectorAll('#client [data-name]'))) {
    const c = control(element.dataset.name ?? '');
    if (c.kind === 'chart') continue;
    const words = element instanceof HTMLInputElement ? element.value : element.textContent ?? '';
    const s = getComputedStyle(element);
    if (c.kind !== 'label') {
      ctx.fillStyle = s.backgroundColor;
      ctx.fillRect(c.left, c.top, c.width, c.height);
      ctx.strokeStyle = s.borderTopColor;
      ctx.strokeRect(c.left + 0.5, c.top + 0.5, c.width - 1, c.height - 1);
    }
    const box = c.kind === 'label' ? [c.left, c.top, 0, 13] : [c.left + (c.kind === 'edit' ? 3 : 0), c.top,
      c.kind === 'edit' ? 0 : c.width, c.height];
    paintDrawing(ctx, [{
      op: 'text', words, box: /** @type {Box} */ (box), align: c.kind === 'button' ? 'centre' : 'topleft',
      face: 'window', ink: s.color, fill: null, upward: false, clipped: false,
    }], c.kind === 'edit' ? { ...f, windowAscent: f.windowAscent + (c.height - 13) / 2 } : f);
  }
  return canvas;
}

/** @type {HTMLCanvasElement|null} the chart as the worker drew it for paper, where the screen's is dark */
let paperChart = null;

/**
 * Remakes the picture printed instead of the page: the window at its physical
 * size in the light palette, as the desktop prints it, whatever the screen's.
 */
function updatePrintImage() {
  if (!state.main) return;
  const panel = panelColour(true);
  // A dark screen's chart has a dark panel, and the core lays out its texts for it: the worker draws the light one.
  if (panel !== panelColour()) send({ type: 'paperChart', ...chartRequest(), panel });
  printPicture();
}

/** Takes the chart the worker drew for paper and remakes the printed picture with it. @param {DrawOp[]} ops */
function paperChartDrawn(ops) {
  const c = control('Chart1');
  paperChart = document.createElement('canvas');
  paperChart.width = Math.round(c.width * state.ratio);
  paperChart.height = Math.round(c.height * state.ratio);
  paintDrawing(logicalContext(paperChart), ops, faces());
  printPicture();
}

/** Makes the printed picture with the paper's chart (the screen's where the screen is light). */
function printPicture() {
  const image = /** @type {HTMLImageElement} */ (document.getElementById('print-image'));
  const layout = /** @type {WindowLayout} */ (state.main);
  const light = panelColour(true) === panelColour();
  image.src = windowPicture(light ? ui.chart : paperChart ?? ui.chart, true).toDataURL('image/png');
  image.style.width = `${layout.areaWidth}px`;
}

addEventListener('beforeprint', () => { if (state.main) updatePrintImage(); });

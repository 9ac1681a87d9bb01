// Draws the core's drawing operations (the JSON form of DrawOp.h) on a 2D
// canvas whose context is scaled to logical pixels. Every place, size, text
// and colour comes from the operations; this only paints them.

/**
 * @typedef {[number, number, number, number]} Box left, top, width, height (logical pixels)
 * @typedef {[number, number]} Pt x, y (logical pixels)
 * @typedef {{op: 'fill', box: Box, colour: string}
 *   | {op: 'frame', box: Box, fill: string|null, pen: string}
 *   | {op: 'line', from: Pt, to: Pt, pen: string, width: number, dotted: boolean}
 *   | {op: 'polyline', points: Pt[], pen: string, width: number}
 *   | {op: 'text', words: string, box: Box, align: 'topleft'|'centre', face: 'window'|'chart',
 *      ink: string, fill: string|null, upward: boolean, clipped: boolean}
 *   | {op: 'clip', box: Box|null}} DrawOp
 */

/**
 * @typedef {object} Faces the fonts behind the drawing's faces
 * @property {string} window CSS font of the window face
 * @property {string} chart CSS font of the chart face
 * @property {number} windowStretch horizontal scale of the window face (0.95 for the scalable stand-in)
 * @property {number} windowAscent ascent of the window face, logical pixels
 * @property {number} chartAscent ascent of the chart face, logical pixels
 */

/**
 * Which of the desktop's surfaces a drawing stands for, and so whose rules
 * its pixels follow: the window's pixel canvas (the plot box) or Qt's
 * painter with its one-pixel pen (the chart). They differ in where a line
 * ends and, between whole ratios, in how wide an outline's edges are.
 * @typedef {'pixelCanvas'|'painter'} Surface
 */

/**
 * Paints ops in order on ctx, setting the device pixels the desktop's surface sets for them.
 * @param {CanvasRenderingContext2D} ctx a context whose transform scales logical pixels to device pixels (no offset)
 * @param {DrawOp[]} ops the drawing
 * @param {Faces} faces the fonts
 * @param {Surface} [surface] whose rules the pixels follow
 */
export function paintDrawing(ctx, ops, faces, surface = 'painter') {
  const ratio = ctx.getTransform().a;
  let clipped = false;
  for (const step of ops) {
    switch (step.op) {
      case 'fill':
        fillDevice(ctx, deviceBox(step.box, ratio), step.colour);
        break;
      case 'frame':
        if (step.fill) fillDevice(ctx, deviceBox(step.box, ratio), step.fill);
        outline(ctx, step.box, step.pen, ratio, surface);
        break;
      case 'line':
        paintLine(ctx, step, ratio, surface);
        break;
      case 'polyline':
        for (let i = 1; i < step.points.length; ++i) {
          paintLine(ctx, { from: step.points[i - 1], to: step.points[i], pen: step.pen, width: step.width, dotted: false },
            ratio, surface);
        }
        break;
      case 'text':
        paintText(ctx, step, faces, ratio);
        break;
      case 'clip':
        if (clipped) ctx.restore();
        clipped = step.box !== null;
        if (step.box) {
          ctx.save();
          clipDevice(ctx, deviceBox(step.box, ratio));
        }
        break;
    }
  }
  if (clipped) ctx.restore();
}

/**
 * The device edge of logical coordinate v at ratio: v × ratio rounded half
 * away from zero, as both of the desktop's surfaces round it.
 * @param {number} v logical pixels
 * @param {number} ratio device pixels per logical pixel
 */
function deviceEdge(v, ratio) {
  return v < 0 ? -Math.round(-v * ratio) : Math.round(v * ratio);
}

/**
 * The device pixels that box's pixels cover at ratio; below ratio 1 a box
 * that is not empty still covers one device pixel each way.
 * @param {Box} box logical pixels
 * @param {number} ratio device pixels per logical pixel
 * @returns {Box} device pixels (width or height 0 when box is empty)
 */
function deviceBox([left, top, width, height], ratio) {
  if (width <= 0 || height <= 0) return [0, 0, 0, 0];
  const x = deviceEdge(left, ratio);
  const y = deviceEdge(top, ratio);
  return [x, y, Math.max(1, deviceEdge(left + width, ratio) - x), Math.max(1, deviceEdge(top + height, ratio) - y)];
}

/**
 * Sets the device pixels of box to colour, whatever ctx's transform.
 * @param {CanvasRenderingContext2D} ctx
 * @param {Box} box device pixels
 * @param {string} colour
 */
function fillDevice(ctx, [left, top, width, height], colour) {
  if (width <= 0 || height <= 0) return;
  ctx.save();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.fillStyle = colour;
  ctx.fillRect(left, top, width, height);
  ctx.restore();
}

/**
 * Lets only the device pixels of box show from now on (within the caller's save).
 * @param {CanvasRenderingContext2D} ctx
 * @param {Box} box device pixels
 */
function clipDevice(ctx, box) {
  const transform = ctx.getTransform();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.beginPath();
  ctx.rect(...box);
  ctx.clip();
  ctx.setTransform(transform);
}

/**
 * The one-pixel border just inside box. The pixel canvas draws each edge as
 * wide as its pen, the ratio rounded, from the box's device edges inwards;
 * the painter fills each edge's own pixels. Both are the same at whole ratios.
 * @param {CanvasRenderingContext2D} ctx
 * @param {Box} box logical pixels
 * @param {string} pen
 * @param {number} ratio
 * @param {Surface} surface
 */
function outline(ctx, box, pen, ratio, surface) {
  const [left, top, width, height] = box;
  if (width <= 0 || height <= 0) return;
  if (surface === 'pixelCanvas') {
    const [x, y, w, h] = deviceBox(box, ratio);
    const p = Math.max(1, Math.round(ratio));
    for (const edge of [[x, y, w, p], [x, y + h - p, w, p], [x, y, p, h], [x + w - p, y, p, h]]) {
      fillDevice(ctx, /** @type {Box} */ (edge), pen);
    }
    return;
  }
  for (const edge of [[left, top, width, 1], [left, top + height - 1, width, 1], [left, top, 1, height],
    [left + width - 1, top, 1, height]]) {
    fillDevice(ctx, deviceBox(/** @type {Box} */ (edge), ratio), pen);
  }
}

/**
 * A pen line through the pixels' centres from `from` to `to`. The pixel
 * canvas leaves `to` unpainted, so the next piece of a polyline starts
 * there; Qt's painter, its pen's cap square, paints both ends, and dotted it
 * paints every third pixel from `from` on, `to` too when it falls on one.
 * Each pixel is whole device pixels, so the line stays sharp at every ratio.
 * @param {CanvasRenderingContext2D} ctx
 * @param {{from: Pt, to: Pt, pen: string, width: number, dotted: boolean}} line
 * @param {number} ratio
 * @param {Surface} surface
 */
function paintLine(ctx, { from, to, pen, width, dotted }, ratio, surface) {
  const [x0, y0] = from;
  const [x1, y1] = to;
  if (x0 !== x1 && y0 !== y1) {
    // No drawing has a slanted line (the plot's lines come as pixels from the
    // core): it is only stroked through the pixels' centres.
    ctx.save();
    ctx.strokeStyle = pen;
    ctx.lineWidth = width;
    ctx.setLineDash(dotted ? [1, 2] : []);
    ctx.beginPath();
    ctx.moveTo(x0 + 0.5, y0 + 0.5);
    ctx.lineTo(x1 + 0.5, y1 + 0.5);
    ctx.stroke();
    ctx.restore();
    return;
  }
  const dx = Math.sign(x1 - x0);
  const dy = Math.sign(y1 - y0);
  // Pixels 0 … last from `from`; a wider pen is as wide across, centred, and reaches as far beyond each end.
  const last = Math.abs(x1 - x0) + Math.abs(y1 - y0) - (surface === 'pixelCanvas' ? 1 : 0);
  const half = Math.floor(width / 2);
  if (last < 0) return;
  if (dotted) {
    for (let k = 0; k <= last; k += 3) {
      fillDevice(ctx, deviceBox([x0 + k * dx - half, y0 + k * dy - half, width, width], ratio), pen);
    }
    return;
  }
  const xn = x0 + last * dx;
  const yn = y0 + last * dy;
  fillDevice(ctx, deviceBox([Math.min(x0, xn) - half, Math.min(y0, yn) - half, Math.abs(xn - x0) + width,
    Math.abs(yn - y0) + width], ratio), pen);
}

/**
 * One line of text in its box.
 * @param {CanvasRenderingContext2D} ctx
 * @param {Extract<DrawOp, {op: 'text'}>} text
 * @param {Faces} faces
 * @param {number} ratio
 */
function paintText(ctx, text, faces, ratio) {
  const [left, top, width, height] = text.box;
  if (text.fill) fillDevice(ctx, deviceBox(text.box, ratio), text.fill);
  const window = text.face === 'window';
  const stretch = window ? faces.windowStretch : 1;
  ctx.save();
  if (text.clipped) clipDevice(ctx, deviceBox(text.box, ratio));
  ctx.font = window ? faces.window : faces.chart;
  ctx.fillStyle = text.ink;
  ctx.textBaseline = 'alphabetic';
  if (text.align === 'topleft') {
    ctx.translate(left, top + (window ? faces.windowAscent : faces.chartAscent));
    ctx.scale(stretch, 1);
    ctx.textAlign = 'left';
    ctx.fillText(text.words, 0, 0);
  } else if (!text.upward) {
    ctx.translate(left + width / 2, top + height / 2);
    ctx.scale(stretch, 1);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(text.words, 0, 0);
  } else {
    // Turned a quarter anticlockwise about the box's bottom-left corner, the text reads upward.
    ctx.translate(left + width / 2, top + height / 2);
    ctx.rotate(-Math.PI / 2);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText(text.words, 0, 0);
  }
  ctx.restore();
}

/**
 * @typedef {{left: number, top: number, right: number, bottom: number}} Span device pixels changed: columns
 *   left..right-1, rows top..bottom-1 (empty when right <= left)
 */

/**
 * Sets the plot's pixels, black, each an r × r block at device-pixel ratio r
 * as the desktop's canvas fills it: from round(x r) to round((x + 1) r), and
 * at least one device pixel.
 * @param {ImageData} image the client area's pixels at ratio
 * @param {Int32Array} pixels x, y pairs in client-area pixels
 * @param {number} ratio device pixels per logical pixel
 * @param {Span} [changed] widened to cover the device pixels set
 */
export function setPlotPixels(image, pixels, ratio, changed) {
  const { width, height, data } = image;
  for (let i = 0; i + 1 < pixels.length; i += 2) {
    const x = pixels[i];
    const y = pixels[i + 1];
    // Below ratio 1 (a window scaled down to fit) a pixel still covers one
    // device pixel, so that no line breaks up.
    const left = Math.max(0, deviceEdge(x, ratio));
    const right = Math.min(width, Math.max(deviceEdge(x + 1, ratio), deviceEdge(x, ratio) + 1));
    const top = Math.max(0, deviceEdge(y, ratio));
    const bottom = Math.min(height, Math.max(deviceEdge(y + 1, ratio), deviceEdge(y, ratio) + 1));
    if (changed && right > left && bottom > top) {
      changed.left = Math.min(changed.left, left);
      changed.right = Math.max(changed.right, right);
      changed.top = Math.min(changed.top, top);
      changed.bottom = Math.max(changed.bottom, bottom);
    }
    for (let row = top; row < bottom; ++row) {
      for (let column = left; column < right; ++column) {
        const at = (row * width + column) * 4;
        data[at] = 0;
        data[at + 1] = 0;
        data[at + 2] = 0;
        data[at + 3] = 255;
      }
    }
  }
}

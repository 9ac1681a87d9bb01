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
 * Paints ops in order on ctx.
 * @param {CanvasRenderingContext2D} ctx a context whose transform maps logical pixels
 * @param {DrawOp[]} ops the drawing
 * @param {Faces} faces the fonts
 */
export function paintDrawing(ctx, ops, faces) {
  let clipped = false;
  for (const step of ops) {
    switch (step.op) {
      case 'fill':
        ctx.fillStyle = step.colour;
        ctx.fillRect(...step.box);
        break;
      case 'frame':
        if (step.fill) {
          ctx.fillStyle = step.fill;
          ctx.fillRect(...step.box);
        }
        outline(ctx, step.box, step.pen);
        break;
      case 'line':
        paintLine(ctx, step);
        break;
      case 'polyline':
        for (let i = 1; i < step.points.length; ++i) {
          paintLine(ctx, { from: step.points[i - 1], to: step.points[i], pen: step.pen, width: step.width, dotted: false });
        }
        break;
      case 'text':
        paintText(ctx, step, faces);
        break;
      case 'clip':
        if (clipped) ctx.restore();
        clipped = step.box !== null;
        if (step.box) {
          ctx.save();
          ctx.beginPath();
          ctx.rect(...step.box);
          ctx.clip();
        }
        break;
    }
  }
  if (clipped) ctx.restore();
}

/**
 * The one-pixel border just inside box.
 * @param {CanvasRenderingContext2D} ctx
 * @param {Box} box
 * @param {string} pen
 */
function outline(ctx, [left, top, width, height], pen) {
  ctx.fillStyle = pen;
  ctx.fillRect(left, top, width, 1);
  ctx.fillRect(left, top + height - 1, width, 1);
  ctx.fillRect(left, top, 1, height);
  ctx.fillRect(left + width - 1, top, 1, height);
}

/**
 * A pen line through the pixels' centres; axis-parallel lines are whole
 * pixels (rectangles), so they stay sharp at every ratio.
 * @param {CanvasRenderingContext2D} ctx
 * @param {{from: Pt, to: Pt, pen: string, width: number, dotted: boolean}} line
 */
function paintLine(ctx, { from, to, pen, width, dotted }) {
  const [x0, y0] = from;
  const [x1, y1] = to;
  if ((x0 === x1 || y0 === y1) && !dotted) {
    ctx.fillStyle = pen;
    const half = Math.floor(width / 2);
    ctx.fillRect(Math.min(x0, x1) - half, Math.min(y0, y1) - half, Math.abs(x1 - x0) + width, Math.abs(y1 - y0) + width);
    return;
  }
  ctx.save();
  ctx.strokeStyle = pen;
  ctx.lineWidth = width;
  ctx.setLineDash(dotted ? [1, 1] : []);
  ctx.beginPath();
  ctx.moveTo(x0 + 0.5, y0 + 0.5);
  ctx.lineTo(x1 + 0.5, y1 + 0.5);
  ctx.stroke();
  ctx.restore();
}

/**
 * One line of text in its box.
 * @param {CanvasRenderingContext2D} ctx
 * @param {Extract<DrawOp, {op: 'text'}>} text
 * @param {Faces} faces
 */
function paintText(ctx, text, faces) {
  const [left, top, width, height] = text.box;
  if (text.fill) {
    ctx.fillStyle = text.fill;
    ctx.fillRect(left, top, width, height);
  }
  const window = text.face === 'window';
  const stretch = window ? faces.windowStretch : 1;
  ctx.save();
  if (text.clipped) {
    ctx.beginPath();
    ctx.rect(left, top, width, height);
    ctx.clip();
  }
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
    const left = Math.max(0, Math.round(x * ratio));
    const right = Math.min(width, Math.max(Math.round((x + 1) * ratio), Math.round(x * ratio) + 1));
    const top = Math.max(0, Math.round(y * ratio));
    const bottom = Math.min(height, Math.max(Math.round((y + 1) * ratio), Math.round(y * ratio) + 1));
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

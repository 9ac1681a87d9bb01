// How large the page draws its windows on the screen it has: as large as
// designed where they fit, smaller where they do not, but never so small that
// a finger cannot hit their controls; there the page pans instead.

/** The least size of a target by WCAG 2.2 (2.5.8, minimum target size), CSS pixels. */
export const leastTarget = 24;

/** @typedef {{left: number, top: number, width: number, height: number}} Place a designed place, logical pixels */

/**
 * The smallest scale at which every control a pointer works (button, edit
 * box, chart) is a usable target by WCAG 2.2 2.5.8: at least 24 × 24 CSS
 * pixels, or spaced so that a 24-pixel circle on its centre meets no other
 * control and no other small control's circle (circles may touch).
 * @param {readonly (Place & {kind: string})[]} controls the window's designed layout
 * @returns {number}
 */
export function usableScale(controls) {
  const targets = controls.filter((c) => c.kind !== 'label' && c.width > 0 && c.height > 0);
  // Each rule passes from some scale on, and passing at a scale passes above it:
  // the least scale is the least of those thresholds at which every rule passes.
  const thresholds = [0];
  for (const a of targets) {
    thresholds.push(leastTarget / Math.min(a.width, a.height));
    for (const b of targets) {
      if (a === b) continue;
      thresholds.push(leastTarget / 2 / distanceToPlace(centre(a), b), leastTarget / distance(centre(a), centre(b)));
    }
  }
  thresholds.sort((x, y) => x - y);
  return thresholds.find((scale) => Number.isFinite(scale) && usableAt(targets, scale)) ?? 1;
}

/**
 * Whether every target is usable at scale (see usableScale).
 * @param {readonly Place[]} targets
 * @param {number} scale
 */
function usableAt(targets, scale) {
  const small = (/** @type {Place} */ t) => Math.min(t.width, t.height) * scale < leastTarget;
  return targets.every((a) => !small(a) || targets.every((b) => a === b ||
    (distanceToPlace(centre(a), b) * scale >= leastTarget / 2 &&
      (!small(b) || distance(centre(a), centre(b)) * scale >= leastTarget))));
}

/** @param {Place} p @returns {[number, number]} */
function centre(p) {
  return [p.left + p.width / 2, p.top + p.height / 2];
}

/** @param {[number, number]} a @param {[number, number]} b */
function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1]);
}

/** The distance from a point to the nearest point of a place (0 inside it). @param {[number, number]} point @param {Place} p */
function distanceToPlace([x, y], p) {
  return Math.hypot(Math.max(p.left - x, 0, x - (p.left + p.width)), Math.max(p.top - y, 0, y - (p.top + p.height)));
}

/**
 * The scale a window of size is drawn at in room: the largest that fits,
 * never above 1 nor below least (then the window pans).
 * @param {{width: number, height: number}} size the window's designed size, CSS pixels
 * @param {{width: number, height: number}} room the room the page has for it, CSS pixels
 * @param {number} least the usable scale of the window's controls
 */
export function windowScale(size, room, least) {
  return Math.max(Math.min(1, room.width / size.width, room.height / size.height), Math.min(1, least));
}

/** Whether the screen stands upright (portrait), as a phone held in the hand. */
export function upright() {
  const type = globalThis.screen?.orientation?.type;
  return type ? type.startsWith('portrait') : matchMedia('(orientation: portrait)').matches;
}

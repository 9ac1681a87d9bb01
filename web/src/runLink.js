// The link that replays a run: the page's address with a fragment carrying
// the four boxes' texts exactly as typed and the run's seed, in kirvo's
// option names: #demes=10&size=20&initial-q=0.5&generations=100&seed=123.
// The core writes the fragment; the page reads it back when it opens.

/** The fragment's names of the four boxes, in box order. */
export const boxNames = /** @type {const} */ (['demes', 'size', 'initial-q', 'generations']);

/**
 * @typedef {object} RunLink
 * @property {(string|undefined)[]} texts the four boxes' texts; undefined where the fragment has none
 * @property {string|undefined} seed the seed's decimal text; undefined: fill the boxes and wait for Run
 */

/**
 * The address that replays a run: `address` without its fragment, then the
 * run's fragment as the core writes it (kirvo_run_link).
 * @param {string} address the page's address
 * @param {string} fragment the run's fragment, with its leading '#'
 * @returns {string}
 */
export function runLink(address, fragment) {
  const hash = address.indexOf('#');
  return (hash < 0 ? address : address.slice(0, hash)) + fragment;
}

/**
 * What a fragment asks for; null when it names none of the boxes nor a seed.
 * Unknown names are ignored; a name given twice counts with its last value.
 * @param {string} fragment location.hash, with or without its '#'
 * @returns {RunLink|null}
 */
export function readFragment(fragment) {
  const text = fragment.startsWith('#') ? fragment.slice(1) : fragment;
  /** @type {(string|undefined)[]} */
  const texts = [undefined, undefined, undefined, undefined];
  /** @type {string|undefined} */
  let seed;
  let found = false;
  for (const part of text.split('&')) {
    const equals = part.indexOf('=');
    if (equals < 0) continue;
    const name = part.slice(0, equals);
    let value;
    try {
      value = decodeURIComponent(part.slice(equals + 1));
    } catch {
      // A broken escape: the value cannot be what was typed, so it is left out.
      continue;
    }
    const box = boxNames.indexOf(/** @type {any} */ (name));
    if (box >= 0) {
      texts[box] = value;
      found = true;
    } else if (name === 'seed') {
      seed = value;
      found = true;
    }
  }
  return found ? { texts, seed } : null;
}

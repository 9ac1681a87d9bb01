// The link that replays a run: the page's address with a fragment carrying
// the four boxes' texts and the run's seed, in kirvo's option names:
// #demes=10&size=20&initial-q=0.5&generations=100&seed=123. The core writes
// the fragment and reads it back (the worker's 'link' message): one reader
// for every window.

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

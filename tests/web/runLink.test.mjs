// The run link's address: the page's own, its fragment replaced by the one
// the core writes (the core's reader is tested with the module).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { runLink } from '../../web/src/runLink.js';

test('the link replaces the address\'s own fragment', () => {
  assert.equal(runLink('https://x.test/k/index.html#demes=1&seed=2', '#demes=1&size=2&initial-q=0.5&generations=3&seed=4'),
    'https://x.test/k/index.html#demes=1&size=2&initial-q=0.5&generations=3&seed=4');
  assert.equal(runLink('file:///media/usb/kirvo-simulation.html', '#demes=1&size=2&initial-q=0.5&generations=3&seed=4'),
    'file:///media/usb/kirvo-simulation.html#demes=1&size=2&initial-q=0.5&generations=3&seed=4');
});

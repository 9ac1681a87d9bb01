// The run link's fragment, as the core writes it from the boxes' texts exactly
// as typed and the seed, read back into the same texts; a fragment without a
// seed only fills the boxes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFragment, runLink } from '../../web/src/runLink.js';

const written = [
  { texts: ['10', '20', '0.5', '100'], seed: '123', fragment: '#demes=10&size=20&initial-q=0.5&generations=100&seed=123' },
  { texts: ['$14', '0x14', '0,5', '32767'], seed: '18446744073709551615',
    fragment: '#demes=%2414&size=0x14&initial-q=0%2C5&generations=32767&seed=18446744073709551615' },
  { texts: [' 7 ', 'a&b=c', '#', ''], seed: '0', fragment: '#demes=%207%20&size=a%26b%3Dc&initial-q=%23&generations=&seed=0' },
  { texts: ['ü', '½', '1e2', '+5'], seed: '9', fragment: '#demes=%C3%BC&size=%C2%BD&initial-q=1e2&generations=%2B5&seed=9' },
];

for (const { texts, seed, fragment } of written) {
  test(`link for ${JSON.stringify(texts)} seed ${seed} read back`, () => {
    assert.deepEqual(readFragment(fragment), { texts, seed });
  });
}

test('the link replaces the address\'s own fragment', () => {
  assert.equal(runLink('https://x.test/k/index.html#demes=1&seed=2', '#demes=1&size=2&initial-q=0.5&generations=3&seed=4'),
    'https://x.test/k/index.html#demes=1&size=2&initial-q=0.5&generations=3&seed=4');
  assert.equal(runLink('file:///media/usb/kirvo-simulation.html', '#demes=1&size=2&initial-q=0.5&generations=3&seed=4'),
    'file:///media/usb/kirvo-simulation.html#demes=1&size=2&initial-q=0.5&generations=3&seed=4');
});

const read = [
  { fragment: '#demes=5&generations=50', expected: { texts: ['5', undefined, undefined, '50'], seed: undefined } },
  { fragment: 'seed=7', expected: { texts: [undefined, undefined, undefined, undefined], seed: '7' } },
  { fragment: '#demes=5&demes=6&colour=red', expected: { texts: ['6', undefined, undefined, undefined], seed: undefined } },
  { fragment: '#size=%E0%A4%A&demes=3', expected: { texts: ['3', undefined, undefined, undefined], seed: undefined } },
  { fragment: '', expected: null },
  { fragment: '#', expected: null },
  { fragment: '#top', expected: null },
  { fragment: '#colour=red', expected: null },
];

for (const { fragment, expected } of read) {
  test(`reads ${JSON.stringify(fragment)}`, () => {
    assert.deepEqual(readFragment(fragment), expected);
  });
}

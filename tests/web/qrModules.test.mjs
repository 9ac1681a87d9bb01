// The QR symbol's modules as the page hands them to the core: level M, the
// smallest version for the text's UTF-8 bytes, row by row with the three
// finder patterns where a reader looks for them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import qrcode from 'qrcode-generator';
import { qrModules } from '../../web/src/qrModules.js';

// Version 1 at level M holds 14 bytes, version 2 holds 26.
const sizes = [
  { why: '14 bytes fit version 1', text: 'a'.repeat(14), size: 21 },
  { why: 'a 15th byte needs version 2', text: 'a'.repeat(15), size: 25 },
  { why: 'a letter of two UTF-8 bytes counts twice', text: `${'a'.repeat(13)}ä`, size: 25 },
  { why: 'a setup link of the page', text: 'https://example.org/kirvo/#demes=10&size=20&initial-q=0.5&generations=100', size: 37 },
];

for (const { why, text, size } of sizes) {
  test(`symbol size: ${why}`, () => {
    const symbol = qrModules(qrcode, text);
    assert.equal(symbol.size, size);
    assert.match(symbol.modules, new RegExp(`^[01]{${size * size}}$`));
  });
}

test('the finder patterns stand at the top left, top right and bottom left corners', () => {
  const { size, modules } = qrModules(qrcode, 'https://example.org/#demes=10&size=20&initial-q=0.5&generations=100');
  const finder = ['1111111', '1000001', '1011101', '1011101', '1011101', '1000001', '1111111'];
  const at = (/** @type {number} */ top, /** @type {number} */ left) =>
    finder.map((_, row) => modules.slice((top + row) * size + left, (top + row) * size + left + 7));
  assert.deepEqual(at(0, 0), finder);
  assert.deepEqual(at(0, size - 7), finder);
  assert.deepEqual(at(size - 7, 0), finder);
  // The fourth corner holds data, not a finder.
  assert.notDeepEqual(at(size - 7, size - 7), finder);
});

// The separators the page takes from the browser's language.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { separatorsOf } from '../../web/src/locale.js';

const cases = [
  { language: 'en-US', decimal: '.', group: ',' },
  { language: 'en-GB', decimal: '.', group: ',' },
  { language: 'de-DE', decimal: ',', group: '.' },
  { language: 'fr-FR', decimal: ',', group: '\u202f' },
  { language: 'not a language', decimal: '.', group: ',' },
];

for (const { language, decimal, group } of cases) {
  test(`separators of ${language}`, () => {
    assert.deepEqual(separatorsOf(language), { decimal, group });
  });
}

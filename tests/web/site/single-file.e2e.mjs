// The single file opened by file:// from a folder of its own, with the
// network off: its worker starts from inline code, loads the inlined
// WebAssembly module and runs; the summary texts are kirvo's for the same
// texts and seed, and nothing is fetched but the file itself.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { fragment, kirvoSummary, launchChromium, pageSummary, singleFile } from './browser.mjs';

let browser;
let stick;
let copy;
before(async () => {
  browser = await launchChromium();
  // As on a USB stick: alone in its folder (a space in the path), nothing of the site beside it.
  stick = mkdtempSync(path.join(os.tmpdir(), 'kirvo-stick-'));
  mkdirSync(path.join(stick, 'USB STICK'));
  copy = path.join(stick, 'USB STICK', 'kirvo-simulation.html');
  copyFileSync(singleFile, copy);
});
after(async () => {
  await browser?.close();
  rmSync(stick, { recursive: true, force: true });
});

const runs = [
  { texts: ['10', '20', '0.5', '100'], seed: '123' },
  { texts: ['100', '16383', '0.5', '60'], seed: '7' },
  { texts: ['$14', '0x14', '0.3', '400'], seed: '18446744073709551615' },
];

for (const run of runs) {
  test(`the single file by file:// runs ${run.texts.join(' ')} seed ${run.seed} as kirvo does`, async () => {
    const context = await browser.newContext();
    await context.setOffline(true);
    const page = await context.newPage();
    const requests = [];
    const errors = [];
    context.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    const url = pathToFileURL(copy).href;
    await page.goto(url + fragment(run));
    assert.deepEqual(await pageSummary(page), kirvoSummary(run));
    assert.deepEqual(errors, []);
    const fetched = requests.filter((address) => !/^(data|blob):/.test(address) && address.split('#')[0] !== url);
    assert.deepEqual(fetched, [], 'the single file fetches nothing of its own');
    await context.close();
  });
}

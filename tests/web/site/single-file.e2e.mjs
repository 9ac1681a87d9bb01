// The single file opened by file:// from a folder of its own, with the
// network off: its worker starts from inline code, loads the inlined
// WebAssembly module and runs; the summary texts are kirvo's for the same
// texts and seed, and nothing is fetched but the file itself. Repeat Run's
// workers, the theory's and the Class Experiment's start from inline code
// too, and the QR library is inlined with the page.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { fragment, kirvo, kirvoSummary, launchChromium, pageSummary, singleFile } from './browser.mjs';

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

test('the single file by file:// runs Repeat Run in its workers as kirvo does, and the theory beside a run', async () => {
  const run = { texts: ['8', '12', '0.4', '60'], seed: '55' };
  const context = await browser.newContext();
  await context.setOffline(true);
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  // Three cores: a coordinator and two helpers, each started from inline code.
  await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => 3 }));
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  context.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
  const url = pathToFileURL(copy).href;
  await page.goto(`${url}${fragment(run)}&replicates=30`);
  await page.waitForFunction(() => Number(document.documentElement.dataset.experiments ?? '0') >= 1, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => document.documentElement.dataset.replicateWorkers), '2');
  await page.click('#repeat [data-name="Button5"]');
  await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== ''));
  const csv = execFileSync(kirvo, ['--replicates', '30', '--seed', run.seed, '--demes', run.texts[0], '--size', run.texts[1],
    '--initial-q', run.texts[2], '--generations', run.texts[3]], { env: { ...process.env, LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'ignore'] });
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), csv.toString());
  await page.click('#repeat [data-name="Button8"]');

  await page.click('#client [data-name="Button1"]');
  await page.waitForFunction(() => Number(document.documentElement.dataset.runs ?? '0') >= 1, null, { timeout: 60000 });
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="theory"]');
  await page.waitForFunction(() => /** @type {any} */ (document.querySelector('#theory canvas')).drawing?.length > 0, null,
    { timeout: 60000 });
  assert.deepEqual(errors, []);
  const fetched = requests.filter((address) => !/^(data|blob):/.test(address) && address.split('#')[0] !== url);
  assert.deepEqual(fetched, [], 'the single file fetches nothing of its own');
  await context.close();
});

test('the single file by file:// replays a class\'s links in its workers, and its code says other devices cannot open it',
  async () => {
    const context = await browser.newContext();
    await context.setOffline(true);
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await context.addInitScript(() => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => 3 }));
    const page = await context.newPage();
    const requests = [];
    const errors = [];
    context.on('request', (request) => requests.push(request.url()));
    page.on('pageerror', (error) => errors.push(error.message));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    const url = pathToFileURL(copy).href;
    await page.goto(url);
    await page.waitForSelector('html[data-ready]');
    const links = [1, 2, 3, 4].map((seed) => `https://example.org/#demes=6&size=9&initial-q=0.4&generations=50&seed=${seed}`)
      .concat(['https://example.org/#demes=6&size=9&initial-q=0.4&generations=50&seed=2']).join('\n');
    await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
    await page.click('#menu [data-command="classes"]');
    await page.fill('#classes [data-name="Memo1"]', links);
    await page.waitForSelector('#classes [data-name="Button2"]:not([disabled])');
    await page.click('#classes [data-name="Button2"]');
    await page.waitForFunction(() => Number(document.documentElement.dataset.pools ?? '0') >= 1, null, { timeout: 60000 });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.poolWorkers), '2');
    await page.click('#classes [data-name="Button6"]');
    await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== ''));
    const stick = mkdtempSync(path.join(os.tmpdir(), 'kirvo-links-'));
    writeFileSync(path.join(stick, 'links.txt'), links);
    const csv = execFileSync(kirvo, ['--pool', path.join(stick, 'links.txt'), '--csv'],
      { env: { ...process.env, LC_ALL: 'C' }, stdio: ['ignore', 'pipe', 'ignore'] });
    rmSync(stick, { recursive: true, force: true });
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), csv.toString());
    await page.click('#classes [data-name="Button7"]');

    await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
    await page.click('#menu [data-command="code"]');
    await page.waitForFunction(() => /** @type {any} */ (document.querySelector('#code canvas')).drawing?.length > 0);
    assert.equal(await page.inputValue('#code [data-name="Edit1"]'),
      `${url}#demes=10&size=20&initial-q=0.5&generations=100`);
    const notes = await page.$$eval('#code [data-name="Label1"], #code [data-name="Label2"]',
      (labels) => labels.map((label) => label.textContent ?? ''));
    assert.equal(notes.length, 2);
    assert.ok(notes.every((note) => note.length > 0), `a file:// page's code says why: ${JSON.stringify(notes)}`);
    assert.deepEqual(errors, []);
    const fetched = requests.filter((address) => !/^(data|blob):/.test(address) && address.split('#')[0] !== url);
    assert.deepEqual(fetched, [], 'the single file fetches nothing of its own');
    await context.close();
  });

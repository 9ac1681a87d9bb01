// The Class Experiment and the setup code in Chromium: a class's links
// pasted, dropped or opened, replayed in the page's workers into the table,
// the picture and the CSV that the core and kirvo --pool make of them; Stop
// leaves a pool of the first runs; the code's QR symbol, read back from the
// screen by zbarimg, is the link with the four texts and no seed.
// Usage: KIRVO_SITE=build-web/site KIRVO=build/bin/kirvo node --test tests/web/e2e/classes.e2e.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { assertAnswersWhileWorking, coreModule, kirvo, openPage, runsEnded, useSite } from './page.mjs';

const site = useSite();

/** @typedef {import('playwright-core').Page} Page */

/** A class's 30 links: two parameter sets, a comment, a blank line, a bad line and a duplicate. */
const classLinks = readFileSync(path.join(import.meta.dirname, 'class-links.txt'), 'utf8');

/** @param {string} name */
const box = (name) => `#client [data-name="${name}"]`;
/** @param {string} panel @param {string} name */
const control = (panel, name) => `#${panel} [data-name="${name}"]`;

/** Opens a panel from the picture menu by mouse. @param {Page} page @param {'classes'|'code'} command */
async function openPanel(page, command) {
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click(`#menu [data-command="${command}"]`);
  await page.waitForSelector(`#${command}:not([hidden])`);
}

/** Waits until n replays have ended. @param {Page} page @param {number} n */
async function poolsEnded(page, n, timeout = 120000) {
  await page.waitForFunction((count) => Number(document.documentElement.dataset.pools ?? '0') >= count, n, { timeout });
}

/** What a button copies: the clipboard's text once it changed. @param {Page} page @param {string} selector */
async function copied(page, selector) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.click(selector);
  await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== ''));
  return page.evaluate(() => navigator.clipboard.readText());
}

/**
 * kirvo --pool of text's links, with args: its standard output (its status
 * is 1 where a line names no run, which it tells on standard error).
 * @param {string} text @param {string[]} args
 */
function kirvoPool(text, args) {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'kirvo-class-')), 'links.txt');
  writeFileSync(file, text);
  const run = spawnSync(kirvo, ['--pool', file, ...args], { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 28 });
  assert.ok(run.status === 0 || /^line \d+: /m.test(run.stderr.toString()), run.stderr.toString());
  return run.stdout.toString();
}

/**
 * The pool of text in a module of its own, its first done runs added: what the panel shows after them.
 * @param {{text: string, decimal: string, done?: number, scalable: number}} pool
 */
async function modulePool({ text, decimal, done = Infinity, scalable }) {
  const core = await coreModule();
  core.ccall('kirvo_set_separator', null, ['string'], [decimal]);
  const count = core.ccall('kirvo_pool_begin', 'number', ['string'], [text]);
  core.ccall('kirvo_pool_advance', 'number', ['number'], [Math.min(done, count)]);
  const string = (/** @type {string} */ name, /** @type {any[]} */ args = [], /** @type {string[]} */ types = []) =>
    core.ccall(name, 'string', types, args);
  return {
    table: JSON.parse(string('kirvo_pool_table')),
    ops: JSON.parse(string('kirvo_pool_picture', [scalable, 0], ['number', 'number'])),
    description: string('kirvo_pool_description', [0], ['number']),
    csv: string('kirvo_pool_csv'),
  };
}

/** The panel's table as its headings and its rows of cell texts. @param {Page} page */
function shownTable(page) {
  return page.$eval(control('classes', 'Table1'), (region) => ({
    headings: [...region.querySelectorAll('th')].map((th) => th.textContent),
    scopes: [...region.querySelectorAll('th')].map((th) => th.getAttribute('scope')),
    rows: [...region.querySelectorAll('tbody tr')].map((tr) => [...tr.querySelectorAll('td')].map((td) => td.textContent)),
  }));
}

/** 1 where the page measures with the scalable face, else 0. @param {Page} page */
function scalable(page) {
  return page.evaluate(() => (document.documentElement.classList.contains('scalable-face') ? 1 : 0));
}

for (const { cores, locale, decimal } of [{ cores: 1, locale: 'en-US', decimal: '.' }, { cores: 4, locale: 'de-DE', decimal: ',' }]) {
  test(`30 links replayed ${cores === 1 ? 'in one worker' : 'by helpers'} in ${locale}: the core's table and ` +
    'picture, and kirvo --pool\'s CSV', async () => {
    const { page, context, errors } = await openPage(site.browser, site.url, { locale }, async (c) => {
      await c.grantPermissions(['clipboard-read', 'clipboard-write']);
      await c.addInitScript((n) => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => n }),
        cores);
    });
    await openPanel(page, 'classes');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('data-name')), 'Memo1');
    assert.equal(await page.getAttribute(control('classes', 'Memo1'), 'aria-label'), 'Run links, one per line');
    assert.match(await page.getAttribute(control('classes', 'Memo1'), 'placeholder') ?? '', /run links/);
    await page.fill(control('classes', 'Memo1'), classLinks);
    await page.waitForSelector(`${control('classes', 'Button2')}:not([disabled])`);
    await page.click(control('classes', 'Button2'));
    await poolsEnded(page, 1);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.poolWorkers), String(Math.max(1, cores - 1)));
    const expected = await modulePool({ text: classLinks, decimal, scalable: await scalable(page) });
    const table = await shownTable(page);
    assert.deepEqual({ headings: table.headings, rows: table.rows }, expected.table);
    assert.equal(table.rows.length, 30, 'a row for every link');
    assert.ok(table.scopes.every((scope) => scope === 'col'));
    assert.deepEqual(await page.$eval(control('classes', 'Image1'), (canvas) => /** @type {any} */ (canvas).drawing), expected.ops);
    assert.equal(await page.getAttribute(control('classes', 'Image1'), 'aria-description'), expected.description);
    const csv = await copied(page, control('classes', 'Button6'));
    assert.equal(csv, expected.csv);
    // kirvo reads the links as an English window does: the same numbers in every language.
    assert.equal(csv, kirvoPool(classLinks, ['--csv']));
    const progress = await page.textContent(control('classes', 'Label2'));
    assert.match(progress ?? '', /^28 of 28 runs/);
    assert.equal(await page.getAttribute(control('classes', 'Progress1'), 'aria-valuetext'), progress);
    await page.waitForFunction((text) => document.querySelector('#classes [aria-live]')?.textContent === text, progress);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(control('classes', 'Button5'))]);
    assert.equal(download.suggestedFilename(), 'kirvo-class.png');
    // Tab follows the designed order, past Stop, which waits for a replay.
    await page.focus(control('classes', 'Memo1'));
    const stops = [];
    for (let i = 0; i < 8; ++i) {
      stops.push(await page.evaluate(() => document.activeElement?.getAttribute('data-name')));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(stops, ['Memo1', 'Button1', 'Button2', 'Table1', 'Button4', 'Button5', 'Button6', 'Button7']);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('Stop: the first runs pooled, the table of the rest waiting, as the core pools that many', async () => {
  // Long runs of many demes: a replay that lasts seconds.
  const text = Array.from({ length: 200 }, (_, i) =>
    `https://example.org/#demes=100&size=2000&initial-q=0.5&generations=3000&seed=${i + 1}`).join('\n');
  const { page, context } = await openPage(site.browser, site.url, {},
    (c) => c.grantPermissions(['clipboard-read', 'clipboard-write']));
  await openPanel(page, 'classes');
  await page.fill(control('classes', 'Memo1'), text);
  await page.waitForSelector(`${control('classes', 'Button2')}:not([disabled])`);
  await page.click(control('classes', 'Button2'));
  await page.waitForFunction(() => Number(/** @type {HTMLProgressElement} */ (
    document.querySelector('#classes [data-name="Progress1"]')).value) >= 3, null, { timeout: 60000 });
  assert.match(await page.textContent(control('classes', 'Label2')) ?? '', /^\d+ of 200 runs replayed, about .+ left$/);
  await page.click(control('classes', 'Button3'));
  await poolsEnded(page, 1, 10000);
  const done = Number((await page.textContent(control('classes', 'Label2')) ?? '').match(/^(\d+) of 200/)?.[1]);
  assert.ok(done >= 3 && done < 200, `${done} runs`);
  const expected = await modulePool({ text, decimal: '.', done, scalable: await scalable(page) });
  const table = await shownTable(page);
  assert.deepEqual({ headings: table.headings, rows: table.rows }, expected.table);
  const gen = table.headings.indexOf('Gen');
  assert.deepEqual(table.rows.map((row) => row[gen] !== ''), Array.from({ length: 200 }, (_, i) => i < done),
    'the first runs have their summaries, the rest none');
  assert.deepEqual(await page.$eval(control('classes', 'Image1'), (canvas) => /** @type {any} */ (canvas).drawing), expected.ops);
  const csv = await copied(page, control('classes', 'Button6'));
  assert.equal(csv, expected.csv);
  assert.equal(csv.trim().split('\n').filter((line) => /^\d/.test(line)).length, done);
  // Escape stops a replay going on, the panel open; once none goes on it closes the panel.
  await page.click(control('classes', 'Button2'));
  await page.waitForSelector('html[data-replaying]');
  await page.keyboard.press('Escape');
  await poolsEnded(page, 2, 10000);
  assert.ok(await page.isVisible('#classes'));
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#classes'));
  await context.close();
});

test('a file of links dropped on the box, or opened by Open File…, lands in it', async () => {
  const { page, context, errors } = await openPage(site.browser, site.url);
  await openPanel(page, 'classes');
  const dropped = classLinks.split('\n').slice(0, 5).join('\n');
  await page.$eval(control('classes', 'Memo1'), (memo, text) => {
    const data = new DataTransfer();
    data.items.add(new File([text], 'links.txt', { type: 'text/plain' }));
    memo.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
    memo.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  }, dropped);
  await page.waitForFunction((text) => /** @type {HTMLTextAreaElement} */ (
    document.querySelector('#classes [data-name="Memo1"]')).value === text, dropped);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(control('classes', 'Button1'))]);
  await chooser.setFiles({ name: 'class.txt', mimeType: 'text/plain', buffer: Buffer.from(classLinks) });
  await page.waitForFunction((text) => /** @type {HTMLTextAreaElement} */ (
    document.querySelector('#classes [data-name="Memo1"]')).value === text, classLinks);
  assert.deepEqual(errors, []);
  await context.close();
});

/** The QR symbol on the screen read by zbarimg, from a screenshot of the code's canvas. @param {Page} page */
async function readCode(page) {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'kirvo-code-')), 'code.png');
  await page.locator(control('code', 'Image1')).screenshot({ path: file });
  return execFileSync('zbarimg', ['--raw', '-q', file]).toString().replace(/\n$/, '');
}

for (const { name, options } of [{ name: 'scale 1', options: {} }, { name: 'scale 2, dark', options: { deviceScaleFactor: 2,
  colorScheme: /** @type {const} */ ('dark') } }, { name: 'a 320-pixel phone', options: { viewport: { width: 320, height: 568 },
  isMobile: true, hasTouch: true, deviceScaleFactor: 3 } }]) {
  test(`the code for these settings, ${name}: read from the screen, the link with the four texts and no seed`, async () => {
    const { page, context, errors } = await openPage(site.browser, `${site.url}#demes=12&size=30&initial-q=0.25&seed=9`, options,
      (c) => c.grantPermissions(['clipboard-read', 'clipboard-write']));
    await page.fill(box('Edit4'), '250');
    if (options.hasTouch) {
      await page.evaluate(() => /** @type {HTMLElement} */ (document.querySelector('#menu [data-command="code"]')).click());
      await page.waitForSelector('#code:not([hidden])');
    } else {
      await openPanel(page, 'code');
    }
    await page.waitForFunction(() => /** @type {any} */ (document.querySelector('#code canvas')).drawing?.length > 0);
    const link = `${site.url}#demes=12&size=30&initial-q=0.25&generations=250`;
    assert.equal(await page.inputValue(control('code', 'Edit1')), link);
    assert.equal(await readCode(page), link);
    assert.deepEqual(await page.$$eval(`${control('code', 'Label1')}, ${control('code', 'Label2')}`,
      (labels) => labels.map((label) => label.textContent)), ['', ''], 'a web address needs no note');
    assert.equal(await copied(page, control('code', 'Button1')), link);
    await page.keyboard.press('Escape');
    assert.ok(await page.isHidden('#code'));
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('the page answers within 100 ms while a class\'s runs are replayed', async () => {
  // A class of 30, each run long enough that the replay lasts seconds.
  const text = Array.from({ length: 30 }, (_, i) =>
    `https://example.org/#demes=100&size=2000&initial-q=0.5&generations=2500&seed=${i + 1}`).join('\n');
  const { page, context } = await openPage(site.browser, site.url);
  await openPanel(page, 'classes');
  await page.fill(control('classes', 'Memo1'), text);
  await page.waitForSelector(`${control('classes', 'Button2')}:not([disabled])`);
  // The pasted text laid out and painted first: what is measured is the replay.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await assertAnswersWhileWorking(page, control('classes', 'Button2'), 'data-replaying', '30 runs replayed');
  assert.match(await page.textContent(control('classes', 'Label2')) ?? '', /^30 of 30 runs/);
  await context.close();
});

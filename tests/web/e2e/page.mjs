// What the page's end-to-end tests share: the site folder (KIRVO_SITE) served
// by a small http server on 127.0.0.1, Debian's Chromium driven headless and
// offline by playwright-core, and kirvo (KIRVO, default build/bin/kirvo).
import { createServer } from 'node:http';
import { mkdirSync } from 'node:fs';
import { readFile } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const site = process.env.KIRVO_SITE ? path.resolve(process.env.KIRVO_SITE) : '';
export const kirvo = process.env.KIRVO ?? path.resolve(import.meta.dirname, '../../../build/bin/kirvo');
if (!site) throw new Error('set KIRVO_SITE to the site folder (scripts/web makes build-web/site)');

const types = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.ttf': 'font/ttf', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

/** Where the tests keep their screenshots for a look. */
export const shots = process.env.KIRVO_SCREENSHOTS ?? path.resolve(import.meta.dirname, '../../../build-web/screenshots');
mkdirSync(shots, { recursive: true });

/**
 * The site served and Chromium launched for the tests of one file: filled
 * in before its first test, closed after its last.
 * @returns {{url: string, browser: import('playwright-core').Browser}}
 */
export function useSite() {
  const site = { url: '', browser: /** @type {import('playwright-core').Browser} */ (/** @type {unknown} */ (null)) };
  /** @type {(() => Promise<unknown>)|undefined} */
  let stop;
  before(async () => {
    const server = await serveSite();
    site.url = server.url;
    stop = server.close;
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    await stop?.();
  });
  return site;
}

/** Serves the site folder; resolves to its address and a close function. */
export async function serveSite() {
  const server = createServer(async (request, response) => {
    const url = new URL(request.url ?? '/', 'http://x');
    let file = path.join(site, decodeURIComponent(url.pathname));
    if (!file.startsWith(site)) file = '';
    if (file.endsWith('/')) file += 'index.html';
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'content-type': types[/** @type {keyof types} */ (path.extname(file))] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(undefined)));
  const address = /** @type {import('node:net').AddressInfo} */ (server.address());
  return { url: `http://127.0.0.1:${address.port}/`, close: () => new Promise((r) => server.close(r)) };
}

/** Chromium headless, offline but for the local server. */
export async function launch() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
}

/**
 * A page opened at the site's address plus fragment, its window built.
 * @param {import('playwright-core').Browser} browser
 * @param {string} url
 * @param {import('playwright-core').BrowserContextOptions} [options]
 * @param {(context: import('playwright-core').BrowserContext) => Promise<unknown>} [prepare] readies the context
 *   before the page opens (a script to run in it first, permissions)
 */
export async function openPage(browser, url, options = {}, prepare = async () => undefined) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US', ...options });
  await context.route(/^(?!http:\/\/127\.0\.0\.1)/, (route) => route.abort());
  await prepare(context);
  const page = await context.newPage();
  /** @type {string[]} */
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  await page.waitForSelector('html[data-ready]', { timeout: 30000 });
  return { page, context, errors };
}

/** Waits until `count` runs have ended. @param {import('playwright-core').Page} page @param {number} count */
export async function runsEnded(page, count, timeout = 60000) {
  await page.waitForFunction((n) => Number(document.documentElement.dataset.runs ?? '0') >= n, count, { timeout });
}

/** The summary line's four texts. @param {import('playwright-core').Page} page */
export async function summaryTexts(page) {
  return page.$$eval(['Label1', 'Label2', 'Label3', 'Label4'].map((n) => `#client [data-name="${n}"]`).join(','),
    (labels) => labels.map((l) => l.textContent));
}

/** kirvo's last line for a run: generation, fixed demes, average Q, Fst, … @param {string[]} args */
export function kirvoLastLine(args) {
  const out = execFileSync(kirvo, args, { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 28 }).toString().trim().split('\n');
  return out[out.length - 1];
}

/**
 * A new instance of the site's own core module under node: what the page
 * must show, computed without the page.
 * @returns {Promise<any>}
 */
export async function coreModule() {
  const file = path.join(site, 'core/kirvo_module.mjs');
  const { default: create } = await import(pathToFileURL(file).href);
  return create({ wasmBinary: await readFile(file.replace(/\.mjs$/, '.wasm')) });
}

/**
 * Asserts that the page answers within 100 ms while work goes on: a timer
 * every 10 ms and a key press (End in the main window's Edit4) every 50 ms,
 * from start's click until the page drops attribute; the work lasts over a
 * second, so that there is something to measure.
 * @param {import('playwright-core').Page} page
 * @param {string} start the selector of the button that starts the work
 * @param {string} attribute the page's attribute while the work goes on (data-…)
 * @param {string} work the work's words in the log ('1000 replicates')
 */
export async function assertAnswersWhileWorking(page, start, attribute, work) {
  await page.evaluate(() => {
    const watch = /** @type {any} */ (window);
    watch.gaps = { timer: 0, key: 0, presses: 0 };
    let last = performance.now();
    watch.timer = setInterval(() => {
      const now = performance.now();
      watch.gaps.timer = Math.max(watch.gaps.timer, now - last);
      last = now;
    }, 10);
    const input = /** @type {HTMLInputElement} */ (document.querySelector('#client [data-name="Edit4"]'));
    input.addEventListener('keydown', (e) => {
      watch.gaps.key = Math.max(watch.gaps.key, performance.now() - e.timeStamp);
      watch.gaps.presses += 1;
    });
  });
  await page.click(start);
  await page.waitForSelector(`html[${attribute}]`);
  await page.focus('#client [data-name="Edit4"]');
  const started = Date.now();
  while (await page.evaluate((name) => document.documentElement.hasAttribute(name), attribute)) {
    await page.keyboard.press('End');
    await page.waitForTimeout(50);
  }
  const seconds = (Date.now() - started) / 1000;
  const gaps = await page.evaluate(() => { clearInterval(/** @type {any} */ (window).timer); return /** @type {any} */ (window).gaps; });
  console.log(`${work} in ${seconds.toFixed(1)} s: longest timer gap ${gaps.timer.toFixed(1)} ms, ` +
    `longest key wait ${gaps.key.toFixed(1)} ms over ${gaps.presses} presses`);
  assert.ok(seconds > 1, 'the work lasted long enough to measure');
  assert.ok(gaps.presses > 10, `${gaps.presses} key presses`);
  assert.ok(gaps.timer < 100, `a timer waited ${gaps.timer} ms`);
  assert.ok(gaps.key < 100, `a key press waited ${gaps.key} ms`);
}

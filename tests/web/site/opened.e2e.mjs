// Where the site is opened from: the site's page double-clicked in a folder
// says it cannot start there and leads to the single file, which runs; over
// plain HTTP from another computer, or where its service worker cannot
// start, the page works and says, under the window, that it will not work
// offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { serveFolder } from '../../../web/tools/serve.mjs';
import { fragment, kirvoSummary, pageSummary, singleFile, site } from './browser.mjs';

/** A name for this computer that is not localhost: pages from it are not a secure context. */
const OTHER_HOST = 'kirvo-server.test';

let browser;
let scratch;
before(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', `--host-resolver-rules=MAP ${OTHER_HOST} 127.0.0.1`] });
  scratch = mkdtempSync(path.join(os.tmpdir(), 'kirvo-opened-'));
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

test('the site opened from a folder says so and leads to the single file, which runs', async () => {
  // As built: the site's folder with the single file beside it.
  const built = path.join(scratch, 'build-web');
  cpSync(site, path.join(built, 'site'), { recursive: true });
  cpSync(singleFile, path.join(built, 'kirvo-simulation.html'));
  const context = await browser.newContext();
  await context.setOffline(true);
  const page = await context.newPage();
  await page.goto(pathToFileURL(path.join(built, 'site', 'index.html')).href);
  await page.waitForSelector('#folder-note', { timeout: 30000 });
  assert.match(await page.textContent('#folder-note') ?? '', /single file kirvo-simulation\.html/);
  assert.ok(await page.isHidden('#scaler'), 'no empty window frame');

  await page.click('#folder-note a');
  const run = { texts: ['10', '20', '0.5', '100'], seed: '123' };
  assert.equal(page.url(), pathToFileURL(path.join(built, 'kirvo-simulation.html')).href);
  await page.goto(page.url() + fragment(run));
  assert.deepEqual(await pageSummary(page), kirvoSummary(run));
  assert.ok(await page.isHidden('#folder-note'), 'the single file says nothing of folders');
  await context.close();
});

/** Serves folder until test t ends. */
async function serve(t, folder) {
  const { server, url } = await serveFolder(folder);
  t.after(() => {
    server.closeAllConnections();
    server.close();
  });
  return url;
}

const addresses = [
  { name: 'over plain HTTP from another computer', host: OTHER_HOST, without: null, note: /comes over HTTPS/ },
  { name: 'where the service worker cannot start', host: '127.0.0.1', without: 'service-worker.js',
    note: /could not keep the page/ },
];

for (const { name, host, without, note } of addresses) {
  test(`the site ${name}: runs, and says under the window that it will not work offline`, async (t) => {
    const folder = path.join(scratch, name.replace(/\W+/g, '-'));
    cpSync(site, folder, { recursive: true });
    if (without) rmSync(path.join(folder, without));
    const url = (await serve(t, folder)).replace('127.0.0.1', host);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await context.newPage();
    const run = { texts: ['10', '20', '0.5', '100'], seed: '7' };
    await page.goto(url + fragment(run));
    assert.deepEqual(await pageSummary(page), kirvoSummary(run));
    await page.waitForSelector('#offline-note', { timeout: 30000 });
    assert.match(await page.textContent('#offline-note') ?? '', note);
    // Under the window, and both on the screen.
    const window = await page.locator('#window').boundingBox();
    const said = await page.locator('#offline-note').boundingBox();
    assert.ok(window && said && said.y >= window.y + window.height && said.y + said.height <= 800,
      JSON.stringify({ window, said }));
    await context.close();
  });
}

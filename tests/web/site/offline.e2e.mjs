// The site after one visit works with the network off: the service worker
// keeps every file, a reload without the server still loads the page and
// runs; a new build replaces the cache of the old one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serveFolder } from '../../../web/tools/serve.mjs';
import { filesUnder, fragment, kirvoSummary, launchChromium, pageSummary, site } from './browser.mjs';

const root = fileURLToPath(new URL('../../../', import.meta.url));
let browser;
let scratch;
before(async () => {
  browser = await launchChromium();
  scratch = mkdtempSync(path.join(os.tmpdir(), 'kirvo-offline-'));
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

/**
 * Serves folder until stop() (which also drops the connections the browser
 * keeps open), at the latest when test t ends.
 */
async function serve(t, folder) {
  const { server, url } = await serveFolder(folder);
  const stop = () => {
    if (!server.listening) return;
    server.closeAllConnections();
    server.close();
  };
  t.after(stop);
  return { url, stop };
}

/** Waits until the service worker controls the page. */
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

/** The cache name a built site's service worker uses. */
function cacheName(siteDir) {
  return readFileSync(path.join(siteDir, 'service-worker.js'), 'utf8').match(/const CACHE = "([^"]+)"/)[1];
}

test('after one visit the site reloads and runs with the server gone and the network off', async (t) => {
  const run = { texts: ['10', '20', '0.5', '100'], seed: '123' };
  const server = await serve(t, site);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(server.url + fragment(run));
  assert.deepEqual(await pageSummary(page), kirvoSummary(run));
  await controlled(page);
  assert.ok(await page.isHidden('#offline-note'), 'nothing said of offline use where it works');

  server.stop();
  await context.setOffline(true);
  await page.reload();
  assert.deepEqual(await pageSummary(page), kirvoSummary(run));
  const other = { texts: ['37', '1', '0.05', '50'], seed: '3' };
  await page.goto(server.url + fragment(other));
  await page.reload();
  assert.deepEqual(await pageSummary(page), kirvoSummary(other));

  // Every file of the site comes from the cache, the same bytes as built (the
  // browser keeps the service worker's own script itself).
  const files = filesUnder(site).filter((file) => file !== 'service-worker.js');
  const sizes = await page.evaluate((names) => Promise.all(names.map((name) =>
    fetch(name).then((response) => (response.ok ? response.arrayBuffer() : null)).then((body) => body?.byteLength ?? -1)
      .catch(() => -1))), files);
  assert.deepEqual(Object.fromEntries(files.map((file, i) => [file, sizes[i]])),
    Object.fromEntries(files.map((file) => [file, readFileSync(path.join(site, file)).length])));
  await context.close();
});

test('a new build of the site replaces the cache of the old one', async (t) => {
  // The second build differs from the first in a mark in its page's head.
  const source = path.join(scratch, 'source');
  cpSync(path.join(root, 'web'), source, { recursive: true, dereference: true });
  const index = path.join(source, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('</head>', '<meta name="build" content="second">\n</head>'));
  const second = path.join(scratch, 'second');
  execFileSync('node', [path.join(root, 'web/tools/build-site.mjs'), '--source', source,
    '--module', process.env.KIRVO_MODULE_DIR, '--icon', path.join(root, 'packaging/icons/kirvo-simulation.svg'),
    '--site', path.join(second, 'site'), '--single', path.join(second, 'kirvo-simulation.html')]);
  assert.notEqual(cacheName(path.join(second, 'site')), cacheName(site));

  const served = path.join(scratch, 'served');
  cpSync(site, served, { recursive: true });
  const server = await serve(t, served);
  const context = await browser.newContext();
  const page = await context.newPage();
  // A link with a seed: the page runs at once.
  await page.goto(server.url + fragment({ texts: ['10', '20', '0.5', '100'], seed: '1' }));
  await pageSummary(page);
  await controlled(page);
  assert.deepEqual(await page.evaluate(() => caches.keys()), [cacheName(site)]);

  rmSync(served, { recursive: true });
  cpSync(path.join(second, 'site'), served, { recursive: true });
  // The browser looks for a new service worker on a visit; the page asks at once.
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((registration) => registration.update()));
  const newName = cacheName(path.join(second, 'site'));
  let names = [];
  for (let tries = 0; tries < 300 && !(names.length === 1 && names[0] === newName); tries++) {
    await page.waitForTimeout(100);
    names = await page.evaluate(() => caches.keys());
  }
  assert.deepEqual(names, [newName]);

  server.stop();
  await context.setOffline(true);
  await page.reload();
  await pageSummary(page);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]')?.getAttribute('content')), 'second');
  await context.close();
});

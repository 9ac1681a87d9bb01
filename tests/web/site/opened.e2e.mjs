// Where the site is opened from: the site's page double-clicked in a folder
// says it cannot start there and leads to the single file, which runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { fragment, kirvoSummary, launchChromium, pageSummary, singleFile, site } from './browser.mjs';

let browser;
let scratch;
before(async () => {
  browser = await launchChromium();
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

// What the page's end-to-end tests share: Debian's Chromium headless, the
// runs of the test page (tests/web/fixture-site) and kirvo's texts for them.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

/** The built test site, its single file and the native kirvo, as scripts/lib/web.sh names them. */
export const site = process.env.KIRVO_SITE;
export const singleFile = process.env.KIRVO_SINGLE_FILE;
export const kirvo = process.env.KIRVO;
if (!site || !singleFile || !kirvo) throw new Error('set KIRVO_SITE, KIRVO_SINGLE_FILE and KIRVO');

/** Chromium as the tests drive it: headless, without a sandbox (the tests run as root). */
export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'], headless: true });
}

/** A run of the test page: the fragment's four texts and seed. */
export function fragment({ texts, seed }) {
  const names = ['demes', 'size', 'initial-q', 'generations'];
  return '#' + names.map((name, i) => `${name}=${encodeURIComponent(texts[i])}`).join('&') + `&seed=${seed}`;
}

/** kirvo's summary texts (generation, fixed, average Q, Fst) after the run's last generation. */
export function kirvoSummary({ texts, seed }) {
  const out = execFileSync(kirvo, ['--seed', seed, '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2],
    '--generations', texts[3]], { env: { ...process.env, LC_ALL: 'C' } }).toString();
  return out.trim().split('\n').pop().split(' ').slice(0, 4);
}

/**
 * Waits for the test page's run to end; resolves to its summary texts, or
 * throws with the page's error text.
 */
export async function pageSummary(page) {
  await page.waitForFunction(() => ['done', 'error'].includes(document.body.dataset.state), null, { timeout: 60000 });
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'done') throw new Error(`the page's run failed: ${await page.textContent('#error')}`);
  return page.evaluate(() => ['generation', 'fixed', 'average-q', 'fst'].map((id) => document.getElementById(id).textContent));
}

/** Every file under dir as a path relative to it ('/' separators). */
export function filesUnder(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => entry.isDirectory()
    ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`) : [prefix + entry.name]);
}

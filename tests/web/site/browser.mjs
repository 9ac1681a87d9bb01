// What the page's end-to-end tests share: Debian's Chromium headless, the
// runs of the page and kirvo's texts for them.
import { execFileSync } from 'node:child_process';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

/** The built site, its single file and the native kirvo, as scripts/lib/web.sh names them. */
export const site = process.env.KIRVO_SITE;
export const singleFile = process.env.KIRVO_SINGLE_FILE;
export const kirvo = process.env.KIRVO;
if (!site || !singleFile || !kirvo) throw new Error('set KIRVO_SITE, KIRVO_SINGLE_FILE and KIRVO');

/** Chromium as the tests drive it: headless, without a sandbox (the tests run as root). */
export function launchChromium() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'], headless: true });
}

/** A run link's fragment: the four texts and the seed. */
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
 * A script that tells, in the page, how its run stands: "running" until a run
 * has ended, then "done", or the error box's or the page's failure text.
 */
export const runState = `(() => {
  const error = document.getElementById('error');
  if (error && error.open) return 'error: ' + document.getElementById('error-message').textContent;
  const failure = document.getElementById('failure');
  if (failure && !failure.hidden) return 'failed: ' + failure.textContent;
  return Number(document.documentElement.dataset.runs ?? '0') >= 1 ? 'done' : 'running';
})()`;

/** A script that gives the summary line's four texts as JSON. */
export const summaryScript = `JSON.stringify(['Label1', 'Label2', 'Label3', 'Label4']
  .map((name) => document.querySelector('#client [data-name="' + name + '"]').textContent))`;

/**
 * Waits for the page's first run to end; resolves to its summary texts, or
 * throws with the page's error text.
 */
export async function pageSummary(page) {
  await page.waitForFunction(`${runState} !== 'running'`, null, { timeout: 60000 });
  const state = await page.evaluate(runState);
  if (state !== 'done') throw new Error(`the page's run failed: ${state}`);
  return JSON.parse(await page.evaluate(summaryScript));
}

/** Every file under dir as a path relative to it ('/' separators). */
export function filesUnder(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => entry.isDirectory()
    ? filesUnder(path.join(dir, entry.name), `${prefix}${entry.name}/`) : [prefix + entry.name]);
}

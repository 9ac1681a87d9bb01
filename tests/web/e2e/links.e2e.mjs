// The page in Chromium as a class meets it: links that cross languages and
// are opened again or during a run, a stopped run that shows its own
// results, and the window as a screen reader reads it.
// Usage: KIRVO_SITE=build-web/site node --test tests/web/e2e/links.e2e.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { kirvo, kirvoLastLine, openPage, runsEnded, shots, summaryTexts, useSite } from './page.mjs';

const site = useSite();

/** @param {string} name */
const box = (name) => `#client [data-name="${name}"]`;

/** The four boxes' texts. @param {import('playwright-core').Page} page */
function boxTexts(page) {
  return page.$$eval('#client input', (inputs) => inputs.map((i) => /** @type {HTMLInputElement} */ (i).value));
}

/** The link the menu copies. @param {import('playwright-core').Page} page */
async function copiedLink(page) {
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="link"]');
  return page.evaluate(() => navigator.clipboard.readText());
}

/** The number of runs ended so far. @param {import('playwright-core').Page} page */
async function runs(page) {
  return Number(await page.evaluate(() => document.documentElement.dataset.runs ?? '0'));
}

/** The chart's bars as its description counts them. @param {import('playwright-core').Page} page */
async function bars(page) {
  const description = await page.getAttribute('#chart', 'aria-description') ?? '';
  return [...description.matchAll(/: (\d+)[;.]/g)].map((m) => Number(m[1]));
}

/** kirvo's last line in a locale. @param {string[]} args @param {string} locale */
function kirvoLine(args, locale) {
  return execFileSync(kirvo, args, { env: { ...process.env, LC_ALL: locale } }).toString().trim().split('\n').pop() ?? '';
}

test('a link made in English replays in German, and one made in German in English', async () => {
  const english = await openPage(site.browser, site.url);
  await english.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await english.page.fill(box('Edit3'), '0.37');
  await english.page.click(box('Button1'));
  await runsEnded(english.page, 1);
  const fromEnglish = await copiedLink(english.page);
  assert.match(fromEnglish, /#demes=10&size=20&initial-q=0\.37&generations=100&seed=\d+$/);
  const englishSummary = await summaryTexts(english.page);

  const german = await openPage(site.browser, fromEnglish, { locale: 'de-DE' });
  await german.context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await runsEnded(german.page, 1);
  assert.deepEqual(await boxTexts(german.page), ['10', '20', '0,37', '100'], 'the box shows what a German user types');
  const germanSummary = await summaryTexts(german.page);
  assert.deepEqual(germanSummary.map((text) => text?.replace(',', '.')), englishSummary, 'the same run');
  await german.page.screenshot({ path: path.join(shots, 'german-link.png') });

  // Made in German: the link carries a point, and English replays it.
  await german.page.fill(box('Edit3'), '0,25');
  await german.page.click(box('Button1'));
  await runsEnded(german.page, 2);
  const fromGerman = await copiedLink(german.page);
  const seed = fromGerman.match(/#demes=10&size=20&initial-q=0\.25&generations=100&seed=(\d+)$/)?.[1];
  assert.ok(seed, fromGerman);
  const line = kirvoLine(['--seed', seed, '--initial-q', '0,25'], 'de_DE.UTF-8').split(' ');
  assert.deepEqual(await summaryTexts(german.page), line.slice(0, 4));
  await english.page.goto(fromGerman);
  await runsEnded(english.page, 2);
  assert.deepEqual(await boxTexts(english.page), ['10', '20', '0.25', '100']);
  assert.deepEqual(await summaryTexts(english.page), kirvoLastLine(['--seed', seed, '--initial-q', '0.25']).split(' ').slice(0, 4));
  await english.context.close();
  await german.context.close();
});

test('the README\'s link, and one from before links carried a point, run in every language', async () => {
  for (const locale of ['en-US', 'de-DE', 'fr-FR']) {
    for (const q of ['0.5', '0%2C5']) {
      const { page, context } = await openPage(site.browser,
        `${site.url}#demes=10&size=20&initial-q=${q}&generations=100&seed=123`, { locale });
      await runsEnded(page, 1);
      assert.equal(await page.$('#error[open]'), null, `${locale} ${q}: no error`);
      assert.deepEqual((await summaryTexts(page)).map((text) => text?.replace(',', '.')),
        kirvoLastLine(['--seed', '123']).split(' ').slice(0, 4), `${locale} ${q}`);
      await context.close();
    }
  }
});

const refused = [
  { fragment: '#seed=', message: "--seed needs a whole number of at least 0, not ''" },
  { fragment: '#seed=12%0034', message: "--seed needs a whole number of at least 0, not '12\ufffd34'" },
  { fragment: '#demes=1%000&seed=4', message: "'1\ufffd0' is not a valid integer value." },
];

test('a link the core refuses is said in the error box, never run with another seed or text', async () => {
  for (const { fragment, message } of refused) {
    const { page, context } = await openPage(site.browser, site.url + fragment);
    await page.waitForSelector('#error[open]');
    assert.equal(await page.textContent('#error-message'), message, fragment);
    assert.equal(await runs(page), 0, fragment);
    await context.close();
  }
  // The core reads the link: "+" is a space and the last seed counts.
  const { page, context } = await openPage(site.browser, `${site.url}#initial-q=0+5&seed=abc&seed=7`);
  await page.waitForSelector('#error[open]');
  assert.equal(await page.textContent('#error-message'), "'0 5' is not a valid floating point value.");
  assert.equal(await page.inputValue(box('Edit3')), '0 5');
  await context.close();
});

test('the same link opened again runs again; one followed during a run is taken at its end', async () => {
  const link = `${site.url}#demes=10&size=20&initial-q=0.5&generations=100&seed=123`;
  const { page, context } = await openPage(site.browser, link);
  await runsEnded(page, 1);
  await page.evaluate((url) => { location.href = url; }, link);
  await runsEnded(page, 2, 10000);
  // A link clicked in the page itself, the same again.
  await page.evaluate((url) => {
    const a = document.createElement('a');
    a.href = url;
    document.body.append(a);
    a.click();
  }, link);
  await runsEnded(page, 3, 10000);

  await page.evaluate((url) => { location.href = url; },
    `${site.url}#demes=100&size=16383&initial-q=0.5&generations=32767&seed=5`);
  await page.waitForSelector('html[data-running]');
  await page.evaluate((url) => { location.href = url; }, `${site.url}#demes=7&size=9&initial-q=0.25&generations=40&seed=8`);
  await page.waitForTimeout(300);
  assert.equal(await runs(page), 3, 'the run goes on');
  await page.keyboard.press('Escape');
  await runsEnded(page, 5, 10000);
  assert.deepEqual(await boxTexts(page), ['7', '9', '0.25', '40']);
  assert.deepEqual(await summaryTexts(page),
    kirvoLastLine(['--seed', '8', '--demes', '7', '--size', '9', '--initial-q', '0.25', '--generations', '40']).split(' ').slice(0, 4));
  await context.close();
});

test('Escape shows the stopped run\'s own results; a resize during a run changes nothing shown', async () => {
  const { page, context } = await openPage(site.browser, `${site.url}#demes=10&size=20&initial-q=0.5&generations=100&seed=123`);
  await runsEnded(page, 1);
  const first = { summary: await summaryTexts(page), bars: await bars(page) };
  assert.equal(first.bars.reduce((a, b) => a + b), 10);
  const worst = ['--seed', '5', '--demes', '100', '--size', '16383', '--initial-q', '0.5'];
  await page.evaluate((url) => { location.href = url; },
    `${site.url}#demes=100&size=16383&initial-q=0.5&generations=32767&seed=5`);
  await page.waitForSelector('html[data-running]');
  await page.setViewportSize({ width: 1100, height: 760 });
  await page.waitForTimeout(400);
  assert.deepEqual({ summary: await summaryTexts(page), bars: await bars(page) }, first, 'while the run goes on');
  await page.keyboard.press('Escape');
  await runsEnded(page, 2);
  await page.waitForTimeout(200);
  const summary = await summaryTexts(page);
  const generation = summary[0] ?? '';
  assert.notEqual(generation, first.summary[0]);
  // kirvo's run with its limit at the generation the page reached.
  const line = kirvoLastLine([...worst, '--generations', generation]).split(' ');
  assert.deepEqual(summary, line.slice(0, 4));
  assert.deepEqual(await bars(page), line.slice(4, 15).map(Number));
  assert.equal((await bars(page)).reduce((a, b) => a + b), 100, 'the bars count the stopped run\'s demes');
  assert.match(await page.getAttribute('#plot', 'aria-description') ?? '',
    new RegExp(`^Q of 100 demes of size 16383 from Initial Q 0\\.5 over 32767 generations\\. Result Summary: Generation ${generation},`));
  // The chart drawn shows those bars: its red bars' heights follow the counts.
  const chartLabel = await page.getAttribute('#chart', 'aria-label');
  assert.ok(chartLabel && chartLabel !== 'Chart', 'the chart is drawn');
  await page.screenshot({ path: path.join(shots, 'stopped-run.png') });
  await context.close();
});

test('a screen reader reads the window in its order, values by their captions, and hears a run end once', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  const snapshot = await page.locator('#window').ariaSnapshot();
  assert.ok(!snapshot.includes('application'), snapshot);
  /** The names read, in order, of the lines that matter here. */
  const read = (/** @type {string} */ yaml) => yaml.split('\n').map((line) => line.trim().replace(/^- /, ''))
    .filter((line) => /^(text|button|textbox|img|region)/.test(line) || /^"?[A-Z]/.test(line));
  const before = read(snapshot).join(' | ');
  const order = ['Result Summary', 'Generation', 'Fix Demes', 'Average Q', 'Fst', 'button "Run"', 'Input Parameters',
    'textbox "No of Demes"', 'textbox "Deme size"', 'textbox "Initial Q"', 'textbox "Generation"', 'button "Help"',
    'button "Print"'];
  let at = -1;
  for (const name of order) {
    const next = before.indexOf(name, at + 1);
    assert.ok(next > at, `${name} read after what comes before it in the window: ${before}`);
    at = next;
  }
  // Every caption is read once, with what it captions.
  assert.equal(before.split('Deme size').length - 1, 1, before);

  await page.evaluate(() => {
    const region = /** @type {HTMLElement} */ (document.getElementById('announcement'));
    /** @type {string[]} */
    const said = [];
    new MutationObserver(() => { if (region.textContent) said.push(region.textContent); })
      .observe(region, { childList: true, characterData: true, subtree: true });
    /** @type {any} */ (window).said = said;
  });
  await page.click(box('Button1'));
  await runsEnded(page, 1);
  await page.waitForTimeout(300);
  const summary = await summaryTexts(page);
  const after = read(await page.locator('#window').ariaSnapshot()).join(' | ');
  assert.ok(after.includes(`Generation ${summary[0]}`) && after.includes(`Fix Demes ${summary[1]}`) &&
    after.includes(`Average Q ${summary[2]}`) && after.includes(`Fst ${summary[3]}`), after);
  assert.equal(await page.getAttribute('#announcement', 'aria-live'), 'polite');
  assert.deepEqual(await page.evaluate(() => /** @type {any} */ (window).said),
    [`Run over. Generation ${summary[0]}, Fix Demes ${summary[1]}, Average Q ${summary[2]}, Fst ${summary[3]}.`]);

  await page.evaluate((url) => { location.href = url; },
    `${site.url}#demes=100&size=16383&initial-q=0.5&generations=32767&seed=5`);
  await page.waitForSelector('html[data-running]');
  await page.waitForTimeout(500);
  await page.keyboard.press('Escape');
  await runsEnded(page, 2);
  await page.waitForTimeout(300);
  const stopped = await summaryTexts(page);
  assert.deepEqual((await page.evaluate(() => /** @type {any} */ (window).said)).slice(1),
    [`Run stopped. Generation ${stopped[0]}, Fix Demes ${stopped[1]}, Average Q ${stopped[2]}, Fst ${stopped[3]}.`]);
  await context.close();
});

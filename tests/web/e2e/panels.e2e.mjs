// The panels beside the window in Chromium: Compare with Theory and Repeat
// Run opened from the picture menu by mouse and keyboard, their pictures and
// copies as the core makes them (and, for the experiment, as kirvo prints
// it), Stop, links that run an experiment, and a page that keeps answering
// while replicates run in its workers.
// Usage: KIRVO_SITE=build-web/site node --test tests/web/e2e/panels.e2e.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { PNG } from 'pngjs';
import { assertAnswersWhileWorking, coreModule, kirvo, openPage, runsEnded, useSite } from './page.mjs';

const site = useSite();

/** @typedef {import('playwright-core').Page} Page */

/** @param {string} name */
const box = (name) => `#client [data-name="${name}"]`;
/** @param {string} panel @param {string} name */
const control = (panel, name) => `#${panel} [data-name="${name}"]`;

/** The focused element's name: its control's, else its text. @param {Page} page */
const focused = (page) => page.evaluate(() => document.activeElement?.getAttribute('data-name') ??
  document.activeElement?.textContent ?? '');

/** Waits until n experiments have ended. @param {Page} page @param {number} n */
async function experimentsEnded(page, n, timeout = 120000) {
  await page.waitForFunction((count) => Number(document.documentElement.dataset.experiments ?? '0') >= count, n,
    { timeout });
}

/** The drawing operations a panel's picture was painted with. @param {Page} page @param {string} panel */
function paintedOps(page, panel) {
  return page.$eval(`#${panel} canvas`, (canvas) => /** @type {any} */ (canvas).drawing);
}

/** 1 where the page measures with the scalable face (as it asks the core), else 0. @param {Page} page */
function scalable(page) {
  return page.evaluate(() => (document.documentElement.classList.contains('scalable-face') ? 1 : 0));
}

/** What a button copies: the clipboard's text once it changed. @param {Page} page @param {string} selector */
async function copied(page, selector) {
  await page.evaluate(() => navigator.clipboard.writeText(''));
  await page.click(selector);
  await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text !== ''));
  return page.evaluate(() => navigator.clipboard.readText());
}

/**
 * kirvo --replicates for texts: its CSV (standard output) and summary (standard error).
 * @param {string[]} texts @param {string} count @param {string} seed
 */
function kirvoReplicates(texts, count, seed) {
  const run = spawnSync(kirvo, ['--replicates', count, '--seed', seed, '--demes', texts[0], '--size', texts[1],
    '--initial-q', texts[2], '--generations', texts[3]], { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 28 });
  assert.equal(run.status, 0, run.stderr.toString());
  return { csv: run.stdout.toString(), report: run.stderr.toString() };
}

/**
 * The experiment in a module of its own, up to done replicates: what the
 * panel shows and copies after it.
 * @param {{texts: string[], count: string, seed: string, done?: number, scalable: number, address: string}} e
 */
async function moduleExperiment({ texts, count, seed, done = Number(count), scalable: face, address }) {
  const core = await coreModule();
  texts.forEach((text, i) => core.ccall('kirvo_set_text', null, ['number', 'string'], [i + 1, text]));
  assert.equal(core.ccall('kirvo_replicates_begin', 'number', ['string', 'string'], [count, seed]), 1);
  core.ccall('kirvo_replicates_advance', 'number', ['number'], [done]);
  const text = (/** @type {string} */ name, /** @type {any[]} */ args = [], /** @type {string[]} */ types = []) =>
    core.ccall(name, 'string', types, args);
  return {
    ops: JSON.parse(text('kirvo_replicates_picture', [face], ['number'])),
    description: text('kirvo_replicates_description'),
    csv: text('kirvo_replicates_csv'),
    link: text('kirvo_replicates_link', [address], ['string']),
    command: text('kirvo_replicates_command'),
  };
}

test('both panels open from the menu, by mouse and by keyboard, and close by Escape and Close', async () => {
  const { page, context, errors } = await openPage(site.browser, site.url, {},
    (c) => c.grantPermissions(['clipboard-read', 'clipboard-write']));
  const items = () => page.$$eval('#menu button', (buttons) => buttons.map((b) =>
    `${b.textContent}${/** @type {HTMLButtonElement} */ (b).disabled ? ' (off)' : ''}`));
  // Before a run there is nothing to set against theory; an experiment needs none.
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  assert.deepEqual(await items(), ['Copy Picture', 'Save Picture As…', 'Copy Link to This Run (off)',
    'Compare with Theory (off)', 'Repeat Run…', 'Class Experiment…', 'Show Code for These Settings']);
  await page.keyboard.press('Escape');
  await page.click(box('Button1'));
  await runsEnded(page, 1);

  // The mouse: a right click, then the item.
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="theory"]');
  assert.ok(await page.isVisible('#theory'));
  assert.equal(await page.getAttribute('#theory', 'role'), 'dialog');
  assert.equal(await page.textContent('#theory-caption'), 'Compare with Theory');
  assert.equal(await focused(page), 'Button1', 'Copy Picture has the focus');
  assert.equal(await page.getAttribute(control('theory', 'Image1'), 'role'), 'img');
  await page.waitForFunction(() => document.querySelector('#theory canvas')?.getAttribute('aria-description'));
  // The picture leaves as the window's does: a PNG of its designed size, saved or copied.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(control('theory', 'Button2'))]);
  assert.equal(download.suggestedFilename(), 'kirvo-theory.png');
  const saved = PNG.sync.read(readFileSync(/** @type {string} */ (await download.path())));
  assert.deepEqual([saved.width, saved.height], [640, 560]);
  await page.click(control('theory', 'Button1'));
  await page.waitForFunction(() => navigator.clipboard.read().then((items) => items.some((i) => i.types.includes('image/png'))));
  await page.focus(control('theory', 'Button1'));
  const order = [await focused(page)];
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  assert.deepEqual(order, ['Button1', 'Button2', 'Button3']);
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#theory'));

  // The keyboard: Shift+F10 at Run, End to the last item, up to Repeat Run, Enter.
  await page.focus(box('Button1'));
  await page.keyboard.press('Shift+F10');
  await page.keyboard.press('End');
  assert.equal(await focused(page), 'Show Code for These Settings');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(page), 'Repeat Run…');
  await page.keyboard.press('Enter');
  assert.ok(await page.isVisible('#repeat'));
  assert.equal(await focused(page), 'Edit1');
  assert.equal(await page.getAttribute(control('repeat', 'Edit1'), 'aria-label'), 'Replicates');
  assert.equal(await page.inputValue(control('repeat', 'Edit1')), '100');
  await page.waitForSelector(`${control('repeat', 'Button1')}:not([disabled])`);
  // Enter in the box runs; Tab then follows the designed order past Stop, which waits for a run.
  await page.fill(control('repeat', 'Edit1'), '20');
  await page.keyboard.press('Enter');
  await experimentsEnded(page, 1);
  const stops = [await focused(page)];
  for (let i = 0; i < 7; ++i) {
    await page.keyboard.press('Tab');
    stops.push(await focused(page));
  }
  assert.deepEqual(stops, ['Edit1', 'Button1', 'Button3', 'Button4', 'Button5', 'Button6', 'Button7', 'Button8']);
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#repeat'));
  assert.equal(await focused(page), 'Button1', 'the focus goes back to Run');
  // Close by its button, and by the caption's close box.
  for (const close of [control('repeat', 'Button8'), '#repeat .caption-close']) {
    await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
    await page.click('#menu [data-command="repeat"]');
    await page.click(close);
    assert.ok(await page.isHidden('#repeat'), close);
  }
  assert.deepEqual(errors, []);
  await context.close();
});

for (const { cores, locale } of [{ cores: 1, locale: 'en-US' }, { cores: 4, locale: 'de-DE' }]) {
  test(`a link runs ${cores === 1 ? 'an experiment in one worker' : 'an experiment shared among helpers'} in ${locale}: ` +
    'the module\'s picture and copies, and kirvo\'s CSV and command', async () => {
    const texts = ['10', '20', '0.5', '100'];
    const [count, seed] = ['200', '77'];
    const fragment = `#demes=${texts[0]}&size=${texts[1]}&initial-q=${texts[2]}&generations=${texts[3]}&seed=${seed}` +
      `&replicates=${count}`;
    // In German the window reads Initial Q, and the helpers too, with a comma.
    const { page, context, errors } = await openPage(site.browser, site.url + fragment, { locale }, async (c) => {
      await c.grantPermissions(['clipboard-read', 'clipboard-write']);
      // The machine's cores as the page reads them.
      await c.addInitScript((n) => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => n }),
        cores);
    });
    await experimentsEnded(page, 1);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.replicateWorkers), String(Math.max(1, cores - 1)));
    assert.ok(await page.isVisible('#repeat'));
    assert.equal(await page.inputValue(control('repeat', 'Edit1')), count);
    assert.equal(await page.inputValue(box('Edit3')), locale === 'de-DE' ? '0,5' : '0.5');
    assert.equal(await page.evaluate(() => document.documentElement.dataset.runs ?? '0'), '0', 'the window does not run');
    const expected = await moduleExperiment({ texts, count, seed, scalable: await scalable(page), address: site.url });
    assert.deepEqual(await paintedOps(page, 'repeat'), expected.ops);
    assert.equal(await page.getAttribute(control('repeat', 'Image1'), 'aria-description'), expected.description);
    const csv = await copied(page, control('repeat', 'Button5'));
    assert.equal(csv, expected.csv);
    assert.equal(csv, kirvoReplicates(texts, count, seed).csv);
    assert.equal(await copied(page, control('repeat', 'Button6')), expected.link);
    assert.equal(await copied(page, control('repeat', 'Button7')), expected.command);
    const progress = await page.textContent(control('repeat', 'Label2'));
    assert.match(progress ?? '', new RegExp(`^${count} of ${count} replicates`));
    assert.equal(await page.getAttribute(control('repeat', 'Progress1'), 'aria-valuetext'), progress);
    await page.waitForFunction((text) => document.querySelector('#repeat [aria-live]')?.textContent === text, progress);
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('Stop: the progress advanced, and the results are replicates 1..k, as kirvo prints k of them', async () => {
  const texts = ['100', '200', '0.5', '400'];
  const [count, seed] = ['100000', '4040'];
  const { page, context } = await openPage(site.browser, site.url +
    `#demes=${texts[0]}&size=${texts[1]}&initial-q=${texts[2]}&generations=${texts[3]}&seed=${seed}&replicates=${count}`,
  {}, (c) => c.grantPermissions(['clipboard-read', 'clipboard-write']));
  await page.waitForSelector('html[data-replicating]');
  /** @type {number[]} */
  const seen = [];
  for (let i = 0; i < 4; ++i) {
    await page.waitForTimeout(700);
    seen.push(await page.$eval(control('repeat', 'Progress1'), (bar) => /** @type {HTMLProgressElement} */ (bar).value));
  }
  assert.ok(seen.every((value, i) => i === 0 || value > seen[i - 1]) && seen[0] > 0, `the bar moves: ${seen}`);
  assert.match(await page.textContent(control('repeat', 'Label2')) ?? '', /^\d+ of 100000 replicates, about .+ left$/);
  await page.click(control('repeat', 'Button2'));
  await experimentsEnded(page, 1, 5000);
  const progress = await page.textContent(control('repeat', 'Label2')) ?? '';
  const done = Number(progress.match(/^(\d+) of 100000 replicates/)?.[1]);
  assert.ok(done >= seen[seen.length - 1] && done < 100000, progress);
  const csv = await copied(page, control('repeat', 'Button5'));
  const lines = csv.trim().split('\n').slice(1);
  assert.deepEqual(lines.map((line) => Number(line.split(',')[0])), Array.from({ length: done }, (_, i) => i + 1));
  assert.equal(csv, kirvoReplicates(texts, String(done), seed).csv);
  const expected = await moduleExperiment({ texts, count, seed, done, scalable: await scalable(page), address: site.url });
  assert.deepEqual(await paintedOps(page, 'repeat'), expected.ops, 'the picture of k of 100000');
  assert.equal(await page.getAttribute(control('repeat', 'Image1'), 'aria-description'), expected.description);
  // Escape stops an experiment going on, the panel open; once none goes on it closes the panel.
  await page.focus(control('repeat', 'Edit1'));
  await page.keyboard.press('Enter');
  await page.waitForSelector('html[data-replicating]');
  await page.keyboard.press('Escape');
  await experimentsEnded(page, 2, 5000);
  assert.ok(await page.isVisible('#repeat'));
  await page.keyboard.press('Escape');
  assert.ok(await page.isHidden('#repeat'));
  await context.close();
});

test('a link with replicates and no seed takes one from the clock; a bad count gets kirvo\'s message', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#demes=5&size=8&replicates=12');
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  await experimentsEnded(page, 1);
  assert.deepEqual(await page.$$eval('#client input', (inputs) => inputs.map((i) => /** @type {HTMLInputElement} */ (i).value)),
    ['5', '8', '0.5', '100']);
  const link = await copied(page, control('repeat', 'Button6'));
  const seed = link.match(/#demes=5&size=8&initial-q=0\.5&generations=100&seed=(\d+)&replicates=12$/)?.[1];
  assert.ok(seed, link);
  const csv = await copied(page, control('repeat', 'Button5'));
  assert.equal(csv, kirvoReplicates(['5', '8', '0.5', '100'], '12', seed).csv);

  const refused = spawnSync(kirvo, ['--replicates', '0']).stderr.toString().split('\n')[0].replace(/^kirvo: /, '');
  await page.goto(site.url + '#seed=3&replicates=0');
  await page.waitForSelector('#error[open]');
  assert.equal(await page.textContent('#error-message'), refused);
  await context.close();
});

test('the page answers within 100 ms while 1000 replicates run', async () => {
  const { page, context } = await openPage(site.browser, site.url + '#demes=40&size=60&initial-q=0.5&generations=300');
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="repeat"]');
  await page.fill(control('repeat', 'Edit1'), '1000');
  await page.waitForSelector(`${control('repeat', 'Button1')}:not([disabled])`);
  await assertAnswersWhileWorking(page, control('repeat', 'Button1'), 'data-replicating', '1000 replicates');
  assert.match(await page.textContent(control('repeat', 'Label2')) ?? '', /^1000 of 1000 replicates/);
  await context.close();
});

/**
 * The theory's picture of a run in a module of its own, at its end.
 * @param {string[]} texts @param {string} seed @param {number} face
 */
async function moduleTheory(texts, seed, face) {
  const core = await coreModule();
  texts.forEach((text, i) => core.ccall('kirvo_set_text', null, ['number', 'string'], [i + 1, text]));
  assert.equal(core.ccall('kirvo_begin', 'number', ['string'], [seed]), 1);
  while (core.ccall('kirvo_advance', 'number', ['number'], [1000]) === 0);
  return {
    ops: JSON.parse(core.ccall('kirvo_theory_picture', 'string', ['number'], [face])),
    description: core.ccall('kirvo_theory_description', 'string', [], []),
  };
}

test('the theory\'s picture follows a run and ends as the core draws it, the run as fast as without it', async () => {
  const texts = ['100', '16383', '0.5', '8000'];
  const seed = '9090';
  const fragment = `#demes=${texts[0]}&size=${texts[1]}&initial-q=${texts[2]}&generations=${texts[3]}&seed=${seed}`;
  const { page, context, errors } = await openPage(site.browser, site.url + fragment);
  await runsEnded(page, 1, 120000);
  /** The same run again (a key the link reader passes by makes the link a new one): its milliseconds. @param {number} n */
  const again = async (n) => {
    await page.evaluate((hash) => { location.hash = hash; }, `${fragment}&again=${n}`);
    await page.waitForSelector('html[data-running]');
    /** @type {Set<string>} */
    const pictures = new Set();
    while (await page.evaluate(() => document.documentElement.hasAttribute('data-running'))) {
      pictures.add(JSON.stringify(await paintedOps(page, 'theory') ?? null));
      await page.waitForTimeout(100);
    }
    await runsEnded(page, n + 1, 120000);
    return { milliseconds: Number(await page.evaluate(() => document.documentElement.dataset.runMilliseconds)), pictures };
  };
  const expected = await moduleTheory(texts, seed, await scalable(page));
  const final = JSON.stringify(expected.ops);
  const settled = () => page.waitForFunction((want) =>
    JSON.stringify(/** @type {any} */ (document.querySelector('#theory canvas')).drawing) === want, final, { timeout: 120000 });
  /** @type {number[]} */
  const alone = [];
  /** @type {number[]} */
  const beside = [];
  // Alone and beside the theory in turn, twice: the fastest of each, as other work on the machine only slows a run.
  for (let turn = 0; turn < 2; ++turn) {
    alone.push((await again(2 * turn + 1)).milliseconds);
    await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
    await page.click('#menu [data-command="theory"]');
    await settled();
    assert.equal(await page.getAttribute(control('theory', 'Image1'), 'aria-description'), expected.description);
    const followed = await again(2 * turn + 2);
    beside.push(followed.milliseconds);
    assert.ok(followed.pictures.size >= 3, `${followed.pictures.size} pictures while the run went on`);
    await settled();
    await page.keyboard.press('Escape');
  }
  console.log(`a run of ${texts.join(' ')}: ${alone.join(', ')} ms alone, ${beside.join(', ')} ms with the theory followed`);
  // The follower costs some 8 % of a run on 2 cores; 1.5 x still catches one
  // that takes a core of its own, and leaves room for a machine shared with
  // other work, where single runs vary by half.
  assert.ok(Math.min(...beside) < Math.min(...alone) * 1.5 + 100,
    `the run took ${beside} ms beside the theory, ${alone} ms alone`);
  assert.deepEqual(errors, []);
  await context.close();
});

const refusals = [
  { why: 'a count that is no number', count: 'abc', texts: ['10', '20', '0.5', '100'] },
  { why: 'a count of 0', count: '0', texts: ['10', '20', '0.5', '100'] },
  { why: 'a count above a million', count: '1000001', texts: ['10', '20', '0.5', '100'] },
  { why: 'a deme size of 0 in the window', count: '10', texts: ['10', '0', '0.5', '100'] },
  { why: 'an Initial Q that is no number', count: '10', texts: ['10', '20', 'x', '100'] },
];

test('Repeat Run refuses a bad count or bad texts in the error box, in kirvo\'s words', async () => {
  const { page, context } = await openPage(site.browser, site.url);
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="repeat"]');
  await page.waitForSelector(`${control('repeat', 'Button1')}:not([disabled])`);
  for (const { why, count, texts } of refusals) {
    for (const [i, text] of texts.entries()) await page.fill(box(`Edit${i + 1}`), text);
    await page.fill(control('repeat', 'Edit1'), count);
    await page.click(control('repeat', 'Button1'));
    await page.waitForSelector('#error[open]');
    const native = spawnSync(kirvo, ['--replicates', count, '--seed', '1', '--demes', texts[0], '--size', texts[1],
      '--initial-q', texts[2], '--generations', texts[3]], { env: { ...process.env, LC_ALL: 'C' } });
    assert.notEqual(native.status, 0, why);
    assert.equal(await page.textContent('#error-message'), native.stderr.toString().split('\n')[0].replace(/^kirvo: /, ''), why);
    await page.keyboard.press('Enter');
    await page.waitForSelector('#error:not([open])', { state: 'attached' });
    assert.equal(await page.evaluate(() => document.documentElement.dataset.experiments ?? '0'), '0', why);
  }
  await context.close();
});

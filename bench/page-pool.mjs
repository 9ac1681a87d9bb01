// A class's links replayed and pooled in the page's Class Experiment panel,
// in headless Chromium: the links pasted, Replay pressed, the replay's own
// wall time in the page (from the moment it began replaying to its end) on
// stderr and the copied CSV on stdout, to compare with kirvo --pool of the
// same file, whose CPU time farm-bench or time measures (Chromium's own start
// would dominate a whole-process figure of the page).
//
// Usage: KIRVO_SITE=build-web/site node bench/page-pool.mjs LINKS_FILE [CORES]
// CORES: the cores the page is told the machine has (default: the browser's own).
import { readFileSync } from 'node:fs';
import { launch, openPage, serveSite } from '../tests/web/e2e/page.mjs';

const [file, cores] = process.argv.slice(2);
if (!file) {
  console.error('usage: KIRVO_SITE=build-web/site node bench/page-pool.mjs LINKS_FILE [CORES]');
  process.exit(2);
}
const links = readFileSync(file, 'utf8');
const server = await serveSite();
const browser = await launch();
try {
  const { page } = await openPage(browser, server.url, {}, async (context) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // Marks the replay's start and end as the page's own clock reads them.
    await context.addInitScript(() => {
      const marks = /** @type {any} */ (window).benchMarks = {};
      new MutationObserver(() => {
        const root = document.documentElement;
        if (root.hasAttribute('data-replaying')) marks.start ??= performance.now();
        if (root.dataset.pools) marks.end ??= performance.now();
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-replaying', 'data-pools'] });
    });
    if (cores) {
      await context.addInitScript((n) => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => n }),
        Number(cores));
    }
  });
  await page.click('#plot', { button: 'right', position: { x: 300, y: 200 } });
  await page.click('#menu [data-command="classes"]');
  await page.fill('#classes [data-name="Memo1"]', links);
  await page.click('#classes [data-name="Button2"]');
  await page.waitForFunction(() => Number(document.documentElement.dataset.pools ?? '0') >= 1, undefined,
    { timeout: 1800000 });
  const marks = await page.evaluate(() => /** @type {any} */ (window).benchMarks);
  await page.click('#classes [data-name="Button6"]');
  process.stdout.write(await page.evaluate(() => navigator.clipboard.readText()));
  console.error(`the replay in the page: ${Math.round(marks.end - marks.start)} ms`);
} finally {
  await browser.close();
  await server.close();
}

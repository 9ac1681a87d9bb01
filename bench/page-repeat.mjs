// One experiment through the page's Repeat Run panel, in headless Chromium:
// a link with replicates opens the panel and runs it in Web Workers. Timed
// as a whole process beside kirvo --replicates of the same count and seed
// (farm-bench pairs the two), though Chromium's start dominates that figure
// and the CPU time of its renderer and workers escapes the process's
// accounting; so it also prints on stderr the experiment's own wall time in
// the page, from the moment it began replicating to its end, and the copied
// CSV on stdout, to compare with kirvo's.
//
// Usage: KIRVO_SITE=build-web/site node bench/page-repeat.mjs REPLICATES SEED [CORES]
// CORES: the cores the page is told the machine has (default: the browser's own).
import { launch, openPage, serveSite } from '../tests/web/e2e/page.mjs';

const [count, seed, cores] = process.argv.slice(2);
if (!count || !seed) {
  console.error('usage: KIRVO_SITE=build-web/site node bench/page-repeat.mjs REPLICATES SEED [CORES]');
  process.exit(2);
}
const server = await serveSite();
const browser = await launch();
try {
  const fragment = `#demes=10&size=20&initial-q=0.5&generations=100&seed=${seed}&replicates=${count}`;
  const { page } = await openPage(browser, server.url + fragment, {}, async (context) => {
    await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    // Marks the experiment's start and end as the page's own clock reads them.
    await context.addInitScript(() => {
      const marks = /** @type {any} */ (window).benchMarks = {};
      // The document's element may not be there yet: watch the document itself.
      new MutationObserver(() => {
        const root = document.documentElement;
        if (root.hasAttribute('data-replicating')) marks.start ??= performance.now();
        if (root.dataset.experiments) marks.end ??= performance.now();
      }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-replicating', 'data-experiments'] });
    });
    if (cores) {
      await context.addInitScript((n) => Object.defineProperty(Navigator.prototype, 'hardwareConcurrency', { get: () => n }),
        Number(cores));
    }
  });
  await page.waitForFunction(() => Number(document.documentElement.dataset.experiments ?? '0') >= 1, undefined,
    { timeout: 600000 });
  const marks = await page.evaluate(() => /** @type {any} */ (window).benchMarks);
  await page.click('#repeat [data-name="Button5"]');
  process.stdout.write(await page.evaluate(() => navigator.clipboard.readText()));
  console.error(`the experiment in the page: ${Math.round(marks.end - marks.start)} ms`);
} finally {
  await browser.close();
  await server.close();
}

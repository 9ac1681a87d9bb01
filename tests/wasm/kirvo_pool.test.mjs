// The module's Class Experiment and setup code under node's test runner: a
// class's links replayed in one module, or shared out among several and
// added by one, give what kirvo --pool prints; the setup link, its QR
// picture and the note under it as the core makes them.
// Usage: KIRVO_MODULE=build-wasm-web/bin/kirvo_module.mjs KIRVO=build/bin/kirvo node --test tests/wasm/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const modulePath = process.env.KIRVO_MODULE;
const kirvoPath = process.env.KIRVO;
assert.ok(modulePath && kirvoPath, 'set KIRVO_MODULE and KIRVO');
const { default: createKirvoModule } = await import(pathToFileURL(path.resolve(modulePath)).href);
const wasmBinary = readFileSync(path.resolve(modulePath).replace(/\.mjs$/, '.wasm'));

/** The pool's and the setup code's functions of a new module. */
async function poolModule() {
  const module = await createKirvoModule({ wasmBinary });
  return {
    setText: module.cwrap('kirvo_set_text', null, ['number', 'string']),
    setSeparator: module.cwrap('kirvo_set_separator', null, ['string']),
    readLink: module.cwrap('kirvo_read_link', 'number', ['string']),
    linkText: module.cwrap('kirvo_link_text', 'string', ['number']),
    linkSeed: module.cwrap('kirvo_link_seed', 'string', []),
    begin: module.cwrap('kirvo_pool_begin', 'number', ['string']),
    advance: module.cwrap('kirvo_pool_advance', 'number', ['number']),
    run: module.cwrap('kirvo_pool_run', 'string', ['number']),
    add: module.cwrap('kirvo_pool_add', 'number', ['string']),
    done: module.cwrap('kirvo_pool_done', 'number', []),
    count: module.cwrap('kirvo_pool_count', 'number', []),
    progress: module.cwrap('kirvo_pool_progress', 'string', ['number']),
    table: module.cwrap('kirvo_pool_table', 'string', []),
    picture: module.cwrap('kirvo_pool_picture', 'string', ['number', 'number']),
    description: module.cwrap('kirvo_pool_description', 'string', ['number']),
    report: module.cwrap('kirvo_pool_report', 'string', []),
    csv: module.cwrap('kirvo_pool_csv', 'string', []),
    notes: module.cwrap('kirvo_pool_notes', 'string', []),
    setupLink: module.cwrap('kirvo_setup_link', 'string', ['string']),
    qrPicture: module.cwrap('kirvo_qr_picture', 'string', ['string', 'number', 'number']),
    codeNote: module.cwrap('kirvo_code_note', 'string', ['string']),
    windowLayout: module.cwrap('kirvo_window_layout', 'string', ['number']),
    errorMessage: module.cwrap('kirvo_error_message', 'string', []),
  };
}

const pool = await poolModule();

/** A class's links: two parameter sets (one Initial Q written two ways), a comment, a blank, a bad line, a duplicate. */
const classLinks = readFileSync(path.resolve(import.meta.dirname, '../web/e2e/class-links.txt'), 'utf8');

/** Everything the page shows and copies of the pool as it stands. @param {Awaited<ReturnType<typeof poolModule>>} p */
function shown(p) {
  return { done: p.done(), count: p.count(), table: p.table(), picture: p.picture(0, 0), scalable: p.picture(1, 0),
    running: p.picture(0, 1), description: p.description(0), report: p.report(), csv: p.csv(), notes: p.notes() };
}

/**
 * kirvo --pool of text: its standard output, standard error and status.
 * @param {string} text @param {string[]} [args]
 */
function kirvoPool(text, args = []) {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'kirvo-pool-')), 'links.txt');
  writeFileSync(file, text);
  const run = spawnSync(kirvoPath, ['--pool', file, ...args], { env: { ...process.env, LC_ALL: 'C' }, maxBuffer: 1 << 28 });
  return { out: run.stdout.toString(), err: run.stderr.toString(), status: run.status };
}

/** Replays the whole pool of text in p, steps runs at a time; the last status. */
function replay(/** @type {Awaited<ReturnType<typeof poolModule>>} */ p, /** @type {string} */ text, steps = 4) {
  p.setSeparator('.');
  p.begin(text);
  let status = 0;
  while (status === 0) status = p.advance(steps);
  return status;
}

const fixtures = [
  { why: 'a class of 30 links', text: classLinks },
  { why: 'one link, with Windows line ends', text: 'https://x.example/#demes=3&size=4&initial-q=0.25&generations=9&seed=5\r\n' },
  { why: 'no run link at all', text: '# nothing yet\n\nnot a link\nhttps://x.example/#demes=3&size=4&initial-q=0.25&generations=9&seed=5&replicates=10\n' },
];

for (const { why, text } of fixtures) {
  test(`${why}: the CSV and the report of kirvo --pool, byte for byte`, () => {
    assert.equal(replay(pool, text), 1, pool.errorMessage());
    const csv = kirvoPool(text, ['--csv']);
    const report = kirvoPool(text);
    assert.equal(pool.csv(), csv.out);
    assert.equal(pool.report(), report.out);
    // kirvo tells the bad and the duplicate lines on standard error, as the panel notes them.
    for (const line of pool.notes().split('\n').filter(Boolean)) assert.ok(report.err.includes(line), line);
  });
}

test('the class\'s table: a row per line, the bad line\'s reason, the duplicate marked', () => {
  const runs = classLinks.split('\n').filter((line) => line.trim() !== '' && !line.trim().startsWith('#'));
  assert.equal(pool.begin(classLinks), 28, 'the duplicate and the bad line are not replayed');
  const before = JSON.parse(pool.table());
  assert.equal(before.rows.length, runs.length);
  assert.ok(before.rows.every((/** @type {string[]} */ row) => row.length === before.headings.length));
  assert.equal(pool.advance(1000), 1);
  const { headings, rows } = JSON.parse(pool.table());
  assert.deepEqual(headings.slice(0, 2), ['Line', 'No of Demes']);
  assert.notDeepEqual(rows, before.rows, 'replayed runs fill their summaries');
  const last = rows.length - 1;
  assert.ok(rows[last - 1].includes('not a run link'), JSON.stringify(rows[last - 1]));
  assert.ok(rows[last].some((/** @type {string} */ cell) => /the same run as line 4/.test(cell)), JSON.stringify(rows[last]));
});

test('runs shared out among three modules and added in order by a fourth give one module\'s pool', async () => {
  assert.equal(replay(pool, classLinks, 28), 1);
  const alone = shown(pool);
  const helpers = await Promise.all([0, 1, 2].map(() => poolModule()));
  /** @type {string[]} */
  const results = [];
  for (const helper of helpers) assert.equal(helper.begin(classLinks), 28);
  for (let first = 1, turn = 0; first <= 28; first += 3, ++turn) {
    for (let k = first; k < Math.min(first + 3, 29); ++k) results[k] = helpers[turn % 3].run(k);
  }
  pool.begin(classLinks);
  const refused = [
    { why: 'run 2 before run 1', result: results[2] },
    { why: 'not a result', result: '{"replay":1}' },
    { why: 'ten classes, not eleven', result: results[1].replace(/,\d+\]\}$/, ']}') },
    { why: 'nothing', result: '' },
  ];
  for (const { why, result } of refused) assert.equal(pool.add(result), 0, why);
  for (let k = 1; k <= 28; ++k) assert.equal(pool.add(results[k]), 1, `run ${k}`);
  assert.equal(pool.add(results[28]), 0, 'a run added twice');
  assert.deepEqual(shown(pool), alone);
});

test('a stopped replay: its first runs pooled, the rest of the table waiting, and the progress says how far', () => {
  pool.begin(classLinks);
  assert.equal(pool.advance(9), 0);
  assert.deepEqual([pool.done(), pool.count()], [9, 28]);
  assert.match(pool.progress(3), /^9 of 28 /);
  const csvRows = pool.csv().trim().split('\n').filter((line) => /^\d/.test(line));
  assert.equal(csvRows.length, 9, 'one CSV row per run replayed');
  const { headings, rows } = JSON.parse(pool.table());
  const gen = headings.indexOf('Gen');
  const summaries = rows.filter((/** @type {string[]} */ row) => /^\d+$/.test(row[gen]));
  assert.equal(summaries.length, 9, 'the nine runs replayed have their summaries, no other');
  assert.notEqual(pool.picture(0, 1), pool.picture(0, 0), 'the picture says whether the replay goes on');
});

test('the setup link carries the four texts and no seed, and a window reads them back', () => {
  pool.setSeparator(',');
  ['12', '30', '0,25', '200'].forEach((text, i) => pool.setText(i + 1, text));
  const link = pool.setupLink('https://school.example/kirvo/');
  assert.equal(link, 'https://school.example/kirvo/#demes=12&size=30&initial-q=0.25&generations=200');
  assert.equal(pool.readLink(link.slice(link.indexOf('#'))), 0, 'a link without a seed waits for Run');
  assert.deepEqual([1, 2, 3, 4].map((box) => pool.linkText(box)), ['12', '30', '0,25', '200']);
  pool.setSeparator('.');
});

test('the QR picture: the modules drawn as the core draws them, or refused in the error box\'s words', () => {
  // A version 1 symbol: 21 x 21 modules, every other one dark.
  const modules = Array.from({ length: 21 * 21 }, (_, i) => (i % 2 === 0 ? '1' : '0')).join('');
  const ops = JSON.parse(pool.qrPicture(modules, 21, 400));
  assert.ok(ops.length > 0);
  assert.equal(pool.errorMessage(), '');
  for (const [why, bad, size] of [['one module short', modules.slice(1), 21], ['a module neither 0 nor 1', `2${modules.slice(1)}`, 21],
    ['too large for the square', '1'.repeat(177 * 177), 177]]) {
    assert.equal(pool.qrPicture(/** @type {string} */ (bad), /** @type {number} */ (size), 100), '', /** @type {string} */ (why));
    assert.notEqual(pool.errorMessage(), '', /** @type {string} */ (why));
  }
});

test('the note under the code: none for a web address, two lines for a page from a file', () => {
  assert.deepEqual(JSON.parse(pool.codeNote('https://school.example/kirvo/')), ['', '']);
  const note = JSON.parse(pool.codeNote('file:///home/teacher/kirvo-simulation.html'));
  assert.equal(note.length, 2);
  assert.ok(note.every((/** @type {string} */ line) => line !== ''), JSON.stringify(note));
});

test('the Class Experiment\'s and the code\'s windows come as layouts with their many-line box and table', () => {
  const classes = JSON.parse(pool.windowLayout(5));
  const code = JSON.parse(pool.windowLayout(6));
  assert.equal(classes.caption, 'Class Experiment');
  assert.equal(code.caption, 'Code for These Settings');
  const kinds = Object.fromEntries(classes.controls.map((/** @type {any} */ c) => [c.name, c.kind]));
  assert.equal(kinds.Memo1, 'memo');
  assert.equal(kinds.Table1, 'table');
  assert.equal(pool.windowLayout(7), '');
});

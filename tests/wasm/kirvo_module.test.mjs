// The page's WebAssembly module under node's test runner: a run through its
// functions gives what kirvo gives for the same texts and seed, and failures
// come back with the error box's messages.
// Usage: KIRVO_MODULE=build-wasm-web/bin/kirvo_module.mjs KIRVO=build/bin/kirvo node --test tests/wasm/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const modulePath = process.env.KIRVO_MODULE;
const kirvoPath = process.env.KIRVO;
assert.ok(modulePath && kirvoPath, 'set KIRVO_MODULE and KIRVO');
const { default: createKirvoModule } = await import(pathToFileURL(path.resolve(modulePath)).href);
// The module is made for pages and workers; node hands it the binary itself.
const wasmPath = path.resolve(modulePath).replace(/\.mjs$/, '.wasm');
const m = await createKirvoModule({ wasmBinary: readFileSync(wasmPath) });

const api = {
  setText: m.cwrap('kirvo_set_text', null, ['number', 'string']),
  setSeparator: m.cwrap('kirvo_set_separator', null, ['string']),
  begin: m.cwrap('kirvo_begin', 'number', ['string']),
  advance: m.cwrap('kirvo_advance', 'number', ['number']),
  seed: m.cwrap('kirvo_seed', 'string', []),
  pieceCount: m.cwrap('kirvo_piece_count', 'number', []),
  pieces: m.cwrap('kirvo_pieces', 'number', []),
  takePieces: m.cwrap('kirvo_take_pieces', null, []),
  classCount: m.cwrap('kirvo_class_count', 'number', ['number']),
  classLabel: m.cwrap('kirvo_class_label', 'string', ['number']),
  summaryText: m.cwrap('kirvo_summary_text', 'string', ['number']),
  plotDescription: m.cwrap('kirvo_plot_description', 'string', []),
  chartDescription: m.cwrap('kirvo_chart_description', 'string', []),
  errorMessage: m.cwrap('kirvo_error_message', 'string', []),
};

/** Sets the four boxes. @param {string[]} texts */
function setTexts(texts) {
  texts.forEach((text, i) => api.setText(i + 1, text));
}

/**
 * Runs to the end in steps of `step` generations, collecting every piece.
 * @returns {{status: number, pieces: number[]}}
 */
function runToEnd(step) {
  const pieces = [];
  let status = 0;
  while (status === 0) {
    status = api.advance(step);
    const view = new Int32Array(m.HEAP32.buffer, api.pieces(), api.pieceCount() * 5);
    pieces.push(...view);
    api.takePieces();
  }
  return { status, pieces };
}

/** kirvo's text lines for the same run: generation, fixed, average Q, Fst, eleven classes. */
function kirvoLines(args, locale = 'C') {
  const out = execFileSync(kirvoPath, args, { env: { ...process.env, LC_ALL: locale } }).toString();
  return out.trim().split('\n').filter((line) => !line.startsWith('generation'));
}

const cases = [
  { texts: ['10', '20', '0.5', '100'], seed: '123' },
  { texts: ['100', '16383', '0.5', '50'], seed: '7' },
  { texts: ['37', '1', '0.05', '50'], seed: '3' },
  { texts: ['$14', '0x14', '0.3', '400'], seed: '18446744073709551615' },
];

for (const { texts, seed } of cases) {
  test(`run ${texts.join(' ')} seed ${seed} as kirvo prints it`, () => {
    api.setSeparator('.');
    setTexts(texts);
    assert.equal(api.begin(seed), 1, api.errorMessage());
    assert.equal(api.seed(), seed);
    const { status, pieces } = runToEnd(7);
    assert.equal(status, 1);
    const lines = kirvoLines(['--seed', seed, '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2],
      '--generations', texts[3]]);
    const last = lines[lines.length - 1].split(' ');
    assert.deepEqual([0, 1, 2, 3].map(api.summaryText), last.slice(0, 4));
    const counts = Array.from({ length: 11 }, (_, j) => String(api.classCount(j)));
    assert.deepEqual(counts, last.slice(4, 15));
    // One piece per deme per generation, each starting where the deme's last one ended.
    const demes = Number(texts[0].replace('$', '0x'));
    assert.equal(pieces.length / 5, demes * Number(api.summaryText(0)));
    const ends = new Map();
    for (let i = 0; i < pieces.length; i += 5) {
      const [deme, x0, y0, x1, y1] = pieces.slice(i, i + 5);
      if (ends.has(deme)) assert.deepEqual([x0, y0], ends.get(deme));
      ends.set(deme, [x1, y1]);
    }
  });
}

test('the steps do not change the run: one generation at a time or all at once', () => {
  setTexts(['20', '30', '0.4', '200']);
  api.begin('99');
  const oneByOne = runToEnd(1);
  api.begin('99');
  const atOnce = runToEnd(32767);
  assert.deepEqual(oneByOne, atOnce);
});

test('the separator of the language reads Initial Q and writes every real', (t) => {
  t.after(() => api.setSeparator('.'));
  api.setSeparator(',');
  setTexts(['10', '20', '0,5', '100']);
  assert.equal(api.begin('123'), 1, api.errorMessage());
  runToEnd(100);
  const last = kirvoLines(['--seed', '123', '--initial-q', '0,5'], 'de_DE.UTF-8').pop().split(' ');
  assert.deepEqual([0, 1, 2, 3].map(api.summaryText), last.slice(0, 4));
  assert.equal(api.classLabel(5), '0,5');
  assert.match(api.plotDescription(), /^Q of 10 demes of size 20 from Initial Q 0,5 over 100 generations\. Result Summary: Generation \d+, Fix Demes \d+, Average Q [\d,E-]+, Fst [\d,E-]+\.$/);
  assert.match(api.chartDescription(), /^No\. of demes in each class of Q: 0: \d+; 0,1: \d+;( [\d,]+: \d+;){8} 1: \d+\.$/);
});

const failures = [
  { texts: ['abc', '20', '0.5', '100'], message: "'abc' is not a valid integer value." },
  { texts: ['101', '20', '0.5', '100'], message: "No of Demes must be from 1 to 100; '101' is out of range." },
  { texts: ['10', '0', '0.5', '100'], message: 'Floating point division by zero.' },
  { texts: ['10', '20', 'x', '100'], message: "'x' is not a valid floating point value." },
  { texts: ['10', '20', '0.5', '0'], message: 'Invalid floating point operation.' },
  // A pasted text's escapes shown as kirvo shows them on a terminal.
  { texts: ['\u001b]0;PWNED\u0007\u001b[2J', '20', '0.5', '100'], message: "'\\e]0;PWNED\\a\\e[2J' is not a valid integer value." },
];

for (const { texts, message } of failures) {
  test(`texts ${texts.join(' ')} fail with the error box's message`, () => {
    setTexts(['10', '20', '0.5', '100']);
    api.begin('5');
    runToEnd(100);
    const before = [0, 1, 2, 3].map(api.summaryText);
    const description = api.plotDescription();
    setTexts(texts);
    const kirvo = (() => {
      try {
        execFileSync(kirvoPath, ['--seed', '1', '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2],
          '--generations', texts[3]], { stdio: 'pipe' });
        return '';
      } catch (error) {
        return String(error.stderr);
      }
    })();
    const began = api.begin('1');
    const status = began ? runToEnd(1).status : 0;
    assert.ok(!began || status === -1, 'the run fails');
    assert.equal(api.errorMessage(), message);
    assert.ok(kirvo.includes(message.replace(/\.$/, '')), `kirvo says ${kirvo}`);
    if (!began) {
      assert.deepEqual([0, 1, 2, 3].map(api.summaryText), before, 'the last results stay');
      assert.equal(api.plotDescription(), description);
    }
  });
}

test('a stopped run shows its own last generation; a run going on changes nothing shown', () => {
  const stop = m.cwrap('kirvo_stop', null, []);
  const shown = () => ({
    summary: [0, 1, 2, 3].map(api.summaryText),
    counts: Array.from({ length: 11 }, (_, j) => api.classCount(j)),
    plot: api.plotDescription(),
    chart: api.chartDescription(),
  });
  api.setSeparator('.');
  setTexts(['10', '20', '0.5', '100']);
  assert.equal(api.begin('123'), 1);
  runToEnd(100);
  const first = shown();
  setTexts(['100', '200', '0.3', '1000']);
  assert.equal(api.begin('77'), 1);
  assert.equal(api.advance(7), 0);
  assert.deepEqual(shown(), first, 'while the run goes on');
  stop();
  const stopped = shown();
  // kirvo's run with the limit at the generation reached makes the same draws.
  const line = kirvoLines(['--seed', '77', '--demes', '100', '--size', '200', '--initial-q', '0.3', '--generations', '7'])
    .pop().split(' ');
  assert.deepEqual(stopped.summary, line.slice(0, 4));
  assert.deepEqual(stopped.counts.map(String), line.slice(4, 15));
  assert.equal(stopped.counts.reduce((a, b) => a + b), 100);
  assert.match(stopped.plot, /^Q of 100 demes of size 200 from Initial Q 0\.3 over 1000 generations\. Result Summary: Generation 7,/);
  assert.ok(stopped.chart.startsWith('No. of demes in each class of Q: '));
  assert.notEqual(stopped.chart, first.chart);
  const announcement = m.cwrap('kirvo_run_end_announcement', 'string', ['number']);
  assert.equal(announcement(1), `Run stopped. Generation 7, Fix Demes ${line[1]}, Average Q ${line[2]}, Fst ${line[3]}.`);
  assert.equal(api.advance(1), 1, 'a stopped run is over');
  stop();
  assert.deepEqual(shown(), stopped, 'a second stop changes nothing');
});

test('a long message is cut in its middle, as every error box cuts it', () => {
  const long = 'x'.repeat(5000);
  setTexts([long, '20', '0.5', '100']);
  assert.equal(api.begin('1'), 0);
  const message = api.errorMessage();
  const [head, tail] = message.split(' \u2026 ');
  assert.equal(head, `'${'x'.repeat(249)}`);
  assert.equal(tail, `${'x'.repeat(250 - "' is not a valid integer value.".length)}' is not a valid integer value.`);
});

test('a seed from the clock is told, and a bad seed is refused', () => {
  setTexts(['10', '20', '0.5', '100']);
  assert.equal(api.begin(''), 1);
  assert.match(api.seed(), /^\d+$/);
  assert.equal(api.begin('12x'), 0);
  assert.equal(api.errorMessage(), "'12x' is not a valid seed.");
});

test('the plot frame and the chart come as drawing operations for the last run', () => {
  const plotFrame = m.cwrap('kirvo_plot_frame', 'string', ['number']);
  const chart = m.cwrap('kirvo_chart', 'string',
    ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number', 'number']);
  api.setSeparator('.');
  setTexts(['10', '20', '0.5', '250']);
  assert.equal(api.begin('11'), 1);
  runToEnd(250);
  /** @type {{op: string, words?: string, box?: number[], colour?: string, fill?: string|null}[]} */
  const frame = JSON.parse(plotFrame(0));
  const frameTexts = frame.filter((op) => op.op === 'text').map((op) => op.words);
  for (const words of ['0', '1', '0.5', '125', '250']) assert.ok(frameTexts.includes(words), `frame writes ${words}`);
  assert.notDeepEqual(JSON.parse(plotFrame(1)), frame, 'the scalable face measures its own widths');

  const automatic = JSON.parse(chart(230, 250, 0, 0xf0f0f0, 0, 0, 0, 0, 0));
  assert.ok(automatic.some((op) => op.op === 'text' && op.words === 'Deme distribution of Q'));
  const counts = Array.from({ length: 11 }, (_, j) => api.classCount(j));
  const bars = automatic.filter((op) => (op.op === 'fill' || op.op === 'frame') &&
    (op.colour === '#ff0000' || op.fill === '#ff0000'));
  assert.equal(bars.length, counts.filter((n) => n > 0).length, 'one red bar per class with demes');
  const zoomed = JSON.parse(chart(230, 250, 0, 0xf0f0f0, 1, 0, 2, 3, 7));
  assert.notDeepEqual(zoomed, automatic, 'a zoom changes the drawing');
  const dark = JSON.parse(chart(230, 250, 0, 0x202020, 0, 0, 0, 0, 0));
  assert.ok(dark.length > automatic.length, 'on a dark panel the texts get their white sheet');
});

// ---- The page's window: layouts, the plot's pixels, the chart's zoom ----

test('the window layouts come as JSON, every text intact', () => {
  const layout = m.cwrap('kirvo_window_layout', 'string', ['number']);
  const main = JSON.parse(layout(1));
  const help = JSON.parse(layout(2));
  assert.equal(main.caption, 'Kirvo Simulation ');
  assert.deepEqual([main.clientWidth, main.clientHeight], [961, 613]);
  assert.deepEqual([main.areaWidth, main.areaHeight, help.areaWidth, help.areaHeight], [963, 621, 733, 566]);
  const stops = main.controls.filter((c) => c.tabStop > 0).sort((a, b) => a.tabStop - b.tabStop);
  assert.deepEqual(stops.map((c) => `${c.name} ${c.kind} ${c.text}`),
    ['Button1 button Run', 'Edit1 edit 10', 'Edit2 edit 20', 'Edit3 edit 0.5', 'Edit4 edit 100', 'Button2 button Help',
      'Button3 button Print']);
  assert.deepEqual(main.controls.find((c) => c.name === 'Chart1'),
    { name: 'Chart1', kind: 'chart', left: 704, top: 40, width: 257, height: 385, text: '', tabStop: 0 });
  assert.equal(help.caption, 'Help');
  const lines = help.controls.filter((c) => c.kind === 'label');
  assert.equal(lines.length, 11);
  assert.ok(lines[2].text.includes('chosen size "exactly"; it'), lines[2].text);
  assert.deepEqual(help.controls.at(-1), { name: 'Button1', kind: 'button', left: 600, top: 456, width: 75, height: 25,
    text: 'Close', tabStop: 1 });
  assert.equal(m.cwrap('kirvo_error_caption', 'string', [])(), 'Project2');
  // Windows 3 and 4, the panels beside the window, with the two new kinds of control.
  const theory = JSON.parse(layout(3));
  const repeat = JSON.parse(layout(4));
  assert.deepEqual([theory.caption, repeat.caption], ['Compare with Theory', 'Repeat Run']);
  assert.deepEqual(theory.controls.filter((c) => c.tabStop > 0).map((c) => c.text), ['Copy Picture', 'Save Picture As…', 'Close']);
  assert.deepEqual(theory.controls.find((c) => c.kind === 'picture'),
    { name: 'Image1', kind: 'picture', left: 8, top: 8, width: 640, height: 560, text: '', tabStop: 0 });
  assert.deepEqual(repeat.controls.find((c) => c.kind === 'edit'),
    { name: 'Edit1', kind: 'edit', left: 72, top: 8, width: 73, height: 21, text: '100', tabStop: 1 });
  assert.deepEqual(repeat.controls.filter((c) => c.kind === 'progress').map((c) => c.name), ['Progress1']);
  assert.equal(layout(7), '', 'windows 5 and 6 are the Class Experiment and the code (kirvo_pool.test.mjs)');
});

test('the plot\'s pixels are those of kirvo --image inside the plot box', async () => {
  const { PNG } = (await import('pngjs')).default;
  const { mkdtempSync, rmSync } = await import('node:fs');
  const { tmpdir } = await import('node:os');
  const pixelCount = m.cwrap('kirvo_pixel_count', 'number', []);
  const pixelsAt = m.cwrap('kirvo_pixels', 'number', []);
  const texts = ['30', '25', '0.5', '60'];
  const seed = '2030';
  api.setSeparator('.');
  setTexts(texts);
  assert.equal(api.begin(seed), 1);
  const drawn = new Set();
  for (let status = 0; status === 0;) {
    status = api.advance(3);
    // Counting the pixels may grow the memory: the heap is looked at after it.
    const count = pixelCount();
    const pixels = new Int32Array(m.HEAP32.buffer, pixelsAt(), count * 2);
    for (let i = 0; i < pixels.length; i += 2) drawn.add(`${pixels[i]},${pixels[i + 1]}`);
    api.takePieces();
  }
  const frame = JSON.parse(m.cwrap('kirvo_plot_frame', 'string', ['number'])(0));
  const [left, top, width, height] = frame[0].box;
  // What the frame paints black on its white box: its lines and its texts' cells.
  const framed = (x, y) => frame.slice(1).some((op) => (op.op === 'line'
    ? x >= Math.min(op.from[0], op.to[0]) && x <= Math.max(op.from[0], op.to[0]) &&
      y >= Math.min(op.from[1], op.to[1]) && y <= Math.max(op.from[1], op.to[1])
    : op.op === 'text' && x >= op.box[0] && x < op.box[0] + op.box[2] && y >= op.box[1] && y < op.box[1] + op.box[3]));
  const folder = mkdtempSync(path.join(tmpdir(), 'kirvo-image-'));
  try {
    const file = path.join(folder, 'run.png');
    execFileSync(kirvoPath, ['--seed', seed, '--demes', texts[0], '--size', texts[1], '--initial-q', texts[2],
      '--generations', texts[3], '--image', file], { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', QT_SCALE_FACTOR: '1' } });
    const image = PNG.sync.read(readFileSync(file));
    let lines = 0;
    for (let y = top + 1; y < top + height - 1; ++y) {
      for (let x = left + 1; x < left + width - 1; ++x) {
        if (framed(x, y)) continue;
        const at = (y * image.width + x) * 4;
        const black = image.data[at] === 0 && image.data[at + 1] === 0 && image.data[at + 2] === 0;
        assert.equal(drawn.has(`${x},${y}`), black, `pixel ${x},${y}`);
        if (black) ++lines;
      }
    }
    assert.ok(lines > 1000, `${lines} line pixels compared`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a drag over the page\'s chart zooms, a drag up or left returns to automatic axes', () => {
  const chart = m.cwrap('kirvo_page_chart', 'string', ['number', 'number', 'number', 'number']);
  const area = m.cwrap('kirvo_page_chart_area', 'string', ['number', 'number', 'number', 'number']);
  const drag = m.cwrap('kirvo_page_chart_drag', 'number',
    ['number', 'number', 'number', 'number', 'number', 'number', 'number', 'number']);
  api.setSeparator('.');
  setTexts(['100', '20', '0.5', '30']);
  assert.equal(api.begin('8'), 1);
  runToEnd(30);
  const size = [257, 385, 0, 0xf0f0f0];
  const automatic = chart(...size);
  const [left, top, width, height] = JSON.parse(area(...size));
  const labels = (json) => JSON.parse(json).filter((op) => op.op === 'text').map((op) => op.words);
  const cases = [
    { from: [left + 5, top + 5], to: [left + 21, top + 100], changed: 0, zoomed: false, why: '16 pixels across do nothing' },
    { from: [left + 5, top + 5], to: [left + 100, top + 21], changed: 0, zoomed: false, why: '16 pixels down do nothing' },
    { from: [left + 100, top + 100], to: [left + 5, top + 5], changed: 0, zoomed: false, why: 'unzooming automatic axes changes nothing' },
    { from: [left + 1, top + height / 2], to: [left + width / 2, top + height - 2], changed: 1, zoomed: true, why: 'right and down zooms' },
    { from: [left + 10, top + 10], to: [left + width - 10, top + height - 10], changed: 1, zoomed: true, why: 'a zoom zooms further' },
    { from: [left + 50, top + 50], to: [left + 5, top + 90], changed: 1, zoomed: false, why: 'left unzooms' },
    { from: [left + 1, top + 1], to: [left + 50, top + 50], changed: 1, zoomed: true, why: 'zoom again' },
    { from: [left + 50, top + 50], to: [left + 90, top + 5], changed: 1, zoomed: false, why: 'up unzooms' },
  ];
  let before = automatic;
  for (const { from, to, changed, zoomed, why } of cases) {
    assert.equal(drag(...size, ...from, ...to), changed, why);
    const now = chart(...size);
    if (zoomed) {
      assert.notDeepEqual(labels(now), labels(before), why);
    } else {
      assert.equal(now, automatic, why);
    }
    before = now;
  }
});

const linkApi = {
  runLink: m.cwrap('kirvo_run_link', 'string', ['string']),
  runCommand: m.cwrap('kirvo_run_command', 'string', []),
  readLink: m.cwrap('kirvo_read_link', 'number', ['string']),
  linkText: m.cwrap('kirvo_link_text', 'string', ['number']),
  linkSeed: m.cwrap('kirvo_link_seed', 'string', []),
};

const address = 'file:///usr/share/kirvo-simulation/kirvo-simulation.html';

// The run begun last, whatever the boxes hold since; a run that failed to
// begin leaves the one before.
const linkedRuns = [
  { separator: '.', texts: ['10', '20', '0.5', '100'], seed: '123',
    link: `${address}#demes=10&size=20&initial-q=0.5&generations=100&seed=123`,
    command: 'LC_ALL=C kirvo --demes 10 --size 20 --initial-q 0.5 --generations 100 --seed 123' },
  { separator: ',', texts: ['7', '30', '0,25', '60'], seed: '0',
    link: `${address}#demes=7&size=30&initial-q=0.25&generations=60&seed=0`,
    command: 'LC_ALL=C kirvo --demes 7 --size 30 --initial-q 0.25 --generations 60 --seed 0' },
  { separator: '.', texts: [' 5', '$14', '+0.5', '40'], seed: '18446744073709551615',
    link: `${address}#demes=%205&size=%2414&initial-q=%2B0.5&generations=40&seed=18446744073709551615`,
    command: "LC_ALL=C kirvo --demes ' 5' --size '$14' --initial-q +0.5 --generations 40 --seed 18446744073709551615" },
];

for (const { separator, texts, seed, link, command } of linkedRuns) {
  test(`link and command of the run ${texts.join(' ')} seed ${seed}`, (t) => {
    t.after(() => api.setSeparator('.'));
    api.setSeparator(separator);
    setTexts(texts);
    assert.equal(api.begin(seed), 1, api.errorMessage());
    setTexts(['1', '1', '0', '1']);
    assert.equal(api.begin('x'), 0);
    setTexts(['10', '0', '0.5', '100']);
    assert.equal(api.begin(''), 0);
    assert.equal(linkApi.runLink(address), link);
    assert.equal(linkApi.runCommand(), command);
    // The link read back gives the run again.
    assert.equal(linkApi.readLink(link.slice(address.length)), 1);
    assert.deepEqual([1, 2, 3, 4].map(linkApi.linkText), texts);
    assert.equal(linkApi.linkSeed(), seed);
  });
}

const readLinks = [
  { fragment: '#size=7&colour=red', texts: ['10', '7', '0.5', '100'], seed: '' },
  { fragment: 'demes=a%26b%3D%23%25&initial-q=0+5', texts: ['a&b=#%', '20', '0 5', '100'], seed: '' },
  { fragment: '#seed=abc&seed=5', texts: ['10', '20', '0.5', '100'], seed: '5' },
  { fragment: '#demes=1%000&initial-q=0%2C37', texts: ['1\ufffd0', '20', '0.37', '100'], seed: '' },
  { fragment: '#initial-q=0.37', separator: ',', texts: ['10', '20', '0,37', '100'], seed: '' },
  { fragment: '#generations=%E6%97%A5&seed=0', texts: ['10', '20', '0.5', '日'], seed: '0' },
  { fragment: '', texts: ['10', '20', '0.5', '100'], seed: '' },
  { fragment: '#demes=&seed=18446744073709551615', texts: ['', '20', '0.5', '100'],
    seed: '18446744073709551615' },
];

for (const { fragment, separator = '.', texts, seed } of readLinks) {
  test(`link fragment '${fragment}' read into the boxes with '${separator}'`, (t) => {
    t.after(() => api.setSeparator('.'));
    api.setSeparator(separator);
    setTexts(['10', '20', '0.5', '100']);
    assert.equal(linkApi.readLink(fragment), seed === '' ? 0 : 1);
    assert.deepEqual([1, 2, 3, 4].map(linkApi.linkText), texts);
    assert.equal(linkApi.linkSeed(), seed);
  });
}

const badSeeds = [
  { fragment: '#demes=5&seed=abc', message: "--seed needs a whole number of at least 0, not 'abc'" },
  { fragment: '#seed=', message: "--seed needs a whole number of at least 0, not ''" },
  { fragment: '#seed=12%0034', message: "--seed needs a whole number of at least 0, not '12\ufffd34'" },
  { fragment: '#seed=18446744073709551616',
    message: "--seed takes at most 18446744073709551615, not '18446744073709551616'" },
];

for (const { fragment, message } of badSeeds) {
  test(`link fragment '${fragment}' refused as kirvo refuses its seed`, () => {
    setTexts(['10', '20', '0.5', '100']);
    assert.equal(linkApi.readLink('#demes=3&seed=4'), 1);
    assert.equal(linkApi.readLink(fragment), -1);
    assert.equal(api.errorMessage(), message);
    // The last reading stays.
    assert.deepEqual([1, 2, 3, 4].map(linkApi.linkText), ['3', '20', '0.5', '100']);
    assert.equal(linkApi.linkSeed(), '4');
  });
}

// ---- Repeat Run: the experiment alone, or shared out among modules ----

/** The replicate functions of a module. @param {any} module */
function replicateApi(module) {
  return {
    setText: module.cwrap('kirvo_set_text', null, ['number', 'string']),
    setSeparator: module.cwrap('kirvo_set_separator', null, ['string']),
    begin: module.cwrap('kirvo_replicates_begin', 'number', ['string', 'string']),
    advance: module.cwrap('kirvo_replicates_advance', 'number', ['number']),
    run: module.cwrap('kirvo_replicate_run', 'string', ['number']),
    add: module.cwrap('kirvo_replicate_add', 'number', ['string']),
    done: module.cwrap('kirvo_replicates_done', 'number', []),
    count: module.cwrap('kirvo_replicates_count', 'number', []),
    seed: module.cwrap('kirvo_replicates_seed', 'string', []),
    progress: module.cwrap('kirvo_replicates_progress', 'string', ['number']),
    picture: module.cwrap('kirvo_replicates_picture', 'string', ['number']),
    description: module.cwrap('kirvo_replicates_description', 'string', []),
    report: module.cwrap('kirvo_replicates_report', 'string', []),
    csv: module.cwrap('kirvo_replicates_csv', 'string', []),
    link: module.cwrap('kirvo_replicates_link', 'string', ['string']),
    command: module.cwrap('kirvo_replicates_command', 'string', []),
    linkReplicates: module.cwrap('kirvo_link_replicates', 'string', []),
    errorMessage: module.cwrap('kirvo_error_message', 'string', []),
  };
}

const rep = replicateApi(m);

/**
 * Begins an experiment of texts in a module.
 * @param {ReturnType<typeof replicateApi>} api
 * @param {{texts: string[], separator?: string, count: string, seed: string}} experiment
 */
function beginExperiment(api, { texts, separator = '.', count, seed }) {
  api.setSeparator(separator);
  texts.forEach((text, i) => api.setText(i + 1, text));
  return api.begin(count, seed);
}

/** The experiment's results as the page shows and copies them. @param {ReturnType<typeof replicateApi>} api */
function experimentResults(api) {
  return { done: api.done(), report: api.report(), csv: api.csv(), picture: api.picture(0), scalable: api.picture(1),
    description: api.description() };
}

/**
 * kirvo's standard output, standard error and status for args.
 * @param {string[]} args
 * @param {string} [locale]
 */
function kirvoRun(args, locale = 'C') {
  const run = spawnSync(kirvoPath, args, { env: { ...process.env, LC_ALL: locale }, maxBuffer: 1 << 28 });
  return { out: run.stdout.toString(), err: run.stderr.toString(), status: run.status };
}

/** kirvo's arguments for texts. @param {string[]} texts */
const textArgs = (texts) => ['--demes', texts[0], '--size', texts[1], '--initial-q', texts[2], '--generations', texts[3]];

const experiments = [
  { why: 'the default texts', texts: ['10', '20', '0.5', '100'], count: '200', seed: '7' },
  { why: 'a German Initial Q', texts: ['6', '10', '0,3', '40'], separator: ',', locale: 'de_DE.UTF-8', count: '50',
    seed: '2' },
  { why: 'q0 = 0, where no deme drifts', texts: ['3', '5', '0', '30'], count: '20', seed: '18446744073709551615' },
  { why: 'the exact chain at its largest 2N', texts: ['100', '1000', '0.5', '20'], count: '3', seed: '1' },
  { why: 'a single replicate of one deme of one', texts: ['1', '1', '0.25', '5'], count: '1', seed: '0' },
];

for (const experiment of experiments) {
  test(`replicates, ${experiment.why}: the report and CSV of kirvo --replicates, byte for byte`, () => {
    assert.equal(beginExperiment(rep, experiment), 1, rep.errorMessage());
    assert.deepEqual([rep.done(), rep.count(), rep.seed()], [0, Number(experiment.count), experiment.seed]);
    let status = 0;
    let steps = 0;
    while (status === 0) {
      status = rep.advance(7);
      steps += 1;
    }
    assert.equal(status, 1);
    assert.equal(steps, Math.max(1, Math.ceil(Number(experiment.count) / 7)), 'seven replicates a step');
    const native = kirvoRun(['--replicates', experiment.count, '--seed', experiment.seed, ...textArgs(experiment.texts)],
      experiment.locale);
    assert.equal(native.status, 0, native.err);
    assert.equal(rep.csv(), native.out);
    assert.equal(rep.report(), native.err);
    assert.equal(rep.done(), Number(experiment.count));
    assert.ok(JSON.parse(rep.picture(0)).some((op) => op.op === 'text'), 'the picture writes its summary');
    assert.notEqual(rep.description(), '');
  });
}

test('a stopped experiment: replicates 1..k, as kirvo --replicates k prints them, and says how far it came', () => {
  const experiment = { texts: ['8', '15', '0.4', '60'], count: '90', seed: '31' };
  assert.equal(beginExperiment(rep, experiment), 1);
  assert.equal(rep.advance(25), 0);
  assert.equal(rep.advance(12), 0);
  const native = kirvoRun(['--replicates', '37', '--seed', experiment.seed, ...textArgs(experiment.texts)]);
  assert.deepEqual([rep.done(), rep.count()], [37, 90]);
  assert.equal(rep.csv(), native.out);
  assert.equal(rep.report(), native.err);
  assert.match(rep.progress(10), /^37 of 90 replicates/);
  // The picture of 37 of 90 is not the picture of an experiment of 37.
  const stopped = rep.picture(0);
  assert.equal(beginExperiment(rep, { ...experiment, count: '37' }), 1);
  assert.equal(rep.advance(1000), 1);
  assert.equal(rep.report(), native.err);
  assert.notEqual(rep.picture(0), stopped, 'a stopped experiment\'s picture says so');
});

test('replicates shared out among three modules and added by a fourth give one module\'s results', async () => {
  const wasmBinary = readFileSync(wasmPath);
  const helpers = await Promise.all([0, 1, 2].map(async () => replicateApi(await createKirvoModule({ wasmBinary }))));
  const experiment = { texts: ['12', '9', '0.35', '150'], count: '61', seed: '424242' };
  assert.equal(beginExperiment(rep, experiment), 1);
  assert.equal(rep.advance(61), 1);
  const alone = experimentResults(rep);

  // Batches of 5 handed out in turn, returned in an order of their own.
  for (const helper of helpers) assert.equal(beginExperiment(helper, experiment), 1);
  /** @type {string[]} */
  const results = [];
  for (let first = 1, turn = 0; first <= 61; first += 5, ++turn) {
    const helper = helpers[turn % helpers.length];
    for (let replicate = first; replicate < Math.min(first + 5, 62); ++replicate) results[replicate] = helper.run(replicate);
  }
  assert.equal(beginExperiment(rep, experiment), 1);
  assert.equal(rep.add(results[2]), 0, 'replicate 2 before 1 is refused');
  const other = replicateApi(await createKirvoModule({ wasmBinary }));
  assert.equal(beginExperiment(other, { ...experiment, seed: '1' }), 1);
  const refused = [
    { why: 'replicate 1 of another base seed', result: other.run(1) },
    { why: 'not a result', result: '{"replicate":1}' },
    { why: 'a result with one deme too many fixed', result: results[1].replace(/"fixedAt":\[/, '"fixedAt":[1,') },
    { why: 'nothing', result: '' },
  ];
  for (const { why, result } of refused) assert.equal(rep.add(result), 0, why);
  assert.equal(rep.done(), 0);
  for (let replicate = 1; replicate <= 61; ++replicate) assert.equal(rep.add(results[replicate]), 1, `replicate ${replicate}`);
  assert.equal(rep.add(results[61]), 0, 'a result added twice');
  assert.deepEqual(experimentResults(rep), alone);
});

test('each replicate\'s result carries every number the tally and the histogram add', () => {
  assert.equal(beginExperiment(rep, { texts: ['30', '4', '0.5', '200'], count: '2', seed: '5' }), 1);
  const result = JSON.parse(rep.run(2));
  assert.equal(result.replicate, 2);
  assert.equal(result.fixedDemes, result.fixedA + result.lost);
  assert.equal(result.fixedAt.length, result.fixedA);
  assert.equal(result.lostAt.length, result.lost);
  // 64-bit numbers as decimal strings, which a JavaScript number would round.
  for (const key of ['seed', 'fixationSum', 'fixationSum2', 'lossSum', 'lossSum2']) assert.match(result[key], /^\d+$/, key);
  assert.equal(result.fixationSum, String(result.fixedAt.reduce((/** @type {number} */ a, /** @type {number} */ b) => a + b, 0)));
  const line = rep.csv().split('\n');
  assert.equal(line.length, 2, 'running a replicate adds nothing');
  assert.equal(rep.run(3), '');
  assert.notEqual(rep.errorMessage(), '');
});

const refusedExperiments = [
  { why: 'a count of 0', count: '0', seed: '1' },
  { why: 'a count that is no number', count: 'many', seed: '1' },
  { why: 'a count above a million', count: '1000001', seed: '1' },
  { why: 'a bad seed', count: '10', seed: '12x' },
  { why: 'texts that fail', count: '10', seed: '1', texts: ['abc', '20', '0.5', '100'] },
  { why: 'a deme size of 0', count: '10', seed: '1', texts: ['10', '0', '0.5', '100'] },
];

for (const { why, count, seed, texts = ['10', '20', '0.5', '100'] } of refusedExperiments) {
  test(`an experiment with ${why} is refused in kirvo's words, the last one's results kept`, () => {
    assert.equal(beginExperiment(rep, { texts: ['5', '10', '0.5', '30'], count: '4', seed: '9' }), 1);
    rep.advance(4);
    const before = { ...experimentResults(rep), count: rep.count(), seed: rep.seed() };
    assert.equal(beginExperiment(rep, { texts, count, seed }), 0);
    const native = kirvoRun(['--replicates', count, '--seed', seed, ...textArgs(texts)]);
    assert.notEqual(native.status, 0);
    // kirvo writes "kirvo: " before a usage error and "Try 'kirvo --help'." after it.
    assert.equal(rep.errorMessage(), native.err.split('\n')[0].replace(/^kirvo: /, ''));
    assert.deepEqual({ ...experimentResults(rep), count: rep.count(), seed: rep.seed() }, before);
  });
}

test('the link and the command of an experiment run it again, in kirvo and in a window', (t) => {
  t.after(() => api.setSeparator('.'));
  const experiment = { texts: ['7', '12', '0,45', '80'], separator: ',', count: '33', seed: '606' };
  assert.equal(beginExperiment(rep, experiment), 1);
  rep.advance(10);
  const link = rep.link(address);
  assert.equal(link, `${address}#demes=7&size=12&initial-q=0.45&generations=80&seed=606&replicates=33`);
  rep.advance(100);
  // The command as a shell runs it, kirvo found on the PATH.
  const command = rep.command();
  const shell = spawnSync('sh', ['-c', command], {
    env: { ...process.env, PATH: `${path.dirname(path.resolve(kirvoPath))}:${process.env.PATH}` }, maxBuffer: 1 << 28 });
  assert.equal(shell.status, 0, `${command}: ${shell.stderr}`);
  assert.equal(shell.stdout.toString(), rep.csv());
  assert.equal(shell.stderr.toString(), rep.report());
  // The link read back by a window with a point for its separator.
  api.setSeparator('.');
  assert.equal(linkApi.readLink(link.slice(address.length)), 1);
  assert.deepEqual([1, 2, 3, 4].map(linkApi.linkText), ['7', '12', '0.45', '80']);
  assert.deepEqual([linkApi.linkSeed(), rep.linkReplicates()], ['606', '33']);
});

const replicateLinks = [
  { fragment: '#replicates=25', status: 0, replicates: '25' },
  { fragment: '#seed=3&replicates=7', status: 1, replicates: '7' },
  { fragment: '#replicates=4&replicates=1000000', status: 0, replicates: '1000000' },
  { fragment: '#demes=4&seed=2', status: 1, replicates: '' },
];

for (const { fragment, status, replicates } of replicateLinks) {
  test(`link fragment '${fragment}' asks for ${replicates || 'no'} replicates`, () => {
    setTexts(['10', '20', '0.5', '100']);
    assert.equal(linkApi.readLink(fragment), status);
    assert.equal(rep.linkReplicates(), replicates);
  });
}

for (const count of ['0', 'abc', '1000001', '']) {
  test(`link fragment with replicates '${count}' refused as kirvo refuses the count`, () => {
    setTexts(['10', '20', '0.5', '100']);
    assert.equal(linkApi.readLink('#seed=4&replicates=6'), 1);
    assert.equal(linkApi.readLink(`#demes=3&replicates=${count}`), -1);
    const native = kirvoRun(['--replicates', count]);
    assert.equal(api.errorMessage(), native.err.split('\n')[0].replace(/^kirvo: /, ''));
    assert.deepEqual([linkApi.linkSeed(), rep.linkReplicates()], ['4', '6'], 'the last reading stays');
  });
}

// ---- Compare with Theory: the run begun last beside drift theory ----

const theoryApi = {
  picture: m.cwrap('kirvo_theory_picture', 'string', ['number']),
  description: m.cwrap('kirvo_theory_description', 'string', []),
};

test('before the first run there is no theory to show', async () => {
  const fresh = await createKirvoModule({ wasmBinary: readFileSync(wasmPath) });
  assert.equal(fresh.ccall('kirvo_theory_picture', 'string', ['number'], [0]), '');
  assert.equal(fresh.ccall('kirvo_theory_description', 'string', [], []), '');
  fresh.ccall('kirvo_set_text', null, ['number', 'string'], [2, '0']);
  assert.equal(fresh.ccall('kirvo_begin', 'number', ['string'], ['1']), 0);
  assert.equal(fresh.ccall('kirvo_theory_picture', 'string', ['number'], [0]), '', 'nor after a run that failed to begin');
});

/** The number after `what` in a description ("Fst: 0.864 in this run, 0.911 expected."). @param {string} text @param {RegExp} what */
function numbersAfter(text, what) {
  const match = text.match(what);
  assert.ok(match, `${what} in ${text}`);
  return match.slice(1).map((n) => Number(n.replace(',', '.')));
}

const theoryRuns = [
  { why: 'a chain to set the classes against', texts: ['30', '25', '0.5', '120'], seed: '4', separator: '.' },
  { why: 'a German separator', texts: ['12', '40', '0,3', '75'], seed: '21', separator: ',', locale: 'de_DE.UTF-8' },
];

for (const { why, texts, seed, separator, locale = 'C' } of theoryRuns) {
  test(`the theory's description after a seeded run, ${why}: kirvo --theory's numbers`, (t) => {
    t.after(() => api.setSeparator('.'));
    api.setSeparator(separator);
    setTexts(texts);
    assert.equal(api.begin(seed), 1);
    const pictures = [];
    for (let status = 0; status === 0;) {
      status = api.advance(10);
      pictures.push(theoryApi.picture(0));
    }
    assert.equal(new Set(pictures).size, pictures.length, 'the picture changes as the run goes');
    const description = theoryApi.description();
    const out = execFileSync(kirvoPath, ['--theory', '--seed', seed, ...textArgs(texts)],
      { env: { ...process.env, LC_ALL: locale } }).toString().trim().split('\n');
    const names = out[0].split(' ');
    const last = Object.fromEntries(out[out.length - 1].split(' ').map((v, i) => [names[i], Number(v.replace(',', '.'))]));
    const [generation, limit] = numbersAfter(description, /generation (\d+) of (\d+)\./);
    assert.deepEqual([generation, limit], [last.generation, Number(texts[3])]);
    const number = '(-?\\d+(?:[.,]\\d+)?)';
    const close = (/** @type {number} */ shown, /** @type {number} */ value, /** @type {string} */ what) =>
      assert.ok(Math.abs(shown - value) <= 0.0005 + 1e-12, `${what}: ${shown} shown, ${value} by kirvo`);
    const [fst, expectedFst] = numbersAfter(description, new RegExp(`Fst: ${number} in this run, ${number} expected\\.`));
    close(fst, last.fst, 'Fst');
    close(expectedFst, last.expected_fst, 'expected Fst');
    const [h, expectedH] = numbersAfter(description,
      new RegExp(`Mean heterozygosity: ${number} in this run, ${number} expected\\.`));
    close(h, last.heterozygosity, 'heterozygosity');
    close(expectedH, last.expected_heterozygosity, 'expected heterozygosity');
    const classes = [...description.matchAll(new RegExp(`(?:: |; )[\\d.,]+: (\\d+) and ${number}`, 'g'))];
    assert.equal(classes.length, 11, description);
    classes.forEach((match, j) => {
      assert.equal(Number(match[1]), last[`class_${j}`], `class ${j}`);
      close(Number(match[2].replace(',', '.')), last[`expected_class_${j}`], `expected class ${j}`);
    });
    if (separator === ',') assert.match(description, /Initial Q 0,3,/);
    // A run that fails to begin leaves the theory of the last one that began.
    setTexts(['10', '0', '0.5', '100']);
    assert.equal(api.begin('1'), 0);
    assert.equal(theoryApi.description(), description);
  });
}

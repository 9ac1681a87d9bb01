// A smoke test in Debian's firefox-esr, headless: the single file opened by
// file:// starts its worker from inline code, loads the inlined module and
// runs; the summary texts are kirvo's. Firefox is driven over WebDriver BiDi,
// which it offers itself (--remote-debugging-port); needs WebSocket in node
// (node 20: --experimental-websocket).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { fragment, kirvoSummary, runState, singleFile, summaryScript } from './browser.mjs';

const FIREFOX = '/usr/bin/firefox-esr';

/** Starts Firefox headless with a fresh profile; resolves when its BiDi address is known. */
function startFirefox(profile) {
  const firefox = spawn(FIREFOX, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0',
    'about:blank'], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`firefox did not offer WebDriver BiDi:\n${output}`)), 90000);
    const read = (chunk) => {
      output += chunk;
      const address = output.match(/WebDriver BiDi listening on (ws:\/\/\S+)/)?.[1];
      if (address) {
        clearTimeout(timer);
        resolve({ firefox, address });
      }
    };
    firefox.stdout.on('data', read);
    firefox.stderr.on('data', read);
    firefox.once('exit', (code) => { clearTimeout(timer); reject(new Error(`firefox ended (${code}):\n${output}`)); });
  });
}

/** A WebDriver BiDi session: command(method, params) resolves to the result or throws the error. */
async function bidiSession(address) {
  const socket = new WebSocket(`${address}/session`);
  await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = () => reject(new Error('no BiDi session')); });
  const waiting = new Map();
  socket.onmessage = ({ data }) => {
    const message = JSON.parse(data);
    const answer = waiting.get(message.id);
    if (!answer) return;
    waiting.delete(message.id);
    if (message.type === 'error') answer.reject(new Error(`${message.error}: ${message.message}`));
    else answer.resolve(message.result);
  };
  let next = 0;
  const command = (method, params) => new Promise((resolve, reject) => {
    next += 1;
    waiting.set(next, { resolve, reject });
    socket.send(JSON.stringify({ id: next, method, params }));
  });
  await command('session.new', { capabilities: {} });
  return { command, close: () => socket.close() };
}

test('the single file runs in firefox-esr by file:// as kirvo does', {
  skip: !existsSync(FIREFOX) && 'firefox-esr is not installed',
  timeout: 180000,
}, async () => {
  const run = { texts: ['10', '20', '0.5', '100'], seed: '123' };
  const profile = mkdtempSync(path.join(os.tmpdir(), 'kirvo-firefox-'));
  const { firefox, address } = await startFirefox(profile);
  try {
    const bidi = await bidiSession(address);
    const { contexts } = await bidi.command('browsingContext.getTree', {});
    const context = contexts[0].context;
    await bidi.command('browsingContext.navigate',
      { context, url: pathToFileURL(singleFile).href + fragment(run), wait: 'complete' });
    const evaluate = async (expression) => (await bidi.command('script.evaluate',
      { expression, target: { context }, awaitPromise: false })).result.value;
    let state = 'running';
    for (let tries = 0; tries < 600 && state === 'running'; tries++) {
      await new Promise((resolve) => { setTimeout(resolve, 100); });
      state = await evaluate(runState);
    }
    assert.equal(state, 'done');
    const summary = JSON.parse(await evaluate(summaryScript));
    assert.deepEqual(summary, kirvoSummary(run));
    bidi.close();
  } finally {
    firefox.kill();
    await new Promise((resolve) => { if (firefox.exitCode !== null) resolve(); else firefox.once('exit', resolve); });
    rmSync(profile, { recursive: true, force: true });
  }
});

// A test page for the site's build: runs the run named in the address's
// fragment (kirvo's option names, e.g. #demes=10&size=20&initial-q=0.5&generations=100&seed=123)
// in a worker with the real WebAssembly module and writes the summary texts
// into the page; body's data-state becomes "done" or "error".
import { registerOffline } from './offline.js';

const fragment = new URLSearchParams(location.hash.slice(1));
const texts = ['demes', 'size', 'initial-q', 'generations'].map((name, i) =>
  fragment.get(name) ?? ['10', '20', '0.5', '100'][i]);
const worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
worker.onmessage = ({ data }) => {
  if (data.error) {
    document.getElementById('error').textContent = data.error;
    document.body.dataset.state = 'error';
    return;
  }
  ['generation', 'fixed', 'average-q', 'fst'].forEach((id, i) => {
    document.getElementById(id).textContent = data.summary[i];
  });
  document.body.dataset.seed = data.seed;
  document.body.dataset.state = 'done';
};
worker.onerror = (event) => {
  document.getElementById('error').textContent = event.message ?? 'the worker failed';
  document.body.dataset.state = 'error';
};
worker.postMessage({ texts, seed: fragment.get('seed') ?? '' });
registerOffline().then((registration) => {
  document.body.dataset.offline = registration ? 'registered' : 'none';
});

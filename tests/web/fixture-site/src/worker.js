// The test page's worker: one run with the real module, its summary texts back.
import createKirvoModule from '../core/kirvo_module.mjs';

const module = createKirvoModule();

self.onmessage = async ({ data }) => {
  try {
    const m = await module;
    m.ccall('kirvo_set_separator', null, ['string'], ['.']);
    data.texts.forEach((text, i) => m.ccall('kirvo_set_text', null, ['number', 'string'], [i + 1, text]));
    if (!m.ccall('kirvo_begin', 'number', ['string'], [data.seed])) {
      self.postMessage({ error: m.ccall('kirvo_error_message', 'string', [], []) });
      return;
    }
    let status = 0;
    while (status === 0) {
      status = m.ccall('kirvo_advance', 'number', ['number'], [100]);
      m.ccall('kirvo_take_pieces', null, [], []);
    }
    if (status < 0) {
      self.postMessage({ error: m.ccall('kirvo_error_message', 'string', [], []) });
      return;
    }
    const summary = [0, 1, 2, 3].map((which) => m.ccall('kirvo_summary_text', 'string', ['number'], [which]));
    self.postMessage({ summary, seed: m.ccall('kirvo_seed', 'string', [], []) });
  } catch (error) {
    self.postMessage({ error: String(error) });
  }
};

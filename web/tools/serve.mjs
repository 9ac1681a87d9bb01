// A small static web server for the built site, on 127.0.0.1 only: every
// file with its MIME type (application/wasm for the module, text/javascript
// for scripts), index.html for a folder, 404 for anything outside the folder.
// Usage: node web/tools/serve.mjs FOLDER [PORT]   (PORT 0 or none: 8080, the next free one above it when taken)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { mimeType } from './mime.mjs';

/** The file a request path names inside root, or null when it leaves root or is malformed. */
export function fileFor(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

/** Answers one request from root. */
async function answer(root, request, response) {
  let file = fileFor(root, request.url ?? '/');
  try {
    if (file && (await stat(file)).isDirectory()) file = path.join(file, 'index.html');
    const body = file ? await readFile(file) : null;
    if (!body) throw new Error('outside');
    // The service worker decides what is fresh; the browser's own cache must not keep an old build.
    response.writeHead(200, { 'Content-Type': mimeType(file), 'Cache-Control': 'no-store' });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch {
    response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
    response.end('Not found\n');
  }
}

/**
 * Serves folder on 127.0.0.1:port (0: a free port). Resolves to the server
 * and its address, e.g. http://127.0.0.1:8080/.
 */
export function serveFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer((request, response) => { answer(root, request, response); });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.off('error', reject);
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

/** The first port from `first` on that is free, serving folder there. */
async function serveFromPort(folder, first) {
  for (let port = first; port < first + 100; port++) {
    try {
      return await serveFolder(folder, port);
    } catch (error) {
      if (error.code !== 'EADDRINUSE') throw error;
    }
  }
  throw new Error(`no free port from ${first} to ${first + 99}`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder, portText] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/tools/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const port = Number(portText ?? 0);
  const { url } = port > 0 ? await serveFolder(folder, port) : await serveFromPort(folder, 8080);
  console.log(`Serving ${path.resolve(folder)} at ${url} (Ctrl+C stops)`);
}

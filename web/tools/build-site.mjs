// Builds the page's two outputs from its sources: the site folder for any
// static web host (the page, the WebAssembly module, the QR library and the
// fonts with their licences, the app manifest with its icons and a service
// worker that keeps every file for offline use) and one self-contained HTML
// file that works from file:// (every script, the module, the QR library,
// the fonts and the icons inlined).
// Usage: node web/tools/build-site.mjs --source web --module build-wasm-web/bin
//          --icon packaging/icons/kirvo-simulation.svg --site build-web/site --single build-web/kirvo-simulation.html
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import * as esbuild from 'esbuild';
import { mimeType } from './mime.mjs';

/** The app's name as the manifest, the title bar and the installed app show it. */
const APP_NAME = 'Kirvo Simulation';
/** The fonts the style sheet uses and the Debian copyright files that license them. */
const FONTS = [
  { file: '/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf',
    licence: '/usr/share/doc/fonts-liberation/copyright', licenceName: 'LiberationSans-LICENSE.txt' },
  { file: '/usr/share/wine/fonts/ms_sans_serif.ttf',
    licence: '/usr/share/doc/fonts-wine/copyright', licenceName: 'ms_sans_serif-LICENSE.txt' },
];
/**
 * The npm packages the page runs, pinned in package-lock.json, each shipped
 * as its one ES module file in vendor/ (where the page's modules import it)
 * beside its licence; the single file bundles them with the page.
 */
const VENDOR = [
  { name: 'qrcode-generator', file: 'qrcode-generator.mjs', licenceName: 'qrcode-generator-LICENSE.txt',
    // The package states its licence in its package.json and its files' headers, with no file of its own.
    licence: mitLicence('Copyright (c) 2009 Kazuhiko Arase') },
];

/** The MIT licence's text under a copyright line. */
function mitLicence(copyright) {
  return `The MIT License (MIT)

${copyright}

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in
all copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN
THE SOFTWARE.
`;
}

/** Writes vendor/: each package's ES module and its licence. */
function writeVendor(siteDir) {
  mkdirSync(path.join(siteDir, 'vendor'), { recursive: true });
  for (const pkg of VENDOR) {
    // The package's own entry for an ES module import, from node_modules/ as npm ci left it.
    cpSync(fileURLToPath(import.meta.resolve(pkg.name)), path.join(siteDir, 'vendor', pkg.file));
    writeFileSync(path.join(siteDir, 'vendor', pkg.licenceName), pkg.licence);
  }
}

/** What of the page's source folder is for building and checking it, not for the browser. */
const NOT_SERVED = [/^tools\//, /^tsconfig\.json$/, /\.m?ts$/, /\.test\.m?js$/, /(^|\/)node_modules\//];
/** The service worker's file name at the site's root (its scope is the whole site). */
const SERVICE_WORKER = 'service-worker.js';
/** The cache names of this site begin with this; the number after it is the build's content hash. */
const CACHE_PREFIX = 'kirvo-simulation-';

/** Every file under dir, as paths relative to it with '/' separators, sorted. */
function filesUnder(dir, prefix = '') {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const relative = prefix + entry.name;
    return entry.isDirectory() ? filesUnder(path.join(dir, entry.name), relative + '/') : [relative];
  }).sort();
}

/** A file's bytes as a data: URL with its MIME type. */
function dataUrl(file) {
  return `data:${mimeType(file).split(";")[0]};base64,${readFileSync(file).toString('base64')}`;
}

/** The icon at side × side pixels (PNG), drawn by rsvg-convert from the SVG text. */
function renderIcon(svgText, side) {
  return execFileSync('rsvg-convert', ['--width', String(side), '--height', String(side), '--format', 'png'],
    { input: svgText, maxBuffer: 1 << 26 });
}

/**
 * The program's icon on a white square for launchers that crop icons to
 * their own shape: the picture fits the safe circle (radius 40 % of the side)
 * at a whole multiple of its 32 pixels, so its lines stay sharp.
 */
function maskableSvg(svgText, side) {
  const inner = 9 * 32 * (side / 512);
  const offset = (side - inner) / 2;
  const body = svgText.replace(/<\?xml[^>]*\?>/, '').replace(/<!--[\s\S]*?-->/g, '')
    .replace(/<svg\b[^>]*>/, `<svg x="${offset}" y="${offset}" width="${inner}" height="${inner}" viewBox="0 0 32 32">`);
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${side}" height="${side}">` +
    `<rect width="${side}" height="${side}" fill="#ffffff"/>${body}</svg>`;
}

/** Writes icons/ (192, 512, maskable 512, the SVG) and returns the manifest's icon list. */
function writeIcons(iconSvg, siteDir) {
  const svgText = readFileSync(iconSvg, 'utf8');
  mkdirSync(path.join(siteDir, 'icons'), { recursive: true });
  const icons = [];
  for (const side of [192, 512]) {
    writeFileSync(path.join(siteDir, `icons/icon-${side}.png`), renderIcon(svgText, side));
    icons.push({ src: `icons/icon-${side}.png`, sizes: `${side}x${side}`, type: 'image/png', purpose: 'any' });
  }
  writeFileSync(path.join(siteDir, 'icons/icon-maskable-512.png'), renderIcon(maskableSvg(svgText, 512), 512));
  icons.push({ src: 'icons/icon-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' });
  cpSync(iconSvg, path.join(siteDir, 'icons/icon.svg'));
  icons.push({ src: 'icons/icon.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' });
  return icons;
}

/** The web app manifest: installable as a standalone app that starts offline. */
function manifest(icons) {
  return JSON.stringify({
    name: APP_NAME, short_name: APP_NAME, start_url: './', scope: './', display: 'standalone',
    background_color: '#ffffff', theme_color: '#ffffff', icons,
  }, null, 2) + '\n';
}

/**
 * The service worker: on install it stores every file of the site in a cache
 * named after the build's content hash, on activation it deletes the caches
 * of earlier builds, and it answers every request from the cache before the
 * network, so the site works offline after one visit.
 */
function serviceWorker(files, hash) {
  return `// Keeps every file of this site for offline use; written by web/tools/build-site.mjs.
const CACHE = ${JSON.stringify(CACHE_PREFIX + hash)};
const FILES = ${JSON.stringify(['./', ...files], null, 1)};

self.addEventListener('install', (event) => {
  // cache: 'reload' keeps an older build's files in the HTTP cache out of the new cache.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(${JSON.stringify(CACHE_PREFIX)}) && key !== CACHE)
      .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
`;
}

/** The page with the manifest and the icons named in its head (unless it names them already). */
function withAppLinks(html) {
  const links = [];
  if (!/rel=["']manifest["']/.test(html)) links.push('<link rel="manifest" href="manifest.webmanifest">');
  if (!/rel=["']icon["']/.test(html)) links.push('<link rel="icon" href="icons/icon.svg" type="image/svg+xml">');
  if (!/rel=["']apple-touch-icon["']/.test(html)) links.push('<link rel="apple-touch-icon" href="icons/icon-192.png">');
  if (!/name=["']theme-color["']/.test(html)) links.push('<meta name="theme-color" content="#ffffff">');
  if (links.length === 0) return html;
  if (!/<\/head>/i.test(html)) throw new Error('index.html has no </head> to add the app manifest to');
  return html.replace(/<\/head>/i, `${links.join('\n')}\n</head>`);
}

/** Builds the site folder; returns its files (relative paths) without the service worker. */
function buildSite({ source, moduleDir, iconSvg, siteDir }) {
  rmSync(siteDir, { recursive: true, force: true });
  mkdirSync(siteDir, { recursive: true });
  for (const file of filesUnder(source)) {
    if (NOT_SERVED.some((pattern) => pattern.test(file))) continue;
    mkdirSync(path.dirname(path.join(siteDir, file)), { recursive: true });
    cpSync(path.join(source, file), path.join(siteDir, file), { dereference: true });
  }
  if (!filesUnder(siteDir).includes('index.html')) throw new Error(`${source} has no index.html`);
  mkdirSync(path.join(siteDir, 'core'), { recursive: true });
  for (const name of ['kirvo_module.mjs', 'kirvo_module.wasm']) {
    cpSync(path.join(moduleDir, name), path.join(siteDir, 'core', name));
  }
  writeVendor(siteDir);
  mkdirSync(path.join(siteDir, 'fonts'), { recursive: true });
  for (const font of FONTS) {
    cpSync(font.file, path.join(siteDir, 'fonts', path.basename(font.file)));
    cpSync(font.licence, path.join(siteDir, 'fonts', font.licenceName));
  }
  writeFileSync(path.join(siteDir, 'manifest.webmanifest'), manifest(writeIcons(iconSvg, siteDir)));
  const index = path.join(siteDir, 'index.html');
  writeFileSync(index, withAppLinks(readFileSync(index, 'utf8')));

  const files = filesUnder(siteDir);
  const hash = createHash('sha256');
  for (const file of files) hash.update(file).update('\0').update(readFileSync(path.join(siteDir, file)));
  writeFileSync(path.join(siteDir, SERVICE_WORKER), serviceWorker(files, hash.digest('hex').slice(0, 16)));
  return files;
}

/** `new URL('relative', import.meta.url)`: the page's way to name a file beside a module. */
const RELATIVE_URL = /new\s+URL\(\s*(['"])([^'"]+)\1\s*,\s*import\.meta\.url\s*\)/g;

/**
 * An esbuild plugin for the single file: the WebAssembly module is handed its
 * binary (base64 in the bundle) instead of fetching it from beside itself.
 */
function coreWithBinary(moduleDir) {
  const real = path.resolve(moduleDir, 'kirvo_module.mjs');
  const base64 = readFileSync(path.resolve(moduleDir, 'kirvo_module.wasm')).toString('base64');
  return {
    name: 'kirvo-core-with-binary',
    setup(build) {
      build.onResolve({ filter: /kirvo_module\.mjs$/ }, (args) =>
        args.namespace === 'kirvo-core' ? { path: real } : { path: real, namespace: 'kirvo-core' });
      build.onLoad({ filter: /.*/, namespace: 'kirvo-core' }, () => ({
        resolveDir: path.dirname(real),
        contents: `import createKirvoModule from ${JSON.stringify(real)};
const binary = Uint8Array.from(atob(${JSON.stringify(base64)}), (c) => c.charCodeAt(0));
// The worker runs from a data: URL, no base for the binary's file name: the binary is given.
export default (options = {}) => createKirvoModule({ ...options, locateFile: (name) => name, wasmBinary: binary });
`,
      }));
    },
  };
}

/**
 * An esbuild plugin for the single file: every `new URL('file', import.meta.url)`
 * in the page's modules becomes the file itself as a data: URL; a module (a
 * worker) as its own bundle.
 */
function inlineRelativeUrls(bundleWorker) {
  return {
    name: 'kirvo-inline-relative-urls',
    setup(build) {
      build.onLoad({ filter: /\.m?js$/ }, async (args) => {
        // The module's own file finds its binary through coreWithBinary.
        if (path.basename(args.path) === 'kirvo_module.mjs') return undefined;
        const text = readFileSync(args.path, 'utf8');
        const pieces = [];
        for (const match of text.matchAll(RELATIVE_URL)) {
          const file = path.resolve(path.dirname(args.path), match[2]);
          // The single file has no service worker to register (file:// has none).
          if (path.basename(file) === SERVICE_WORKER) continue;
          if (!statSync(file, { throwIfNoEntry: false })?.isFile()) continue;
          // A data: URL, not a Blob URL: Chromium starts no module worker from a blob: URL of a file:// page.
          const replacement = /\.m?js$/.test(file)
            ? `new URL('data:text/javascript;charset=utf-8,' + encodeURIComponent(${JSON.stringify(await bundleWorker(file))}))`
            : `new URL(${JSON.stringify(dataUrl(file))})`;
          pieces.push({ start: match.index, end: match.index + match[0].length, replacement });
        }
        let contents = text;
        for (const piece of pieces.reverse()) {
          contents = contents.slice(0, piece.start) + piece.replacement + contents.slice(piece.end);
        }
        return { contents, loader: 'js' };
      });
    },
  };
}

/** One module and everything it imports as one ES module's text (no imports left). */
async function bundle(entry, plugins) {
  const result = await esbuild.build({
    entryPoints: [entry], bundle: true, format: 'esm', write: false, minify: true, target: 'es2022',
    logLevel: 'silent', plugins,
  });
  return result.outputFiles[0].text;
}

/** Script text safe inside <script>…</script>: no "</script" ends it early. */
function scriptText(code) {
  return code.replace(/<\/(script)/gi, '<\\/$1');
}

/** A style sheet with every url(...) to a file of the site as a data: URL. */
function inlineCss(cssFile) {
  return readFileSync(cssFile, 'utf8').replace(/url\(\s*(['"]?)([^'")]+)\1\s*\)/g, (whole, quote, ref) => {
    if (/^(data:|https?:|#)/.test(ref)) return whole;
    return `url("${dataUrl(path.resolve(path.dirname(cssFile), ref))}")`;
  });
}

/** The single self-contained page made from the built site. */
async function buildSingleFile({ siteDir, moduleDir }) {
  const plugins = [coreWithBinary(moduleDir)];
  const bundleWorker = (file) => bundle(file, plugins);
  plugins.push(inlineRelativeUrls(bundleWorker));
  let html = readFileSync(path.join(siteDir, 'index.html'), 'utf8');
  const local = (ref) => !/^(data:|https?:|blob:|#|\/\/)/.test(ref);

  html = html.replace(/<link\b[^>]*rel=["']manifest["'][^>]*>\n?/gi, '');
  html = html.replace(/<link\b[^>]*rel=["']stylesheet["'][^>]*>/gi, (tag) => {
    const href = tag.match(/href=["']([^"']+)["']/)?.[1];
    return href && local(href) ? `<style>\n${inlineCss(path.join(siteDir, href))}</style>` : tag;
  });
  const scripts = [...html.matchAll(/<script\b([^>]*)\bsrc=["']([^"']+)["']([^>]*)><\/script>/gi)];
  for (const [tag, before, src, after] of scripts) {
    if (!local(src)) continue;
    const code = await bundle(path.join(siteDir, src), plugins);
    html = html.replace(tag, () => `<script${before}${after}>${scriptText(code)}</script>`);
  }
  html = html.replace(/<(link|img)\b[^>]*>/gi, (tag) =>
    tag.replace(/\b(href|src)=["']([^"']+)["']/, (attr, name, ref) =>
      local(ref) ? `${name}="${dataUrl(path.join(siteDir, ref))}"` : attr));
  return html;
}

const { values: options } = parseArgs({
  options: { source: { type: 'string' }, module: { type: 'string' }, icon: { type: 'string' },
    site: { type: 'string' }, single: { type: 'string' } },
});
for (const name of ['source', 'module', 'icon', 'site', 'single']) {
  if (!options[name]) throw new Error(`build-site.mjs: --${name} is missing`);
}
const files = buildSite({ source: options.source, moduleDir: options.module, iconSvg: options.icon,
  siteDir: options.site });
writeFileSync(options.single, await buildSingleFile({ siteDir: options.site, moduleDir: options.module }));
console.log(`${options.site}: ${files.length + 1} files; ${options.single}: ${statSync(options.single).size} bytes`);

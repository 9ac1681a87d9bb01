// Pictures and texts leave the page as the main window's menu sends them:
// copied to the clipboard, or saved as a PNG file in the browser's download
// folder. A browser that refuses the clipboard leaves it as it was.

/**
 * A canvas as PNG.
 * @param {HTMLCanvasElement} canvas
 * @returns {Promise<Blob>}
 */
export function pngOf(canvas) {
  return new Promise((resolve, reject) => canvas.toBlob((b) => (b ? resolve(b) : reject(new Error('no picture'))), 'image/png'));
}

/**
 * Copies a PNG to the clipboard. The clipboard is asked at once, while the
 * click that asked for it still counts, and given the picture when it is made.
 * @param {Promise<Blob>} png
 */
export async function copyPng(png) {
  await navigator.clipboard.write([new ClipboardItem({ 'image/png': png })]).catch(() => undefined);
}

/**
 * Copies text to the clipboard, asked at once as copyPng asks.
 * @param {Promise<string>|string} text
 */
export async function copyText(text) {
  const blob = Promise.resolve(text).then((t) => new Blob([t], { type: 'text/plain' }));
  await navigator.clipboard.write([new ClipboardItem({ 'text/plain': blob })]).catch(() => undefined);
}

/**
 * Saves a PNG as a download named name.
 * @param {Promise<Blob>} png
 * @param {string} name
 */
export async function savePng(png, name) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(await png);
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// The modules of a QR symbol for a text, as the core's QR picture takes them
// (kirvo_qr_picture): made by the QR library the page ships, error correction
// level M (a smudged or badly lit projection still reads), the smallest
// version that holds the text.

/**
 * The QR library's maker of a symbol (qrcode-generator's default export).
 * @typedef {(typeNumber: 0, level: 'M') => {addData(data: string, mode: 'Byte'): void, make(): void,
 *   getModuleCount(): number, isDark(row: number, column: number): boolean}} QrMaker
 */

/**
 * The symbol of text's UTF-8 bytes: its width in modules and its modules
 * row by row, '1' dark and '0' light.
 * @param {QrMaker} qrcode
 * @param {string} text
 * @returns {{size: number, modules: string}}
 */
export function qrModules(qrcode, text) {
  const symbol = qrcode(0, 'M');
  // The library writes each character's low byte: the text goes in as its UTF-8 bytes, one character each.
  symbol.addData(String.fromCharCode(...new TextEncoder().encode(text)), 'Byte');
  symbol.make();
  const size = symbol.getModuleCount();
  const rows = [];
  for (let row = 0; row < size; ++row) {
    let line = '';
    for (let column = 0; column < size; ++column) line += symbol.isDark(row, column) ? '1' : '0';
    rows.push(line);
  }
  return { size, modules: rows.join('') };
}

// The separators of the browser's language, as the desktop takes them from
// the locale: the decimal separator the boxes read and the labels write, and
// the group separator of the chart's axis values.

/**
 * The decimal and group separators of `language` ("en-GB", "de", …).
 * @param {string} language a BCP 47 language tag
 * @returns {{decimal: string, group: string}}
 */
export function separatorsOf(language) {
  let parts;
  try {
    parts = new Intl.NumberFormat(language, { useGrouping: true }).formatToParts(12345.5);
  } catch {
    parts = new Intl.NumberFormat('en').formatToParts(12345.5);
  }
  const decimal = parts.find((p) => p.type === 'decimal')?.value ?? '.';
  const group = parts.find((p) => p.type === 'group')?.value ?? ',';
  return { decimal, group };
}

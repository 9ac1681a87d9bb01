// The QR library as the page uses it: qrcode-generator's ES module, which
// the site build ships as vendor/qrcode-generator.mjs.
import type { QrMaker } from '../../src/qrModules.js';
declare const qrcode: QrMaker;
export default qrcode;

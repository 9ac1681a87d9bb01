// The messages between the page and its run worker.

/**
 * @typedef {{type: 'hello', decimal: string, group: string}
 *   | {type: 'run', texts: string[], seed: string}
 *   | {type: 'stop'}
 *   | {type: 'link', fragment: string, texts: string[]}
 *   | {type: 'chart', width: number, height: number, scalable: number, panel: number}
 *   | {type: 'paperChart', width: number, height: number, scalable: number, panel: number}
 *   | {type: 'drag', width: number, height: number, scalable: number, panel: number,
 *      x0: number, y0: number, x1: number, y1: number}} ToWorker
 */

/**
 * @typedef {object} ControlLayout one control as designed (client-area pixels)
 * @property {string} name
 * @property {'label'|'edit'|'button'|'chart'} kind
 * @property {number} left
 * @property {number} top
 * @property {number} width 0 for a label
 * @property {number} height 0 for a label
 * @property {string} text
 * @property {number} tabStop 0: not a tab stop
 */

/**
 * @typedef {object} WindowLayout one window as designed
 * @property {string} caption
 * @property {number} left
 * @property {number} top
 * @property {number} width
 * @property {number} height
 * @property {number} clientWidth width the controls need
 * @property {number} clientHeight height the controls need
 * @property {number} areaWidth width of the client area the window opens with
 * @property {number} areaHeight height of the client area the window opens with
 * @property {ControlLayout[]} controls
 */

/**
 * @typedef {object} Shown what the window shows of the run that ended, was stopped or failed
 * @property {string[]} summary the summary line's four values
 * @property {string} plotDescription
 * @property {string} chartDescription
 * @property {string} announcement said once by a screen reader
 */

/**
 * @typedef {import('./drawOps.js').DrawOp} DrawOp
 * @typedef {import('./drawOps.js').Box} Box
 * @typedef {{type: 'loaded'}
 *   | {type: 'ready', main: WindowLayout, help: WindowLayout, errorCaption: string,
 *      plotDescription: string, chartDescription: string}
 *   | {type: 'error', message: string}
 *   | {type: 'begun', seed: string, fragment: string, frame: DrawOp[][]}
 *   | {type: 'pixels', pixels: Int32Array}
 *   | ({type: 'stopped', pixels: Int32Array} & Shown)
 *   | ({type: 'done', error: string} & Shown)
 *   | {type: 'link', error: string, texts: string[], seed: string}
 *   | {type: 'chart', ops: DrawOp[], area: Box}
 *   | {type: 'paperChart', ops: DrawOp[], area: Box}} FromWorker
 */

export {};

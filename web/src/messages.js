// The messages between the page and its workers: the run worker (and its
// second instance that follows a run for the theory's picture), Repeat
// Run's coordinator and the helpers that run replicates for it, and the
// Class Experiment's coordinator and helpers that replay a class's runs.

/**
 * @typedef {{type: 'hello', decimal: string, group: string}
 *   | {type: 'run', texts: string[], seed: string}
 *   | {type: 'stop'}
 *   | {type: 'link', fragment: string, texts: string[]}
 *   | {type: 'chart', width: number, height: number, scalable: number, panel: number}
 *   | {type: 'paperChart', width: number, height: number, scalable: number, panel: number}
 *   | {type: 'drag', width: number, height: number, scalable: number, panel: number,
 *      x0: number, y0: number, x1: number, y1: number}
 *   | {type: 'follow', texts: string[], seed: string, generation: number, scalable: number, run: number,
 *      pace: number}
 *   | {type: 'code', texts: string[], address: string, side: number}} ToWorker
 */

/**
 * @typedef {object} ControlLayout one control as designed (client-area pixels)
 * @property {string} name
 * @property {'label'|'edit'|'button'|'chart'|'picture'|'progress'|'memo'|'table'} kind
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
 *   | {type: 'ready', main: WindowLayout, help: WindowLayout, theory: WindowLayout, repeat: WindowLayout,
 *      classes: WindowLayout, code: WindowLayout, errorCaption: string,
 *      plotDescription: string, chartDescription: string}
 *   | {type: 'error', message: string}
 *   | {type: 'begun', texts: string[], seed: string, fragment: string, frame: DrawOp[][]}
 *   | {type: 'pixels', pixels: Int32Array, generation: number}
 *   | ({type: 'stopped', pixels: Int32Array, generation: number} & Shown)
 *   | ({type: 'done', error: string, generation: number} & Shown)
 *   | {type: 'link', error: string, texts: string[], seed: string, replicates: string}
 *   | {type: 'chart', ops: DrawOp[], area: Box}
 *   | {type: 'paperChart', ops: DrawOp[], area: Box}
 *   | {type: 'theory', ops: DrawOp[], description: string, generation: number, run: number}
 *   | {type: 'code', link: string, ops: DrawOp[], note: string[], error: string}} FromWorker
 */

/**
 * To Repeat Run's coordinator, from the page.
 * @typedef {{type: 'hello', decimal: string}
 *   | {type: 'helpers', ports: MessagePort[]}
 *   | {type: 'begin', texts: string[], count: string, seed: string, address: string, scalable: number}
 *   | {type: 'stop'}
 *   | {type: 'picture', scalable: number}
 *   | {type: 'csv'}} ToCoordinator
 */

/**
 * What the page shows of an experiment that ended or was stopped.
 * @typedef {object} Ended
 * @property {boolean} stopped whether Stop ended it
 * @property {string} error the error box's message of a replicate that failed; '' for none
 * @property {number} done replicates added, 1..count (0 after a failure in the first)
 * @property {number} count replicates asked for
 * @property {string} progress the progress line at the end
 * @property {DrawOp[]} ops the experiment's picture
 * @property {string} description the picture's description
 * @property {string} report kirvo --replicates's summary text
 * @property {string} link the link that runs the experiment again
 * @property {string} command the kirvo command that runs it again
 */

/**
 * From Repeat Run's coordinator, to the page.
 * @typedef {{type: 'ready'}
 *   | {type: 'error', message: string}
 *   | {type: 'begun', count: number, seed: string, progress: string, workers: number}
 *   | {type: 'progress', done: number, count: number, progress: string}
 *   | ({type: 'ended'} & Ended)
 *   | {type: 'picture', ops: DrawOp[]}
 *   | {type: 'csv', csv: string}} FromCoordinator
 */

/**
 * Between the coordinator and a helper, over their own channel. `id` tells
 * the experiments apart: a batch of a stopped one may still come back.
 * @typedef {{type: 'hello', decimal: string}
 *   | {type: 'begin', id: number, texts: string[], count: string, seed: string}
 *   | {type: 'batch', id: number, first: number, last: number}} ToHelper
 * @typedef {{type: 'results', id: number, first: number, results: string[], milliseconds: number}
 *   | {type: 'failed', id: number, message: string}} FromHelper
 */

/**
 * The Class Experiment's table of links: column headings and one row of cells per link line.
 * @typedef {{headings: string[], rows: string[][]}} PoolTable
 */

/**
 * To the Class Experiment's coordinator, from the page.
 * @typedef {{type: 'hello', decimal: string}
 *   | {type: 'helpers', ports: MessagePort[]}
 *   | {type: 'begin', text: string, scalable: number}
 *   | {type: 'stop'}
 *   | {type: 'picture', scalable: number}
 *   | {type: 'csv'}} ToPool
 */

/**
 * What the page shows of a class experiment as it stands.
 * @typedef {object} PoolState
 * @property {number} done runs replayed and added
 * @property {number} count runs to replay
 * @property {string} progress the progress line
 * @property {PoolTable} table the table of links
 * @property {DrawOp[]|null} ops the pooled picture; null: the last one stands (a replay's progress, between pictures)
 * @property {string} description the picture's description (with its picture)
 */

/**
 * From the Class Experiment's coordinator, to the page.
 * @typedef {{type: 'ready'}
 *   | ({type: 'begun', workers: number} & PoolState)
 *   | ({type: 'progress'} & PoolState)
 *   | ({type: 'ended', stopped: boolean, error: string, notes: string} & PoolState)
 *   | {type: 'picture', ops: DrawOp[]}
 *   | {type: 'csv', csv: string}} FromPool
 */

/**
 * Between the Class Experiment's coordinator and a helper, over their own
 * channel; `id` tells the pools apart, as for Repeat Run.
 * @typedef {{type: 'hello', decimal: string}
 *   | {type: 'begin', id: number, text: string}
 *   | {type: 'batch', id: number, first: number, last: number}} ToPoolHelper
 * @typedef {{type: 'results', id: number, first: number, results: string[], milliseconds: number}
 *   | {type: 'failed', id: number, message: string}} FromPoolHelper
 */

export {};

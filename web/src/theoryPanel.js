// Compare with Theory: the run on screen beside drift theory, as the core
// draws it (kirvo_theory_picture). A worker of its own makes the same run
// again (the same texts and seed give the same draws) up to the generation
// the page has drawn and draws the theory of it, at most once a display
// frame while the run goes on and once more at its end. The theory's exact
// chain costs milliseconds a generation for large demes: carried there, it
// never slows the run, nor keeps the run's worker from the next one.
import { createPanel } from './panel.js';
import { copyPng, pngOf, savePng } from './pictureFile.js';

/** @typedef {import('./messages.js').WindowLayout} WindowLayout */
/** @typedef {import('./messages.js').ToWorker} ToWorker */
/** @typedef {import('./messages.js').FromWorker} FromWorker */
/** @typedef {import('./drawOps.js').DrawOp} DrawOp */

/**
 * What the panel needs of the page.
 * @typedef {object} TheoryHost
 * @property {() => number} scalable 1 where the scalable face stands in for the bitmap one
 * @property {(canvas: HTMLCanvasElement, ops: DrawOp[]) => void} paint sizes a picture's canvas for the
 *   screen's pixels and paints ops on it
 * @property {() => Worker} makeWorker a new worker as the run's (worker.js), to follow a run
 * @property {() => number} followPace the share of its time (0..1] the follower works while a run goes on
 * @property {{decimal: string, group: string}} separators the browser language's
 */

/**
 * The Compare with Theory panel of layout.
 * @param {WindowLayout} layout the core's window 3
 * @param {TheoryHost} host
 */
export function theoryPanel(layout, host) {
  const panel = createPanel('theory', layout);
  const picture = /** @type {HTMLCanvasElement & {drawing?: DrawOp[]}} */ (panel.control('Image1'));
  const run = {
    /** @type {{texts: string[], seed: string}|null} the run begun last */ begun: null,
    going: false,
    /** runs begun so far: the follower's answers name the run they are of */ number: 0,
    /** the generation the page has drawn; once the run is over, its last */ generation: 0,
    /** the generation asked for last, -1 for none since the picture went stale */ asked: -1,
  };
  /** @type {{worker: Worker, ready: boolean}|null} the follower */
  let follower = null;

  panel.control('Button1').addEventListener('click', () => copyPng(pngOf(picture)));
  panel.control('Button2').addEventListener('click', () => savePng(pngOf(picture), 'kirvo-theory.png'));
  panel.control('Button3').addEventListener('click', () => panel.close());

  /** The follower, started at the first picture asked for; it answers once it has its module. */
  function theFollower() {
    if (follower) return follower;
    const made = { worker: host.makeWorker(), ready: false };
    made.worker.onmessage = (/** @type {MessageEvent<FromWorker>} */ event) => {
      const message = event.data;
      if (message.type === 'loaded') {
        made.worker.postMessage({ type: 'hello', ...host.separators });
      } else if (message.type === 'ready') {
        made.ready = true;
        ask();
      } else if (message.type === 'theory') {
        answered(message);
      }
    };
    follower = made;
    return made;
  }

  /**
   * Tells the follower the generation drawn, when the panel shows the
   * theory and the page drew further since it last told it (at most once a
   * display frame); it draws the theory on its way there and once there.
   */
  function ask() {
    if (!panel.isOpen() || !run.begun || run.generation === run.asked) return;
    const f = theFollower();
    if (!f.ready) return;
    run.asked = run.generation;
    /** @type {ToWorker} */
    const follow = { type: 'follow', ...run.begun, generation: run.generation, scalable: host.scalable(), run: run.number,
      pace: run.going ? host.followPace() : 1 };
    f.worker.postMessage(follow);
  }

  /** Shows a picture of the run begun last; once it is over, only that of its end. @param {Extract<FromWorker, {type: 'theory'}>} message */
  function answered({ ops, description, generation, run: number }) {
    if (number !== run.number || (!run.going && generation !== run.generation)) return;
    picture.drawing = ops;
    host.paint(picture, ops);
    picture.setAttribute('aria-description', description);
  }

  return {
    /** Opens the panel with the picture of the run begun last. */
    open() {
      panel.open('Button1');
      ask();
    },
    isOpen: () => panel.isOpen(),
    /** A run began with texts and seed. @param {string[]} texts @param {string} seed */
    begun(texts, seed) {
      run.begun = { texts, seed };
      run.going = true;
      run.number += 1;
      run.generation = 0;
      run.asked = -1;
    },
    /** The page drew the run up to generation. @param {number} generation */
    drawn(generation) {
      run.generation = generation;
    },
    /** Once a display frame while the run goes on. */
    frame() {
      if (run.going) ask();
    },
    /** The run ended, was stopped or failed at generation: the picture of its end. @param {number} generation */
    ended(generation) {
      run.going = false;
      run.generation = generation;
      ask();
    },
    /** The screen's pixels changed: the picture is drawn again for them. */
    refit() {
      if (picture.drawing) host.paint(picture, picture.drawing);
      // Where the face changes, the core measures the picture's texts anew.
      run.asked = -1;
      ask();
    },
  };
}

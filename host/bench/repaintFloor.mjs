// What the window itself costs: with every element of the page hidden, the
// document's background changes on each animation frame, so each frame
// repaints the whole window with nothing to lay out or draw but one colour.
// The interval between those frames is the least any redraw can take on this
// display; the benchmarks print it beside their own figures.
import { frameFigures } from '../../web/bench/lib/redrawProbe.mjs';

const FRAMES = 60;

/** One figures line: frame intervals of blank full-window repaints. */
export async function repaintFloor(desktop) {
  const intervals = await desktop.execute(
    `const hide = document.createElement('style');
     hide.textContent = 'body > * { display: none !important; }';
     document.head.append(hide);
     const root = document.documentElement.style;
     const intervals = [];
     let last = null;
     await new Promise((done) => {
       const tick = (t) => {
         if (last !== null) intervals.push(t - last);
         last = t;
         root.backgroundColor = intervals.length % 2 ? 'rgb(250, 250, 249)' : 'rgb(251, 250, 249)';
         if (intervals.length < arguments[0]) requestAnimationFrame(tick);
         else done();
       };
       requestAnimationFrame(tick);
     });
     hide.remove();
     root.backgroundColor = '';
     return intervals;`,
    [FRAMES],
  );
  return frameFigures('blank page, whole window repainted each frame (the display’s floor), frame intervals', intervals);
}

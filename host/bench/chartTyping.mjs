#!/usr/bin/env node
// Typing benchmark in the real desktop window: a committed keystroke in the
// year field → the chart tab's five cards rebuilt and laid out (the whole
// synchronous path: core recomputation, React render, layout), and → the next
// frame that paints them. Prints median and 95th percentile of each. Needs a
// display and a D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/chartTyping.mjs
import { startDesktop } from '../tests/desktop/webdriver.mjs';
import { repaintFloor } from './repaintFloor.mjs';

const rounds = Number(process.env.TYPING_ROUNDS ?? 200);
// GTK's own renderer, as a user's window gets it (the tests pin cairo).
const desktop = await startDesktop({ gtkRenderer: null });
try {
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
  // Batches of keystrokes, so that one script stays well inside WebDriver's
  // 30 s script timeout on a loaded machine.
  const batch = 10;
  const samples = { built: [], painted: [] };
  for (let first = 0; first < rounds; first += batch) {
    const part = await desktop.execute(
      `const field = document.querySelector('#kantei-year');
       const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
       const frame = () => new Promise((r) => requestAnimationFrame(() => r(performance.now())));
       const cards = () => document.querySelectorAll('section.rounded-2xl');
       field.focus();
       const built = [];
       const painted = [];
       for (let i = arguments[0]; i < arguments[1]; i++) {
         const year = 1900 + ((i * 37) % 160);
         await frame();
         const t0 = performance.now();
         setValue.call(field, String(year));
         field.dispatchEvent(new Event('input', { bubbles: true }));
         await Promise.resolve();
         const last = cards()[cards().length - 1];
         last.getBoundingClientRect(); // forces style and layout of the new cards
         built.push(performance.now() - t0);
         await frame();
         await new Promise((r) => setTimeout(r, 0)); // the frame's paint runs before this task
         painted.push(performance.now() - t0);
       }
       return { built, painted };`,
      [first, Math.min(rounds, first + batch)],
    );
    samples.built.push(...part.built);
    samples.painted.push(...part.painted);
  }
  const report = (name, values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    console.log(`  ${name}: median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms`);
  };
  console.log(`chart tab typing in the desktop window, ${rounds} keystrokes`);
  report('keystroke → five cards built and laid out', samples.built);
  report('keystroke → next frame painted', samples.painted);
  console.log(`  ${await repaintFloor(desktop)}`);
} finally {
  await desktop.close();
}

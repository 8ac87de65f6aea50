// Browser benchmark: time from a committed keystroke in the year field to the
// new chart on screen, with the real text bundle installed. Prints the median
// and the 95th percentile. Run by scripts/bench; never part of the tests.
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';

const ROUNDS = Number(process.env.TYPING_ROUNDS ?? 300);
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext();
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  const page = await context.newPage();
  await page.goto(server.url + '/kantei');
  await page.getByTestId('figure-節年').waitFor();

  const samples = await page.evaluate(async (rounds) => {
    const field = document.querySelector('#kantei-year');
    const figure = () => document.querySelector('[data-testid="figure-節年"]')?.textContent ?? '';
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
    field.focus();
    const times = [];
    for (let i = 0; i < rounds; i++) {
      const year = 1900 + ((i * 37) % 160);
      const before = figure();
      const t0 = performance.now();
      setValue.call(field, String(year));
      field.dispatchEvent(new Event('input', { bubbles: true }));
      // The new chart is on screen once the figure names the new year.
      while (figure() === before || !figure().startsWith(String(year)) && !figure().startsWith(String(year - 1))) {
        await new Promise((r) => setTimeout(r, 0));
      }
      times.push(performance.now() - t0);
      await new Promise((r) => requestAnimationFrame(() => r()));
    }
    return times;
  }, ROUNDS);

  samples.sort((a, b) => a - b);
  const at = (q) => samples[Math.min(samples.length - 1, Math.floor(q * samples.length))];
  console.log(`typing: keystroke → new chart on screen, ${samples.length} keystrokes`);
  console.log(`  median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${samples.at(-1).toFixed(2)} ms`);
} finally {
  await browser.close();
  await server.close();
}

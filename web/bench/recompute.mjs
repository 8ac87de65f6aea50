// Browser benchmark: one page-side recomputation of the chart bundle with the
// real text bundle installed — the request as JSON text, the wasm call with
// composition, and the parse in the page — timed many times through the
// page's own wrapper. Prints the median and the 95th percentile of the whole
// and of its parts. Run by scripts/bench on the built page (vite build);
// never part of the tests.
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';

const ROUNDS = Number(process.env.RECOMPUTE_ROUNDS ?? 4000);
const BATCH = 20;
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext();
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  // Asks the page's core loader to expose the core and its wrappers.
  await context.addInitScript(() => {
    window.__HOSHIDO_DEBUG_CORE__ = true;
  });
  const page = await context.newPage();
  await page.goto(server.url + '/kantei');
  await page.getByTestId('figure-節年').waitFor();

  const samples = await page.evaluate(
    ({ rounds, batch }) => {
      const { module, buildChartBundle } = window.__HOSHIDO_CORE__;
      const today = { year: 2026, month: 6, day: 15 };
      const tones = ['standard', 'assertive', 'gentle'];
      const inputOf = (i) => ({
        date: { year: 1900 + ((i * 37) % 160), month: 1 + (i % 12), day: 1 + (i % 28) },
        ...(i % 5 === 0 ? {} : { time: { hour: i % 24, minute: (i * 7) % 60 } }),
        gender: i % 2 ? 'male' : 'female',
        name: '',
      });
      const requestOf = (i) =>
        JSON.stringify({
          input: inputOf(i),
          schoolId: 'takao-standard',
          textOverrides: {},
          tone: tones[i % 3],
          today,
        });
      // The page's timer is coarse (0.1 ms), so each sample is the mean of a
      // batch; the three measurements take turns so that load on the machine
      // weighs on all of them alike.
      const batchMean = (from, run) => {
        const t0 = performance.now();
        for (let i = from; i < from + batch; i++) run(i);
        return (performance.now() - t0) / batch;
      };
      let sections = 0;
      const texts = [];
      const whole = [];
      const call = [];
      const parse = [];
      for (let from = 0; from < rounds; from += batch) {
        // The page's path: request text, wasm call, parse.
        whole.push(
          batchMean(from, (i) => {
            const result = buildChartBundle(inputOf(i), 'takao-standard', {}, tones[i % 3], today);
            sections += result.bundle?.meishiki.interpretation.sections.length ?? 0;
          }),
        );
        // Its two main parts apart.
        call.push(batchMean(from, (i) => (texts[i] = module.chartBundle(requestOf(i)))));
        parse.push(batchMean(from, (i) => JSON.parse(texts[i])));
      }
      return { whole, call, parse, sections, characters: texts[1].length };
    },
    { rounds: ROUNDS, batch: BATCH },
  );

  if (samples.sections === 0)
    throw new Error('no interpretation was composed: the text bundle is not installed');
  const stats = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${at(0.5).toFixed(3)} ms, p95 ${at(0.95).toFixed(3)} ms`;
  };
  console.log(
    `recompute: chart bundle with texts in the page, ${ROUNDS} recomputations in batches of ${BATCH} ` +
      `(${samples.characters} characters of JSON)`,
  );
  console.log(`  per recomputation (request, wasm, parse)  ${stats(samples.whole)}`);
  console.log(`  wasm call                                 ${stats(samples.call)}`);
  console.log(`  JSON.parse                                ${stats(samples.parse)}`);
} finally {
  await browser.close();
  await server.close();
}

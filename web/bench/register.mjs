// Browser benchmark of the client register with 10,000 generated clients
// without tags, on the real core: the background tag upgrade (records per
// second, long tasks meanwhile), then filtering and sorting after one
// keystroke in both views, and the rows drawn while the table scrolls.
// Prints figures; never part of the tests.
import { writeFileSync } from 'node:fs';
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';
import { generatedClients, seedObjectStore } from './lib/clients.mjs';

const COUNT = Number(process.env.REGISTER_CLIENTS ?? 10_000);
const KEYSTROKES = Number(process.env.REGISTER_KEYSTROKES ?? 200);
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  // Without SQL commands the page keeps its register in the in-page object store.
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  await context.addInitScript(() => {
    window.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
  const page = await context.newPage();

  // Seed the object store from a page of the same origin that runs no app script.
  await page.goto(server.url + '/manifest.webmanifest');
  await seedObjectStore(page, generatedClients(COUNT));

  await page.goto(server.url + '/kantei');
  await page.getByRole('tab', { name: '名簿', exact: true }).click();
  const upgradeLine = page.getByText(/流派タグを準備中…/);
  await upgradeLine.waitFor({ timeout: 60_000 });
  const upgrade = await page.evaluate(async () => {
    const line = () => Array.from(document.querySelectorAll('p')).find((p) => p.textContent.startsWith('流派タグを準備中…'));
    const read = () => Number(/準備中… (\d+) \//.exec(line()?.textContent ?? '')?.[1] ?? NaN);
    const t0 = performance.now();
    const from = read();
    while (line()) await new Promise((r) => setTimeout(r, 20));
    const t1 = performance.now();
    const during = window.__longTasks.filter((t) => t.start >= t0 && t.start <= t1);
    return { from, seconds: (t1 - t0) / 1000, longest: Math.max(0, ...during.map((t) => t.duration)), over50: during.length };
  });
  const rate = (COUNT - upgrade.from) / upgrade.seconds;
  console.log(`register: ${COUNT} clients without tags, tag upgrade from ${upgrade.from}`);
  console.log(`  upgrade ${rate.toFixed(0)} records/s; long tasks meanwhile: ${upgrade.over50}, longest ${upgrade.longest.toFixed(1)} ms`);

  // One keystroke: the field shows it in the next frame; the filtered, sorted
  // rows follow (possibly a frame later) once the view is no longer busy.
  // "painted" is the time from the input event to the frame that shows them.
  const keystrokes = async (selector, busySelector) =>
    page.evaluate(
      async ({ selector, busySelector, rounds }) => {
        const field = document.querySelector(selector);
        const busy = () => document.querySelector(busySelector)?.getAttribute('aria-busy') === 'true';
        const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
        const queries = ['山', '山田', '転', '転職', '5', '5月', '2020', 'suz', 'たか', ''];
        const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
        const echo = [];
        const painted = [];
        field.focus();
        for (let i = 0; i < rounds; i++) {
          const t0 = performance.now();
          setValue.call(field, queries[i % queries.length]);
          field.dispatchEvent(new Event('input', { bubbles: true }));
          await frame();
          echo.push(performance.now() - t0);
          while (busy()) await frame();
          painted.push(performance.now() - t0);
          await new Promise((r) => setTimeout(r, 0));
        }
        const figures = (times) => {
          times.sort((a, b) => a - b);
          return { median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)] };
        };
        return { echo: figures(echo), painted: figures(painted) };
      },
      { selector, busySelector, rounds: KEYSTROKES },
    );
  const report = (view, { echo, painted }) =>
    console.log(
      `  ${view}: keystroke → rows filtered, sorted and painted: median ${painted.median.toFixed(2)} ms, p95 ${painted.p95.toFixed(2)} ms` +
        ` (field echo: median ${echo.median.toFixed(2)} ms, p95 ${echo.p95.toFixed(2)} ms)`,
    );
  // REGISTER_PROFILE=FILE.cpuprofile records a CPU profile of the table's keystrokes.
  const profiler = process.env.REGISTER_PROFILE ? await context.newCDPSession(page) : null;
  if (profiler) {
    await profiler.send('Profiler.enable');
    await profiler.send('Profiler.setSamplingInterval', { interval: 100 });
    await profiler.send('Profiler.start');
  }
  // REGISTER_TRACE=FILE.json records a performance trace (style, layout, paint) of the same.
  if (process.env.REGISTER_TRACE) await browser.startTracing(page, { path: process.env.REGISTER_TRACE, screenshots: false });
  report('table', await keystrokes('input[aria-label="顧客を検索"]', '[data-testid="meibo-table-area"]'));
  if (process.env.REGISTER_TRACE) await browser.stopTracing();
  if (profiler) {
    const { profile } = await profiler.send('Profiler.stop');
    writeFileSync(process.env.REGISTER_PROFILE, JSON.stringify(profile));
  }

  const scrolled = await page.evaluate(async () => {
    const area = document.querySelector('[data-testid="meibo-table-area"]');
    const counts = [];
    for (let top = 0; top < 44 * 5000; top += 44 * 250) {
      area.scrollTop = top;
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      counts.push(area.querySelectorAll('tr[data-customer-id]').length);
    }
    return { most: Math.max(...counts), fewest: Math.min(...counts) };
  });
  console.log(`  table scroll: rows drawn per frame ${scrolled.fewest}–${scrolled.most} of ${COUNT}`);

  await page.getByRole('tab', { name: '命式', exact: true }).click();
  report('quick register', await keystrokes('input[aria-label="名簿を検索"]', 'div[aria-busy]:has(> div > input[aria-label="名簿を検索"])'));
} finally {
  await browser.close();
  await server.close();
}

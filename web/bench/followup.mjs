// Browser benchmark of the register's turning-point list: 10,000 generated
// clients with complete tags, on the real core, from pressing "節目リスト"
// to the counted list (12 months from this month), and the long tasks
// meanwhile. The blank-frame floor of the same run is printed beside it.
// Prints figures; never part of the tests.
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';
import { generatedClients, seedObjectStore } from './lib/clients.mjs';

const COUNT = Number(process.env.FOLLOWUP_CLIENTS ?? 10_000);
const ROUNDS = Number(process.env.FOLLOWUP_ROUNDS ?? 5);
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  await context.addInitScript(() => {
    window.__longTasks = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
  });
  const page = await context.newPage();
  await page.goto(server.url + '/manifest.webmanifest');
  // Tags under both schools, so that no background upgrade runs meanwhile.
  const clients = generatedClients(COUNT, { tags: 'takao-standard' }).map((c) => ({
    ...c,
    cachedTags: { ...c.cachedTags, shugakuin: c.cachedTags['takao-standard'] },
  }));
  await seedObjectStore(page, clients);

  await page.goto(server.url + '/kantei');
  await page.getByRole('tab', { name: '名簿', exact: true }).click();
  await page.locator('tr[data-customer-id]').first().waitFor({ timeout: 60_000 });

  const floor = await page.evaluate(async () => {
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    await frame();
    const t0 = performance.now();
    for (let i = 0; i < 30; i++) await frame();
    return (performance.now() - t0) / 30;
  });

  const runs = [];
  for (let round = 0; round < ROUNDS; round++) {
    await page.getByRole('tab', { name: '顧客一覧' }).click();
    await page.locator('tr[data-customer-id]').first().waitFor();
    runs.push(
      await page.evaluate(async () => {
        const button = Array.from(document.querySelectorAll('button')).find((b) => b.textContent === '節目リスト');
        const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
        const t0 = performance.now();
        button.click();
        const ready = () =>
          document.querySelector('tr[data-followup-client]') &&
          !Array.from(document.querySelectorAll('p')).some((p) => p.textContent.startsWith('計算中…'));
        while (!ready()) await frame();
        await frame();
        const t1 = performance.now();
        const during = window.__longTasks.filter((t) => t.start >= t0 && t.start <= t1);
        return {
          ms: t1 - t0,
          rows: document.querySelector('[data-testid="followup-count"]').textContent,
          longest: Math.max(0, ...during.map((t) => t.duration)),
          over50: during.length,
        };
      }),
    );
  }
  const sorted = runs.map((r) => r.ms).sort((a, b) => a - b);
  console.log(`turning-point list: ${COUNT} clients × 12 months (${runs[0].rows}), ${ROUNDS} rounds`);
  console.log(`  press → list shown: median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} ms, max ${sorted.at(-1).toFixed(0)} ms`);
  console.log(`  long tasks meanwhile: ${runs.map((r) => r.over50).join(', ')}; longest ${Math.max(...runs.map((r) => r.longest)).toFixed(1)} ms`);
  console.log(`  floor: a blank frame ${floor.toFixed(1)} ms`);
} finally {
  await browser.close();
  await server.close();
}

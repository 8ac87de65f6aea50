// Browser benchmark: paging the calendar month by month and switching the
// fortune views (Chromium's own pointer and key events) → the frame that shows
// the new month or view, and the frame intervals while the hundred-year table
// scrolls under the wheel. Run by scripts/bench; never part of the tests.
// host/bench/fortune.mjs measures the same in the desktop window.
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';
import { figures, frameFigures, installClickProbe, installFrameProbe } from './lib/redrawProbe.mjs';

const ROUNDS = Number(process.env.FORTUNE_ROUNDS ?? 40);
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  const page = await context.newPage();
  await page.goto(server.url + '/kantei');
  await page.getByTestId('figure-節年').waitFor();
  await page.evaluate(`(function () { ${installClickProbe} })()`);
  const timed = async (act) => {
    await act();
    await page.waitForFunction(() => window.__clickProbe.samples.length > 0 && window.__clickProbe.pending === null);
    return page.evaluate(() => window.__clickProbe.samples.splice(0)[0]);
  };
  const tabs = page.getByRole('tablist', { name: '鑑定結果の切り替え' });

  await tabs.getByRole('tab', { name: '暦', exact: true }).click();
  await page.getByTestId('calendar-grid').waitFor();
  await page.evaluate(() => window.__clickProbe.samples.splice(0));
  const pagingClick = [];
  for (let i = 0; i < ROUNDS; i++) {
    pagingClick.push(await timed(() => page.getByRole('button', { name: i < ROUNDS / 2 ? '次の月' : '前の月' }).click()));
  }
  await page.getByRole('button', { name: '次の月' }).focus();
  const pagingKey = [];
  for (let i = 0; i < ROUNDS; i++) pagingKey.push(await timed(() => page.keyboard.press('Enter')));

  await tabs.getByRole('tab', { name: '運勢', exact: true }).click();
  await page.evaluate(() => window.__clickProbe.samples.splice(0));
  const views = page.getByRole('tablist', { name: '運勢の期間切り替え' }).getByRole('tab');
  const switching = [];
  const perView = new Map();
  for (let i = 0; i < ROUNDS; i++) {
    const view = views.nth((i + 1) % 5);
    const label = await view.textContent();
    const sample = await timed(() => view.click());
    switching.push(sample);
    perView.set(label, [...(perView.get(label) ?? []), sample]);
  }

  await views.nth(2).click();
  const area = page.getByTestId('hyakunen-scroll');
  await area.hover();
  await page.evaluate(`(function () { ${installFrameProbe} })()`);
  for (let i = 0; i < 160; i++) {
    await page.mouse.wheel(0, i < 80 ? 60 : -60);
    await page.waitForTimeout(16);
  }
  const intervals = await page.evaluate(() => (window.__frameProbe.stop(), window.__frameProbe.intervals));

  console.log('fortune screens in Chromium (event → new view painted; target p95 ≤ 16 ms)');
  console.log(`  ${figures('calendar paging, click on ◀ ▶', pagingClick)}`);
  console.log(`  ${figures('calendar paging, Enter on ▶', pagingKey)}`);
  console.log(`  ${figures('fortune view switching, click', switching)}`);
  for (const [label, samples] of perView) console.log(`    to ${label}: ${figures('', samples).replace(/^, /, '')}`);
  console.log(`  ${frameFigures('hundred-year table under the wheel, frame intervals', intervals)}`);
} finally {
  await browser.close();
  await server.close();
}

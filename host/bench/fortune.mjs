#!/usr/bin/env node
// Fortune and calendar screens in the real desktop window, with real pointer
// and key events through the X server: paging the calendar month by month
// (clicks on ◀ ▶, and Enter on the focused button) and switching the fortune
// views, each timed from the event to the end of the frame that shows the new
// month or view; then the frame intervals while the hundred-year table scrolls
// under the wheel. Beside the times, the processor time the program's
// processes spent per event: on a machine shared with other work the times
// follow the load, the processor time much less. Needs a display and a D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/fortune.mjs
// web/bench/fortune.mjs measures the same in Chromium.
import { execFileSync } from 'node:child_process';
import { processorMsByName } from './processorTime.mjs';
import { startDesktop } from '../tests/desktop/webdriver.mjs';
import { repaintFloor } from './repaintFloor.mjs';
import { realInput } from '../tests/desktop/realInput.mjs';
import { figures, frameFigures, installClickProbe, installFrameProbe } from '../../web/bench/lib/redrawProbe.mjs';

const ROUNDS = Number(process.env.FORTUNE_ROUNDS ?? 40);
const TAB = (label) => `[role="tablist"][aria-label="鑑定結果の切り替え"] button[role="tab"]:nth-child(${['命式', '運勢', '宇宙盤', '図解', 'グラフ', '相性診断', '暦'].indexOf(label) + 1})`;
const VIEW = (n) => `[role="tablist"][aria-label="運勢の期間切り替え"] button:nth-child(${n})`;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Processor time (ms) of every process started under this one: the driver, the program and its web processes. */
const programCpuMs = () => [...processorMsByName().values()].reduce((sum, ms) => sum + ms, 0);

/** Runs `phase` and adds the program's processor time per sample to the figures line. */
async function withCpu(phase) {
  const before = programCpuMs();
  const samples = await phase();
  return { samples, cpuPerEventMs: (programCpuMs() - before) / samples.length };
}
const line = (label, { samples, cpuPerEventMs }) => `${figures(label, samples)}; processor time ${cpuPerEventMs.toFixed(1)} ms per event`;

// GTK's own renderer, as a user's window gets it (the tests pin cairo).
const desktop = await startDesktop({ gtkRenderer: null });
try {
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  const input = await realInput(desktop);
  await desktop.execute(installClickProbe);
  const samples = () => desktop.execute('const s = window.__clickProbe.samples; window.__clickProbe.samples = []; return s;');
  /** Runs `act` and waits until the probe has timed its redraw. */
  const timed = async (act) => {
    await act();
    await desktop.waitFor('return window.__clickProbe.samples.length > 0 && window.__clickProbe.pending === null;', { timeout: 5000 });
    return (await samples())[0];
  };

  await input.click(TAB('暦'));
  await desktop.waitFor(`return document.querySelector('[data-testid="calendar-grid"]') !== null;`);
  await sleep(300);
  await samples();
  const pagingClick = await withCpu(async () => {
    const times = [];
    for (let i = 0; i < ROUNDS; i++) times.push(await timed(() => input.click(`button[aria-label="${i < ROUNDS / 2 ? '次の月' : '前の月'}"]`)));
    return times;
  });
  // The ▶ button keeps the focus after a click: Enter pages on.
  await input.click('button[aria-label="次の月"]');
  await sleep(100);
  await samples();
  const pagingKey = await withCpu(async () => {
    const times = [];
    for (let i = 0; i < ROUNDS; i++) times.push(await timed(() => input.key('Return')));
    return times;
  });

  await input.click(TAB('運勢'));
  await sleep(300);
  await samples();
  const switching = await withCpu(async () => {
    const times = [];
    for (let i = 0; i < ROUNDS; i++) times.push(await timed(() => input.click(VIEW(1 + ((i + 1) % 5)))));
    return times;
  });
  const viewLabels = await desktop.execute(
    `return [...document.querySelectorAll('[role="tablist"][aria-label="運勢の期間切り替え"] button')].map((b) => b.textContent);`,
  );

  await input.click(VIEW(3));
  await input.click('[data-testid="hyakunen-scroll"] tbody tr:nth-child(3) td:nth-child(2)');
  await sleep(300);
  await desktop.execute(installFrameProbe);
  execFileSync('xdotool', ['click', '--repeat', '80', '--delay', '25', '5']);
  execFileSync('xdotool', ['click', '--repeat', '80', '--delay', '25', '4']);
  const intervals = await desktop.execute('window.__frameProbe.stop(); return window.__frameProbe.intervals;');

  console.log('fortune screens in the desktop window (event → new view painted; target p95 ≤ 16 ms)');
  console.log(`  ${line('calendar paging, click on ◀ ▶', pagingClick)}`);
  console.log(`  ${line('calendar paging, Enter on ▶', pagingKey)}`);
  console.log(`  ${line('fortune view switching, click', switching)}`);
  viewLabels.forEach((label, n) => {
    const toView = switching.samples.filter((_, i) => (i + 1) % 5 === n);
    console.log(`    to ${label}: ${figures('', toView).replace(/^, /, '')}`);
  });
  console.log(`  ${frameFigures('hundred-year table under the wheel, frame intervals', intervals)}`);
  console.log(`  ${await repaintFloor(desktop)}`);
} finally {
  await desktop.close();
}

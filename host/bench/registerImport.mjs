#!/usr/bin/env node
// Importing a CSV of 10,000 new clients in the real desktop window, into the
// real SQLite file: the time from "取り込みを実行" to the result, and the
// longest stretch the page's thread was held meanwhile (a message-channel
// probe ticking between tasks), beside the same probe's longest stretch on
// the idle page (the floor). Needs a display, a D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/registerImport.mjs
import { generatedClients } from '../../web/bench/lib/clients.mjs';
import { startDesktop } from '../tests/desktop/webdriver.mjs';

const COUNT = Number(process.env.REGISTER_CLIENTS ?? 10_000);
const runs = Number(process.env.HOSHIDO_BENCH_RUNS ?? 3);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const csvCell = (value) => (/[",\r\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value);
const csv = [
  'id,氏名,生年月日,出生時刻,性別,メモ',
  ...generatedClients(COUNT).map((c) =>
    [c.id, c.name, c.birthday, c.birthtime ?? '', c.gender === 'female' ? '女性' : '男性', c.memo].map(csvCell).join(','),
  ),
].join('\r\n');

// Ticks of a message channel: the longest gap between two is the longest task in between.
const startProbe = `window.__probe = { longest: 0, last: performance.now(), on: true };
  const channel = new MessageChannel();
  channel.port1.onmessage = () => {
    const p = window.__probe;
    const t = performance.now();
    p.longest = Math.max(p.longest, t - p.last);
    p.last = t;
    if (p.on) channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);`;

const results = [];
for (let run = 0; run < runs; run++) {
  const desktop = await startDesktop({ gtkRenderer: null });
  try {
    await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`, { timeout: 60000 });
    await desktop.execute(`Array.from(document.querySelectorAll('button')).find((b) => b.textContent.trim() === '名簿').click();`);
    await desktop.waitFor(`return document.querySelector('[data-testid="meibo-import-file"]')`);
    await sleep(1500);
    await desktop.execute(startProbe);
    await sleep(2000);
    const floor = await desktop.execute(`window.__probe.on = false; return window.__probe.longest;`);
    await sleep(100);

    await desktop.execute(
      `const input = document.querySelector('[data-testid="meibo-import-file"]');
       const transfer = new DataTransfer();
       transfer.items.add(new File([arguments[0]], '名簿.csv'));
       input.files = transfer.files;
       input.dispatchEvent(new Event('change', { bubbles: true }));`,
      [csv],
    );
    await desktop.waitFor(`return Array.from(document.querySelectorAll('button')).some((b) => b.textContent === '取り込みを実行');`, { timeout: 60000 });
    await sleep(500);
    await desktop.execute(`${startProbe}
      window.__done = null;
      const run = Array.from(document.querySelectorAll('button')).find((b) => b.textContent === '取り込みを実行');
      window.__started = performance.now();
      new MutationObserver((_, observer) => {
        if (document.body.textContent.includes(arguments[0])) {
          window.__done = performance.now();
          window.__probe.on = false;
          observer.disconnect();
        }
      }).observe(document.body, { childList: true, subtree: true, characterData: true });
      run.click();`, [`${COUNT}件を取り込みました`]);
    const { ms, longest } = await desktop.waitFor(
      `return window.__done === null ? false : { ms: window.__done - window.__started, longest: window.__probe.longest };`,
      { timeout: 300000 },
    );
    results.push({ ms, longest, floor });
  } finally {
    await desktop.close();
  }
}
const sorted = (key) => results.map((r) => r[key]).sort((a, b) => a - b);
const median = (key) => sorted(key)[Math.floor(results.length / 2)];
const list = (key) => sorted(key).map((v) => v.toFixed(0)).join(', ');
console.log(`register import, a CSV of ${COUNT} new clients into the SQLite file, ${runs} runs of the desktop window`);
console.log(`  取り込みを実行 → result shown: median ${median('ms').toFixed(0)} ms (${list('ms')})`);
console.log(`  longest task meanwhile: median ${median('longest').toFixed(0)} ms (${list('longest')})`);
console.log(`  floor, longest task on the idle page: median ${median('floor').toFixed(0)} ms (${list('floor')})`);

#!/usr/bin/env node
// Printing the appraisal report in the real desktop window, through the
// program's own print path (WebKit's print operation writing the PDF through
// the --print-to seam): the time from pressing "PDF鑑定書を出力" to the print
// call (the page's share: fonts, laying the report out, measuring its lines,
// the fixed 300 ms pause) and from the print call to the finished PDF (the
// print operation: print layout, drawing the sheets, writing the PDF), for
// the default switches and for all nine leaves, the first print after start
// and the prints after it. Beside each time, the processor time of the web
// process and of the program in that phase, and the machine's load. Needs a
// display and a D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/print.mjs
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { processorMsByName } from './processorTime.mjs';
import { reloadWithSettings, startDesktop } from '../tests/desktop/webdriver.mjs';

const PRINTS = Number(process.env.PRINT_RUNS ?? 5);
const SETTLE_MS = Number(process.env.PRINT_SETTLE_MS ?? 3000);
const ALL_PAGES = { energy: true, zukai: true, unsei: true, hyakunen: true, koyomi: true };
const CASES = [
  { label: 'default switches', settings: {} },
  { label: 'all nine leaves', settings: { printPages: ALL_PAGES } },
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const outDir = mkdtempSync(join(tmpdir(), 'hoshido-bench-print-'));

/** Processor time (ms) of the web processes and of the program itself. */
function processorMs() {
  const total = { web: 0, program: 0 };
  for (const [name, ms] of processorMsByName()) {
    if (name.startsWith('WebKitWebProces')) total.web += ms;
    else if (name.startsWith('hoshido')) total.program += ms;
  }
  return total;
}

/** The moment the PDF was written in full (its modification time): it ends with %%EOF and stays unchanged for 200 ms. */
async function pdfFinishedAt(pdf) {
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    await sleep(10);
    if (!existsSync(pdf)) continue;
    const { size, mtimeMs } = statSync(pdf);
    if (size === 0 || !readFileSync(pdf).subarray(-1024).toString('latin1').includes('%%EOF')) continue;
    await sleep(200);
    const now = statSync(pdf);
    if (now.size === size && now.mtimeMs === mtimeMs) return mtimeMs;
  }
  throw new Error(`no finished PDF at ${pdf}`);
}

function pdfFacts(pdf) {
  const info = execFileSync('pdfinfo', [pdf], { encoding: 'utf8' });
  return { pages: Number(/^Pages:\s+(\d+)/m.exec(info)[1]), bytes: statSync(pdf).size };
}

async function printOnce(desktop, pdf) {
  rmSync(pdf, { force: true });
  const load = loadavg()[0];
  const before = processorMs();
  const page = await desktop.execute(
    `performance.clearMarks();
     const button = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('PDF鑑定書を出力'));
     const pressed = performance.now();
     button.click();
     return { origin: performance.timeOrigin, pressed };`,
  );
  const finished = await pdfFinishedAt(pdf);
  const after = processorMs();
  // Back to the screen: the titles are restored 1 s after the print call.
  await desktop.waitFor(`return document.title === 'HOSHIDO';`, { timeout: 20000 });
  const marks = await desktop.execute(
    `return Object.fromEntries(performance.getEntriesByType('mark').filter((m) => m.name.startsWith('report-')).map((m) => [m.name, m.startTime]));`,
  );
  const since = (name) => (name in marks ? marks[name] - page.pressed : NaN);
  const printCall = since('report-print-call');
  return {
    load,
    fontsMs: since('report-fonts-ready'),
    printCallMs: printCall,
    pdfMs: finished - (page.origin + page.pressed + printCall),
    totalMs: finished - (page.origin + page.pressed),
    webCpuMs: after.web - before.web,
    programCpuMs: after.program - before.program,
    ...pdfFacts(pdf),
  };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => (Number.isNaN(x) ? '   —' : x.toFixed(0).padStart(5));
const row = (label, s) =>
  `  ${label.padEnd(14)} press→print call ${ms(s.printCallMs)} ms (fonts ready ${ms(s.fontsMs)}) | print call→PDF ${ms(s.pdfMs)} ms | ` +
  `total ${ms(s.totalMs)} ms | cpu web ${ms(s.webCpuMs)} program ${ms(s.programCpuMs)} ms | ${s.pages} pages ${(s.bytes / 1e6).toFixed(2)} MB | load ${s.load.toFixed(2)}`;

for (const { label, settings } of CASES) {
  const pdf = join(outDir, `${label.replace(/\W+/g, '-')}.pdf`);
  const desktop = await startDesktop({ args: [`--print-to=${pdf}`] });
  try {
    await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`, { timeout: 60000 });
    if (Object.keys(settings).length > 0) await reloadWithSettings(desktop, settings);
    await desktop.execute(
      `const field = document.getElementById('kantei-name');
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '山田花子');
       field.dispatchEvent(new Event('input', { bubbles: true }));`,
    );
    // A person looks at the chart for a moment before printing.
    await sleep(SETTLE_MS);
    console.log(`${label}:`);
    const samples = [];
    for (let i = 0; i < PRINTS; i++) {
      const sample = await printOnce(desktop, pdf);
      samples.push(sample);
      console.log(row(i === 0 ? 'first print' : `print ${i + 1}`, sample));
      await sleep(1000);
    }
    const later = samples.slice(1);
    if (later.length > 0) {
      const med = Object.fromEntries(Object.keys(later[0]).map((k) => [k, median(later.map((s) => s[k]))]));
      console.log(row(`median 2–${PRINTS}`, med));
    }
  } finally {
    await desktop.close();
  }
}
console.log(`PDFs in ${outDir}`);

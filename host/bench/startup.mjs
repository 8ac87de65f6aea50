#!/usr/bin/env node
// Start-up benchmark of the desktop program against a bare WebKitGTK window
// showing a static page, measured in the same run: time from process start
// to the program's default chart on screen (and to its first paint) against
// the bare window's first paint, where the program's time goes, and the memory
// (PSS) of the whole process tree once the page has settled. Needs a display and a D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/startup.mjs [build-dir]
// Prints one line per program and the ratios (target: at most 1.3 on both).
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const buildDir = resolve(process.argv[2] ?? 'build');
const runs = Number(process.env.HOSHIDO_BENCH_RUNS ?? 5);
const settleMs = 3000;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const staticPage = join(mkdtempSync(join(tmpdir(), 'hoshido-bench-page-')), 'index.html');
writeFileSync(
  staticPage,
  `<!doctype html><html lang="ja" class="dark"><head><meta charset="utf-8"><title>HOSHIDO</title></head>
<body style="margin:0;background:#1c1917;color:#e7e5e4;font-family:sans-serif">
<p style="text-align:center;margin-top:40vh">鑑定データを準備しています…</p></body></html>`,
);

const programs = [
  {
    name: 'hoshido',
    command: join(buildDir, 'bin', 'hoshido'),
    args: ['--report-first-paint'],
    env: (home) => ({ HOSHIDO_DATA_HOME: home }),
    waitFor: ['first-paint-epoch-ms', 'chart-paint-epoch-ms', 'startup-marks'],
  },
  {
    name: 'bare WebKitGTK window',
    command: join(buildDir, 'bin', 'hoshido-bare-window'),
    args: [pathToFileURL(staticPage).href],
    env: (home) => ({ XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache') }),
    waitFor: ['first-paint-epoch-ms'],
  },
];

/** The pid and every descendant of it (the web view's helper processes). */
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  const tree = [];
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    tree.push(pid);
    stack.push(...(children.get(pid) ?? []));
  }
  return tree;
}

/** Proportional set size of the process tree, in KiB. */
function pssKiB(root) {
  let total = 0;
  for (const pid of processTree(root)) {
    try {
      const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0);
    } catch {
      // gone meanwhile
    }
  }
  return total;
}

/** Starts the program, collects the probe's lines and the memory once settled. */
async function measureOnce(program, home) {
  const started = performance.timeOrigin + performance.now();
  const child = spawn(program.command, program.args, {
    env: { ...process.env, GSK_RENDERER: 'cairo', ...program.env(home) },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const exited = new Promise((r) => child.on('exit', r));
  const lines = await new Promise((resolveLines, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`${program.name}: no ${program.waitFor.join(', ')} within 60 s`)), 60000);
    child.stdout.on('data', (d) => {
      out += d;
      const found = Object.fromEntries(
        [...out.matchAll(/^(\S+) (.+)$/gm)].map((m) => [m[1], m[2]]),
      );
      if (program.waitFor.every((k) => k in found)) {
        clearTimeout(timer);
        resolveLines(found);
      }
    });
    child.on('exit', () => reject(new Error(`${program.name} exited before reporting`)));
  });
  await sleep(settleMs);
  const pss = pssKiB(child.pid);
  child.kill('SIGTERM');
  await exited;
  const sample = { firstPaintMs: Number(lines['first-paint-epoch-ms']) - started, pssKiB: pss };
  if (lines['chart-paint-epoch-ms']) {
    sample.chartPaintMs = Number(lines['chart-paint-epoch-ms']) - started;
    const marks = JSON.parse(lines['startup-marks']);
    // Navigation starts at the page's time origin: marks become times since process start.
    const navigationStart = sample.chartPaintMs - marks.chartPainted;
    sample.marks = { navigationStart, ...Object.fromEntries(Object.entries(marks).map(([k, v]) => [k, v + navigationStart])) };
  }
  return sample;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

for (const program of programs) {
  if (!existsSync(program.command)) throw new Error(`missing ${program.command}: build it first`);
  program.home = mkdtempSync(join(tmpdir(), 'hoshido-bench-data-'));
  await measureOnce(program, program.home); // warm-up: caches and data folders exist afterwards
  program.samples = [];
}
// Alternate the two programs so both see the same machine load.
for (let i = 0; i < runs; ++i) {
  for (const program of programs) program.samples.push(await measureOnce(program, program.home));
}

const results = programs.map((p) => ({
  name: p.name,
  firstPaintMs: median(p.samples.map((s) => s.firstPaintMs)),
  pssMiB: median(p.samples.map((s) => s.pssKiB)) / 1024,
}));
for (const r of results) {
  console.log(`${r.name.padEnd(24)} first paint ${r.firstPaintMs.toFixed(0).padStart(6)} ms   PSS ${r.pssMiB.toFixed(1).padStart(7)} MiB   (median of ${runs})`);
}
const [app, bare] = results;
const chartMs = median(programs[0].samples.map((s) => s.chartPaintMs));
console.log(`hoshido                  chart painted ${chartMs.toFixed(0).padStart(4)} ms after start`);
console.log('  where the time goes (median ms since process start):');
const markNames = Object.keys(programs[0].samples[0].marks);
const markTimes = markNames.map((name) => [name, median(programs[0].samples.map((s) => s.marks[name] ?? NaN))]);
for (const [name, t] of markTimes.sort((a, b) => a[1] - b[1])) console.log(`    ${t.toFixed(0).padStart(6)}  ${name}`);
console.log(
  `ratio hoshido / bare: chart painted ${(chartMs / bare.firstPaintMs).toFixed(2)}, ` +
    `first paint ${(app.firstPaintMs / bare.firstPaintMs).toFixed(2)}, ` +
    `PSS ${(app.pssMiB / bare.pssMiB).toFixed(2)} (target ≤ 1.30)`,
);

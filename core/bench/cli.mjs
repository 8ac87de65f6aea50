#!/usr/bin/env node
// hoshido-cli from a script's point of view: the time of one invocation
// (--version, one chart) and the throughput of batch mode (random charts as
// JSON Lines), in the full and the compact ("fields") form. Wall time, and
// the CPU time of the process itself (perf stat's task-clock) when perf is
// installed, which a busy machine disturbs less.
// Batch mode reads a file and writes into a pipe to wc, as a script would
// run it: reading 430 MB of answers into Node would time Node instead.
// Prints figures; never fails a run.
//   node core/bench/cli.mjs [path/to/hoshido-cli] [charts]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const cli = process.argv[2] ?? new URL('../../build/bin/hoshido-cli', import.meta.url).pathname;
const charts = Number(process.argv[3] ?? 50000);

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const havePerf = spawnSync('perf', ['--version']).status === 0;
const ms = (since) => Number(process.hrtime.bigint() - since) / 1e6;

// The wall time of a run by itself, and its task-clock (ms, or NaN without
// perf) from a second run under perf stat, whose own start would count in
// the wall time.
function invocation(label, args, runs = 100, command = cli) {
  const walls = [];
  const cpus = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    spawnSync(command, args);
    walls.push(ms(start));
    if (!havePerf) continue;
    const stat = spawnSync('perf', ['stat', '-x,', '-e', 'task-clock', '--', command, ...args]);
    const line = stat.stderr.toString().split('\n').find((l) => l.includes('task-clock'));
    cpus.push(line ? Number(line.split(',')[0]) : NaN);
  }
  const cpu = havePerf ? `, ${median(cpus).toFixed(2)} ms CPU (task-clock)` : '';
  console.log(`${label}: median ${median(walls).toFixed(2)} ms wall${cpu}`);
}

invocation('/bin/true (the floor)', [], 100, '/bin/true');
invocation('hoshido-cli --version', ['--version']);
invocation('hoshido-cli chart --json', ['chart', '--date', '1990-06-15', '--time', '12:00', '--gender', 'female', '--json']);

// A small deterministic generator, so every run times the same births.
let seed = 12345;
const rand = (lo, hi) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return lo + (seed % (hi - lo + 1));
};

// The compact form asks for what a script sorting charts would read.
const COMPACT_FIELDS = [
  'bundle.meishiki.insen.pillars',
  'bundle.meishiki.yosen',
  'bundle.meishiki.tenchusatsu',
  'bundle.daiun.direction',
  'bundle.daiun.ritsuun',
];
const requests = [];
for (let i = 0; i < charts; i++) {
  const input = { date: { year: rand(1897, 2068), month: rand(1, 12), day: rand(1, 28) }, gender: rand(0, 1) ? 'male' : 'female' };
  if (rand(0, 3)) input.time = { hour: rand(0, 23), minute: rand(0, 59) };
  requests.push({ command: 'chart', input, schoolId: rand(0, 1) ? 'takao-standard' : 'shugakuin', today: { year: 2026, month: 12, day: 15 } });
}
const dir = mkdtempSync(join(tmpdir(), 'hoshido-cli-bench-'));

// One batch run on one core over the requests, each with `extra` members.
function batch(label, extra) {
  const file = join(dir, 'requests.jsonl');
  const stat = join(dir, 'stat.csv');
  writeFileSync(file, requests.map((r) => JSON.stringify({ ...r, ...extra })).join('\n') + '\n');
  const perf = havePerf ? `perf stat -x, -e task-clock -o "$3" -- ` : '';
  const start = process.hrtime.bigint();
  const run = spawnSync('sh', ['-c', `${perf}taskset -c 0 "$0" batch < "$1" | wc -lc > "$2"`, cli, file, join(dir, 'count'), stat]);
  const wall = ms(start);
  const [answered, bytes] = readFileSync(join(dir, 'count'), 'utf8').trim().split(/\s+/).map(Number);
  const cpuLine = havePerf ? readFileSync(stat, 'utf8').split('\n').find((l) => l.includes('task-clock')) : undefined;
  const cpu = cpuLine ? Number(cpuLine.split(',')[0]) : NaN;
  const perSecond = (t) => Math.round(answered / (t / 1000));
  console.log(`batch on one core, ${label}: ${answered} charts, ${Math.round(bytes / answered)} bytes each, ` +
    `${(wall / 1000).toFixed(2)} s wall = ${perSecond(wall)} charts/s; ` +
    `${(cpu / 1000).toFixed(2)} s CPU = ${perSecond(cpu)} charts/s (target 100,000 charts/s)`);
  if (run.status !== 0) console.log(`  (exit ${run.status}: ${run.stderr})`);
}

try {
  batch('full answers', {});
  batch(`compact ("fields": ${COMPACT_FIELDS.length} paths)`, { fields: COMPACT_FIELDS });
} finally {
  rmSync(dir, { recursive: true, force: true });
}

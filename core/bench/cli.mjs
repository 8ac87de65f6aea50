#!/usr/bin/env node
// hoshido-cli from a script's point of view: the wall time of one invocation
// (--version, one chart) and the throughput of batch mode (random charts as
// JSON Lines). Prints figures; never fails a run.
//   node core/bench/cli.mjs [path/to/hoshido-cli] [charts]
import { execFileSync, spawnSync } from 'node:child_process';

const cli = process.argv[2] ?? new URL('../../build/bin/hoshido-cli', import.meta.url).pathname;
const charts = Number(process.argv[3] ?? 200000);

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function wallMs(args, runs = 200) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = process.hrtime.bigint();
    execFileSync(cli, args, { stdio: ['ignore', 'ignore', 'ignore'] });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return median(times);
}

// A small deterministic generator, so every run times the same births.
let seed = 12345;
const rand = (lo, hi) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return lo + (seed % (hi - lo + 1));
};

console.log(`hoshido-cli --version: median ${wallMs(['--version']).toFixed(2)} ms wall`);
console.log(`hoshido-cli chart --json: median ${wallMs(['chart', '--date', '1990-06-15', '--time', '12:00', '--gender', 'female', '--json']).toFixed(2)} ms wall`);

const lines = [];
for (let i = 0; i < charts; i++) {
  const input = { date: { year: rand(1897, 2068), month: rand(1, 12), day: rand(1, 28) }, gender: rand(0, 1) ? 'male' : 'female' };
  if (rand(0, 3)) input.time = { hour: rand(0, 23), minute: rand(0, 59) };
  lines.push(JSON.stringify({ command: 'chart', input, schoolId: rand(0, 1) ? 'takao-standard' : 'shugakuin', today: { year: 2026, month: 12, day: 15 } }));
}
const input = lines.join('\n') + '\n';
const start = process.hrtime.bigint();
const run = spawnSync('taskset', ['-c', '0', cli, 'batch'], { input, maxBuffer: 1 << 31 });
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
const answered = run.stdout.toString('utf8').split('\n').length - 1;
console.log(`batch: ${answered} charts in ${seconds.toFixed(2)} s on one core = ${Math.round(answered / seconds)} charts/s`);

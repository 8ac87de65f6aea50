#!/usr/bin/env node
// hoshido-cli from a script's point of view: the time of one invocation
// (--version, one chart) and the throughput of batch mode (random charts as
// JSON Lines). Wall time, and the CPU time of the process itself (perf stat's
// task-clock) when perf is installed, which a busy machine disturbs less.
// Prints figures; never fails a run.
//   node core/bench/cli.mjs [path/to/hoshido-cli] [charts]
import { spawnSync } from 'node:child_process';

const cli = process.argv[2] ?? new URL('../../build/bin/hoshido-cli', import.meta.url).pathname;
// Each answer is about 9 KB of JSON: 50,000 charts stay well inside one buffer.
const charts = Number(process.argv[3] ?? 50000);

function median(list) {
  const sorted = [...list].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const havePerf = spawnSync('perf', ['--version']).status === 0;

// Runs the command; answers its wall time and its task-clock (ms, or NaN without perf).
function timed(command, args, input) {
  const start = process.hrtime.bigint();
  const run = havePerf
    ? spawnSync('perf', ['stat', '-x,', '-e', 'task-clock', '--', command, ...args], { input, maxBuffer: 2 ** 31 - 1 })
    : spawnSync(command, args, { input, maxBuffer: 2 ** 31 - 1 });
  const wall = Number(process.hrtime.bigint() - start) / 1e6;
  const line = havePerf ? run.stderr.toString().split('\n').find((l) => l.includes('task-clock')) : undefined;
  return { wall, cpu: line ? Number(line.split(',')[0]) : NaN, stdout: run.stdout };
}

function invocation(label, args, runs = 100, command = cli) {
  const walls = [];
  const cpus = [];
  for (let i = 0; i < runs; i++) {
    const t = timed(command, args);
    walls.push(t.wall);
    cpus.push(t.cpu);
  }
  console.log(`${label}: median ${median(walls).toFixed(2)} ms wall, ${median(cpus).toFixed(2)} ms CPU (task-clock)`);
}

// A small deterministic generator, so every run times the same births.
let seed = 12345;
const rand = (lo, hi) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return lo + (seed % (hi - lo + 1));
};

invocation('/bin/true (the floor)', [], 100, '/bin/true');
invocation('hoshido-cli --version', ['--version']);
invocation('hoshido-cli chart --json', ['chart', '--date', '1990-06-15', '--time', '12:00', '--gender', 'female', '--json']);

const lines = [];
for (let i = 0; i < charts; i++) {
  const input = { date: { year: rand(1897, 2068), month: rand(1, 12), day: rand(1, 28) }, gender: rand(0, 1) ? 'male' : 'female' };
  if (rand(0, 3)) input.time = { hour: rand(0, 23), minute: rand(0, 59) };
  lines.push(JSON.stringify({ command: 'chart', input, schoolId: rand(0, 1) ? 'takao-standard' : 'shugakuin', today: { year: 2026, month: 12, day: 15 } }));
}
const input = lines.join('\n') + '\n';
const run = timed('taskset', ['-c', '0', cli, 'batch'], input);
let answered = 0;
for (let at = run.stdout.indexOf(10); at !== -1; at = run.stdout.indexOf(10, at + 1)) answered += 1;
const perSecond = (ms) => Math.round(answered / (ms / 1000));
console.log(`batch on one core: ${answered} charts, ${(run.wall / 1000).toFixed(2)} s wall = ${perSecond(run.wall)} charts/s; ` +
  `${(run.cpu / 1000).toFixed(2)} s CPU = ${perSecond(run.cpu)} charts/s`);

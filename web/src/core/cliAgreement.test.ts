// hoshido-cli answers exactly as the page is answered: the same requests,
// byte for byte the same JSON text, on a few hundred random inputs (the page
// side through the real WebAssembly core, the CLI side through its batch mode
// and a few single --json invocations).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { core, installTextBundle } from './core';
import type { CoreCall, CoreCalls } from './calls';
import type { ChartInput } from './records';

const CLI = resolve(process.cwd(), '../build/bin/hoshido-cli');
const haveCli = existsSync(CLI);

// A small deterministic generator (mulberry32), so a failure can be replayed.
function random(seed: number): (lo: number, hi: number) => number {
  let a = seed;
  return (lo, hi) => {
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return lo + Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * (hi - lo + 1));
  };
}

const pick = random(20261215);
const schools = ['takao-standard', 'shugakuin'];
const modes = ['normal', 'romance', 'friendship'] as const;

function person(): ChartInput {
  const input: ChartInput = {
    date: { year: pick(1897, 2068), month: pick(1, 12), day: pick(1, 31) },
    gender: pick(0, 1) === 1 ? 'male' : 'female',
    name: pick(0, 4) === 0 ? '山田 "花子"' : '',
  };
  if (pick(0, 2) > 0) input.time = { hour: pick(0, 23), minute: pick(0, 59) };
  return input;
}

/** A CLI batch line: the CLI's command and the page's request. */
interface Case<K extends CoreCall = CoreCall> {
  call: K;
  command: string;
  request: CoreCalls[K]['request'];
  extra?: Record<string, unknown>;
}

function cases(): Case[] {
  const list: Case[] = [];
  for (let n = 0; n < 300; n++) {
    const input = person();
    const schoolId = schools[n % 2]!;
    list.push({
      call: 'chartBundle',
      command: 'chart',
      request: { input, schoolId, tone: ['standard', 'assertive', 'gentle'][pick(0, 2)], today: { year: pick(1900, 2070), month: 1, day: 1 } },
    });
    const from = [{ year: pick(1900, 2060) }, { year: pick(1900, 2060), month: pick(1, 12) }, { year: pick(1900, 2060), month: pick(1, 12), day: pick(1, 28) }][n % 3]!;
    list.push({ call: 'fortuneRows', command: 'fortune', request: { input, schoolId, from, count: pick(1, 40) } });
    list.push({ call: 'hundredYearRows', command: 'fortune', request: { input, schoolId }, extra: { hundred: true } });
    list.push({ call: 'schoolComparison', command: 'schools', request: { input } });
    // Term days fall on the 3rd to the 9th; summer time on 1948–1951 spring to autumn.
    const termDay: ChartInput = { ...person(), date: { year: pick(1897, 2068), month: pick(1, 12), day: pick(3, 9) } };
    if (pick(0, 1) === 0) delete termDay.time;
    list.push({ call: 'termCandidates', command: 'chart', request: { input: termDay, schoolId }, extra: { candidates: true } });
    const summer: ChartInput = { ...person(), date: { year: pick(1948, 1951), month: pick(4, 9), day: pick(1, 30) } };
    list.push({ call: 'summerTime', command: 'chart', request: { input: summer, schoolId }, extra: { summerTime: true } });
    list.push({
      call: 'compatibility',
      command: 'aisho',
      request: { person1: { input }, person2: { input: person() }, schoolId, mode: modes[n % 3]! },
    });
    if (n % 3 === 0) list.push({ call: 'schoolTags', command: 'tags', request: { inputs: [input, person(), person()] } });
    const figure = ['pillar-month', 'zokan-day', 'star-center', 'suuriho', 'kakukyoku-houjun-kyoku', 'daiun-ritsuun', 'daiun-3', `nenun-${pick(1900, 2060)}`][n % 8]!;
    const labelOverrides = n % 4 === 0 ? { centerStar: '主星', 'star:龍高星': '龍高' } : {};
    list.push({ call: 'explainFigure', command: 'explain', request: { input: termDay, schoolId, figure, labelOverrides } });
  }
  return list;
}

let dir = '';
let bundlePath = '';

beforeAll(async () => {
  const merge = new URL('../../../tools/content/bundle.mjs', import.meta.url).href;
  const { loadBundle } = (await import(/* @vite-ignore */ merge)) as { loadBundle: (dir: string) => unknown };
  const bundleText = JSON.stringify(loadBundle(fileURLToPath(new URL('../../../content', import.meta.url))));
  expect(installTextBundle(bundleText)).toEqual({ ok: true });
  dir = mkdtempSync(join(tmpdir(), 'hoshido-agreement-'));
  bundlePath = join(dir, 'bundle.json');
  writeFileSync(bundlePath, bundleText);
});
afterAll(() => rmSync(dir, { recursive: true, force: true }));

const pageAnswer = (c: Case) => core()[c.call](JSON.stringify(c.request));

describe.skipIf(!haveCli)('the CLI answers as the page is answered', () => {
  it('batch: chart, fortune rows, hundred-year rows, compatibility, the comparisons and register tags on random inputs', () => {
    const all = cases();
    const lines = all.map((c) => JSON.stringify({ command: c.command, ...c.request, ...c.extra }));
    // A bad line is answered in its place and the run goes on.
    lines.splice(1, 0, 'not json', JSON.stringify({ command: 'horoscope' }));
    const out = execFileSync(CLI, ['batch', '--texts', bundlePath], { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 })
      .toString('utf8')
      .split('\n');
    expect(out.pop()).toBe('');
    expect(out.splice(1, 2)).toEqual(['{"error":"要求の形式が不正です"}', '{"error":"不明なコマンドです: horoscope"}']);
    expect(out).toHaveLength(all.length);
    let errors = 0;
    const shown = new Set<string>();
    all.forEach((c, i) => {
      const page = pageAnswer(c);
      if (page.startsWith('{"error"')) errors++;
      if (/^\{"(candidates|summerTime)":\{/.test(page)) shown.add(c.call);
      expect(out[i], `${c.command} ${JSON.stringify(c.request)}`).toBe(page);
    });
    // Random days include 31 February and the like: both sides give the same message.
    expect(errors).toBeGreaterThan(0);
    expect(errors).toBeLessThan(all.length / 4);
    // Term days and summer-time dates give candidates and notes, not only nulls.
    expect([...shown].sort()).toEqual(['summerTime', 'termCandidates']);
  }, 120_000);

  it('single invocations with --json', { timeout: 60_000 }, () => {
    const input: ChartInput = { date: { year: 1984, month: 2, day: 5 }, gender: 'male', name: '山田' };
    const cli = (args: string[]) => execFileSync(CLI, [...args, '--json']).toString('utf8');
    expect(cli(['chart', '--date', '1984-02-05', '--gender', 'male', '--name', '山田', '--start-year', '2025',
      '--school', 'shugakuin', '--texts', bundlePath, '--tone', 'gentle'])).toBe(
      `${core().chartBundle(JSON.stringify({ input, schoolId: 'shugakuin', tone: 'gentle', today: { year: 2026, month: 1, day: 1 } }))}\n`,
    );
    const partner: ChartInput = { date: { year: 1992, month: 3, day: 21 }, time: { hour: 12, minute: 0 }, gender: 'female', name: '' };
    expect(cli(['aisho', '--date', '1984-02-05', '--gender', 'male', '--partner-date', '1992-03-21',
      '--partner-time', '12:00', '--partner-gender', 'female', '--mode', 'romance', '--texts', bundlePath])).toBe(
      `${core().compatibility(JSON.stringify({ person1: { input: { ...input, name: '' } }, person2: { input: partner }, schoolId: 'takao-standard', mode: 'romance' }))}\n`,
    );
    const unnamed = { ...input, name: '' };
    expect(cli(['fortune', '--date', '1984-02-05', '--gender', 'male', '--from', '2026-2', '--count', '5'])).toBe(
      `${core().fortuneRows(JSON.stringify({ input: unnamed, schoolId: 'takao-standard', from: { year: 2026, month: 2 }, count: 5 }))}\n`,
    );
    expect(cli(['schools', '--date', '1984-02-05', '--gender', 'male', '--name', '山田'])).toBe(
      `${core().schoolComparison(JSON.stringify({ input, schoolId: 'takao-standard' }))}\n`,
    );
    expect(cli(['chart', '--date', '1984-02-05', '--gender', 'male', '--candidates'])).toBe(
      `${core().termCandidates(JSON.stringify({ input: unnamed, schoolId: 'takao-standard' }))}\n`,
    );
    const summer = { ...unnamed, date: { year: 1948, month: 9, day: 12 }, time: { hour: 0, minute: 30 } };
    expect(cli(['chart', '--date', '1948-09-12', '--time', '00:30', '--gender', 'male', '--summer-time'])).toBe(
      `${core().summerTime(JSON.stringify({ input: summer, schoolId: 'takao-standard' }))}\n`,
    );
    expect(cli(['tags', '--date', '1984-02-05', '--time', '23:30', '--gender', 'male'])).toBe(
      `${core().schoolTags(JSON.stringify({ inputs: [{ ...unnamed, time: { hour: 23, minute: 30 } }] }))}\n`,
    );
    expect(cli(['fortune', '--date', '1984-02-05', '--gender', 'male', '--hundred'])).toBe(
      `${core().hundredYearRows(JSON.stringify({ input: unnamed, schoolId: 'takao-standard' }))}\n`,
    );
  });
});

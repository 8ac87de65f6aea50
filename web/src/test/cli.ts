// The native command-line core, for tests that hold the page's screens to its
// answers. HOSHIDO_CLI points at another build's program.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { resolve } from 'node:path';
import type { ChartInput } from '../core/records';

export const cliPath = process.env.HOSHIDO_CLI ?? resolve(process.cwd(), '../build/bin/hoshido-cli');
export const haveCli = existsSync(cliPath);

const pad = (n: number) => String(n).padStart(2, '0');

/** The person flags of a chart input. */
export function personArgs(input: ChartInput): string[] {
  const { year, month, day } = input.date;
  const args = ['--date', `${year}-${pad(month)}-${pad(day)}`, '--gender', input.gender];
  if (input.time) args.push('--time', `${pad(input.time.hour)}:${pad(input.time.minute)}`);
  return args;
}

/** Runs hoshido-cli with --json and returns its parsed answer. */
export function cli<T>(command: string, ...args: string[]): T {
  return JSON.parse(execFileSync(cliPath, [command, ...args, '--json'], { encoding: 'utf8' })) as T;
}

/** A small seeded generator, so a failing case can be run again. */
export function seeded(seed: number): (n: number) => number {
  let state = seed >>> 0;
  return (n) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % n;
  };
}

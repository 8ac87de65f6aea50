// Processor time of the processes started under this one (the driver, the
// program and its web processes), read from /proc: on a machine shared with
// other work, wall times follow the load and processor time much less.
import { readdirSync, readFileSync } from 'node:fs';

const USER_HZ = 100;

/** Processor time (user + system, ms) of every process under this one, by process name. */
export function processorMsByName() {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { name, ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  const under = (pid) => {
    for (let p = stats.get(pid)?.ppid; p !== undefined && p > 1; p = stats.get(p)?.ppid) if (p === process.pid) return true;
    return false;
  };
  const byName = new Map();
  for (const [pid, { name, ticks }] of stats) if (under(pid)) byName.set(name, (byName.get(name) ?? 0) + (ticks * 1000) / USER_HZ);
  return byName;
}

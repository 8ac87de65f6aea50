#!/usr/bin/env node
// Loading a register of 10,000 clients from the real SQLite file at start-up,
// in the real desktop window: the program runs once to create its database,
// the clients are written into the file with the sqlite3 tool, and each
// further start is timed from navigation to the quick register counting every
// client. Needs a display, a D-Bus session and the sqlite3 tool:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/registerLoad.mjs
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { generatedClients } from '../../web/bench/lib/clients.mjs';
import { startDesktop } from '../tests/desktop/webdriver.mjs';

const COUNT = Number(process.env.REGISTER_CLIENTS ?? 10_000);
const runs = Number(process.env.HOSHIDO_BENCH_RUNS ?? 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const chartShown = `return document.querySelector('[data-testid="figure-節年"]')?.textContent`;

// The first start creates the database and its tables.
const first = await startDesktop({ gtkRenderer: null });
const { dataRoot } = first;
const db = join(dataRoot, 'hoshido.db');
try {
  await first.waitFor(chartShown);
  for (let i = 0; !existsSync(db) || !tables().includes('customers'); i++) {
    if (i > 200) throw new Error('the program created no customers table');
    await sleep(100);
  }
} finally {
  await first.close();
}
execFileSync('sqlite3', [db], { input: clientsSql(COUNT) });

const loads = [];
for (let run = 0; run < runs; run++) {
  const desktop = await startDesktop({ gtkRenderer: null, dataRoot });
  try {
    const ms = await desktop.waitFor(
      `const count = [...document.querySelectorAll('span')].find((s) => s.textContent === arguments[0]);
       return count ? performance.now() : false;`,
      { timeout: 120000 },
      [`${COUNT}件`],
    );
    const chart = await desktop.execute(`return performance.getEntriesByName('startup:first-chart-computed').at(-1)?.startTime ?? NaN;`);
    loads.push({ ms, chart });
  } finally {
    await desktop.close();
  }
}
const sorted = (key) => loads.map((l) => l[key]).sort((a, b) => a - b);
const median = (key) => sorted(key)[Math.floor(runs / 2)];
console.log(`register load, ${COUNT} clients in the SQLite file, ${runs} starts of the desktop window`);
console.log(`  navigation → quick register counts them all: median ${median('ms').toFixed(0)} ms (${sorted('ms').map((v) => v.toFixed(0)).join(', ')})`);
console.log(`  navigation → first chart computed meanwhile: median ${median('chart').toFixed(0)} ms`);

function tables() {
  return execFileSync('sqlite3', [db, '.tables'], { encoding: 'utf8' });
}

/** One transaction inserting `count` clients with their tags cached, as the register stores them. */
function clientsSql(count) {
  const text = (value) => (value === undefined ? 'NULL' : `'${String(value).replaceAll("'", "''")}'`);
  const json = (value) => text(JSON.stringify(value));
  const rows = generatedClients(count, { tags: 'takao-standard' }).map((c) =>
    [
      text(c.id), text(c.name), text(c.birthday), text(c.birthtime), text(c.gender), c.createdAt, text(c.nikkan),
      json(c.kakuryoku), json(c.kanteiDates), text(c.memo), json(c.cachedTags), json({}),
    ].join(', '),
  );
  return `BEGIN;
INSERT INTO customers (id, name, birthday, birthtime, gender, created_at, nikkan, kakuryoku, kantei_dates, memo, cached_tags, interp_overrides)
VALUES ${rows.map((row) => `(${row})`).join(',\n')};
COMMIT;
`;
}

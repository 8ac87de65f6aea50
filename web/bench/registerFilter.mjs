// Benchmark of the register's own work after one keystroke in the search
// field: filtering 10,000 clients (the views sort once per register version
// and order, and a keystroke only filters that sorted list), and the sorts a
// click on an order or a column header costs. Runs the page's module in Node's
// V8 through Vite's module loader; register.mjs measures the same keystrokes
// up to the painted rows in Chromium. Prints figures; never part of the tests.
import { createServer } from 'vite';
import { generatedClients } from './lib/clients.mjs';

const COUNT = Number(process.env.REGISTER_CLIENTS ?? 10_000);
const KEYSTROKES = Number(process.env.REGISTER_KEYSTROKES ?? 2_000);
const QUERIES = ['山', '山田', '転', '転職', '5', '5月', '2020', 'suz', 'たか', '', '２０２０／５', '甲'];

const vite = await createServer({ root: new URL('..', import.meta.url).pathname, server: { middlewareMode: true }, logLevel: 'error' });
try {
  const { byRegistration, filterInOrder, sortQuick, sortTable, QUICK_SORTS, TABLE_SORT_KEYS } = await vite.ssrLoadModule(
    '/src/screens/meibo/customerFilter.ts',
  );
  const school = 'takao-standard';
  const records = generatedClients(COUNT, { tags: school });

  const figures = (times) => {
    const sorted = [...times].sort((a, b) => a - b);
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    return `median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms`;
  };
  const timed = (work) => {
    const t0 = performance.now();
    work();
    return performance.now() - t0;
  };

  console.log(`register filtering, ${COUNT} clients, ${KEYSTROKES} keystrokes`);
  const filters = [
    ['query only', { nikkan: '', onlyKakuryoku: false }],
    ['query, day stem and 格局 only', { nikkan: '甲', onlyKakuryoku: true }],
  ];
  for (const [view, order] of [
    ['quick register (newest first)', sortQuick(byRegistration(records), 'newest')],
    ['table (by name ▲)', sortTable(byRegistration(records), { key: 'name', dir: 'asc' }, school)],
  ]) {
    for (const [label, rest] of filters) {
      const times = [];
      for (let i = 0; i < KEYSTROKES; i++) {
        const filter = { query: QUERIES[i % QUERIES.length], schoolId: school, ...rest };
        times.push(timed(() => filterInOrder(order, filter)));
      }
      console.log(`  ${view}, ${label}: keystroke → rows filtered in order: ${figures(times)}`);
    }
  }
  // A new register version (a save or a deletion) or another order sorts again once.
  const sortRounds = 20;
  for (const { id } of QUICK_SORTS) {
    const times = Array.from({ length: sortRounds }, () => timed(() => sortQuick(byRegistration([...records]), id)));
    console.log(`  quick register sort "${id}": ${figures(times)}`);
  }
  for (const key of TABLE_SORT_KEYS) {
    const times = Array.from({ length: sortRounds }, () => timed(() => sortTable(byRegistration([...records]), { key, dir: 'asc' }, school)));
    console.log(`  table sort "${key}": ${figures(times)}`);
  }
} finally {
  await vite.close();
}


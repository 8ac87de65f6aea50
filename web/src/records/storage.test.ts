import { IDBFactory } from 'fake-indexeddb';
import type { Database } from 'sql.js';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CustomerRecord } from './customer';
import { newSqliteDatabase, rows, sqlBridge, sqlStatements, type SqlBridge } from './testing/sqlBridge';

const record = (id: string, overrides: Partial<CustomerRecord> = {}): CustomerRecord => ({
  id,
  name: `客${id}`,
  birthday: '1985-04-12',
  gender: 'female',
  createdAt: 1_700_000_000_000,
  nikkan: '甲',
  kakuryoku: [],
  kanteiDates: ['2024-01-05'],
  memo: '',
  ...overrides,
});

// The customers table as the first release created it.
const TEN_COLUMN_TABLE = `CREATE TABLE customers (id TEXT PRIMARY KEY, name TEXT NOT NULL, birthday TEXT NOT NULL,
  birthtime TEXT, gender TEXT NOT NULL CHECK (gender IN ('male', 'female')), created_at INTEGER NOT NULL,
  nikkan TEXT NOT NULL, kakuryoku TEXT NOT NULL DEFAULT '[]', kantei_dates TEXT NOT NULL DEFAULT '[]',
  memo TEXT NOT NULL DEFAULT '')`;

let db: Database;
let bridge: SqlBridge;

beforeEach(async () => {
  db = await newSqliteDatabase();
  bridge = sqlBridge(db);
  vi.stubGlobal('indexedDB', new IDBFactory());
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** A fresh page load: module state (backend choice, connection) starts anew. */
async function loadPage(inDesktop = true) {
  vi.resetModules();
  vi.stubGlobal('window', inDesktop ? { __HOSHIDO__: bridge } : {});
  const storage = await import('./storage');
  const objectStore = (await import('./objectStoreBackend')).objectStoreBackend;
  return { storage, objectStore };
}

const flag = () => rows(db, "SELECT value FROM meta WHERE key = 'indexeddb_migrated_v1'")[0]?.['value'];
const sqlIds = () => rows(db, 'SELECT id FROM customers ORDER BY id').map((r) => r['id']);

describe('opening the database', () => {
  it('creates the schema and records an empty copy on first start', async () => {
    const { storage } = await loadPage();
    expect(await storage.getAllCustomers()).toEqual([]);

    const schema = rows(
      db,
      "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY name",
    );
    expect(schema).toEqual([
      { type: 'table', name: 'custom_texts' },
      { type: 'table', name: 'customers' },
      { type: 'index', name: 'idx_customers_created_at' },
      { type: 'index', name: 'idx_customers_nikkan' },
      { type: 'table', name: 'meta' },
    ]);
    expect(rows(db, 'PRAGMA table_info(customers)').map((c) => c['name'])).toEqual([
      'id',
      'name',
      'birthday',
      'birthtime',
      'gender',
      'created_at',
      'nikkan',
      'kakuryoku',
      'kantei_dates',
      'memo',
      'cached_tags',
      'interp_overrides',
      'deleted_at',
    ]);
    expect(flag()).toMatch(/^done:\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z:customers=0:texts=0$/);
    expect(await indexedDB.databases()).toEqual([{ name: 'hoshido', version: 2 }]);
  });

  it('copies the object store once, keeping rows SQLite already has', async () => {
    const browser = await loadPage(false);
    await browser.objectStore.putCustomer(record('a', { name: '新しい人' }));
    await browser.objectStore.putCustomer(record('b', { name: 'ブラウザ側' }));
    await browser.objectStore.putText('honshitsu.intro', ['一段落目', '二段落目']);
    db.run(TEN_COLUMN_TABLE);
    db.run(
      "INSERT INTO customers (id, name, birthday, gender, created_at, nikkan) VALUES ('b', 'SQLite側', '1990-01-01', 'male', 5, '乙')",
    );

    const { storage, objectStore } = await loadPage();
    const records = await storage.getAllCustomers();
    expect(records.map((r) => [r.id, r.name])).toEqual([
      ['a', '新しい人'],
      ['b', 'SQLite側'],
    ]);
    expect(await storage.getAllTexts()).toEqual({ 'honshitsu.intro': ['一段落目', '二段落目'] });
    expect(flag()).toMatch(/^done:.*Z:customers=2:texts=1$/);

    // Second start: the flag is found and nothing is copied again.
    await objectStore.putCustomer(record('c'));
    const firstFlag = flag();
    const again = await loadPage();
    expect((await again.storage.getAllCustomers()).map((r) => r.id)).toEqual(['a', 'b']);
    expect(flag()).toBe(firstFlag);
  });

  it.each([
    { failing: 'b', copied: ['a'], flagEnd: 'customers=1:texts=0' },
    { failing: 'text-1', copied: ['a', 'b', 'c'], flagEnd: 'customers=3:texts=0' },
  ])(
    'ends the copy at the first failure ($failing), keeping what was copied',
    async ({ failing, copied, flagEnd }) => {
      const browser = await loadPage(false);
      for (const id of ['a', 'b', 'c']) await browser.objectStore.putCustomer(record(id));
      for (const id of ['text-1', 'text-2']) await browser.objectStore.putText(id, ['段落']);
      bridge.fail = (call) => {
        const values = call.args['values'] as unknown[] | undefined;
        return String(call.args['query']).startsWith('INSERT OR IGNORE') && values?.[0] === failing
          ? 'disk full'
          : undefined;
      };

      const { storage } = await loadPage();
      await storage.getAllCustomers();
      expect(sqlIds()).toEqual(copied);
      expect(rows(db, 'SELECT id FROM custom_texts')).toEqual([]);
      expect(flag()).toMatch(new RegExp(`:${flagEnd}$`));
    },
  );

  it('records a skipped copy when the page has no object store', async () => {
    vi.stubGlobal('indexedDB', undefined);
    const { storage } = await loadPage();
    await storage.getAllCustomers();
    expect(flag()).toBe('skipped-no-indexeddb');
  });

  it('adds the two later columns to a ten-column table', async () => {
    db.run(TEN_COLUMN_TABLE);
    db.run(`INSERT INTO customers VALUES ('old', '古い客', '1970-07-07', '06:30', 'male', 42, '丙',
      '["日干禄存格"]', '["2020-02-02"]', 'メモ')`);

    const { storage } = await loadPage();
    expect(await storage.getAllCustomers()).toEqual([
      {
        id: 'old',
        name: '古い客',
        birthday: '1970-07-07',
        birthtime: '06:30',
        gender: 'male',
        createdAt: 42,
        nikkan: '丙',
        kakuryoku: ['日干禄存格'],
        kanteiDates: ['2020-02-02'],
        memo: 'メモ',
      },
    ]);
    expect(rows(db, 'SELECT cached_tags, interp_overrides FROM customers')).toEqual([
      { cached_tags: '{}', interp_overrides: '{}' },
    ]);
  });

  it('shares one preparation between concurrent callers', async () => {
    const { storage } = await loadPage();
    await Promise.all([storage.getAllCustomers(), storage.getAllTexts(), storage.putText('a', ['b'])]);
    expect(bridge.calls.filter((c) => c.name === 'sql.load')).toHaveLength(1);
    expect(
      sqlStatements(bridge).filter((s) => s.query.startsWith('CREATE TABLE IF NOT EXISTS customers')),
    ).toHaveLength(1);
  });

  it('forgets a failed preparation so that the next call starts afresh', async () => {
    vi.resetModules();
    vi.stubGlobal('window', { __HOSHIDO__: bridge });
    const { openDatabase } = await import('./sqliteBackend');
    bridge.fail = (call) =>
      call.name === 'sql.load' ? 'データベースを開けません: disk I/O error' : undefined;
    await expect(openDatabase()).rejects.toThrow('データベースを開けません: disk I/O error');
    bridge.fail = undefined;
    await expect(openDatabase()).resolves.toBe('sqlite:hoshido.db#1');
    expect(bridge.calls.filter((c) => c.name === 'sql.load')).toHaveLength(2);
  });
});

describe('backend choice', () => {
  it.each([
    { what: 'loading the connection', fails: (query: string | undefined) => query === undefined },
    {
      what: 'creating the schema',
      fails: (query: string | undefined) => query?.startsWith('CREATE INDEX') ?? false,
    },
    {
      what: 'the probe',
      fails: (query: string | undefined) => query?.startsWith('SELECT id, name') ?? false,
    },
  ])('inside the shell a failure when $what is the register’s error, never a switch to the object store', async ({ fails }) => {
    bridge.fail = (call) =>
      fails(call.args['query'] as string | undefined) ? 'データベースを開けませんでした（ファイルが壊れています）' : undefined;
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { storage, objectStore } = await loadPage();

    await expect(storage.getAllCustomers()).rejects.toThrow('データベースを開けませんでした（ファイルが壊れています）');
    // Once the database opens (a fresh one, or after a restore), writes go there.
    bridge.fail = undefined;
    await storage.putCustomer(record('q'));
    await storage.putText('t', ['本文']);
    expect((await storage.getAllCustomers()).map((r) => r.id)).toEqual(['q']);
    expect(await objectStore.getAllCustomers()).toEqual([]);
    expect(await objectStore.getAllTexts()).toEqual({});
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0]?.[0]).toBe('[storage] SQLite の初期化に失敗しました:');
  });

  it('reads the register once at start: the first load takes the choice’s reading, unless a write came between', async () => {
    db.run(TEN_COLUMN_TABLE);
    db.run("INSERT INTO customers (id, name, birthday, gender, created_at, nikkan) VALUES ('a', 'A', '1985-04-12', 'female', 1, '甲')");
    const selects = () => sqlStatements(bridge).filter((s) => s.query.startsWith('SELECT id, name')).length;

    const first = await loadPage();
    expect((await first.storage.getAllCustomers()).map((r) => r.id)).toEqual(['a']);
    expect(selects()).toBe(1);
    expect((await first.storage.getAllCustomers()).map((r) => r.id)).toEqual(['a']);
    expect(selects()).toBe(2);

    const second = await loadPage();
    await second.storage.putCustomer(record('b'));
    expect((await second.storage.getAllCustomers()).map((r) => r.id).sort()).toEqual(['a', 'b']);
  });

  it('uses the object store outside the desktop shell without touching SQL', async () => {
    const { storage, objectStore } = await loadPage(false);
    await storage.putCustomer(record('w'));
    expect(await objectStore.getAllCustomers()).toEqual([record('w')]);
    expect(bridge.calls).toEqual([]);
  });
});

describe('SQLite backend', () => {
  const full = record('full', {
    name: "O'Brien'); DROP TABLE customers; -- $1",
    birthtime: '23:59',
    kakuryoku: ['日干禄存格', '天将格'],
    kanteiDates: ['2024-01-05', '2024-03-01'],
    memo: '改行\nあり "引用"',
    cachedTags: {
      'takao-standard': { nikkan: '甲', kakuryoku: ['日干禄存格'] },
      shugakuin: { nikkan: '', kakuryoku: [] },
    },
    interpretationOverrides: { honshitsu: '書き換え', 'fortune:wealthFortune': '財運' },
  });

  it('stores a record as compact JSON and reads it back unchanged', async () => {
    const { storage } = await loadPage();
    await storage.putCustomer(full);
    await storage.putCustomer(record('bare'));

    expect(await storage.getAllCustomers()).toEqual(expect.arrayContaining([full, record('bare')]));
    const [stored] = rows(db, "SELECT * FROM customers WHERE id = 'full'");
    expect(stored).toMatchObject({
      kakuryoku: '["日干禄存格","天将格"]',
      cached_tags:
        '{"takao-standard":{"nikkan":"甲","kakuryoku":["日干禄存格"]},"shugakuin":{"nikkan":"","kakuryoku":[]}}',
      interp_overrides: '{"honshitsu":"書き換え","fortune:wealthFortune":"財運"}',
    });
    expect(
      rows(db, "SELECT birthtime, memo, cached_tags, interp_overrides FROM customers WHERE id = 'bare'"),
    ).toEqual([{ birthtime: null, memo: '', cached_tags: '{}', interp_overrides: '{}' }]);
  });

  it('puts several records in one batch, replacing existing ids, and nothing for none', async () => {
    const { storage } = await loadPage();
    await storage.putCustomer(record('bare'));
    const before = bridge.calls.length;
    const changed = record('bare', { name: '改名', createdAt: 1 });
    await storage.putCustomers([full, changed]);
    await storage.putCustomers([]);
    expect(bridge.calls.slice(before).map((c) => c.name)).toEqual(['sql.batch']);
    expect(await storage.getAllCustomers()).toEqual([full, changed]);
  });

  it('binds every value to a placeholder and never splices it into the statement', async () => {
    const { storage } = await loadPage();
    await storage.putCustomers([full]);
    await storage.putCustomer(full);
    await storage.putText("id'; --", ["段落'); DELETE FROM custom_texts; --"]);
    await storage.deleteCustomer("nobody' OR '1'='1");
    await storage.deleteText('none');

    for (const { query, values } of sqlStatements(bridge)) {
      for (const value of values)
        if (typeof value === 'string' && value.length > 3) expect(query).not.toContain(value);
    }
    expect(await storage.getAllCustomers()).toEqual([full]);
    expect(await storage.getAllTexts()).toEqual({ "id'; --": ["段落'); DELETE FROM custom_texts; --"] });
  });

  it('replaces every column, created_at included, when the id exists', async () => {
    const { storage } = await loadPage();
    await storage.putCustomer(full);
    const changed = record('full', { name: '改名', createdAt: 1, gender: 'male', nikkan: '癸' });
    await storage.putCustomer(changed);
    expect(await storage.getAllCustomers()).toEqual([changed]);
  });

  it('lists clients newest first and deletes by id, a missing id included', async () => {
    const { storage } = await loadPage();
    for (const [id, createdAt] of [
      ['mid', 20],
      ['new', 30],
      ['old', 10],
    ] as const) {
      await storage.putCustomer(record(id, { createdAt }));
    }
    await storage.deleteCustomer('mid');
    await storage.deleteCustomer('mid');
    expect((await storage.getAllCustomers()).map((r) => r.id)).toEqual(['new', 'old']);
  });

  it.each([
    ['SQLite', true],
    ['the object store', false],
  ])('in %s, a deleted client waits in the trash for 30 days, restorable, then is removed for good', async (_, inDesktop) => {
    const { storage } = await loadPage(inDesktop);
    const { setClock } = await import('../platform/clock');
    const DAY = 24 * 60 * 60 * 1000;
    let at = 1_700_000_000_000;
    setClock(() => at);
    for (const id of ['a', 'b', 'c', 'd']) await storage.putCustomer(record(id));
    await storage.deleteCustomer('a');
    at += DAY;
    await storage.deleteCustomer('a'); // already in the trash: keeps its first date
    await storage.deleteCustomer('b');
    await storage.deleteCustomer('c');
    await storage.deleteCustomer('d');
    const trashed = await storage.getTrashedCustomers();
    expect(trashed.map((t) => [t.record.id, t.deletedAt])).toEqual([
      ['b', at],
      ['c', at],
      ['d', at],
      ['a', at - DAY],
    ]);
    expect(trashed[3]!.record).toEqual(record('a'));
    expect(await storage.getAllCustomers()).toEqual([]);

    await storage.restoreCustomer('b');
    await storage.putCustomer(record('c', { memo: '取り込み直し' })); // putting a trashed id brings it back
    expect((await storage.getAllCustomers()).map((r) => [r.id, r.memo]).sort()).toEqual([['b', ''], ['c', '取り込み直し']]);

    at += 30 * DAY - 1;
    // a was deleted 30 days and a little more ago, d a moment less.
    expect((await storage.getTrashedCustomers()).map((t) => t.record.id)).toEqual(['d']);
    setClock();
  });

  it('inserts, replaces and deletes dictionary entries', async () => {
    const { storage } = await loadPage();
    await storage.putText('a', ['一']);
    await storage.putText('b', ['二', '三']);
    await storage.putText('a', ['改']);
    await storage.deleteText('b');
    expect(await storage.getAllTexts()).toEqual({ a: ['改'] });
    expect(rows(db, 'SELECT paragraphs FROM custom_texts')).toEqual([{ paragraphs: '["改"]' }]);
  });

  it('passes SQLite errors through with their message', async () => {
    const { storage } = await loadPage();
    await storage.getAllCustomers();
    await expect(storage.putCustomer(record('g', { gender: 'other' as 'male' }))).rejects.toThrow(
      /CHECK constraint failed/,
    );
  });
});

import type { Database } from 'sql.js';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CustomerRecord } from './customer';
import { coreTags, registrySchoolIds } from './customerRecords';
import { createMeiboStore, SAVE_CHUNK, type CustomerStorage, type MeiboOptions, type UpgradeProgress } from './meiboStore';
import type { StorageBackend } from './storageBackend';
import { sampleRecord } from './testing/customers';
import { newSqliteDatabase, rows, sqlBridge } from './testing/sqlBridge';

const SCHOOLS = registrySchoolIds();
const zeroDelay = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

/** Clients of different birthdays, without tags, newest first like the database reads them. */
const olderRecords = (count: number): CustomerRecord[] =>
  Array.from({ length: count }, (_, i) =>
    sampleRecord({
      id: `c${String(i).padStart(4, '0')}`,
      name: `客${i}`,
      birthday: `19${50 + (i % 50)}-${String(1 + (i % 12)).padStart(2, '0')}-${String(1 + (i % 28)).padStart(2, '0')}`,
      createdAt: 1_700_000_000_000 - i,
      nikkan: '?',
    }),
  );

/** A register kept in memory; `failWith` makes the following calls reject with it. */
function memoryCustomers(initial: CustomerRecord[] = []) {
  const stored = new Map(initial.map((r) => [r.id, r]));
  const customers = {
    stored,
    failWith: undefined as unknown,
    async getAllCustomers() {
      if (customers.failWith !== undefined) throw customers.failWith;
      return [...stored.values()];
    },
    async putCustomer(record: CustomerRecord) {
      if (customers.failWith !== undefined) throw customers.failWith;
      stored.set(record.id, record);
    },
    async putCustomers(records: readonly CustomerRecord[]) {
      if (customers.failWith !== undefined) throw customers.failWith;
      for (const r of records) stored.set(r.id, r);
    },
    async deleteCustomer(id: string) {
      if (customers.failWith !== undefined) throw customers.failWith;
      stored.delete(id);
    },
    async restoreCustomer() {
      if (customers.failWith !== undefined) throw customers.failWith;
    },
  } satisfies CustomerStorage & Record<string, unknown>;
  return customers;
}

// ---- The real SQLite file through the desktop bridge --------------------------------------

let db: Database;
beforeEach(async () => {
  db = await newSqliteDatabase();
  vi.resetModules();
  vi.stubGlobal('window', { __HOSHIDO__: sqlBridge(db) });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function sqlite(initial: CustomerRecord[] = []): Promise<StorageBackend> {
  const { sqliteBackend } = await import('./sqliteBackend');
  for (const r of initial) await sqliteBackend.putCustomer(r);
  return sqliteBackend;
}

/** The register's row of a client; a client in the trash has none. */
const storedRow = (id: string) => rows(db, 'SELECT * FROM customers WHERE id = $1 AND deleted_at IS NULL', [id])[0];

function watchProgress(store: ReturnType<typeof createMeiboStore>): (UpgradeProgress | null)[] {
  const seen: (UpgradeProgress | null)[] = [];
  store.subscribe((s, prev) => {
    if (s.migrating !== prev.migrating) seen.push(s.migrating);
  });
  return seen;
}

async function settled(store: ReturnType<typeof createMeiboStore>): Promise<void> {
  await vi.waitFor(() => expect(store.getState().migrating).toBeNull(), { timeout: 50_000 });
}

describe('load', () => {
  it('reads once and shows a failure, then tries again', async () => {
    const customers = memoryCustomers([sampleRecord()]);
    customers.failWith = new Error('disk I/O error');
    const store = createMeiboStore(customers);
    await store.getState().load();
    expect(store.getState()).toMatchObject({ status: 'error', error: 'disk I/O error', records: [] });

    customers.failWith = undefined;
    const spy = vi.spyOn(customers, 'getAllCustomers');
    await Promise.all([store.getState().load(), store.getState().load()]);
    await store.getState().load();
    expect(spy).toHaveBeenCalledTimes(1);
    expect(store.getState()).toMatchObject({ status: 'ready', error: null });
    expect(store.getState().records.map((r) => r.id)).toEqual(['c1']);
  });
});

describe('save and remove', () => {
  it('a record saved without tags is stored and held with both schools', async () => {
    const backend = await sqlite();
    const store = createMeiboStore(backend);
    await store.getState().load();
    await store.getState().save(sampleRecord());
    const held = store.getState().records[0]!;
    expect(Object.keys(held.cachedTags!)).toEqual(SCHOOLS);
    expect(JSON.parse(storedRow('c1')!['cached_tags'] as string)).toEqual(held.cachedTags);
    expect(storedRow('c1')!['nikkan']).toBe(held.cachedTags!['takao-standard']!.nikkan);
  });

  it('replaces in place and appends new ids at the end', async () => {
    const store = createMeiboStore(memoryCustomers([sampleRecord({ id: 'a' }), sampleRecord({ id: 'b' })]));
    await store.getState().load();
    await settled(store);
    await store.getState().save({ ...store.getState().records[0]!, memo: '更新' });
    await store.getState().save(sampleRecord({ id: 'c' }));
    expect(store.getState().records.map((r) => [r.id, r.memo])).toEqual([['a', '更新'], ['b', ''], ['c', '']]);
    await store.getState().remove('b');
    expect(store.getState().records.map((r) => r.id)).toEqual(['a', 'c']);
  });

  it.each([
    ['its own message', new Error('database is locked'), 'database is locked'],
    ['a host rejection string', 'SQL error: full', 'SQL error: full'],
    ['nothing usable', {}, '名簿の操作中にエラーが発生しました'],
  ])('a failing write shows %s and changes nothing in memory', async (_, failure, message) => {
    const customers = memoryCustomers([sampleRecord({ id: 'a' })]);
    const store = createMeiboStore(customers);
    await store.getState().load();
    await settled(store);
    const before = store.getState().records;
    customers.failWith = failure;
    await store.getState().save({ ...before[0]!, memo: '消えるはず' });
    expect(store.getState()).toMatchObject({ records: before, error: message });
    await store.getState().remove('a');
    expect(store.getState().records).toBe(before);
    customers.failWith = undefined;
    await store.getState().update('a', (r) => ({ ...r, memo: '次' }));
    expect(store.getState()).toMatchObject({ error: null, records: [{ memo: '次' }] });
  });
});

describe('saveMany', () => {
  it('writes one chunk per write with progress, and stops at a failing chunk keeping what was written', async () => {
    const customers = memoryCustomers();
    const writes: number[] = [];
    const put = customers.putCustomers.bind(customers);
    customers.putCustomers = async (records) => {
      writes.push(records.length);
      if (writes.length === 3) throw new Error('disk full');
      return put(records);
    };
    const store = createMeiboStore(customers, { yieldToPage: async () => undefined });
    const progress: number[] = [];
    const records = olderRecords(SAVE_CHUNK * 2 + 10);
    const result = await store.getState().saveMany(records, (done) => progress.push(done));

    expect(writes).toEqual([SAVE_CHUNK, SAVE_CHUNK, 10]);
    expect(progress).toEqual([SAVE_CHUNK, SAVE_CHUNK * 2]);
    expect(result).toEqual({ saved: SAVE_CHUNK * 2, error: 'disk full' });
    expect(customers.stored.size).toBe(SAVE_CHUNK * 2);
    const state = store.getState();
    expect([state.records.length, state.error]).toEqual([SAVE_CHUNK * 2, 'disk full']);
    expect(state.records.every((r) => r.cachedTags !== undefined)).toBe(true);
  }, 120_000);
});

describe('tag upgrade', () => {
  it('reports progress in slices of 25 and writes every record', async () => {
    const backend = await sqlite(olderRecords(60));
    const store = createMeiboStore(backend);
    const seen = watchProgress(store);
    await store.getState().load();
    await settled(store);
    expect(seen).toEqual([{ done: 0, total: 60 }, { done: 25, total: 60 }, { done: 50, total: 60 }, null]);
    expect(store.getState().records.every((r) => Object.keys(r.cachedTags!).join() === SCHOOLS.join())).toBe(true);
    const untagged = rows(db, "SELECT COUNT(*) AS n FROM customers WHERE cached_tags = '{}'")[0]!['n'];
    expect(untagged).toBe(0);
    // Done once: a later page state does not run it again.
    expect(store.getState().records.find((r) => r.id === 'c0000')!.nikkan).toMatch(/^[甲乙丙丁戊己庚辛壬癸]$/);
  }, 60_000);

  it('keeps edits and deletions made while it runs, in storage and in memory', async () => {
    const backend = await sqlite(olderRecords(300));
    let slice = 0;
    const inFlight: Promise<void>[] = [];
    const options: MeiboOptions = {
      async yieldToPage() {
        slice += 1;
        const s = store.getState();
        if (slice === 1) {
          // Finished before the upgrade goes on: an edit of a record still
          // waiting, an edit of one already upgraded, a deletion of one waiting.
          await s.update('c0200', (r) => ({ ...r, memo: '待ち中に編集' }));
          await s.update('c0003', (r) => ({ ...r, memo: '移行後に編集' }));
          await s.remove('c0201');
        }
        await zeroDelay();
        if (slice === 2) {
          // Issued as the page hands the thread back: still on their way when
          // the next slice reaches the very same records.
          inFlight.push(s.update('c0050', (r) => ({ ...r, name: '書き込み中' })));
          inFlight.push(s.remove('c0051'));
          inFlight.push(s.save(sampleRecord({ id: 'new', name: '新規' })));
        }
      },
    };
    const store = createMeiboStore(backend, options);
    await store.getState().load();
    await settled(store);
    await Promise.all(inFlight);

    const held = new Map(store.getState().records.map((r) => [r.id, r]));
    for (const [id, field, value] of [
      ['c0200', 'memo', '待ち中に編集'],
      ['c0003', 'memo', '移行後に編集'],
      ['c0050', 'name', '書き込み中'],
      ['new', 'name', '新規'],
    ] as const) {
      expect(held.get(id)?.[field]).toBe(value);
      expect(storedRow(id)?.[field]).toBe(value);
    }
    for (const id of ['c0201', 'c0051']) {
      expect(held.has(id)).toBe(false);
      expect(storedRow(id)).toBeUndefined();
    }
    expect(held.size).toBe(299);
    expect(rows(db, 'SELECT COUNT(*) AS n FROM customers WHERE deleted_at IS NULL')[0]!['n']).toBe(299);
    expect([...held.values()].every((r) => r.cachedTags && Object.keys(r.cachedTags).length === 2)).toBe(true);
  }, 60_000);

  it('stops on a failure with a warning and leaves the rest untagged', async () => {
    const customers = memoryCustomers(olderRecords(30));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    let slices = 0;
    const failing: CustomerStorage = {
      ...customers,
      putCustomers: async (records) => {
        slices += 1;
        if (slices > 1) throw new Error('disk full');
        await customers.putCustomers(records);
      },
    };
    const store = createMeiboStore(failing, { computeTags: coreTags, yieldToPage: zeroDelay });
    await store.getState().load();
    await settled(store);
    expect(warn).toHaveBeenCalledWith('[meibo] タグ移行が中断されました:', 'disk full');
    expect(store.getState().records.filter((r) => r.cachedTags).length).toBe(25);
    expect(store.getState().error).toBeNull();
  });

  it('a failing tag computation stops the upgrade and shows on a save, storing nothing', async () => {
    const customers = memoryCustomers(olderRecords(3));
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const computeTags = () => {
      throw new Error('要求の形式が不正です');
    };
    const store = createMeiboStore(customers, { computeTags, yieldToPage: zeroDelay });
    await store.getState().load();
    await settled(store);
    expect(warn).toHaveBeenCalledWith('[meibo] タグ移行が中断されました:', '要求の形式が不正です');
    await store.getState().save(sampleRecord({ id: 'new' }));
    expect(store.getState()).toMatchObject({ error: '要求の形式が不正です' });
    expect(store.getState().records.map((r) => r.id)).toEqual(['c0000', 'c0001', 'c0002']);
    expect([...customers.stored.values()].every((r) => r.cachedTags === undefined)).toBe(true);
  });
});

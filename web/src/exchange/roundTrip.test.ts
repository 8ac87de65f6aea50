// Export → import of generated clients through the real stores over the real
// SQLite file, and restore applied twice; a fuzz run of both readers.
import type { Database } from 'sql.js';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CustomerRecord } from '../records/customer';
import { createDictionaryStore } from '../records/dictionaryStore';
import { createMeiboStore } from '../records/meiboStore';
import { createSettingsStore, type PersistedSettings } from '../records/settingsStore';
import type { StorageBackend } from '../records/storageBackend';
import { newSqliteDatabase, rows, sqlBridge } from '../records/testing/sqlBridge';
import { readRestoreFile } from './backup';
import { writeCustomerCsv, readCustomerCsv } from './csv';
import { applyRestore, exportFullBackup, type BackupStores } from './fullBackup';
import { executeImport, importCounts, readImportFile } from './customerImport';

// ---- Generated clients -----------------------------------------------------------------

function random(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

const AWKWARD = [',', '"', '\r', '\n', '\r\n', '\t', '😀', '🇯🇵', 'ｶﾀｶﾅ', 'カタカナ', 'ひらがな', '漢字', 'Ａ', ' ', '、', '・', 'a', 'Z', '0'];

function generatedClients(count: number, seed = 7): CustomerRecord[] {
  const next = random(seed);
  const pick = <T,>(list: readonly T[]) => list[Math.floor(next() * list.length)]!;
  const text = (n: number) => Array.from({ length: n }, () => pick(AWKWARD)).join('');
  const pad = (n: number) => String(n).padStart(2, '0');
  return Array.from({ length: count }, (_, i) => {
    // Names are trimmed on reading; memos keep their spaces.
    const name = `${pick(['山', 'Y', 'ﾔ', '😀'])}${text(6)}${i}`.trim();
    const record: CustomerRecord = {
      id: `gen-${i}`,
      name,
      birthday: `${1900 + Math.floor(next() * 160)}-${pad(1 + Math.floor(next() * 12))}-${pad(1 + Math.floor(next() * 28))}`,
      gender: next() < 0.5 ? 'male' : 'female',
      createdAt: 1_500_000_000_000 + Math.floor(next() * 300_000_000_000),
      nikkan: '甲',
      kakuryoku: [],
      kanteiDates: Array.from({ length: 1 + Math.floor(next() * 3) }, () => `20${pad(10 + Math.floor(next() * 15))}-0${1 + Math.floor(next() * 9)}-1${Math.floor(next() * 9)}`),
      memo: ` ${text(Math.floor(next() * 12))} `,
    };
    if (next() < 0.7) record.birthtime = `${pad(Math.floor(next() * 24))}:${pad(Math.floor(next() * 60))}`;
    if (next() < 0.3) record.interpretationOverrides = { honshitsu: `本質\n${text(4)}`, 'fortune:keyPersons': text(3) || 'x' };
    return record;
  });
}

const EXCHANGED: (keyof CustomerRecord)[] = ['id', 'name', 'birthday', 'birthtime', 'gender', 'memo', 'kanteiDates', 'createdAt'];
const exchanged = (r: CustomerRecord) => Object.fromEntries(EXCHANGED.map((k) => [k, r[k]]));

// ---- Real stores over the real SQLite file ------------------------------------------------------

let db: Database;
beforeEach(async () => {
  db = await newSqliteDatabase();
  vi.resetModules();
  vi.stubGlobal('window', { __HOSHIDO__: sqlBridge(db) });
});
afterEach(() => vi.unstubAllGlobals());

function memoryKeyValue() {
  const map = new Map<string, string>();
  return { getItem: (k: string) => map.get(k) ?? null, setItem: (k: string, v: string) => void map.set(k, v), removeItem: (k: string) => void map.delete(k) };
}

async function pageStores() {
  const { sqliteBackend } = (await import('../records/sqliteBackend')) as { sqliteBackend: StorageBackend };
  const meibo = createMeiboStore(sqliteBackend);
  const dictionary = createDictionaryStore(sqliteBackend);
  const settings = createSettingsStore(memoryKeyValue());
  let tone: 'standard' | 'assertive' | 'gentle' = 'standard';
  const saved: { name: string; text: string }[] = [];
  const stores: BackupStores = {
    meibo,
    dictionary,
    settings,
    replaceSettings: (fields: Partial<PersistedSettings>) => settings.getState().replaceFields(fields),
    tone: () => tone,
    setTone: (next) => void (tone = next),
    readDictionary: () => sqliteBackend.getAllTexts(),
    save: async (name, text) => {
      saved.push({ name, text });
      return true;
    },
    now: () => Date.UTC(2024, 4, 3),
  };
  return { stores, saved, backend: sqliteBackend };
}

async function seeded(records: CustomerRecord[]) {
  const page = await pageStores();
  for (const r of records) await page.backend.putCustomer(r);
  await page.stores.meibo.getState().load();
  await vi.waitFor(() => expect(page.stores.meibo.getState().migrating).toBeNull(), { timeout: 120_000 });
  return page;
}

const utf8 = (text: string) => new TextEncoder().encode(text);

describe('round trips', () => {
  it('CSV export → import of 1,000 awkward clients reads every exchanged field back and keeps the chart files', async () => {
    const clients = generatedClients(1000);
    const { stores } = await seeded(clients);
    const csv = writeCustomerCsv(stores.meibo.getState().records);

    // The same text read alone: exactly the exchanged fields.
    const read = readCustomerCsv('\uFEFF' + csv);
    if (!read.ok) throw new Error(read.error);
    expect(read.warnings).toEqual([]);
    expect(read.records.map(exchanged)).toEqual(stores.meibo.getState().records.map(exchanged));

    // Imported over the register: all are updates and nothing of the chart files is lost.
    const registered = stores.meibo.getState().records;
    const reading = readImportFile('名簿.csv', utf8('\uFEFF' + csv), registered, Date.now);
    if (reading.kind !== 'pending') throw new Error(reading.lines.join());
    expect(reading.pending).toMatchObject({ skippedRows: [], lookalikes: [] });
    expect(importCounts(reading.pending.records, new Set(registered.map((r) => r.id)))).toMatchObject({ inserts: 0, updates: 1000 });
    const saved = await executeImport(reading.pending.records, true, stores.meibo.getState());
    expect(saved).toEqual({ saved: 1000, error: null });

    const byId = new Map(clients.map((c) => [c.id, c]));
    for (const row of rows(db, 'SELECT id, interp_overrides FROM customers')) {
      expect(JSON.parse(row['interp_overrides'] as string)).toEqual(byId.get(row['id'] as string)!.interpretationOverrides ?? {});
    }
    expect(stores.meibo.getState().error).toBeNull();
  }, 180_000);

  it('full backup → restore twice: every field survives and the second restore changes nothing', async () => {
    const clients = generatedClients(200, 11);
    const first = await seeded(clients);
    await first.stores.dictionary.getState().load();
    await first.stores.dictionary.getState().saveText('honshitsu.1', ['段落一', '段落二']);
    first.stores.settings.getState().setAppTheme('light');
    first.stores.setTone('gentle');
    expect(await exportFullBackup(first.stores)).toEqual({
      ok: true,
      text: 'バックアップを保存しました（顧客 200件・辞書 1項目・設定一式）',
    });
    const file = first.saved[0]!;
    expect(file.name).toMatch(/^HOSHIDO_バックアップ_\d{8}\.json$/);

    // A fresh machine.
    db = await newSqliteDatabase();
    vi.resetModules();
    vi.stubGlobal('window', { __HOSHIDO__: sqlBridge(db) });
    const second = await pageStores();
    const read = readRestoreFile(file.text, Date.now);
    if (!read.ok) throw new Error(read.errors.join());
    expect(await applyRestore(read.data, second.stores)).toEqual({ ok: true, text: '復元が完了しました（顧客 200件ほか）' });
    const restored = new Map(second.stores.meibo.getState().records.map((r) => [r.id, r]));
    for (const c of clients) {
      const r = restored.get(c.id)!;
      expect(exchanged(r)).toEqual(exchanged(c));
      expect(r.interpretationOverrides).toEqual(c.interpretationOverrides);
    }
    expect(second.stores.dictionary.getState().overrides).toEqual({ 'honshitsu.1': ['段落一', '段落二'] });
    expect(second.stores.settings.getState().appTheme).toBe('light');
    expect(second.stores.tone()).toBe('gentle');

    const before = rows(db, 'SELECT * FROM customers ORDER BY id');
    await applyRestore(read.data, second.stores);
    expect(rows(db, 'SELECT * FROM customers ORDER BY id')).toEqual(before);
  }, 180_000);

  it('a JSON register backup replaces clients whole, chart files included', async () => {
    const [client] = generatedClients(1);
    const { stores } = await seeded([{ ...client!, interpretationOverrides: { honshitsu: '古い' } }]);
    const file = JSON.stringify({ kind: 'meibo-backup', records: [{ ...client!, interpretationOverrides: undefined }] });
    const reading = readImportFile('backup.JSON', utf8(file), stores.meibo.getState().records, Date.now);
    if (reading.kind !== 'pending') throw new Error();
    await executeImport(reading.pending.records, false, stores.meibo.getState());
    expect(stores.meibo.getState().records[0]!.interpretationOverrides).toBeUndefined();
  });
});

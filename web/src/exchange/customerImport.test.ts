// What an import will store, counted before anything is written: one client
// per id, and rows that look like a client already there.
import { describe, expect, it } from 'vitest';
import { sampleRecord } from '../records/testing/customers';
import { chosenRecords, importCounts, readImportFile } from './customerImport';

const encoder = new TextEncoder();
const csv = (...rows: string[]) => encoder.encode(['id,氏名,生年月日,出生時刻,性別', ...rows].join('\r\n'));
const registered = [sampleRecord({ id: 'old', name: '山田花子', birthday: '1985-06-15', birthtime: '09:30', gender: 'female' })];

describe('reading an import against the register', () => {
  it.each([
    {
      what: 'two rows with one new id count as one new client',
      rows: ['n1,佐藤,1990-01-01,,女', 'n1,佐藤,1990-01-02,,女'],
      counts: { records: 1, inserts: 1, updates: 0, repeatedIds: 1 },
      lookalikes: [],
    },
    {
      what: 'two identical rows without an id: the second looks like the first',
      rows: [',佐藤,1990-01-01,,女', ',佐藤,1990-01-01,,女'],
      counts: { records: 2, inserts: 2, updates: 0, repeatedIds: 0 },
      lookalikes: [1],
    },
    {
      what: 'a registered person under a new id looks like them; the same id is an update',
      rows: ['x,山田花子,1985-06-15,9:30,女', 'old,山田花子,1985-06-15,9:30,女', 'y,山田花子,1985-06-15,,女'],
      counts: { records: 3, inserts: 2, updates: 1, repeatedIds: 0 },
      lookalikes: [0],
    },
  ])('$what', ({ rows, counts, lookalikes }) => {
    const reading = readImportFile('名簿.csv', csv(...rows), registered, () => 0);
    if (reading.kind !== 'pending') throw new Error(reading.lines.join());
    const ids = new Set(registered.map((r) => r.id));
    expect(importCounts(reading.pending.records, ids)).toEqual(counts);
    expect(reading.pending.lookalikes).toEqual(lookalikes);
    const kept = chosenRecords(reading.pending, true);
    expect(kept.length).toBe(rows.length - lookalikes.length);
  });

  it('names every skipped row by its line number and reason', () => {
    const reading = readImportFile('名簿.csv', csv('a,佐藤,1990-01-01,,女', 'b,鈴木,90-01-01,,女', 'c,,1990-01-01,,男の子'), [], () => 0);
    if (reading.kind !== 'pending') throw new Error(reading.lines.join());
    expect(reading.pending.skippedRows).toEqual([
      '3行目: 生年月日または性別が不正のため読み飛ばしました（鈴木）',
      '4行目: 生年月日または性別が不正のため読み飛ばしました（無名）',
    ]);
  });
});

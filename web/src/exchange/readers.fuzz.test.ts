// Random and mutated files for the import and restore readers: no exception
// escapes, nothing is written, and every data row is either read or warned about.
import { describe, expect, it } from 'vitest';
import { sampleRecord } from '../records/testing/customers';
import { fullBackupText, meiboBackupText, readRestoreFile } from './backup';
import { parseCsv, readCustomerCsv, writeCustomerCsv } from './csv';
import { importCounts, readImportFile } from './customerImport';
import { defaultSettings } from '../records/settingsStore';

function random(seed: number) {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

// FUZZ_COUNT runs a shorter or longer round.
const COUNT = Number(process.env.FUZZ_COUNT ?? 10_000);
const next = random(2024);
const int = (n: number) => Math.floor(next() * n);

const encoder = new TextEncoder();
const csvSample = writeCustomerCsv([
  sampleRecord({ id: 'a', name: '山田, "花子"', memo: '複数\r\n行' }),
  sampleRecord({ id: 'b', birthtime: '09:30', kakuryoku: ['一気格'] }),
]);
const jsonSample = fullBackupText(
  { customers: [sampleRecord()], dictionary: { 'x.1': ['p'] }, fortune: defaultSettings(), tone: 'standard' },
  0,
);
const meiboSample = meiboBackupText([sampleRecord()], 0);
// 「氏名,生年月日」 and a name in Shift_JIS, as a legacy spreadsheet saves them.
// 氏名,生年月日,性別 / 山田,1990-01-01,女 as Japanese Excel saves it (code page 932).
const shiftJis = Uint8Array.from([
  0x8e, 0x81, 0x96, 0xbc, 0x2c, 0x90, 0xb6, 0x94, 0x4e, 0x8c, 0x8e, 0x93, 0xfa, 0x2c, 0x90, 0xab, 0x95, 0xca, 0x0d,
  0x0a, 0x8e, 0x52, 0x93, 0x63, 0x2c, 0x31, 0x39, 0x39, 0x30, 0x2d, 0x30, 0x31, 0x2d, 0x30, 0x31, 0x2c, 0x8f, 0x97,
  0x0d, 0x0a,
]);
const PIECES = [
  ',',
  '"',
  '""',
  '\r',
  '\n',
  '\r\n',
  '{',
  '}',
  '[',
  ']',
  ':',
  '氏名',
  '生年月日',
  '性別',
  '男',
  'f',
  '1990-01-01',
  '9時5分',
  '\uFEFF',
  '\uD800',
  '😀',
  'null',
  'true',
  '"kind":"meibo-backup"',
  '"records":',
];

function mutated(text: string): string {
  const chars = [...text];
  for (let k = int(6); k >= 0; k--) {
    const at = int(chars.length + 1);
    switch (int(4)) {
      case 0:
        chars.splice(at, 1);
        break;
      case 1:
        chars.splice(at, 0, PIECES[int(PIECES.length)]!);
        break;
      case 2:
        chars.splice(at, int(20));
        break;
      default:
        chars.splice(at, 0, ...chars.slice(int(chars.length), int(chars.length)));
    }
  }
  return chars.join('');
}

function input(i: number): { name: string; bytes: Uint8Array } {
  const kind = i % 8;
  const name = next() < 0.5 ? 'file.csv' : 'file.json';
  if (kind === 0) return { name, bytes: Uint8Array.from({ length: int(200) }, () => int(256)) };
  if (kind === 1) return { name, bytes: shiftJis.slice(0, int(shiftJis.length + 1)) };
  if (kind === 2) return { name, bytes: encoder.encode(csvSample.slice(0, int(csvSample.length + 1))) };
  if (kind === 3) return { name, bytes: encoder.encode(jsonSample.slice(0, int(jsonSample.length + 1))) };
  if (kind === 4) return { name, bytes: encoder.encode(mutated(next() < 0.5 ? csvSample : meiboSample)) };
  if (kind === 5) return { name, bytes: encoder.encode(mutated(jsonSample)) };
  if (kind === 6)
    return {
      name,
      bytes: encoder.encode(Array.from({ length: int(30) }, () => PIECES[int(PIECES.length)]).join('')),
    };
  // Huge fields and deep nesting, now and then.
  const huge = i % 80 === 7;
  return {
    name,
    bytes: encoder.encode(
      huge
        ? `氏名,生年月日,性別\r\n"${'あ'.repeat(1_000_000)}",1990-01-01,女`
        : `${'['.repeat(int(20_000))}${'{"a":'.repeat(int(5_000))}`,
    ),
  };
}

describe('fuzzing the readers', () => {
  it(`${COUNT} random and mutated files: no exception, every data row read or warned`, () => {
    const registered = [sampleRecord({ id: 'a' })];
    let pendingCount = 0;
    for (let i = 0; i < COUNT; i++) {
      const { name, bytes } = input(i);
      const reading = readImportFile(name, bytes, registered, () => 0);
      if (reading.kind === 'pending') {
        pendingCount++;
        const counts = importCounts(reading.pending.records, new Set(['a']));
        expect(counts.inserts + counts.updates + counts.repeatedIds).toBe(reading.pending.records.length);
      } else {
        expect(reading.lines.every((l) => typeof l === 'string')).toBe(true);
      }

      const text = new TextDecoder().decode(bytes);
      const restore = readRestoreFile(text, () => 0);
      expect(typeof restore.ok).toBe('boolean');

      const csv = readCustomerCsv(text);
      if (csv.ok) expect(csv.records.length + csv.warnings.length).toBe(parseCsv(text).length - 1);
    }
    expect(pendingCount).toBeGreaterThan(COUNT / 100); // the mutations still reach the import often
  }, 300_000);

  it('a Shift_JIS file is read as code page 932; bytes that are neither are refused as unreadable', () => {
    const reading = readImportFile('名簿.csv', shiftJis, [], () => 0);
    if (reading.kind !== 'pending') throw new Error(reading.lines.join());
    expect(reading.pending.encoding).toBe('shift_jis');
    expect(reading.pending.records.map((r) => [r.name, r.birthday, r.gender])).toEqual([['山田', '1990-01-01', 'female']]);
    expect(readImportFile('名簿.csv', Uint8Array.from([0x82, 0xa0, 0xff, 0x2c]), [], () => 0)).toEqual({
      kind: 'nothing',
      lines: ['文字コードを読み取れません（UTF-8 または Shift_JIS のCSVを選んでください）'],
    });
  });

  it('a full backup given to the table import is refused', () => {
    expect(readImportFile('all.json', encoder.encode(jsonSample), [], () => 0)).toEqual({
      kind: 'nothing',
      lines: ['HOSHIDOの名簿バックアップ（JSON）ではありません'],
    });
  });
});

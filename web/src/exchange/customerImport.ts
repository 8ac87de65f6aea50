// Importing clients into the register from a CSV file or a register backup:
// read and count first, write only when the user confirms.
import type { CustomerRecord } from '../records/customer';
import { BACKUP_MESSAGES, normaliseRecords } from './backup';
import { CSV_MESSAGES, readCustomerCsv } from './csv';
import { decodeUtf8 } from './saveFile';

export interface PendingImport {
  records: CustomerRecord[];
  inserts: number;
  updates: number;
  skipped: number;
  /** A CSV carries no chart files: the stored ones of overwritten clients are kept. */
  fromCsv: boolean;
}

export type ImportReading =
  | { kind: 'pending'; pending: PendingImport }
  | { kind: 'nothing'; lines: string[] };

const looksLikeJson = (name: string, text: string) => name.toLowerCase().endsWith('.json') || /^\s*\{/.test(text);

/** Reads an import file against the ids in the register now. Changes nothing. */
export function readImportFile(
  name: string,
  bytes: ArrayBuffer | Uint8Array,
  registeredIds: ReadonlySet<string>,
  at: () => number,
): ImportReading {
  const text = decodeUtf8(bytes);
  let records: CustomerRecord[];
  let lines: string[];
  let fromCsv = false;
  if (text !== null && looksLikeJson(name, text)) {
    const read = readMeiboBackup(text, at);
    if ('error' in read) return { kind: 'nothing', lines: [read.error] };
    records = read.records;
    lines = read.warnings;
  } else if (text === null && name.toLowerCase().endsWith('.json')) {
    return { kind: 'nothing', lines: [BACKUP_MESSAGES.notJson] };
  } else {
    // Bytes that are not UTF-8 are never guessed at: their header cannot be read.
    const read = text === null ? ({ ok: false, error: CSV_MESSAGES.noHeader } as const) : readCustomerCsv(text);
    if (!read.ok) return { kind: 'nothing', lines: [read.error] };
    records = read.records;
    lines = read.warnings;
    fromCsv = true;
  }
  if (records.length === 0) return { kind: 'nothing', lines };
  const inserts = records.filter((r) => !registeredIds.has(r.id)).length;
  return {
    kind: 'pending',
    pending: { records, inserts, updates: records.length - inserts, skipped: lines.length, fromCsv },
  };
}

function readMeiboBackup(text: string, at: () => number): { records: CustomerRecord[]; warnings: string[] } | { error: string } {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { error: BACKUP_MESSAGES.notJson };
  }
  const file = typeof parsed === 'object' && parsed !== null ? (parsed as Record<string, unknown>) : {};
  if (file.kind !== 'meibo-backup' || !Array.isArray(file.records)) return { error: BACKUP_MESSAGES.notMeiboBackup };
  return normaliseRecords(file.records, at);
}

export const nothingNotice = (lines: readonly string[]): string =>
  ['取り込めるデータがありませんでした。', ...lines].join('\n');

export function confirmationText(p: PendingImport): string {
  const skipped = p.skipped > 0 ? `・不正のため読み飛ばし${p.skipped}行` : '';
  return `${p.records.length}件を取り込みます（新規${p.inserts}・既存の上書き${p.updates}${skipped}）。 同じIDの顧客は上書きされます。実行しますか？`;
}

export const doneNotice = (p: PendingImport): string =>
  `${p.records.length}件を取り込みました（新規${p.inserts}・上書き${p.updates}）`;

/**
 * The record to save for an imported one. A CSV row replaces the client
 * whole except for the chart file, which a CSV cannot carry: the stored
 * per-client rewrites of an overwritten client stay.
 */
export function importedRecord(
  record: CustomerRecord,
  stored: CustomerRecord | undefined,
  fromCsv: boolean,
): CustomerRecord {
  if (!fromCsv || stored?.interpretationOverrides === undefined) return record;
  return { ...record, interpretationOverrides: stored.interpretationOverrides };
}

/** Saves every record in order; each save replaces a record of the same id. */
export async function executeImport(
  pending: PendingImport,
  register: { records(): readonly CustomerRecord[]; save(record: CustomerRecord): Promise<void> },
): Promise<void> {
  const stored = new Map(register.records().map((r) => [r.id, r]));
  for (const record of pending.records) {
    await register.save(importedRecord(record, stored.get(record.id), pending.fromCsv));
  }
}

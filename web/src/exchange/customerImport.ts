// Importing clients into the register from a CSV file or a register backup:
// read and count first, write only when the user confirms.
import type { CustomerRecord } from '../records/customer';
import type { ManySaved, MeiboState } from '../records/meiboStore';
import { BACKUP_MESSAGES, normaliseRecords } from './backup';
import { readCustomerCsv } from './csv';
import { decodeUtf8 } from './saveFile';

/** How the file's bytes were read. */
export type TextEncoding = 'utf-8' | 'shift_jis';

export const IMPORT_MESSAGES = {
  unreadableEncoding: '文字コードを読み取れません（UTF-8 または Shift_JIS のCSVを選んでください）',
  shiftJis: '文字コード Shift_JIS（Excelの「CSV（コンマ区切り）」形式）として読み込みました',
} as const;

export interface PendingImport {
  /** Every record read, in file order. */
  records: CustomerRecord[];
  /** The reasons rows were skipped, each naming its row. */
  skippedRows: string[];
  /** Indexes into `records` of rows that look like a client already registered or an earlier row of the file. */
  lookalikes: number[];
  encoding: TextEncoding;
  /** A CSV carries no chart files: the stored ones of overwritten clients are kept. */
  fromCsv: boolean;
}

/** What an import of a choice of records stores. */
export interface ImportCounts {
  records: number;
  /** Ids not in the register: clients added. */
  inserts: number;
  /** Ids in the register: clients replaced. */
  updates: number;
  /** Rows replaced by a later row of the file with the same id. */
  repeatedIds: number;
}

export type ImportReading =
  | { kind: 'pending'; pending: PendingImport }
  | { kind: 'nothing'; lines: string[] };

const looksLikeJson = (name: string, text: string) => name.toLowerCase().endsWith('.json') || /^\s*\{/.test(text);

/** UTF-8 when the bytes are valid UTF-8, else code page 932 (what Japanese Excel saves); null when neither fits. */
export function decodeImportText(bytes: ArrayBuffer | Uint8Array): { text: string; encoding: TextEncoding } | null {
  const utf8 = decodeUtf8(bytes);
  if (utf8 !== null) return { text: utf8, encoding: 'utf-8' };
  try {
    return { text: new TextDecoder('shift_jis', { fatal: true }).decode(bytes), encoding: 'shift_jis' };
  } catch {
    return null;
  }
}

/** Same name and birth data: the same person registered twice, most likely. */
const personKey = (r: CustomerRecord) => [r.name, r.birthday, r.birthtime ?? '', r.gender].join('\u0000');

/**
 * New rows that look like a registered client or an earlier row of the file,
 * under another id. A row updating a registered id is never one.
 */
function findLookalikes(records: readonly CustomerRecord[], registered: readonly CustomerRecord[]): number[] {
  const registeredIds = new Set(registered.map((r) => r.id));
  const idsOf = new Map<string, Set<string>>();
  const note = (r: CustomerRecord) => {
    const key = personKey(r);
    const ids = idsOf.get(key) ?? new Set<string>();
    ids.add(r.id);
    idsOf.set(key, ids);
  };
  registered.forEach(note);
  const found: number[] = [];
  records.forEach((r, i) => {
    const ids = idsOf.get(personKey(r));
    if (!registeredIds.has(r.id) && ids !== undefined && [...ids].some((id) => id !== r.id)) found.push(i);
    note(r);
  });
  return found;
}

/** Reads an import file against the register as it is now. Changes nothing. */
export function readImportFile(
  name: string,
  bytes: ArrayBuffer | Uint8Array,
  registered: readonly CustomerRecord[],
  at: () => number,
): ImportReading {
  const decoded = decodeImportText(bytes);
  let records: CustomerRecord[];
  let lines: string[];
  let fromCsv = false;
  if (decoded !== null && decoded.encoding === 'utf-8' && looksLikeJson(name, decoded.text)) {
    const read = readMeiboBackup(decoded.text, at);
    if ('error' in read) return { kind: 'nothing', lines: [read.error] };
    records = read.records;
    lines = read.warnings;
  } else if (name.toLowerCase().endsWith('.json')) {
    return { kind: 'nothing', lines: [BACKUP_MESSAGES.notJson] };
  } else if (decoded === null) {
    return { kind: 'nothing', lines: [IMPORT_MESSAGES.unreadableEncoding] };
  } else {
    const read = readCustomerCsv(decoded.text);
    if (!read.ok) return { kind: 'nothing', lines: [read.error] };
    records = read.records;
    lines = read.warnings;
    fromCsv = true;
  }
  if (records.length === 0) return { kind: 'nothing', lines };
  return {
    kind: 'pending',
    pending: {
      records,
      skippedRows: lines,
      lookalikes: findLookalikes(records, registered),
      encoding: decoded?.encoding ?? 'utf-8',
      fromCsv,
    },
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

/** The records an import writes: all of them, or all but the lookalikes. */
export function chosenRecords(p: PendingImport, skipLookalikes: boolean): CustomerRecord[] {
  if (!skipLookalikes || p.lookalikes.length === 0) return p.records;
  const skip = new Set(p.lookalikes);
  return p.records.filter((_, i) => !skip.has(i));
}

/** Counts what storing the records does to the register: one client per id. */
export function importCounts(records: readonly CustomerRecord[], registeredIds: ReadonlySet<string>): ImportCounts {
  const ids = new Set(records.map((r) => r.id));
  let inserts = 0;
  for (const id of ids) if (!registeredIds.has(id)) inserts++;
  return { records: ids.size, inserts, updates: ids.size - inserts, repeatedIds: records.length - ids.size };
}

export const nothingNotice = (lines: readonly string[]): string =>
  ['取り込めるデータがありませんでした。', ...lines].join('\n');

export function confirmationText(c: ImportCounts, skippedRows: number): string {
  const skipped = skippedRows > 0 ? `・不正のため読み飛ばし${skippedRows}行` : '';
  return `${c.records}件を取り込みます（新規${c.inserts}・既存の上書き${c.updates}${skipped}）。 同じIDの顧客は上書きされます。実行しますか？`;
}

export const repeatedIdsLine = (c: ImportCounts): string | null =>
  c.repeatedIds > 0 ? `同じIDの行が${c.repeatedIds}行あります（それぞれ最後の行が保存されます）` : null;

export const doneNotice = (c: ImportCounts): string => `${c.records}件を取り込みました（新規${c.inserts}・上書き${c.updates}）`;

export const interruptedNotice = (result: ManySaved, total: number): string =>
  `取り込みを中断しました: ${result.error ?? ''}（${result.saved}件を保存済み・残り${total - result.saved}件は保存されていません）`;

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

/** Saves the records in file order, in chunks of one write each; a record replaces the one of the same id. */
export function executeImport(
  records: readonly CustomerRecord[],
  fromCsv: boolean,
  register: Pick<MeiboState, 'records' | 'saveMany'>,
  onProgress?: (done: number, total: number) => void,
): Promise<ManySaved> {
  const stored = new Map(register.records.map((r) => [r.id, r]));
  return register.saveMany(
    records.map((r) => importedRecord(r, stored.get(r.id), fromCsv)),
    onProgress,
  );
}

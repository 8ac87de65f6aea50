// The client CSV: written for spreadsheets (quotes only where needed, CR LF,
// no final break) and read with every tolerance spreadsheets need.
import type { CustomerRecord, Gender } from '../records/customer';
import { newCustomerId, UNNAMED } from '../records/customerRecords';
import { now } from '../platform/clock';

export type CsvField =
  | 'id'
  | 'name'
  | 'birthday'
  | 'birthtime'
  | 'gender'
  | 'nikkan'
  | 'kakuryoku'
  | 'kanteiDates'
  | 'memo'
  | 'createdAt';

/** Each field with the header the export writes first, then the other names a reader accepts. */
export const CSV_COLUMNS: readonly { field: CsvField; headers: readonly string[] }[] = [
  { field: 'id', headers: ['id'] },
  { field: 'name', headers: ['氏名', 'name', '名前'] },
  { field: 'birthday', headers: ['生年月日', 'birthday'] },
  { field: 'birthtime', headers: ['出生時刻', 'birthtime', '時刻'] },
  { field: 'gender', headers: ['性別', 'gender'] },
  { field: 'nikkan', headers: ['日干', 'nikkan'] },
  { field: 'kakuryoku', headers: ['格局', 'kakuryoku', '格・局'] },
  { field: 'kanteiDates', headers: ['鑑定日', 'kanteidates'] },
  { field: 'memo', headers: ['メモ', 'memo'] },
  { field: 'createdAt', headers: ['登録日時', 'createdat', '登録日'] },
];

export const CSV_MESSAGES = {
  noRows: 'データ行がありません（ヘッダ行＋1行以上が必要です）',
  noHeader: 'ヘッダに「氏名」「生年月日」列が見つかりません',
} as const;

// ---- Writing --------------------------------------------------------------------------

const LIST_JOIN = '・';

// A spreadsheet runs a cell that starts with one of these as a formula (or a
// link); a leading apostrophe makes it text, and reading removes exactly that.
// Apostrophes already in front get one more, so such a name reads back whole.
const FORMULA_START = /^'*[=+\-@\t\r]/;

function quoted(value: string): string {
  const cell = FORMULA_START.test(value) ? `'${value}` : value;
  return /[",\r\n]/.test(cell) ? `"${cell.replaceAll('"', '""')}"` : cell;
}

/** A cell as the export wrote it, without the apostrophe that kept a spreadsheet from running it. */
function unneutralised(cell: string): string {
  return cell.startsWith("'") && FORMULA_START.test(cell.slice(1)) ? cell.slice(1) : cell;
}

/** ISO 8601 UTC with milliseconds; empty for an instant no date can hold. */
function isoInstant(ms: number): string {
  const date = new Date(ms);
  return Number.isNaN(date.getTime()) ? '' : date.toISOString();
}

function csvValues(r: CustomerRecord): Record<CsvField, string> {
  return {
    id: r.id,
    name: r.name,
    birthday: r.birthday,
    birthtime: r.birthtime ?? '',
    gender: r.gender === 'female' ? '女性' : '男性',
    nikkan: r.nikkan,
    kakuryoku: r.kakuryoku.join(LIST_JOIN),
    kanteiDates: r.kanteiDates.join(LIST_JOIN),
    memo: r.memo,
    createdAt: isoInstant(r.createdAt),
  };
}

/** CSV text of rows of cells: quoted where needed, CR LF between records, no final break. */
export function csvText(rows: readonly (readonly string[])[]): string {
  return rows.map((cells) => cells.map(quoted).join(',')).join('\r\n');
}

/** The CSV text of the records (without the byte-order mark, which saving adds). */
export function writeCustomerCsv(records: readonly CustomerRecord[]): string {
  return csvText([
    CSV_COLUMNS.map((c) => c.headers[0]!),
    ...records.map((r) => {
      const values = csvValues(r);
      return CSV_COLUMNS.map((c) => values[c.field]);
    }),
  ]);
}

// ---- Reading --------------------------------------------------------------------------

// Double quote, comma, CR, LF.
const isSpecial = (code: number) => code === 34 || code === 44 || code === 13 || code === 10;

/** Records of fields; quotes may open anywhere in a field, breaks are CR, LF or CR LF. */
export function parseCsv(text: string): string[][] {
  const source = text.startsWith('\uFEFF') ? text.slice(1) : text;
  const records: string[][] = [];
  let record: string[] = [];
  let field = '';
  let inQuotes = false;
  const endField = () => {
    record.push(unneutralised(field));
    field = '';
  };
  const endRecord = () => {
    endField();
    records.push(record);
    record = [];
  };
  // Runs of ordinary characters are taken as slices: one character at a
  // time costs seconds on a field of a million characters.
  const n = source.length;
  let i = 0;
  while (i < n) {
    if (inQuotes) {
      const quote = source.indexOf('"', i);
      if (quote < 0) {
        field += source.slice(i);
        break;
      }
      field += source.slice(i, quote);
      if (source[quote + 1] === '"') {
        field += '"';
        i = quote + 2;
      } else {
        inQuotes = false;
        i = quote + 1;
      }
      continue;
    }
    let j = i;
    while (j < n && !isSpecial(source.charCodeAt(j))) j++;
    field += source.slice(i, j);
    if (j >= n) break;
    const c = source[j];
    i = j + 1;
    if (c === '"') inQuotes = true;
    else if (c === ',') endField();
    else {
      if (c === '\r' && source[i] === '\n') i++;
      endRecord();
    }
  }
  if (field !== '' || record.length > 0) endRecord();
  return records.filter((r) => r.some((f) => f.trim() !== ''));
}

const aliasTable = new Map<string, CsvField>(CSV_COLUMNS.flatMap((c) => c.headers.map((h) => [h, c.field] as const)));

/** The field a header cell names, looked up lower-cased, then as it stands. */
export function headerField(cell: string): CsvField | undefined {
  const trimmed = cell.trim();
  return aliasTable.get(trimmed.toLowerCase()) ?? aliasTable.get(trimmed);
}

const BIRTHDAY = /^(\d{4})[-/年](\d{1,2})[-/月](\d{1,2})日?$/;
const BIRTHTIME = /^(\d{1,2})[:時](\d{1,2})分?$/;
// How spreadsheets write back a time they recognised: seconds added, and in
// some locales a 12-hour clock ("09:30:00 AM", "午後 11:59:00").
const SPREADSHEET_TIME = /^(午前|午後)?\s*(\d{1,2}):(\d{2}):\d{2}\s*(AM|PM)?$/i;
const LIST_SEPARATORS = /[・;|、]/;
const pad2 = (n: number) => String(n).padStart(2, '0');

export function readBirthday(text: string): string | null {
  const m = BIRTHDAY.exec(text.trim());
  if (!m) return null;
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return null;
  return `${m[1]}-${pad2(month)}-${pad2(day)}`;
}

export function readBirthtime(text: string): string | undefined {
  const trimmed = text.trim();
  const m = BIRTHTIME.exec(trimmed);
  if (m) return clockText(Number(m[1]), Number(m[2]));
  const s = SPREADSHEET_TIME.exec(trimmed);
  if (!s) return undefined;
  const [, japaneseHalf, hourText, minuteText, latinHalf] = s;
  if (japaneseHalf !== undefined && latinHalf !== undefined) return undefined;
  let hour = Number(hourText);
  const half = latinHalf?.toUpperCase() ?? (japaneseHalf === undefined ? undefined : japaneseHalf === '午前' ? 'AM' : 'PM');
  if (half !== undefined) {
    if (hour < 1 || hour > 12) return undefined;
    hour = (hour % 12) + (half === 'PM' ? 12 : 0);
  }
  return clockText(hour, Number(minuteText));
}

const clockText = (hour: number, minute: number): string | undefined =>
  hour <= 23 && minute <= 59 ? `${pad2(hour)}:${pad2(minute)}` : undefined;

const GENDERS: Record<string, Gender> = {
  男性: 'male',
  男: 'male',
  male: 'male',
  m: 'male',
  女性: 'female',
  女: 'female',
  female: 'female',
  f: 'female',
};

export function readGender(text: string): Gender | null {
  const key = text.trim().toLowerCase();
  return Object.hasOwn(GENDERS, key) ? GENDERS[key]! : null;
}

const readList = (text: string): string[] =>
  text
    .split(LIST_SEPARATORS)
    .map((p) => p.trim())
    .filter((p) => p !== '');

function readInstant(text: string): number {
  const trimmed = text.trim();
  const ms = trimmed === '' ? NaN : Date.parse(trimmed);
  return Number.isNaN(ms) ? now() : ms;
}

export type CsvReading = { ok: true; records: CustomerRecord[]; warnings: string[] } | { ok: false; error: string };

/** Client records of a CSV text, with one warning per skipped row. Changes nothing. */
export function readCustomerCsv(text: string): CsvReading {
  const rows = parseCsv(text);
  if (rows.length < 2) return { ok: false, error: CSV_MESSAGES.noRows };
  const columns = new Map<CsvField, number>();
  rows[0]!.forEach((cell, index) => {
    const field = headerField(cell);
    if (field !== undefined && !columns.has(field)) columns.set(field, index);
  });
  if (!columns.has('name') || !columns.has('birthday')) return { ok: false, error: CSV_MESSAGES.noHeader };

  const records: CustomerRecord[] = [];
  const warnings: string[] = [];
  rows.slice(1).forEach((row, i) => {
    const cell = (field: CsvField): string => {
      const at = columns.get(field);
      return at === undefined ? '' : (row[at] ?? '');
    };
    const name = cell('name').trim();
    const birthday = readBirthday(cell('birthday'));
    const gender = readGender(cell('gender'));
    if (birthday === null || gender === null) {
      warnings.push(`${i + 2}行目: 生年月日または性別が不正のため読み飛ばしました（${name === '' ? '無名' : name}）`);
      return;
    }
    const record: CustomerRecord = {
      id: cell('id').trim() || newCustomerId(),
      name: name === '' ? UNNAMED : name,
      birthday,
      gender,
      createdAt: readInstant(cell('createdAt')),
      nikkan: cell('nikkan').trim(),
      kakuryoku: readList(cell('kakuryoku')),
      kanteiDates: readList(cell('kanteiDates')),
      memo: cell('memo'),
    };
    const birthtime = readBirthtime(cell('birthtime'));
    if (birthtime !== undefined) record.birthtime = birthtime;
    records.push(record);
  });
  return { ok: true, records, warnings };
}

// Filtering and sorting of clients, shared by the quick register and the
// client table. Everything reads the cached tags; no chart is computed here.
import type { CustomerRecord } from '../../records/customer';
import { schoolTagsOf } from '../../records/customerRecords';

export interface CustomerFilter {
  query: string;
  /** A stem glyph, or "" for all. */
  nikkan: string;
  onlyKakuryoku: boolean;
  schoolId: string;
}

/** Full-width ASCII (U+FF01–U+FF5E) to half-width. */
export const foldFullWidth = (text: string): string =>
  text.replace(/[\uFF01-\uFF5E]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));

const withoutLeadingZero = (part: string): string => String(Number(part));

/** A query read once for matching against consultation dates. */
interface DateQuery {
  parts: string[];
  hasSeparator: boolean;
}

const readDateQuery = (query: string): DateQuery => ({
  parts: query.replace(/[年月日\-.]/g, '/').split('/').filter((p) => p !== ''),
  hasSeparator: /[/\-.年月日]/.test(query),
});

/** A stored date split once: year, month and day as stored and without a leading zero. */
type SplitDate = readonly [y: string, mm: string, m: string, dd: string, d: string] | null;

function splitDate(date: string): SplitDate {
  const ymd = date.split('-');
  if (ymd.length !== 3) return null;
  const [y, mm, dd] = ymd as [string, string, string];
  return [y, mm, withoutLeadingZero(mm), dd, withoutLeadingZero(dd)];
}

function matchesDate({ parts, hasSeparator }: DateQuery, date: SplitDate): boolean {
  if (date === null) return false;
  const [y, mm, m, dd, d] = date;
  const month = (a: string) => a === mm || a === m;
  const day = (a: string) => a === dd || a === d;
  const [a, b, c] = parts;
  if (a === undefined) return false;
  if (c !== undefined) return parts.length === 3 && a === y && month(b!) && day(c);
  if (b !== undefined) return a.length === 4 ? a === y && month(b) : month(a) && day(b);
  if (a.length === 4) return a === y;
  if (a === '0') return false;
  return hasSeparator ? month(a) : month(a) || day(a);
}

/** Whether a query names a consultation date (Y-M-D as stored); the rules read dates as people type them. */
export const matchesConsultationDate = (query: string, date: string): boolean =>
  matchesDate(readDateQuery(query), splitDate(date));

// Records are values: what the query is matched against is worked out once per record.
interface Searchable {
  record: CustomerRecord;
  name: string;
  memo: string;
  dates: SplitDate[];
}
const searchable = new WeakMap<CustomerRecord, Searchable>();
function searchableOf(record: CustomerRecord): Searchable {
  let entry = searchable.get(record);
  if (!entry) {
    const { name, memo, kanteiDates } = record;
    entry = { record, name: name.toLowerCase(), memo: memo.toLowerCase(), dates: kanteiDates.map(splitDate) };
    searchable.set(record, entry);
  }
  return entry;
}

// The register's list is replaced on every change, never changed in place, and
// so is every sorted copy of it: each list gets its records' search texts once,
// and a keystroke only walks that plain array.
const searchIndexOf = new WeakMap<readonly CustomerRecord[], readonly Searchable[]>();
function searchIndex(list: readonly CustomerRecord[]): readonly Searchable[] {
  let index = searchIndexOf.get(list);
  if (!index) {
    index = list.map(searchableOf);
    searchIndexOf.set(list, index);
  }
  return index;
}

const registrationOrderOf = new WeakMap<readonly CustomerRecord[], readonly CustomerRecord[]>();
/** The records newest registration first, the order every view starts from (worked out once per version). */
export function byRegistration(records: readonly CustomerRecord[]): readonly CustomerRecord[] {
  let ordered = registrationOrderOf.get(records);
  if (!ordered) {
    ordered = [...records].sort((a, b) => b.createdAt - a.createdAt);
    registrationOrderOf.set(records, ordered);
  }
  return ordered;
}

/**
 * The records of an ordered list that pass, in the list's order. Views sort
 * once per version and order and filter that per keystroke: filtering keeps
 * the order, so the result equals sorting the filtered records.
 */
export function filterInOrder(list: readonly CustomerRecord[], filter: CustomerFilter): CustomerRecord[] {
  const query = foldFullWidth(filter.query.trim().toLowerCase());
  const dateQuery = readDateQuery(query);
  // Dates are digits: a query without any never names one.
  const mayNameDate = /\d/.test(query);
  const byTags = filter.nikkan !== '' || filter.onlyKakuryoku;
  const passed: CustomerRecord[] = [];
  for (const entry of searchIndex(list)) {
    if (byTags) {
      const tags = schoolTagsOf(entry.record, filter.schoolId);
      if (filter.nikkan !== '' && tags.nikkan !== filter.nikkan) continue;
      if (filter.onlyKakuryoku && tags.kakuryoku.length === 0) continue;
    }
    if (
      query === '' ||
      entry.name.includes(query) ||
      entry.memo.includes(query) ||
      (mayNameDate && entry.dates.some((d) => matchesDate(dateQuery, d)))
    ) {
      passed.push(entry.record);
    }
  }
  return passed;
}

/** The records that pass, newest registration first. */
export const filterCustomers = (records: readonly CustomerRecord[], filter: CustomerFilter): CustomerRecord[] =>
  filterInOrder(byRegistration(records), filter);

// ---- Quick register ------------------------------------------------------------------

export const QUICK_SORTS = [
  { id: 'newest', label: '並び: 登録が新しい順' },
  { id: 'oldest', label: '並び: 登録が古い順' },
  { id: 'name', label: '並び: 名前順' },
  { id: 'lastKantei', label: '並び: 最終鑑定日順' },
] as const;
export type QuickSort = (typeof QUICK_SORTS)[number]['id'];

const japanese = new Intl.Collator('ja');
const lastDate = (r: CustomerRecord): string | undefined => r.kanteiDates.at(-1);

/** The quick register's order of already filtered records. */
export function sortQuick(records: readonly CustomerRecord[], sort: QuickSort): CustomerRecord[] {
  const list = [...records];
  switch (sort) {
    case 'newest':
      return list.sort((a, b) => b.createdAt - a.createdAt);
    case 'oldest':
      return list.sort((a, b) => a.createdAt - b.createdAt);
    case 'name':
      return list.sort((a, b) => japanese.compare(a.name, b.name));
    case 'lastKantei':
      return list.sort((a, b) => {
        const x = lastDate(a);
        const y = lastDate(b);
        if (x !== y) {
          if (x === undefined) return 1;
          if (y === undefined) return -1;
          if (x !== y) return x < y ? 1 : -1;
        }
        return b.createdAt - a.createdAt;
      });
  }
}

// ---- Client table ----------------------------------------------------------------------

export const TABLE_SORT_KEYS = [
  'name',
  'birthday',
  'gender',
  'nikkan',
  'kakuryoku',
  'kanteiCount',
  'lastKantei',
  'createdAt',
] as const;
export type TableSortKey = (typeof TABLE_SORT_KEYS)[number];
export interface TableSort {
  key: TableSortKey;
  dir: 'asc' | 'desc';
}

const STEM_ORDER = '甲乙丙丁戊己庚辛壬癸';

function tableValue(r: CustomerRecord, key: TableSortKey, schoolId: string): string | number {
  switch (key) {
    case 'name':
      return r.name;
    case 'birthday':
      return r.birthday;
    case 'gender':
      return r.gender;
    case 'nikkan': {
      const stem = schoolTagsOf(r, schoolId).nikkan;
      return stem === '' ? -1 : STEM_ORDER.indexOf(stem);
    }
    case 'kakuryoku':
      return schoolTagsOf(r, schoolId).kakuryoku.length;
    case 'kanteiCount':
      return r.kanteiDates.length;
    case 'lastKantei':
      return lastDate(r) ?? '';
    case 'createdAt':
      return r.createdAt;
  }
}

/** The table's order: by the column's value (text by code units), ties keep the given order. */
export function sortTable(records: readonly CustomerRecord[], sort: TableSort, schoolId: string): CustomerRecord[] {
  const sign = sort.dir === 'asc' ? 1 : -1;
  const keyed = records.map((r) => ({ r, v: tableValue(r, sort.key, schoolId) }));
  keyed.sort((a, b) => (a.v === b.v ? 0 : a.v < b.v ? -sign : sign));
  return keyed.map((k) => k.r);
}

/** Pressing a header: its column ascending, or the current column reversed. */
export const nextSort = (current: TableSort, key: TableSortKey): TableSort =>
  current.key === key ? { key, dir: current.dir === 'asc' ? 'desc' : 'asc' } : { key, dir: 'asc' };

// ---- Windowed rows ------------------------------------------------------------------------

export const ROW_HEIGHT = 44;
export const OVERSCAN = 8;

/** The rows to draw for a scroll offset and area height: [from, to) with the spacer heights. */
export function rowWindow(count: number, scrollTop: number, height: number) {
  const from = Math.max(0, Math.floor(scrollTop / ROW_HEIGHT) - OVERSCAN);
  const to = Math.max(from, Math.min(count, Math.ceil((scrollTop + height) / ROW_HEIGHT) + OVERSCAN));
  return { from, to, above: from * ROW_HEIGHT, below: (count - to) * ROW_HEIGHT };
}

// Mapping between client records and rows of the `customers` table. Reading is
// tolerant: rows written by older versions or edited by hand still read.
import type { CustomerRecord, SchoolTags } from './customer';
import type { SqlRow, SqlValue } from '../platform/sql';

/** Column order of `customers`; the row values follow it. */
export const CUSTOMER_COLUMNS = [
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
] as const;

/** The twelve values of a record, in column order. JSON is compact, non-ASCII kept. */
export function customerToRow(record: CustomerRecord): SqlValue[] {
  // Records copied from the object store may lack members a current record always has.
  const stored = record as Partial<CustomerRecord> & Pick<CustomerRecord, 'id'>;
  return [
    stored.id,
    stored.name ?? null,
    stored.birthday ?? null,
    stored.birthtime ?? null,
    stored.gender ?? null,
    stored.createdAt ?? null,
    stored.nikkan ?? null,
    JSON.stringify(stored.kakuryoku ?? []),
    JSON.stringify(stored.kanteiDates ?? []),
    stored.memo ?? '',
    JSON.stringify(stored.cachedTags ?? {}),
    JSON.stringify(stored.interpretationOverrides ?? {}),
  ];
}

function text(value: unknown): string {
  if (typeof value === 'string') return value;
  return value === null || value === undefined ? '' : String(value);
}

function parseJson(value: unknown): unknown {
  if (typeof value !== 'string' || value === '') return undefined;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return undefined;
  }
}

/** A JSON array of strings; anything else (or a non-string element) is dropped. */
export function readStringList(value: unknown): string[] {
  const parsed = parseJson(value);
  return Array.isArray(parsed) ? parsed.filter((item): item is string => typeof item === 'string') : [];
}

/** A JSON object with at least one member, or undefined. */
function readObject(value: unknown): Record<string, unknown> | undefined {
  const parsed = parseJson(value);
  if (typeof parsed !== 'object' || parsed === null || Array.isArray(parsed)) return undefined;
  return Object.keys(parsed).length > 0 ? (parsed as Record<string, unknown>) : undefined;
}

function readOverrides(value: unknown): Record<string, string> | undefined {
  const parsed = readObject(value);
  if (!parsed) return undefined;
  const overrides: Record<string, string> = {};
  let any = false;
  for (const [key, item] of Object.entries(parsed)) {
    if (typeof item === 'string' && item !== '') {
      overrides[key] = item;
      any = true;
    }
  }
  return any ? overrides : undefined;
}

export function rowToCustomer(row: SqlRow): CustomerRecord {
  const createdAt = row['created_at'];
  const record: CustomerRecord = {
    id: text(row['id']),
    name: text(row['name']),
    birthday: text(row['birthday']),
    gender: row['gender'] === 'female' ? 'female' : 'male',
    createdAt: typeof createdAt === 'number' ? createdAt : Number(createdAt),
    nikkan: text(row['nikkan']),
    kakuryoku: readStringList(row['kakuryoku']),
    kanteiDates: readStringList(row['kantei_dates']),
    memo: text(row['memo']),
  };
  const birthtime = row['birthtime'];
  if (birthtime !== null && birthtime !== undefined) record.birthtime = text(birthtime);
  const cachedTags = readObject(row['cached_tags']);
  if (cachedTags) record.cachedTags = cachedTags as Record<string, SchoolTags>;
  const overrides = readOverrides(row['interp_overrides']);
  if (overrides) record.interpretationOverrides = overrides;
  return record;
}

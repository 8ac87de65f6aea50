// Plain functions over client records: creating one from the chart on screen,
// its chart input, and the per-school tag cache.
import { call, defaultSchoolId, schools, stemGlyph } from '../core/core';
import type { ChartInput, Meishiki } from '../core/records';
import { now, todayInJapan } from '../platform/clock';
import type { CustomerRecord, SchoolTags } from './customer';
import { randomUuid } from './uuid';

export const UNNAMED = '（無名）';
export const NAME_LIMIT = 100;

const pad2 = (n: number): string => String(n).padStart(2, '0');

/** YYYY-MM-DD of a civil date. */
export function isoDate(date: { year: number; month: number; day: number }): string {
  return `${String(date.year).padStart(4, '0')}-${pad2(date.month)}-${pad2(date.day)}`;
}

/** Today's date in Japan as YYYY-MM-DD. */
export const todayText = (): string => isoDate(todayInJapan());

/** A new client id: a version-4 UUID, or "id-<base-36 time>-<8 random base-36>". */
export function newCustomerId(): string {
  const uuid = randomUuid();
  if (uuid !== null) return uuid;
  let tail = '';
  while (tail.length < 8) tail += Math.floor(Math.random() * 36).toString(36);
  return `id-${now().toString(36)}-${tail}`;
}

/** The name a registration stores: the box, else the chart's name; trimmed, cut, never empty. */
export function registerName(boxText: string, inputName: string): string {
  const chosen = boxText !== '' ? boxText : inputName;
  // Code points, so that a surrogate pair is never cut in half.
  const cut = [...chosen.trim()].slice(0, NAME_LIMIT).join('');
  return cut === '' ? UNNAMED : cut;
}

/** A name typed over a stored one: trimmed and cut, or null when nothing is left. */
export function editedName(text: string): string | null {
  const cut = [...text.trim()].slice(0, NAME_LIMIT).join('');
  return cut === '' ? null : cut;
}

/** A new record of the chart on screen, registered now with today's consultation. */
export function newCustomerRecord(meishiki: Meishiki, name: string): CustomerRecord {
  const { input } = meishiki;
  const record: CustomerRecord = {
    id: newCustomerId(),
    name,
    birthday: isoDate(input.date),
    gender: input.gender,
    createdAt: now(),
    nikkan: stemGlyph(meishiki.insen.pillars.day.kan),
    kakuryoku: meishiki.kakukyoku.map((k) => k.name),
    kanteiDates: [todayText()],
    memo: '',
  };
  if (input.time) record.birthtime = `${pad2(input.time.hour)}:${pad2(input.time.minute)}`;
  return record;
}

const wholeNumber = (part: string): number => {
  const n = Number(part);
  return Number.isInteger(n) ? n : 0;
};

/** The chart input of a record. Malformed parts give 0, which the core refuses with its message. */
export function recordToInput(record: CustomerRecord): ChartInput {
  const [year, month, day] = record.birthday.split('-').map(wholeNumber);
  const input: ChartInput = {
    date: { year: year ?? 0, month: month ?? 0, day: day ?? 0 },
    gender: record.gender,
    name: record.name === UNNAMED ? '' : record.name,
  };
  if (record.birthtime !== undefined && record.birthtime !== '') {
    const [hour, minute] = record.birthtime.split(':').map(wholeNumber);
    input.time = { hour: hour ?? 0, minute: minute ?? 0 };
  }
  return input;
}

/** The tags to show for a record under a school: the cached entry when it holds a stem, else the record's own. */
export function schoolTagsOf(record: CustomerRecord, schoolId: string): SchoolTags {
  const cached = record.cachedTags?.[schoolId];
  if (cached && cached.nikkan !== '') return cached;
  return { nikkan: record.nikkan, kakuryoku: record.kakuryoku };
}

/** The tags of chart inputs under every school of the registry: one map school id → tags per input. */
export type TagComputer = (inputs: readonly ChartInput[]) => Record<string, SchoolTags>[];

/** The tags computed by the core in one call for all inputs ({"", []} where a chart cannot be computed). */
export const coreTags: TagComputer = (inputs) => {
  const answer = call('schoolTags', { inputs: [...inputs] });
  // Only a malformed request fails as a whole; the caller reports it.
  if (!answer.ok) throw new Error(answer.error);
  return answer.value.tags;
};

/** The ids of the school registry, in its order. */
export const registrySchoolIds = (): string[] => schools().map((s) => s.id);

/** True when the cache has an entry for every school of the registry. */
export function tagsComplete(record: CustomerRecord, schoolIds: readonly string[]): boolean {
  const cached = record.cachedTags;
  return cached !== undefined && schoolIds.every((id) => Object.hasOwn(cached, id));
}

/**
 * The records with complete tag caches: those not complete get theirs
 * computed afresh under every school in registry order (one core call for
 * all of them); a record's own stem and patterns follow the default school's
 * entry when that chart could be computed. Complete records come back as they are.
 */
export function withCompleteTags(
  records: readonly CustomerRecord[],
  schoolIds: readonly string[],
  computeTags: TagComputer,
): CustomerRecord[] {
  const incomplete = records.filter((r) => !tagsComplete(r, schoolIds));
  if (incomplete.length === 0) return [...records];
  const computed = computeTags(incomplete.map(recordToInput));
  const defaultId = defaultSchoolId();
  let next = 0;
  return records.map((record) => {
    if (tagsComplete(record, schoolIds)) return record;
    const cachedTags = computed[next++] ?? {};
    const completed: CustomerRecord = { ...record, cachedTags };
    const standard = cachedTags[defaultId];
    if (standard && standard.nikkan !== '') {
      completed.nikkan = standard.nikkan;
      completed.kakuryoku = standard.kakuryoku;
    }
    return completed;
  });
}

// The two JSON backups (the register alone, and everything) and reading a
// file for restore: every check is made and every warning collected before
// anything is changed.
import type { CustomerRecord } from '../records/customer';
import { newCustomerId } from '../records/customerRecords';
import type { PersistedSettings } from '../records/settingsStore';
import { ageDisplayModes } from '../core/core';
import { PDF_THEMES } from '../records/settingsTables';
import type { Tone } from '../records/settingsTables';
import type { TextMap } from '../records/storageBackend';

export const BACKUP_MESSAGES = {
  notJson: 'JSONの解析に失敗しました',
  notObject: 'バックアップファイルの形式が不正です',
  notHoshido: 'HOSHIDOのバックアップファイルではありません',
  notMeiboBackup: 'HOSHIDOの名簿バックアップ（JSON）ではありません',
  notList: '顧客データが配列ではありません',
} as const;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const texts = (v: unknown): string[] => (Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : []);

/** ISO 8601 UTC with milliseconds. */
const iso = (ms: number) => new Date(ms).toISOString();
// Two-space indentation, LF, no final break.
const document = (value: unknown) => JSON.stringify(value, null, 2);

export function meiboBackupText(records: readonly CustomerRecord[], exportedAt: number): string {
  return document({ app: 'hoshido', kind: 'meibo-backup', version: 1, exportedAt: iso(exportedAt), records });
}

export interface FullBackupContent {
  customers: readonly CustomerRecord[];
  dictionary: TextMap;
  fortune: PersistedSettings;
  tone: Tone;
}

export function fullBackupText(content: FullBackupContent, exportedAt: number): string {
  return document({
    app: 'hoshido',
    kind: 'full-backup',
    version: 1,
    exportedAt: iso(exportedAt),
    customers: content.customers,
    dictionary: content.dictionary,
    settings: { fortune: content.fortune, tone: content.tone },
  });
}

// ---- Client records of a file -------------------------------------------------------------

/** An instant a date can hold (the CSV and the report write it as a date). */
const isInstant = (v: unknown): v is number => typeof v === 'number' && !Number.isNaN(new Date(v).getTime());

/** Client records of a file's list, with a warning per element skipped. Tags are dropped, so saving recomputes them. */
export function normaliseRecords(value: unknown, at: () => number): { records: CustomerRecord[]; warnings: string[] } {
  if (!Array.isArray(value)) return { records: [], warnings: [BACKUP_MESSAGES.notList] };
  const records: CustomerRecord[] = [];
  const warnings: string[] = [];
  value.forEach((element: unknown, i) => {
    const e = isObject(element) ? element : {};
    const { name, birthday, gender } = e;
    if (typeof name !== 'string' || typeof birthday !== 'string' || (gender !== 'male' && gender !== 'female')) {
      warnings.push(`${i + 1}件目: 必須項目が欠けているため読み飛ばしました`);
      return;
    }
    const record: CustomerRecord = {
      id: typeof e.id === 'string' && e.id !== '' ? e.id : newCustomerId(),
      name,
      birthday,
      gender,
      createdAt: isInstant(e.createdAt) ? e.createdAt : at(),
      nikkan: typeof e.nikkan === 'string' ? e.nikkan : '',
      kakuryoku: texts(e.kakuryoku),
      kanteiDates: texts(e.kanteiDates),
      memo: typeof e.memo === 'string' ? e.memo : '',
    };
    if (typeof e.birthtime === 'string') record.birthtime = e.birthtime;
    if (isObject(e.interpretationOverrides)) {
      const kept = Object.entries(e.interpretationOverrides).filter(
        (entry): entry is [string, string] => typeof entry[1] === 'string' && entry[1] !== '',
      );
      if (kept.length > 0) record.interpretationOverrides = Object.fromEntries(kept);
    }
    records.push(record);
  });
  return { records, warnings };
}

// ---- Settings of a full backup -------------------------------------------------------------

type Check = (value: unknown) => { accepted: false } | { accepted: true; value: unknown; dropped: number };

const accept = (value: unknown, dropped = 0) => ({ accepted: true as const, value, dropped });
const refuse = { accepted: false as const };

function objectMembers(keep: (v: unknown) => unknown | undefined): Check {
  return (value) => {
    if (!isObject(value)) return refuse;
    // Built from entries: a member named "__proto__" stays a member.
    const kept: [string, unknown][] = [];
    for (const [key, member] of Object.entries(value)) {
      const taken = keep(member);
      if (taken !== undefined) kept.push([key, taken]);
    }
    return accept(Object.fromEntries(kept), Object.keys(value).length - kept.length);
  };
}

const oneOf = (ids: readonly string[]): Check => (value) =>
  typeof value === 'string' && ids.includes(value) ? accept(value) : refuse;

const booleans = objectMembers((v) => (typeof v === 'boolean' ? v : undefined));

const SECTION_TARGETS = ['kantei', 'sogo', 'aisho'];
function isCustomSection(v: unknown): boolean {
  return (
    isObject(v) &&
    typeof v.id === 'string' &&
    typeof v.title === 'string' &&
    typeof v.content === 'string' &&
    typeof v.target === 'string' &&
    SECTION_TARGETS.includes(v.target) &&
    typeof v.isEnabled === 'boolean'
  );
}

/** The checks of the eleven persisted settings fields, in their saved order. */
export const FORTUNE_CHECKS: Record<keyof PersistedSettings, Check> = {
  outputSettings: booleans,
  customTexts: objectMembers((v) => {
    if (Array.isArray(v)) return v.every((x) => typeof x === 'string') ? v : undefined;
    if (typeof v === 'string' && v !== '') return v.split('\n').filter((line) => line.trim() !== '');
    return undefined;
  }),
  pdfTheme: oneOf(PDF_THEMES.map((t) => t.id)),
  appTheme: oneOf(['dark', 'light']),
  appZoom: (v) => (typeof v === 'number' && Number.isFinite(v) ? accept(v) : refuse),
  printPages: booleans,
  printSections: booleans,
  aishoLayoutId: (v) => (typeof v === 'string' && v !== '' ? accept(v) : refuse),
  ageDisplayMode: oneOf(ageDisplayModes().map((m) => m.id)),
  labelOverrides: objectMembers((v) => (typeof v === 'string' ? v : undefined)),
  customSections: (v) => {
    if (!Array.isArray(v)) return refuse;
    const kept = v.filter(isCustomSection).map((s: Record<string, unknown>) => ({
      id: s.id,
      target: s.target,
      title: s.title,
      content: s.content,
      isEnabled: s.isEnabled,
    }));
    return accept(kept, v.length - kept.length);
  },
};

export function readFortune(value: unknown): { fortune: Partial<PersistedSettings> | null; warnings: string[] } {
  if (!isObject(value)) return { fortune: null, warnings: [] };
  const fortune: Record<keyof PersistedSettings | string, unknown> = {};
  const warnings: string[] = [];
  for (const [field, check] of Object.entries(FORTUNE_CHECKS)) {
    if (!Object.hasOwn(value, field)) continue;
    const result = check(value[field]);
    if (!result.accepted) {
      warnings.push(`設定「${field}」は形式が不正のため現在の値を維持します`);
      continue;
    }
    fortune[field] = result.value;
    if (result.dropped > 0) warnings.push(`設定「${field}」の不正な${result.dropped}件を読み飛ばしました`);
  }
  return { fortune: Object.keys(fortune).length > 0 ? (fortune as Partial<PersistedSettings>) : null, warnings };
}

// ---- Reading a file for restore ----------------------------------------------------------------

export interface RestoreData {
  customers: CustomerRecord[];
  dictionary: TextMap;
  fortune: Partial<PersistedSettings> | null;
  tone: Tone | null;
  warnings: string[];
}

export type RestoreReading = { ok: true; data: RestoreData } | { ok: false; errors: string[] };

const TONES: readonly string[] = ['standard', 'assertive', 'gentle'];

function readDictionary(value: unknown, warnings: string[]): TextMap {
  if (!isObject(value)) return {};
  const kept: [string, string[]][] = [];
  for (const [id, paragraphs] of Object.entries(value)) {
    if (Array.isArray(paragraphs) && paragraphs.length > 0 && paragraphs.every((p) => typeof p === 'string')) {
      kept.push([id, paragraphs as string[]]);
    } else {
      warnings.push(`辞書「${id}」は形式が不正のため読み飛ばしました`);
    }
  }
  return Object.fromEntries(kept);
}

/** What a backup file would restore, or why it cannot. Changes nothing. */
export function readRestoreFile(text: string, at: () => number): RestoreReading {
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { ok: false, errors: [BACKUP_MESSAGES.notJson] };
  }
  if (!isObject(parsed)) return { ok: false, errors: [BACKUP_MESSAGES.notObject] };
  if (parsed.kind === 'meibo-backup') {
    const { records, warnings } = normaliseRecords(parsed.records, at);
    return { ok: true, data: { customers: records, dictionary: {}, fortune: null, tone: null, warnings } };
  }
  if (parsed.kind !== 'full-backup' || parsed.app !== 'hoshido') return { ok: false, errors: [BACKUP_MESSAGES.notHoshido] };

  const { records, warnings } = normaliseRecords(parsed.customers ?? [], at);
  const dictionary = readDictionary(parsed.dictionary, warnings);
  const settings = isObject(parsed.settings) ? parsed.settings : {};
  const fortune = readFortune(settings.fortune);
  warnings.push(...fortune.warnings);
  const tone = typeof settings.tone === 'string' && TONES.includes(settings.tone) ? (settings.tone as Tone) : null;
  return { ok: true, data: { customers: records, dictionary, fortune: fortune.fortune, tone, warnings } };
}

/** The confirmation summary of restore data. */
export function restoreSummary(data: RestoreData): string {
  return (
    `顧客 ${data.customers.length}件` +
    `・辞書 ${Object.keys(data.dictionary).length}項目` +
    `・設定 ${data.fortune !== null ? 'あり' : 'なし'}` +
    `・文体 ${data.tone !== null ? 'あり' : 'なし'}`
  );
}

/** The status's second line when something was skipped. */
export function skippedLine(warnings: readonly string[]): string | null {
  if (warnings.length === 0) return null;
  const more = warnings.length > 3 ? ` ほか${warnings.length - 3}件` : '';
  return `読み飛ばし: ${warnings.slice(0, 3).join(' ／ ')}${more}`;
}

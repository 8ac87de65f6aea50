// Loads the WebAssembly core once per page and offers typed wrappers. All
// calls after loading are synchronous. Requests go in as JSON text and
// records come back as JSON text, parsed here once with JSON.parse; a failing
// call gives the user's message as { ok: false, error }.
import createHoshidoCore, { type HoshidoCoreModule, type HoshidoCoreOptions } from '@core-wasm';
import type {
  AgeDisplayMode,
  ChartBundle,
  ChartInput,
  ChartResult,
  CivilDate,
  CatalogueEntry,
  CompatibilityResult,
  CycleTables,
  FamilyResult,
  FortuneRowWithHeadline,
  HundredYearRow,
  Kanshi,
  KanshiWithLabel,
  ModuleView,
  MonthCalendar,
  PieSlice,
  RelationMode,
  School,
  TermDefinition,
  TermPair,
  TextVocabulary,
  ToneId,
} from './records';
import { todayInJapan } from '../platform/clock';

export type { TermDefinition, TextVocabulary } from './records';

/** The core's functions that answer with JSON text. */
export type CoreBinding =
  | 'kanshi'
  | 'schools'
  | 'cycleTables'
  | 'installTextBundle'
  | 'textCatalogue'
  | 'textVocabulary'
  | 'resolvePassage'
  | 'termPairs'
  | 'applyTermsToList'
  | 'chartBundle'
  | 'diagnosisModules'
  | 'compatibility'
  | 'monthCalendar'
  | 'fortuneRows'
  | 'hundredYearRows'
  | 'family'
  | 'pieSlices'
  | 'ageDisplayModes';

export type CoreResult<T> = { ok: true; value: T } | { ok: false; error: string };

/** Passage id → the user's paragraphs. */
export type TextOverrides = Record<string, string[]>;

let loading: Promise<HoshidoCoreModule> | undefined;
let loaded: HoshidoCoreModule | undefined;

/** Starts (once) and awaits the core. Options matter only on the first call. */
export function loadCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule> {
  loading ??= createHoshidoCore(options).then(
    (module) => {
      loaded = module;
      exposeForDebugging();
      return module;
    },
    (err: unknown) => {
      loading = undefined; // a later call tries again
      throw err;
    },
  );
  return loading;
}

/** The loaded core; callers run only after `loadCore` has resolved. */
export function core(): HoshidoCoreModule {
  if (!loaded) throw new Error('core not loaded');
  return loaded;
}

// ---- Checking (tests and debugging only) ------------------------------------------

/** Looks at a parsed record of a binding and throws when it has the wrong shape. */
export type RecordCheck = (binding: CoreBinding, value: unknown) => void;
let check: RecordCheck | undefined;

/**
 * Installs a check run on every parsed answer (or removes it with undefined).
 * The page never installs one: its path is JSON.parse alone.
 */
export function checkCoreRecords(next: RecordCheck | undefined): void {
  check = next;
}

function parsed<T>(binding: CoreBinding, json: string): T {
  const value: unknown = JSON.parse(json);
  check?.(binding, value);
  return value as T;
}

function result<T, K extends string>(binding: CoreBinding, json: string, key: K): CoreResult<T> {
  const value = parsed<Record<K, T> & { error?: string }>(binding, json);
  return key in value ? { ok: true, value: value[key] } : { ok: false, error: value.error ?? '' };
}

// A page started with the global flag __HOSHIDO_DEBUG_CORE__ set gets the core
// and these wrappers as __HOSHIDO_CORE__ (for the browser benchmarks).
function exposeForDebugging(): void {
  const scope = globalThis as { __HOSHIDO_DEBUG_CORE__?: unknown; __HOSHIDO_CORE__?: unknown };
  if (scope.__HOSHIDO_DEBUG_CORE__ !== true) return;
  scope.__HOSHIDO_CORE__ = {
    module: loaded,
    buildChartBundle,
    installTextBundle,
    fortuneRows,
    monthCalendar,
  };
}

// ---- Cycle, schools, ages -----------------------------------------------------------

export function dayPillar(year: number, month: number, day: number): KanshiWithLabel {
  const c = core();
  return parsed('kanshi', c.kanshi(c.dayKanshiIndex(year, month, day)));
}

export function coreVersion(): string {
  return core().coreVersion();
}

let schoolList: School[] | undefined;
export function schools(): School[] {
  schoolList ??= parsed<School[]>('schools', core().schools());
  return schoolList;
}

let cycle: CycleTables | undefined;
/** Glyph, element and yin-yang of the ten stems and twelve branches, from the core's own tables. */
export function cycleTables(): CycleTables {
  cycle ??= parsed<CycleTables>('cycleTables', core().cycleTables());
  return cycle;
}

export const stemGlyph = (kan: number): string => cycleTables().stems[kan]?.glyph ?? '';
export const branchGlyph = (shi: number): string => cycleTables().branches[shi]?.glyph ?? '';
export const kanshiLabel = (k: Kanshi): string => stemGlyph(k.kan) + branchGlyph(k.shi);

let ageModeList: AgeDisplayMode[] | undefined;
/** The three age display modes, the default ("man-nenrei") first. */
export function ageDisplayModes(): AgeDisplayMode[] {
  ageModeList ??= parsed<AgeDisplayMode[]>('ageDisplayModes', core().ageDisplayModes());
  return ageModeList;
}

/** The age shown for a year; an unknown mode counts as "man-nenrei". */
export function ageOf(year: number, birthYear: number, setsunen: number, mode: string): number {
  return core().ageOf(year, birthYear, setsunen, mode);
}

// ---- Chart bundle -------------------------------------------------------------------

export function buildChartBundle(
  input: ChartInput,
  schoolId: string,
  textOverrides: TextOverrides,
  tone: string,
  today: CivilDate = todayInJapan(),
): ChartResult {
  const request = { input, schoolId, textOverrides, tone, today };
  const answer = result<ChartBundle, 'bundle'>(
    'chartBundle',
    core().chartBundle(JSON.stringify(request)),
    'bundle',
  );
  return answer.ok ? { bundle: answer.value, error: null } : { bundle: null, error: answer.error };
}

// ---- Texts ----------------------------------------------------------------------------

/** Installs the decrypted text bundle into the core's text tables. */
export function installTextBundle(bundleText: string): { ok: true } | { ok: false; error: string } {
  const answer = parsed<{ ok?: boolean; error?: string }>(
    'installTextBundle',
    core().installTextBundle(bundleText),
  );
  return answer.ok ? { ok: true } : { ok: false, error: answer.error ?? '' };
}

let vocabulary: TextVocabulary | undefined;
/** Tones, catalogue categories, places, term definitions, module definitions and relation modes. */
export function textVocabulary(): TextVocabulary {
  vocabulary ??= parsed<TextVocabulary>('textVocabulary', core().textVocabulary());
  return vocabulary;
}

export function termDefinitions(): TermDefinition[] {
  return textVocabulary().termDefinitions;
}

/** Every installed passage in catalogue order (read again after each installation). */
export function textCatalogue(): CatalogueEntry[] {
  return parsed('textCatalogue', core().textCatalogue());
}

/** The paragraphs of a passage: the user's rewrite, the tone's variant or the default. */
export function resolvePassage(
  id: string,
  overrides: TextOverrides = {},
  tone: ToneId = 'standard',
): string[] {
  const answer = parsed<string[] | { error: string }>(
    'resolvePassage',
    core().resolvePassage(JSON.stringify({ id, overrides, tone })),
  );
  return Array.isArray(answer) ? answer : [];
}

/** Replacement pairs, longest first, for the user's term names ({term key: name}). */
export function termPairs(labelOverrides: Record<string, string>): TermPair[] {
  return parsed('termPairs', core().termPairs(JSON.stringify(labelOverrides)));
}

export function applyTerms(text: string, pairs: TermPair[]): string {
  return pairs.length === 0 ? text : core().applyTerms(text, JSON.stringify(pairs));
}

export function applyTermsToList(list: string[], pairs: TermPair[]): string[] {
  if (pairs.length === 0) return list;
  return parsed('applyTermsToList', core().applyTermsToList(JSON.stringify(list), JSON.stringify(pairs)));
}

export interface DiagnosisRequest {
  /** Absent: every module shows its fallback (the settings preview). */
  input?: ChartInput;
  schoolId?: string;
  tone?: ToneId;
  ageDisplayMode?: string;
  today: { year: number; month: number };
  /** Shared templates: module id → lines. */
  customTexts?: Record<string, string[]>;
  labelOverrides?: Record<string, string>;
  /** Only these modules, in this order; all eight when absent. */
  ids?: string[];
}

/** The overall-diagnosis modules as every screen shows them before a client's rewrite. */
export function diagnosisModules(request: DiagnosisRequest): CoreResult<ModuleView[]> {
  return result('diagnosisModules', core().diagnosisModules(JSON.stringify(request)), 'modules');
}

export type CompatibilityPerson =
  { input: ChartInput } | { pillars: { year: number; month: number; day: number } };

export interface CompatibilityRequest {
  person1: CompatibilityPerson;
  person2: CompatibilityPerson;
  schoolId?: string;
  textOverrides?: TextOverrides;
  mode?: RelationMode;
}

/** The compatibility result with its texts for the mode. */
export function compatibility(request: CompatibilityRequest): CoreResult<CompatibilityResult> {
  const answer = parsed<CompatibilityResult | { error: string }>(
    'compatibility',
    core().compatibility(JSON.stringify(request)),
  );
  return 'error' in answer ? { ok: false, error: answer.error } : { ok: true, value: answer };
}

// ---- Fortunes, calendar, diagrams -------------------------------------------------------

export function monthCalendar(
  input: ChartInput,
  schoolId: string,
  year: number,
  month: number,
): CoreResult<MonthCalendar> {
  return result(
    'monthCalendar',
    core().monthCalendar(JSON.stringify({ input, schoolId, year, month })),
    'calendar',
  );
}

export type FortunePeriod =
  { year: number } | { year: number; month: number } | { year: number; month: number; day: number };

/**
 * Annual, monthly or daily rows (by what `from` names) for count consecutive
 * periods, each with its headline interaction.
 */
export function fortuneRows(
  input: ChartInput,
  schoolId: string,
  from: FortunePeriod,
  count: number,
): CoreResult<FortuneRowWithHeadline[]> {
  return result('fortuneRows', core().fortuneRows(JSON.stringify({ input, schoolId, from, count })), 'rows');
}

/** The hundred-year table: ages 0–100 with their luck periods. */
export function hundredYearRows(input: ChartInput, schoolId: string): CoreResult<HundredYearRow[]> {
  return result('hundredYearRows', core().hundredYearRows(JSON.stringify({ input, schoolId })), 'rows');
}

/** The family tree of the input's gender and the element-relation graph. */
export function familyTree(input: ChartInput, schoolId: string): CoreResult<FamilyResult> {
  const answer = parsed<FamilyResult | { error: string }>(
    'family',
    core().family(JSON.stringify({ input, schoolId })),
  );
  return 'error' in answer ? { ok: false, error: answer.error } : { ok: true, value: answer };
}

export interface PieOptions {
  startAngleDeg?: number;
  labelRadius?: number;
}

/** Slices of the items above 0, in order from the start angle (default −90°, labels at 0.62). */
export function pieSlices(items: { key: string; value: number }[], options: PieOptions = {}): PieSlice[] {
  const answer = parsed<{ slices?: PieSlice[] }>(
    'pieSlices',
    core().pieSlices(JSON.stringify({ items, ...options })),
  );
  return answer.slices ?? [];
}

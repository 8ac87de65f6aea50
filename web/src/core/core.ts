// Loads the WebAssembly core once per page and offers typed wrappers. All
// calls after loading are synchronous. Requests go in as JSON text and
// records come back as JSON text, parsed here once with JSON.parse; a failing
// call gives the user's message as { ok: false, error }.
import createHoshidoCore, { type HoshidoCoreModule, type HoshidoCoreOptions } from '@core-wasm';
import type {
  AgeDisplayMode,
  AgeDisplayModeInfo,
  ChartInput,
  ChartResult,
  CivilDate,
  CatalogueEntry,
  CompatibilityResult,
  CoreTables,
  CycleTables,
  FamilyResult,
  FigureExplanation,
  FortuneModuleId,
  FortuneRowWithHeadline,
  HundredYearRow,
  Kanshi,
  KanshiWithLabel,
  ModuleView,
  MonthCalendar,
  PieSlice,
  RelationMode,
  School,
  SchoolComparison,
  SummerTime,
  TermCandidates,
  TermDefinition,
  TermPair,
  TextVocabulary,
  ToneId,
} from './records';
import type {
  CompatibilityRequest,
  CoreBinding,
  CoreCall,
  CoreCalls,
  CoreResult,
  CoreTable,
  CoreTableAnswers,
  DiagnosisRequest,
  FortunePeriod,
  PieOptions,
  TextOverrides,
} from './calls';
import { todayInJapan } from '../platform/clock';

export type { TermDefinition, TextVocabulary } from './records';
export type {
  CompatibilityPerson,
  CompatibilityRequest,
  CoreBinding,
  CoreResult,
  DiagnosisRequest,
  FortunePeriod,
  PieOptions,
  TextOverrides,
} from './calls';

let loading: Promise<HoshidoCoreModule> | undefined;
let loaded: HoshidoCoreModule | undefined;

/** The module the document started compiling before the page's script ran, if it did. */
function earlyCoreModule(): Promise<WebAssembly.Module> | undefined {
  return (globalThis as { hoshidoCoreModule?: Promise<WebAssembly.Module> }).hoshidoCoreModule;
}

/**
 * Starts the core from the module the document compiled early; without one,
 * or when that fetch or compile failed, the module loads its file itself.
 */
function createCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule> {
  const early = options ? undefined : earlyCoreModule();
  if (!early) return createHoshidoCore(options);
  return early.then(
    (compiled) =>
      new Promise<HoshidoCoreModule>((resolve, reject) => {
        createHoshidoCore({
          instantiateWasm(imports, receive) {
            WebAssembly.instantiate(compiled, imports).then(receive, reject);
            return {};
          },
        }).then(resolve, reject);
      }),
    () => createHoshidoCore(),
  );
}

/** Starts (once) and awaits the core. Options matter only on the first call. */
export function loadCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule> {
  loading ??= createCore(options).then(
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

/** A call of the core: its answer, or the user's message. */
export function call<K extends CoreCall>(name: K, request: CoreCalls[K]['request']): CoreResult<CoreCalls[K]['answer']> {
  const answer = parsed<CoreCalls[K]['answer'] | { error: string }>(name, core()[name](JSON.stringify(request)));
  const failed = typeof answer === 'object' && answer !== null && !Array.isArray(answer) && 'error' in answer;
  return failed ? { ok: false, error: (answer as { error: string }).error } : { ok: true, value: answer as CoreCalls[K]['answer'] };
}

/** The member `key` of a call's answer. */
function answerMember<K extends CoreCall, M extends keyof CoreCalls[K]['answer']>(
  name: K,
  request: CoreCalls[K]['request'],
  key: M,
): CoreResult<CoreCalls[K]['answer'][M]> {
  const answer = call(name, request);
  return answer.ok ? { ok: true, value: answer.value[key] } : answer;
}

const tables: Partial<CoreTableAnswers> = {};
/** A fixed table of the core, read once. */
export function table<K extends CoreTable>(name: K): CoreTableAnswers[K] {
  return (tables[name] ??= parsed<CoreTableAnswers[K]>(name, core()[name]()));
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

export const schools = (): School[] => table('schools');
/** Glyph, element and yin-yang of the ten stems and twelve branches, from the core's own tables. */
export const cycleTables = (): CycleTables => table('cycleTables');

export const stemGlyph = (kan: number): string => cycleTables().stems[kan]?.glyph ?? '';
export const branchGlyph = (shi: number): string => cycleTables().branches[shi]?.glyph ?? '';
export const kanshiLabel = (k: Kanshi): string => stemGlyph(k.kan) + branchGlyph(k.shi);

/** The three age display modes, the default first. */
export const ageDisplayModes = (): AgeDisplayModeInfo[] => table('ageDisplayModes');

/** The age shown for a year; an unknown mode counts as the default mode. */
export function ageOf(year: number, birthYear: number, setsunen: number, mode: string): number {
  return core().ageOf(year, birthYear, setsunen, mode);
}

// ---- Tables the page must not declare again -------------------------------------------

export const coreTables = (): CoreTables => table('coreTables');
/** The years the solar-term table covers (1897–2068). */
export const calendarRange = (): CoreTables['calendarRange'] => coreTables().calendarRange;
export const defaultSchoolId = (): string => coreTables().defaultSchoolId;
/** The program's starting input. */
export const defaultInput = (): ChartInput => coreTables().defaultInput;
export const defaultAgeDisplayMode = (): AgeDisplayMode => coreTables().defaultAgeDisplayMode;
/** The eight overall-diagnosis modules, in their fixed order. */
export const fortuneModuleIds = (): FortuneModuleId[] => coreTables().fortuneModuleIds;
/** The compatibility report's modes, "normal" first. */
export const relationModes = (): RelationMode[] => coreTables().relationModes;
/** The writing tones, "standard" first. */
export const toneIds = (): ToneId[] => coreTables().tones;

// ---- Chart bundle -------------------------------------------------------------------

export function buildChartBundle(
  input: ChartInput,
  schoolId: string,
  textOverrides: TextOverrides,
  tone: string,
  today: CivilDate = todayInJapan(),
): ChartResult {
  const answer = answerMember('chartBundle', { input, schoolId, textOverrides, tone, today }, 'bundle');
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

/** Tones, catalogue categories, places, term definitions, module definitions and relation modes. */
export const textVocabulary = (): TextVocabulary => table('textVocabulary');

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
): CoreResult<string[]> {
  return call('resolvePassage', { id, overrides, tone });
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

/** The overall-diagnosis modules as every screen shows them before a client's rewrite. */
export function diagnosisModules(request: DiagnosisRequest): CoreResult<ModuleView[]> {
  return answerMember('diagnosisModules', request, 'modules');
}

/** The compatibility result with its texts for the mode. */
export function compatibility(request: CompatibilityRequest): CoreResult<CompatibilityResult> {
  return call('compatibility', request);
}

// ---- Fortunes, calendar, diagrams -------------------------------------------------------

export function monthCalendar(
  input: ChartInput,
  schoolId: string,
  year: number,
  month: number,
): CoreResult<MonthCalendar> {
  return answerMember('monthCalendar', { input, schoolId, year, month }, 'calendar');
}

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
  return answerMember('fortuneRows', { input, schoolId, from, count }, 'rows');
}

/** The hundred-year table: ages 0–100 with their luck periods. */
export function hundredYearRows(input: ChartInput, schoolId: string): CoreResult<HundredYearRow[]> {
  return answerMember('hundredYearRows', { input, schoolId }, 'rows');
}

/** The family tree of the input's gender and the element-relation graph. */
export function familyTree(input: ChartInput, schoolId: string): CoreResult<FamilyResult> {
  return call('family', { input, schoolId });
}

// ---- Comparisons -------------------------------------------------------------------------

/** The chart under every school, what differs and the one-line summary. */
export function schoolComparison(input: ChartInput): CoreResult<SchoolComparison> {
  return call('schoolComparison', { input });
}

/** The charts born before and after the solar-term instant the birth may fall on either side of, or null. */
export function termCandidates(input: ChartInput, schoolId: string): CoreResult<TermCandidates | null> {
  return answerMember('termCandidates', { input, schoolId }, 'candidates');
}

/** The note for a birth time given inside Japan's summer time (1948–1951), or null. */
export function summerTime(input: ChartInput): CoreResult<SummerTime | null> {
  return answerMember('summerTime', { input }, 'summerTime');
}

/** How one figure of the chart was derived, in the user's term names. */
export function explainFigure(
  input: ChartInput,
  schoolId: string,
  figure: string,
  labelOverrides: Record<string, string>,
): CoreResult<FigureExplanation> {
  return call('explainFigure', { input, schoolId, figure, labelOverrides });
}

/** Slices of the items above 0, in order from the start angle (default −90°, labels at 0.62). */
export function pieSlices(items: { key: string; value: number }[], options: PieOptions = {}): CoreResult<PieSlice[]> {
  return answerMember('pieSlices', { items, ...options }, 'slices');
}

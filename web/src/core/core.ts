// Loads the WebAssembly core once per page and offers typed wrappers. All
// calls after loading are synchronous.
import createHoshidoCore, { type HoshidoCoreModule, type HoshidoCoreOptions } from '@core-wasm';
import type { ChartInput, ChartResult, CivilDate, Kanshi, School } from './records';
import { todayInJapan } from './today';

let loading: Promise<HoshidoCoreModule> | undefined;
let loaded: HoshidoCoreModule | undefined;

/** Starts (once) and awaits the core. Options matter only on the first call. */
export function loadCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule> {
  loading ??= createHoshidoCore(options).then((module) => (loaded = module));
  return loading;
}

/** The loaded core; callers run only after `loadCore` has resolved. */
export function core(): HoshidoCoreModule {
  if (!loaded) throw new Error('core not loaded');
  return loaded;
}

export function dayPillar(year: number, month: number, day: number): Kanshi & { label: string } {
  const c = core();
  return JSON.parse(c.kanshi(c.dayKanshiIndex(year, month, day))) as Kanshi & { label: string };
}

let schoolList: School[] | undefined;
export function schools(): School[] {
  schoolList ??= JSON.parse(core().schools()) as School[];
  return schoolList;
}

export function buildChartBundle(
  input: ChartInput,
  schoolId: string,
  textOverrides: Record<string, string[]>,
  tone: string,
  today: CivilDate = todayInJapan(),
): ChartResult {
  const request = { input, schoolId, textOverrides, tone, today };
  const result = JSON.parse(core().chartBundle(JSON.stringify(request))) as {
    bundle?: ChartResult['bundle'];
    error?: string;
  };
  return result.bundle ? { bundle: result.bundle, error: null } : { bundle: null, error: result.error ?? '' };
}

/** Installs the decrypted text bundle into the core's text tables. */
export function installTextBundle(bundleText: string): { ok: true } | { ok: false; error: string } {
  const result = JSON.parse(core().installTextBundle(bundleText)) as { ok?: boolean; error?: string };
  return result.ok ? { ok: true } : { ok: false, error: result.error ?? '' };
}

export interface TermDefinition {
  key: string;
  defaultLabel: string;
  hint: string;
  group: 'term' | 'shusei' | 'jusei';
}

export interface TextVocabulary {
  tones: { id: string; label: string }[];
  termDefinitions: TermDefinition[];
  [member: string]: unknown;
}

let vocabulary: TextVocabulary | undefined;
export function textVocabulary(): TextVocabulary {
  vocabulary ??= JSON.parse(core().textVocabulary()) as TextVocabulary;
  return vocabulary;
}

export function termDefinitions(): TermDefinition[] {
  return textVocabulary().termDefinitions;
}

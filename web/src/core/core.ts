// Loads the WebAssembly core once per page and offers typed wrappers. All
// calls after loading are synchronous.
import createHoshidoCore, { type HoshidoCoreModule, type HoshidoCoreOptions } from '@core-wasm';
import type { ChartInput, ChartResult, Kanshi, School } from './records';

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
  overrides: Record<string, string[]>,
  tone: string,
): ChartResult {
  const result = JSON.parse(
    core().buildChartBundle(JSON.stringify(input), schoolId, JSON.stringify(overrides), tone),
  ) as { bundle?: ChartResult['bundle']; error?: string };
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

let terms: TermDefinition[] | undefined;
export function termDefinitions(): TermDefinition[] {
  terms ??= JSON.parse(core().termDefinitions()) as TermDefinition[];
  return terms;
}

// Loads the WebAssembly core once per page and offers typed wrappers.
import createHoshidoCore, { type HoshidoCoreModule, type HoshidoCoreOptions } from '@core-wasm';

export interface Kanshi {
  index: number;
  kan: number;
  shi: number;
  label: string;
}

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

export function dayPillar(year: number, month: number, day: number): Kanshi {
  const c = core();
  return JSON.parse(c.kanshi(c.dayKanshiIndex(year, month, day))) as Kanshi;
}

// Shape of the emscripten module built from core/wasm/bindings.cpp. The calls
// and tables are typed in calls.ts, and their bindings derived from there;
// every function that can fail answers with either its result or
// {"error": message}.
import type { CoreCallBindings } from './calls';

export interface HoshidoCoreModule extends CoreCallBindings {
  kanshi(n: number): string;
  dayKanshiIndex(year: number, month: number, day: number): number;
  coreVersion(): string;
  /** The names of the core's table of calls, as a JSON list. */
  callNames(): string;
  installTextBundle(bundleText: string): string;
  termPairs(labelOverridesJson: string): string;
  applyTerms(text: string, pairsJson: string): string;
  applyTermsToList(listJson: string, pairsJson: string): string;
  ageOf(year: number, birthYear: number, setsunen: number, mode: string): number;
}

export interface HoshidoCoreOptions {
  wasmBinary?: Uint8Array;
  locateFile?: (path: string) => string;
  /** Instantiates the module itself; answers {} and calls `receive` once done. */
  instantiateWasm?: (imports: WebAssembly.Imports, receive: (instance: WebAssembly.Instance) => void) => object;
}

declare function createHoshidoCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule>;
export default createHoshidoCore;

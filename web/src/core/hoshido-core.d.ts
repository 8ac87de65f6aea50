// Shape of the emscripten module built from core/wasm/bindings.cpp. Every
// function that can fail returns JSON text holding either a result or
// {"error": message}.
export interface HoshidoCoreModule {
  kanshi(n: number): string;
  dayKanshiIndex(year: number, month: number, day: number): number;
  coreVersion(): string;
  schools(): string;
  buildChartBundle(inputJson: string, schoolId: string, overridesJson: string, tone: string): string;
  installTextBundle(bundleText: string): string;
  termDefinitions(): string;
}

export interface HoshidoCoreOptions {
  wasmBinary?: Uint8Array;
  locateFile?: (path: string) => string;
}

declare function createHoshidoCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule>;
export default createHoshidoCore;

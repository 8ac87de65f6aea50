// Shape of the emscripten module built from core/wasm/bindings.cpp. Every
// function that can fail returns JSON text holding either a result or
// {"error": message}.
export interface HoshidoCoreModule {
  kanshi(n: number): string;
  dayKanshiIndex(year: number, month: number, day: number): number;
  coreVersion(): string;
  schools(): string;
  installTextBundle(bundleText: string): string;
  textCatalogue(): string;
  textVocabulary(): string;
  resolvePassage(requestJson: string): string;
  termPairs(labelOverridesJson: string): string;
  applyTerms(text: string, pairsJson: string): string;
  applyTermsToList(listJson: string, pairsJson: string): string;
  chartBundle(requestJson: string): string;
  diagnosisModules(requestJson: string): string;
  compatibility(requestJson: string): string;
}

export interface HoshidoCoreOptions {
  wasmBinary?: Uint8Array;
  locateFile?: (path: string) => string;
}

declare function createHoshidoCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule>;
export default createHoshidoCore;

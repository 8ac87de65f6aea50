// Shape of the emscripten module built from core/wasm/bindings.cpp. Requests
// and answers are JSON text; every function that can fail answers with either
// its result or {"error": message}. The records are typed in records.ts and
// the requests by the wrappers in core.ts.
export interface HoshidoCoreModule {
  kanshi(n: number): string;
  dayKanshiIndex(year: number, month: number, day: number): number;
  coreVersion(): string;
  schools(): string;
  cycleTables(): string;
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
  monthCalendar(requestJson: string): string;
  fortuneRows(requestJson: string): string;
  hundredYearRows(requestJson: string): string;
  family(requestJson: string): string;
  pieSlices(requestJson: string): string;
  ageDisplayModes(): string;
  ageOf(year: number, birthYear: number, setsunen: number, mode: string): number;
}

export interface HoshidoCoreOptions {
  wasmBinary?: Uint8Array;
  locateFile?: (path: string) => string;
}

declare function createHoshidoCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule>;
export default createHoshidoCore;

// Shape of the emscripten module built from core/wasm/bindings.cpp.
export interface HoshidoCoreModule {
  kanshi(n: number): string;
  dayKanshiIndex(year: number, month: number, day: number): number;
  coreVersion(): string;
}

export interface HoshidoCoreOptions {
  wasmBinary?: Uint8Array;
  locateFile?: (path: string) => string;
}

declare function createHoshidoCore(options?: HoshidoCoreOptions): Promise<HoshidoCoreModule>;
export default createHoshidoCore;

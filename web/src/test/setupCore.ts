// Every page unit test runs against the real WebAssembly core.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadCore } from '../core/core';

const wasm = fileURLToPath(new URL('../../../build/wasm/bin/hoshido-core.wasm', import.meta.url));
await loadCore({ wasmBinary: readFileSync(wasm) });

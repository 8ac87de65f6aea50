// Every page unit test runs against the real WebAssembly core, and every
// answer the core gives in a test is checked against the strict record schemas.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { checkCoreRecords, loadCore } from '../core/core';
import { strictRecordCheck } from '../core/schemas';

const wasm = fileURLToPath(new URL('../../../build/wasm/bin/hoshido-core.wasm', import.meta.url));
await loadCore({ wasmBinary: readFileSync(wasm) });
checkCoreRecords(strictRecordCheck);

// Every page unit test runs against the real WebAssembly core, and every
// answer the core gives in a test is checked against the strict record schemas.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { checkCoreRecords, loadCore } from '../core/core';
import { strictRecordCheck } from '../core/schemas';

// Tests run from web/ (the Vitest root); under jsdom the module URL is not a file URL.
const wasm = resolve(process.cwd(), '../build/wasm/bin/hoshido-core.wasm');
await loadCore({ wasmBinary: readFileSync(wasm) });
checkCoreRecords(strictRecordCheck);

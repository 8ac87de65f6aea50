#!/usr/bin/env node
// Packs the built page into the host's asset table.
// Usage: node tools/assets/pack.mjs <dist-dir> <out-dir>
// Writes <out-dir>/assets.bin (every file brotli-compressed, back to back) and
// <out-dir>/assets_index.inc (one C++ initializer per file: path, offset,
// compressed size, original size). Files are rewritten only when they change,
// so an unchanged page does not relink the host.
import { brotliCompressSync, constants } from 'node:zlib';
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

const [distDir, outDir] = process.argv.slice(2);
if (!distDir || !outDir) {
  console.error('usage: pack.mjs <dist-dir> <out-dir>');
  process.exit(2);
}
if (!existsSync(join(distDir, 'index.html'))) {
  console.error(`pack.mjs: ${distDir}/index.html is missing; build the page first`);
  process.exit(1);
}

function* walk(dir) {
  for (const name of readdirSync(dir).sort()) {
    const full = join(dir, name);
    if (statSync(full).isDirectory()) yield* walk(full);
    else yield full;
  }
}

const cppString = (s) => JSON.stringify(s); // paths are ASCII; JSON escaping is valid C++
const chunks = [];
const lines = [];
let offset = 0;
for (const file of walk(distDir)) {
  const raw = readFileSync(file);
  const packed = brotliCompressSync(raw, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: raw.length },
  });
  const path = '/' + relative(distDir, file).split(sep).join('/');
  lines.push(`{${cppString(path)}, ${offset}, ${packed.length}, ${raw.length}},`);
  chunks.push(packed);
  offset += packed.length;
}

function writeIfChanged(path, data) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(data))) return;
  writeFileSync(path, data);
}
mkdirSync(outDir, { recursive: true });
writeIfChanged(join(outDir, 'assets.bin'), Buffer.concat(chunks));
writeIfChanged(join(outDir, 'assets_index.inc'), lines.join('\n') + '\n');
console.log(`packed ${lines.length} files, ${offset} bytes compressed`);

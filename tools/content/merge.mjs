#!/usr/bin/env node
// Usage: node tools/content/merge.mjs <content-dir> <out.json>
// Writes the merged text bundle as compact UTF-8 JSON.
import { writeFileSync } from 'node:fs';
import { loadBundle } from './bundle.mjs';

const [contentDir, out] = process.argv.slice(2);
if (!contentDir || !out) {
  console.error('usage: merge.mjs <content-dir> <out.json>');
  process.exit(2);
}
try {
  writeFileSync(out, JSON.stringify(loadBundle(contentDir)));
} catch (err) {
  console.error(`content merge failed: ${err.message}`);
  process.exit(1);
}

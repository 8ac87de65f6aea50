// Merges the plain-JSON text sources under content/ into the one text bundle.
//
// content/<part>/*.json, part = interpretation | fortune | aisho. Files are read in
// name order (name them with a numeric prefix); each holds a JSON object that is
// deep-merged into its part: objects merge key by key, any other value is a leaf.
// A leaf defined by two files is an error, so every passage lives in one place.
// Key order of the result follows file order, then each file's own order, which
// is what the catalogue later walks.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

export const BUNDLE_PARTS = ['interpretation', 'fortune', 'aisho'];

const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);

function mergeInto(target, source, path, origin, fileName) {
  for (const [key, value] of Object.entries(source)) {
    const here = `${path}.${key}`;
    if (isObject(value)) {
      if (key in target && !isObject(target[key])) {
        throw new Error(`${fileName}: ${here} is an object here but a value in ${origin.get(here)}`);
      }
      target[key] ??= {};
      mergeInto(target[key], value, here, origin, fileName);
    } else {
      if (key in target) {
        throw new Error(`${fileName}: ${here} is already defined in ${origin.get(here) ?? 'another file'}`);
      }
      target[key] = value;
      origin.set(here, fileName);
    }
  }
}

/** Reads content/ and returns { interpretation, fortune, aisho }. Throws on bad JSON or duplicates. */
export function loadBundle(contentDir) {
  const bundle = {};
  for (const part of BUNDLE_PARTS) {
    const dir = join(contentDir, part);
    const origin = new Map();
    bundle[part] = {};
    let files = [];
    try {
      files = readdirSync(dir).filter((f) => f.endsWith('.json')).sort();
    } catch {
      files = [];
    }
    for (const file of files) {
      const fileName = `${part}/${file}`;
      let parsed;
      try {
        parsed = JSON.parse(readFileSync(join(dir, file), 'utf8'));
      } catch (err) {
        throw new Error(`${fileName}: ${err.message}`);
      }
      if (!isObject(parsed)) throw new Error(`${fileName}: top level must be a JSON object`);
      mergeInto(bundle[part], parsed, part, origin, fileName);
    }
  }
  return bundle;
}

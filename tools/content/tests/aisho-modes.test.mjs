// Checks the romance and friendship versions of the compatibility texts in content/aisho.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';

const contentUrl = new URL('../../../content', import.meta.url);
const aisho = loadBundle(fileURLToPath(contentUrl)).aisho;

const MODES = [
  { mode: 'romance', file: 'aisho/10-romance.json' },
  { mode: 'friendship', file: 'aisho/11-friendship.json' },
];

// paragraphs: null means the entry is a single text, a number means a list of that many texts.
const TABLES = [
  { name: 'UCHUBAN_MODE_TEXTS', keys: ['none', 'focused', 'balanced', 'spread'], paragraphs: null, min: 100, max: 250 },
  { name: 'NIKKAN_MODE_TEXTS', keys: ['kangou', 'hiwa', 'shoushou', 'soukoku'], paragraphs: 3, min: 120, max: 250 },
  {
    name: 'IHOUHO_MODE_TEXTS',
    keys: ['半会', '大半会', '支合', '三合会局', '天剋地冲', '対冲', '刑', '害', '破'],
    paragraphs: 3,
    min: 120,
    max: 250,
  },
];

const SLACK = 0.1;
const length = (s) => [...s].length;

/** Every paragraph of one mode as [label, text]. */
function paragraphsOf(mode) {
  const out = [];
  for (const table of TABLES) {
    for (const [key, value] of Object.entries(aisho[table.name]?.[mode] ?? {})) {
      const list = Array.isArray(value) ? value : [value];
      list.forEach((text, i) => out.push([`${table.name}.${mode}.${key}[${i}]`, text]));
    }
  }
  return out;
}

test('each table holds exactly the two modes, romance first', () => {
  for (const table of TABLES) {
    assert.deepEqual(Object.keys(aisho[table.name] ?? {}), MODES.map((m) => m.mode), table.name);
  }
});

test('each mode file holds only its own mode', () => {
  for (const { mode, file } of MODES) {
    const parsed = JSON.parse(readFileSync(new URL(`../../../content/${file}`, import.meta.url), 'utf8'));
    assert.deepEqual(Object.keys(parsed), TABLES.map((t) => t.name), file);
    for (const table of TABLES) assert.deepEqual(Object.keys(parsed[table.name]), [mode], `${file} ${table.name}`);
  }
});

test('every key present in order, with the right number of paragraphs of the right length', () => {
  for (const { mode } of MODES) {
    for (const table of TABLES) {
      const entries = aisho[table.name][mode];
      assert.deepEqual(Object.keys(entries), table.keys, `${table.name}.${mode} keys`);
      for (const key of table.keys) {
        const where = `${table.name}.${mode}.${key}`;
        const value = entries[key];
        if (table.paragraphs === null) {
          assert.equal(typeof value, 'string', `${where} is one text`);
        } else {
          assert.ok(Array.isArray(value), `${where} is a list`);
          assert.equal(value.length, table.paragraphs, `${where} paragraph count`);
        }
        for (const text of Array.isArray(value) ? value : [value]) {
          assert.equal(typeof text, 'string', where);
          assert.equal(text, text.trim(), `${where} has surrounding blanks`);
          const n = length(text);
          assert.ok(
            n >= table.min * (1 - SLACK) && n <= table.max * (1 + SLACK),
            `${where}: ${n} characters, expected ${table.min}–${table.max}`,
          );
        }
      }
    }
  }
});

test('paragraphs are plain Japanese prose that displays as one paragraph each', () => {
  for (const { mode } of MODES) {
    for (const [where, text] of paragraphsOf(mode)) {
      // A line break would split the text into two paragraphs on display.
      assert.doesNotMatch(text, /[\r\n]/, `${where} contains a line break`);
      assert.doesNotMatch(text, /[A-Za-z]/, `${where} contains Latin letters`);
      assert.doesNotMatch(text, /[,.!?:;()]/, `${where} uses half-width punctuation`);
      assert.doesNotMatch(text, /[{}#*]/, `${where} contains placeholder or markup characters`);
      assert.doesNotMatch(text, /^[^、。]{1,6}[:：]/, `${where} starts with a label and a colon`);
      assert.match(text, /[。」]$/, `${where} does not end a sentence`);
    }
  }
});

test('no paragraph is repeated, within a mode or between the two modes', () => {
  const seen = new Map();
  for (const { mode } of MODES) {
    for (const [where, text] of paragraphsOf(mode)) {
      assert.ok(!seen.has(text), `${where} repeats ${seen.get(text)}`);
      seen.set(text, where);
    }
  }
});

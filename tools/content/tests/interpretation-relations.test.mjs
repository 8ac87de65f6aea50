// Content check for the three-paragraph relation passages: day-stem relations
// and branch interactions between two people (compatibility), and the void-branch
// groups of one chart. Only the void groups have assertive and gentle overlays:
// the compatibility screen always resolves the other two in the standard tone.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';

const contentUrl = new URL('../../../content/', import.meta.url);
const interpretation = loadBundle(fileURLToPath(contentUrl)).interpretation;
const overlayFile = JSON.parse(
  readFileSync(new URL('interpretation/91-overlays-tenchusatsu.json', contentUrl), 'utf8'),
);

// table, passage id prefix, keys in catalogue order, and the name each key shows as
const TABLES = [
  {
    table: 'NIKKAN_RELATION_TEXTS',
    prefix: 'nikkan:',
    keys: ['kangou', 'hiwa', 'shoushou', 'soukoku'],
    names: ['干合', '比和', '相生', '相剋'],
  },
  {
    table: 'AISHO_IHOUHO_TEXTS',
    prefix: 'ihouho:',
    keys: ['半会', '大半会', '支合', '三合会局', '天剋地冲', '対冲', '刑', '害', '破'],
  },
  {
    table: 'TENCHUSATSU_GROUP_TEXTS',
    prefix: 'tenchusatsu:',
    keys: ['子丑', '寅卯', '辰巳', '午未', '申酉', '戌亥'],
    toned: true,
  },
];
const TONES = ['assertive', 'gentle'];

// Roles: relation and essence, how it shows in scenes of life, what to do.
const PARAGRAPHS = 3;
// Written to 120–250 characters; the bounds leave some slack.
const PARAGRAPH_LEN = [110, 280];

const len = (s) => [...s].length;

const PASSAGES = TABLES.flatMap(({ table, prefix, keys, names, toned = false }) =>
  keys.map((key, i) => ({ table, key, id: prefix + key, name: names?.[i] ?? key, toned })),
);
const TONED = PASSAGES.filter((p) => p.toned);

function checkParagraphs(paragraphs, where, name) {
  assert.ok(Array.isArray(paragraphs), `${where}: must be a list of paragraphs`);
  assert.equal(paragraphs.length, PARAGRAPHS, `${where}: paragraph count`);
  paragraphs.forEach((p, i) => {
    const at = `${where}[${i}]`;
    assert.equal(typeof p, 'string', `${at}: not a string`);
    assert.notEqual(p.trim(), '', `${at}: blank`);
    assert.equal(p, p.trim(), `${at}: surrounding blanks`);
    assert.ok(
      len(p) >= PARAGRAPH_LEN[0] && len(p) <= PARAGRAPH_LEN[1],
      `${at}: length ${len(p)} outside ${PARAGRAPH_LEN.join('–')}`,
    );
    assert.doesNotMatch(p, /[\n{}A-Za-z0-9*#]/, `${at}: markup, placeholders, digits or Latin letters`);
    assert.doesNotMatch(p, /[,.!?:;()]/, `${at}: half-width punctuation`);
    assert.match(p, /[。」]$/, `${at}: does not end a sentence`);
  });
  // The composer and the compatibility screen put their own heading before the
  // first paragraph, so it must not open with the name as a label.
  assert.ok(!new RegExp(`^[「]?${name}[」]?[：:]`).test(paragraphs[0]), `${where}: opens with a label`);
}

test('standard tables hold exactly the expected keys, in order', () => {
  for (const { table, keys } of TABLES) {
    assert.deepEqual(Object.keys(interpretation[table] ?? {}), keys, table);
  }
});

test('every standard passage has three well-formed paragraphs', () => {
  for (const { table, key, name } of PASSAGES) {
    checkParagraphs(interpretation[table][key], `${table}.${key}`, name);
  }
});

test('overlay file covers exactly the void-group passages in both tones', () => {
  assert.deepEqual(Object.keys(overlayFile), ['TONE_OVERLAYS']);
  assert.deepEqual(Object.keys(overlayFile.TONE_OVERLAYS), TONES);
  const ids = TONED.map((p) => p.id);
  for (const tone of TONES) {
    assert.deepEqual(Object.keys(overlayFile.TONE_OVERLAYS[tone]), ids, tone);
  }
});

test('no overlay anywhere for passages that are only shown in the standard tone', () => {
  for (const tone of TONES) {
    for (const { id, toned } of PASSAGES) {
      if (!toned) assert.equal(interpretation.TONE_OVERLAYS?.[tone]?.[id], undefined, `${tone} ${id}`);
    }
  }
});

test('merged overlays give three well-formed paragraphs that differ from the standard text', () => {
  for (const tone of TONES) {
    for (const { table, key, id, name } of TONED) {
      const overlay = interpretation.TONE_OVERLAYS?.[tone]?.[id];
      checkParagraphs(overlay, `${tone} ${id}`, name);
      const standard = interpretation[table][key];
      overlay.forEach((p, i) => assert.notEqual(p, standard[i], `${tone} ${id}[${i}] repeats the standard text`));
    }
  }
});

test('no paragraph is reused anywhere among these passages', () => {
  const seen = new Map();
  const all = [
    ...PASSAGES.map(({ table, key, id }) => [`standard ${id}`, interpretation[table][key]]),
    ...TONES.flatMap((tone) => TONED.map(({ id }) => [`${tone} ${id}`, interpretation.TONE_OVERLAYS[tone][id]])),
  ];
  for (const [where, paragraphs] of all) {
    paragraphs.forEach((p, i) => {
      // The first sentence is where a copied template shows first.
      const opening = p.split('。')[0];
      assert.ok(!seen.has(opening), `${where}[${i}] opens like ${seen.get(opening)}`);
      seen.set(opening, `${where}[${i}]`);
    });
  }
});

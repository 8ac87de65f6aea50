// Content check for the core interpretation tables: centre stars, subordinate
// stars, dominant elements, patterns (with the no-pattern text), compatibility
// overlap types, guardian texts, and the assertive and gentle overlays of the
// first four. Also checks that the whole content tree merges into a bundle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle, BUNDLE_PARTS } from '../bundle.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));

const MAIN_STARS = ['貫索星', '石門星', '鳳閣星', '調舒星', '禄存星', '司禄星', '車騎星', '牽牛星', '龍高星', '玉堂星'];
const SUB_STARS = ['天報星', '天印星', '天貴星', '天恍星', '天南星', '天禄星', '天将星', '天堂星', '天胡星', '天極星', '天庫星', '天馳星'];
const ELEMENTS = ['木', '火', '土', '金', '水'];
// Pattern id → the name the engine gives it; the catalogue reads the name from
// the first 「…」 of the passage, so the two must agree.
const PATTERN_NAMES = {
  'jusei-kaku': '従生格',
  'juzai-kaku': '従財格',
  'houjun-kyoku': '芳順局',
  'suigyaku-kyoku': '推逆局',
  'suitaku-kyoku': '推拓局',
};
const PATTERNS = Object.keys(PATTERN_NAMES);
const OVERLAP_TYPES = ['none', 'focused', 'balanced', 'spread'];
const GUARDIAN_KEYS = ['tenkan', 'zokan', 'none', 'secondaryPresent', 'imigamiPresent'];
const TONES = ['assertive', 'gentle'];

// Written to 150–300 (100–250 for overlap types and guardians); the bounds leave slack.
const LONG = [135, 320];
const SHORT = [90, 270];

// Each table of one-paragraph texts: its name, expected keys in order, length
// bounds, and the catalogue category whose overlays it has (if any).
const TABLES = [
  { name: 'CENTER_STAR_TEXTS', keys: MAIN_STARS, range: LONG, prefix: 'center:' },
  { name: 'JUSEI_SPIRIT_TEXTS', keys: SUB_STARS, range: LONG, prefix: 'jusei:' },
  { name: 'DOMINANT_GOGYO_TEXTS', keys: ELEMENTS, range: LONG, prefix: 'gogyo:' },
  { name: 'KAKUKYOKU_TALENT_TEXTS', keys: PATTERNS, range: LONG, prefix: 'kakukyoku:' },
  { name: 'AISHO_TYPE_TEXTS', keys: OVERLAP_TYPES, range: SHORT },
  { name: 'SHUGOSHIN_TEXTS', keys: GUARDIAN_KEYS, range: SHORT, placeholder: true },
];
const TONED = TABLES.filter((t) => t.prefix);

const len = (s) => [...s].length;
const firstBracketed = (s) => /「(.*?)」/.exec(s)?.[1];

let bundle;
let loadError;
try {
  bundle = loadBundle(contentDir);
} catch (err) {
  loadError = err;
}
const interpretation = bundle?.interpretation ?? {};

function checkText(text, where, { range, placeholder = false, name }) {
  assert.equal(typeof text, 'string', `${where}: not a string`);
  assert.equal(text, text.trim(), `${where}: surrounding blanks`);
  assert.ok(len(text) >= range[0] && len(text) <= range[1], `${where}: length ${len(text)} outside ${range.join('–')}`);
  const rest = placeholder ? text.replaceAll('{kan}', '') : text;
  assert.doesNotMatch(rest, /[\n{}A-Za-z0-9*#]/, `${where}: markup, stray placeholder, digits or Latin letters`);
  assert.doesNotMatch(text, /[,.!?:;()]/, `${where}: half-width punctuation`);
  assert.match(text, /。$/, `${where}: does not end a sentence`);
  if (name) {
    // The composer prints 「name」 just before these texts.
    assert.ok(!new RegExp(`^${name}[：:]`).test(text), `${where}: starts with its name and a colon`);
  }
}

test('the whole content tree merges into a bundle of three objects', () => {
  assert.equal(loadError, undefined, `loadBundle failed: ${loadError?.message}`);
  for (const part of BUNDLE_PARTS) {
    const value = bundle[part];
    assert.ok(value !== null && typeof value === 'object' && !Array.isArray(value), `${part} is not an object`);
  }
});

test('tables hold exactly the expected keys in order, each a well-formed paragraph', () => {
  for (const table of TABLES) {
    const entries = interpretation[table.name];
    assert.ok(entries && typeof entries === 'object', `${table.name} missing`);
    assert.deepEqual(Object.keys(entries), table.keys, `${table.name}: keys or their order`);
    for (const key of table.keys) {
      checkText(entries[key], `${table.name}.${key}`, { ...table, name: key });
    }
  }
});

test('every guardian text names the stem through {kan}', () => {
  for (const key of GUARDIAN_KEYS) {
    assert.ok(interpretation.SHUGOSHIN_TEXTS[key].includes('{kan}'), `SHUGOSHIN_TEXTS.${key}: no {kan}`);
  }
});

test('the no-pattern text is one non-empty paragraph naming no pattern', () => {
  const text = interpretation.NO_KAKUKYOKU_TEXT;
  checkText(text, 'NO_KAKUKYOKU_TEXT', { range: LONG });
  for (const name of Object.values(PATTERN_NAMES)) {
    assert.ok(!text.includes(name), `NO_KAKUKYOKU_TEXT mentions ${name}`);
  }
});

test('each pattern passage and its overlays name the pattern in the first 「…」', () => {
  for (const [id, name] of Object.entries(PATTERN_NAMES)) {
    const variants = [
      ['standard', interpretation.KAKUKYOKU_TALENT_TEXTS[id]],
      ...TONES.map((tone) => [tone, interpretation.TONE_OVERLAYS?.[tone]?.[`kakukyoku:${id}`]?.[0]]),
    ];
    for (const [tone, text] of variants) {
      assert.equal(typeof text, 'string', `${tone} kakukyoku:${id}: missing`);
      assert.equal(firstBracketed(text), name, `${tone} kakukyoku:${id}: first 「…」 is not ${name}`);
      assert.ok(text.indexOf('「') < 40, `${tone} kakukyoku:${id}: the name comes too late`);
    }
  }
});

test('overlays cover every toned passage in order, one paragraph each, differing from the standard', () => {
  for (const tone of TONES) {
    const overlays = interpretation.TONE_OVERLAYS?.[tone] ?? {};
    for (const table of TONED) {
      const expected = table.keys.map((key) => table.prefix + key);
      const ids = Object.keys(overlays).filter((id) => id.startsWith(table.prefix));
      assert.deepEqual(ids, expected, `${tone}: ${table.prefix} ids or their order`);
      for (const key of table.keys) {
        const id = table.prefix + key;
        const list = overlays[id];
        assert.ok(Array.isArray(list), `${tone} ${id}: not a list`);
        // The standard tables hold one paragraph per key.
        assert.equal(list.length, 1, `${tone} ${id}: paragraph count differs from the standard`);
        checkText(list[0], `${tone} ${id}`, { ...table, name: key });
        assert.notEqual(list[0], interpretation[table.name][key], `${tone} ${id}: same as the standard text`);
      }
    }
  }
  for (const table of TONED) {
    for (const key of table.keys) {
      const id = table.prefix + key;
      const [assertive, gentle] = TONES.map((tone) => interpretation.TONE_OVERLAYS[tone][id][0]);
      assert.notEqual(assertive, gentle, `${id}: assertive and gentle are the same text`);
    }
  }
});

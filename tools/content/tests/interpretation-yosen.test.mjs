// Content check for the body-position passages of the star chart
// (YOSEN_POSITION_TEXTS) and their assertive and gentle overlays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));
const interpretation = loadBundle(contentDir).interpretation;

const POSITIONS = ['north', 'south', 'east', 'west'];
const STARS = ['貫索星', '石門星', '鳳閣星', '調舒星', '禄存星', '司禄星', '車騎星', '牽牛星', '龍高星', '玉堂星'];
const TONES = ['assertive', 'gentle'];

// Written to 80–160 characters; the bounds leave some slack.
const TEXT_LEN = [70, 180];

const len = (s) => [...s].length;
const expectedIds = POSITIONS.flatMap((pos) => STARS.map((star) => `yosen:${pos}:${star}`));

function checkText(text, where, star) {
  assert.equal(typeof text, 'string', `${where}: not a string`);
  assert.equal(text, text.trim(), `${where}: surrounding blanks`);
  assert.ok(
    len(text) >= TEXT_LEN[0] && len(text) <= TEXT_LEN[1],
    `${where}: length ${len(text)} outside ${TEXT_LEN.join('–')}`,
  );
  assert.doesNotMatch(text, /[\n{}A-Za-z0-9*#]/, `${where}: markup, placeholders, digits or Latin letters`);
  assert.doesNotMatch(text, /[,.!?:;()]/, `${where}: half-width punctuation`);
  assert.ok(!/^[^。]{2,5}星[：:]/.test(text), `${where}: starts with a star name and a colon`);
  assert.match(text, /。$|」$/, `${where}: does not end a sentence`);
  // The composer prints the star name and the domain just before the text.
  assert.ok(!text.startsWith(star), `${where}: opens by repeating its own star name`);
}

test('positions and stars are present in order, with nothing extra', () => {
  const table = interpretation.YOSEN_POSITION_TEXTS;
  assert.ok(table, 'YOSEN_POSITION_TEXTS missing');
  assert.deepEqual(Object.keys(table), POSITIONS, 'position keys or their order');
  for (const pos of POSITIONS) {
    assert.deepEqual(Object.keys(table[pos]), STARS, `${pos}: star keys or their order`);
  }
});

test('every standard text is one paragraph of the right length and form', () => {
  for (const pos of POSITIONS) {
    for (const star of STARS) {
      checkText(interpretation.YOSEN_POSITION_TEXTS[pos][star], `yosen:${pos}:${star}`, star);
    }
  }
});

test('overlays cover every passage in order with one paragraph each', () => {
  for (const tone of TONES) {
    const table = interpretation.TONE_OVERLAYS?.[tone] ?? {};
    const ids = Object.keys(table).filter((id) => id.startsWith('yosen:'));
    assert.deepEqual(ids, expectedIds, `${tone}: yosen ids or their order`);
    for (const id of expectedIds) {
      const list = table[id];
      assert.ok(Array.isArray(list), `${tone} ${id}: not a list`);
      assert.equal(list.length, 1, `${tone} ${id}: expected one paragraph`);
      checkText(list[0], `${tone} ${id}`, id.split(':')[2]);
    }
  }
});

test('no text is used twice, and no overlay repeats its standard text', () => {
  const seen = new Map();
  const record = (text, where) => {
    assert.ok(!seen.has(text), `${where}: same text as ${seen.get(text)}`);
    seen.set(text, where);
  };
  for (const id of expectedIds) {
    const [, pos, star] = id.split(':');
    record(interpretation.YOSEN_POSITION_TEXTS[pos][star], id);
    for (const tone of TONES) record(interpretation.TONE_OVERLAYS[tone][id][0], `${tone} ${id}`);
  }
});

test('passages of one star differ in their opening across positions', () => {
  // Guards against one text reused with only the domain word swapped.
  for (const star of STARS) {
    const openings = POSITIONS.map((pos) => interpretation.YOSEN_POSITION_TEXTS[pos][star].slice(0, 12));
    assert.equal(new Set(openings).size, POSITIONS.length, `${star}: two positions open the same way`);
  }
});

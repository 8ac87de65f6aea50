// Content check for the subordinate-star texts by life period and their tone variants.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';

const CONTENT_DIR = fileURLToPath(new URL('../../../content', import.meta.url));

const PERIODS = ['early', 'middle', 'late'];
const STARS = [
  '天報星', '天印星', '天貴星', '天恍星', '天南星', '天禄星',
  '天将星', '天堂星', '天胡星', '天極星', '天庫星', '天馳星',
];
const TONES = ['assertive', 'gentle'];
const ID_PREFIX = 'jusei-period:';

// Written for about 80–160 characters; the check leaves a little slack.
const MIN_LEN = 70;
const MAX_LEN = 175;

const interpretation = loadBundle(CONTENT_DIR).interpretation;
const table = interpretation.JUSEI_PERIOD_TEXTS ?? {};
const overlays = interpretation.TONE_OVERLAYS ?? {};

const expectedIds = PERIODS.flatMap((period) => STARS.map((star) => `${ID_PREFIX}${period}:${star}`));
const standardText = (id) => {
  const [, period, star] = id.split(':');
  return table[period][star];
};

// Rules every paragraph obeys, whatever its tone.
function checkParagraph(where, star, text) {
  assert.equal(typeof text, 'string', `${where}: not a string`);
  assert.equal(text, text.trim(), `${where}: leading or trailing blanks`);
  assert.ok(text.length >= MIN_LEN && text.length <= MAX_LEN, `${where}: length ${text.length}`);
  assert.ok(text.endsWith('。'), `${where}: must end with 。`);
  assert.doesNotMatch(text, /[A-Za-z{}*#_`<>]/, `${where}: Latin letters, markup or placeholder`);
  assert.doesNotMatch(text, /[,.!?:;()]/, `${where}: half-width punctuation`);
  assert.ok(!text.startsWith(`${star}：`), `${where}: starts with the star name and a colon`);
  for (const other of STARS) {
    if (other !== star) assert.ok(!text.includes(other), `${where}: mentions ${other}`);
  }
}

test('periods and stars are complete and in order', () => {
  assert.deepEqual(Object.keys(table), PERIODS);
  for (const period of PERIODS) {
    assert.deepEqual(Object.keys(table[period]), STARS, `stars of ${period}`);
  }
});

test('standard texts are well-formed single paragraphs', () => {
  for (const period of PERIODS) {
    for (const star of STARS) checkParagraph(`${period}:${star}`, star, table[period][star]);
  }
});

test('no two standard texts are the same, nor share an opening', () => {
  const texts = PERIODS.flatMap((period) => STARS.map((star) => table[period][star]));
  assert.equal(new Set(texts).size, texts.length, 'identical texts');
  const openings = texts.map((t) => t.slice(0, 12));
  assert.equal(new Set(openings).size, openings.length, 'texts starting with the same words');
});

test('tone overlays cover every passage, in order, with one paragraph each', () => {
  for (const tone of TONES) {
    const ids = Object.keys(overlays[tone] ?? {}).filter((id) => id.startsWith(ID_PREFIX));
    assert.deepEqual(ids, expectedIds, `${tone} passage ids`);
    const seen = new Set();
    for (const id of expectedIds) {
      const paragraphs = overlays[tone][id];
      assert.ok(Array.isArray(paragraphs), `${tone} ${id}: not a list`);
      assert.equal(paragraphs.length, 1, `${tone} ${id}: paragraph count`);
      const [text] = paragraphs;
      checkParagraph(`${tone} ${id}`, id.split(':')[2], text);
      assert.notEqual(text, standardText(id), `${tone} ${id}: same as the standard text`);
      assert.ok(!seen.has(text), `${tone} ${id}: repeats another passage`);
      seen.add(text);
    }
  }
});

test('the two tones differ from each other for every passage', () => {
  for (const id of expectedIds) {
    assert.notEqual(overlays.assertive[id][0], overlays.gentle[id][0], id);
  }
});

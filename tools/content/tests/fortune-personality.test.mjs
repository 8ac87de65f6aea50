// Content check for the two select-key modules of the overall diagnosis that
// describe the person: basicPersonality (by centre star) and innerEssence (by
// day stem), with their assertive and gentle overlays.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';
import { checkLabel, checkParagraphs, FALLBACK_PARAGRAPHS, TONES, VARIANT_PARAGRAPHS } from './fortune-checks.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));
const fortune = loadBundle(contentDir).fortune;

const MODULES = [
  {
    id: 'basicPersonality',
    keys: ['貫索星', '石門星', '鳳閣星', '調舒星', '禄存星', '司禄星', '車騎星', '牽牛星', '龍高星', '玉堂星'],
  },
  {
    id: 'innerEssence',
    keys: ['甲', '乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸'],
  },
];
test('modules hold exactly the expected variants in order', () => {
  for (const { id, keys } of MODULES) {
    const mod = fortune.modules?.[id];
    assert.ok(mod, `module ${id} missing`);
    assert.deepEqual(Object.keys(mod.variants ?? {}), keys, `${id}: variant keys or their order`);
    assert.deepEqual(Object.keys(mod).sort(), ['fallback', 'variants'], `${id}: unexpected members`);
  }
});

test('every variant has a heading and two or three paragraphs', () => {
  for (const { id, keys } of MODULES) {
    for (const key of keys) {
      const v = fortune.modules[id].variants[key];
      const where = `${id}:${key}`;
      assert.deepEqual(Object.keys(v).sort(), ['label', 'paragraphs'], `${where}: members`);
      checkLabel(v.label, where, key);
      checkParagraphs(v.paragraphs, VARIANT_PARAGRAPHS, where, { key });
    }
  }
});

test('labels and paragraphs are not reused between variants', () => {
  for (const { id, keys } of MODULES) {
    const labels = keys.map((k) => fortune.modules[id].variants[k].label);
    assert.equal(new Set(labels).size, labels.length, `${id}: duplicate labels`);
  }
  const all = MODULES.flatMap(({ id, keys }) => keys.flatMap((k) => fortune.modules[id].variants[k].paragraphs));
  assert.equal(new Set(all).size, all.length, 'a paragraph is used twice');
});

test('fallbacks live under the modules only', () => {
  for (const { id } of MODULES) {
    const fb = fortune.modules[id].fallback;
    assert.ok(fb, `${id}: fallback missing`);
    checkLabel(fb.label, `${id} fallback`);
    checkParagraphs(fb.paragraphs, [FALLBACK_PARAGRAPHS, FALLBACK_PARAGRAPHS], `${id} fallback`);
    assert.equal(fortune.fallbacks?.[id], undefined, `${id}: also given under fallbacks`);
  }
});

test('tone overlays cover every variant with the same paragraph count', () => {
  for (const tone of TONES) {
    const table = fortune.toneOverlays?.[tone];
    assert.ok(table, `toneOverlays.${tone} missing`);
    const expected = MODULES.flatMap(({ id, keys }) => keys.map((k) => `${id}:${k}`));
    const mine = Object.keys(table).filter((k) => MODULES.some(({ id }) => k.startsWith(`${id}:`)));
    assert.deepEqual(mine, expected, `${tone}: overlay keys or their order`);
    for (const { id, keys } of MODULES) {
      for (const key of keys) {
        const where = `${tone} ${id}:${key}`;
        const standard = fortune.modules[id].variants[key].paragraphs;
        const overlay = table[`${id}:${key}`];
        checkParagraphs(overlay, [standard.length, standard.length], where, { key });
        overlay.forEach((p, i) => assert.notEqual(p, standard[i], `${where}[${i}]: same as the standard text`));
      }
    }
  }
  const a = fortune.toneOverlays.assertive;
  const g = fortune.toneOverlays.gentle;
  for (const { id, keys } of MODULES) {
    for (const key of keys) {
      const k = `${id}:${key}`;
      a[k].forEach((p, i) => assert.notEqual(p, g[k][i], `${k}[${i}]: assertive and gentle texts are identical`));
    }
  }
});

// Content check for the overall-diagnosis modules beyond the two personality
// ones: the select-key modules insenGogyo, daiunStart and wealthFortune, the
// calm-life variant that majorTurningPoints builds on, the fallbacks of all six
// and their assertive and gentle overlays. The last tests look at the merged
// fortune part as a whole: every module has a fallback and no unknown module
// id sneaks in.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';
import { checkLabel, checkParagraphs, FALLBACK_PARAGRAPHS, TONES, VARIANT_PARAGRAPHS } from './fortune-checks.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));
const fortune = loadBundle(contentDir).fortune;

const ALL_MODULE_IDS = [
  'basicPersonality',
  'innerEssence',
  'insenGogyo',
  'daiunStart',
  'lifeBiorhythm',
  'wealthFortune',
  'keyPersons',
  'majorTurningPoints',
];

// The modules checked here, in their fixed order, with their select keys.
// Built modules carry no variants, except the calm-life text of majorTurningPoints.
const MODULES = [
  { id: 'insenGogyo', keys: ['木', '火', '土', '金', '水'] },
  { id: 'daiunStart', keys: ['forward', 'backward'] },
  { id: 'lifeBiorhythm', keys: [] },
  { id: 'wealthFortune', keys: ['both', 'rokuson', 'shiroku', 'none'] },
  { id: 'keyPersons', keys: [] },
  { id: 'majorTurningPoints', keys: ['none'] },
];
const VARIANTS = MODULES.flatMap(({ id, keys }) => keys.map((key) => ({ id, key, overlayKey: `${id}:${key}` })));

test('modules hold exactly the expected variants in order', () => {
  for (const { id, keys } of MODULES) {
    const mod = fortune.modules?.[id];
    assert.ok(mod, `module ${id} missing`);
    assert.deepEqual(Object.keys(mod.variants ?? {}), keys, `${id}: variant keys or their order`);
    const members = keys.length ? ['fallback', 'variants'] : ['fallback'];
    assert.deepEqual(Object.keys(mod).sort(), members, `${id}: unexpected members`);
  }
});

test('every variant has a heading and two or three paragraphs', () => {
  for (const { id, key } of VARIANTS) {
    const v = fortune.modules[id].variants[key];
    const where = `${id}:${key}`;
    assert.deepEqual(Object.keys(v).sort(), ['label', 'paragraphs'], `${where}: members`);
    checkLabel(v.label, where, key);
    checkParagraphs(v.paragraphs, VARIANT_PARAGRAPHS, where, { endsSentence: true });
  }
});

test('labels and paragraphs are not reused', () => {
  const labels = [
    ...VARIANTS.map(({ id, key }) => fortune.modules[id].variants[key].label),
    ...MODULES.map(({ id }) => fortune.modules[id].fallback.label),
  ];
  assert.equal(new Set(labels).size, labels.length, 'duplicate labels');
  const all = [
    ...VARIANTS.flatMap(({ id, key }) => fortune.modules[id].variants[key].paragraphs),
    ...MODULES.flatMap(({ id }) => fortune.modules[id].fallback.paragraphs),
  ];
  assert.equal(new Set(all).size, all.length, 'a paragraph is used twice');
});

test('each select-key variant speaks about its own key', () => {
  // A variant that names the wrong element or wealth star is the typical
  // copy-and-swap slip; the first paragraph must name what was selected.
  const mustName = {
    'insenGogyo:木': ['木性'],
    'insenGogyo:火': ['火性'],
    'insenGogyo:土': ['土性'],
    'insenGogyo:金': ['金性'],
    'insenGogyo:水': ['水性'],
    'daiunStart:forward': ['順行'],
    'daiunStart:backward': ['逆行'],
    'wealthFortune:both': ['禄存星', '司禄星'],
    'wealthFortune:rokuson': ['禄存星'],
    'wealthFortune:shiroku': ['司禄星'],
    'wealthFortune:none': ['禄存星', '司禄星'],
  };
  const mustNotName = {
    'daiunStart:forward': ['逆行'],
    'daiunStart:backward': ['順行'],
    'wealthFortune:rokuson': ['司禄星'],
    'wealthFortune:shiroku': ['禄存星'],
  };
  for (const [overlayKey, words] of Object.entries(mustName)) {
    const [id, key] = overlayKey.split(':');
    const texts = [fortune.modules[id].variants[key].paragraphs, ...TONES.map((t) => fortune.toneOverlays[t][overlayKey])];
    for (const paragraphs of texts) {
      for (const w of words) assert.ok(paragraphs[0].includes(w), `${overlayKey}: first paragraph does not name ${w}`);
      for (const w of mustNotName[overlayKey] ?? []) {
        assert.ok(!paragraphs.join('').includes(w), `${overlayKey}: mentions ${w}`);
      }
    }
  }
});

test('the calm-life text continues the turning-point paragraphs', () => {
  // The build puts these paragraphs after the lines about this year, in every tone.
  const texts = [fortune.modules.majorTurningPoints.variants.none.paragraphs, ...TONES.map((t) => fortune.toneOverlays[t]['majorTurningPoints:none'])];
  for (const paragraphs of texts) {
    assert.match(paragraphs[0], /^(そして|また)/, 'first paragraph does not continue the opening');
    assert.ok(!paragraphs.join('').includes('今年'), 'repeats the sentences about this year');
  }
});

test('fallbacks live under the modules only, two paragraphs each', () => {
  for (const { id } of MODULES) {
    const fb = fortune.modules[id].fallback;
    assert.ok(fb, `${id}: fallback missing`);
    assert.deepEqual(Object.keys(fb).sort(), ['label', 'paragraphs'], `${id} fallback: members`);
    checkLabel(fb.label, `${id} fallback`);
    checkParagraphs(fb.paragraphs, [FALLBACK_PARAGRAPHS, FALLBACK_PARAGRAPHS], `${id} fallback`, { endsSentence: true });
    assert.equal(fortune.fallbacks?.[id], undefined, `${id}: also given under fallbacks`);
  }
});

test('tone overlays cover every variant with the same paragraph count', () => {
  for (const tone of TONES) {
    const table = fortune.toneOverlays?.[tone];
    assert.ok(table, `toneOverlays.${tone} missing`);
    const mine = Object.keys(table).filter((k) => MODULES.some(({ id }) => k.startsWith(`${id}:`)));
    assert.deepEqual(mine, VARIANTS.map((v) => v.overlayKey), `${tone}: overlay keys or their order`);
    for (const { id, key, overlayKey } of VARIANTS) {
      const where = `${tone} ${overlayKey}`;
      const standard = fortune.modules[id].variants[key].paragraphs;
      const overlay = table[overlayKey];
      checkParagraphs(overlay, [standard.length, standard.length], where, { endsSentence: true });
      overlay.forEach((p, i) => assert.notEqual(p, standard[i], `${where}[${i}]: same as the standard text`));
    }
  }
  for (const { overlayKey } of VARIANTS) {
    const a = fortune.toneOverlays.assertive[overlayKey];
    const g = fortune.toneOverlays.gentle[overlayKey];
    a.forEach((p, i) => assert.notEqual(p, g[i], `${overlayKey}[${i}]: assertive and gentle texts are identical`));
  }
});

test('merged bundle: every module has a fallback', () => {
  for (const id of ALL_MODULE_IDS) {
    const fb = fortune.modules?.[id]?.fallback ?? fortune.fallbacks?.[id];
    assert.ok(fb, `${id}: no fallback anywhere in the bundle`);
    assert.ok(typeof fb.label === 'string' && fb.label.trim() !== '', `${id}: fallback without a label`);
    assert.ok(Array.isArray(fb.paragraphs) && fb.paragraphs.length > 0, `${id}: fallback without paragraphs`);
    assert.ok(fb.paragraphs.every((p) => typeof p === 'string' && p.trim() !== ''), `${id}: blank fallback paragraph`);
  }
});

test('merged bundle: no module id outside the eight', () => {
  const known = new Set(ALL_MODULE_IDS);
  for (const id of Object.keys(fortune.modules ?? {})) {
    assert.ok(known.has(id), `modules: unknown module id ${id}`);
    // The installer rejects a module entry without a fallback.
    assert.ok(fortune.modules[id].fallback, `modules.${id}: no fallback`);
  }
  for (const id of Object.keys(fortune.fallbacks ?? {})) assert.ok(known.has(id), `fallbacks: unknown module id ${id}`);
  for (const tone of Object.keys(fortune.toneOverlays ?? {})) {
    assert.ok(TONES.includes(tone), `toneOverlays: unknown tone ${tone}`);
    for (const key of Object.keys(fortune.toneOverlays[tone])) {
      const [id, selectKey, ...rest] = key.split(':');
      assert.ok(known.has(id) && selectKey && rest.length === 0, `toneOverlays.${tone}: bad key ${key}`);
      // An overlay for a key without a variant would never be shown.
      assert.ok(fortune.modules?.[id]?.variants?.[selectKey], `toneOverlays.${tone}: ${key} has no variant`);
    }
  }
  assert.deepEqual(
    Object.keys(fortune).filter((k) => !['modules', 'fallbacks', 'toneOverlays'].includes(k)),
    [],
    'unknown members of the fortune part',
  );
});

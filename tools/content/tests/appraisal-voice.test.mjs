// Content check for how an appraisal reads in each tone: the assertive voice
// rules on the chart rather than giving orders or promising outcomes, the
// gentle voice keeps its cautions instead of reassuring them away, every tone
// names the same stars, terms and numbers as the standard text, and no
// sentence stands twice in one appraisal. The last check runs whole
// appraisals through the CLI when it is built.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';
import { MEASURES, sentencesOf, standardPassages, toneVariants } from '../voice.mjs';
import { measure } from '../measure-voice.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));
const cli = fileURLToPath(new URL('../../../build/bin/hoshido-cli', import.meta.url));
const bundle = loadBundle(contentDir);
const standard = standardPassages(bundle);
const TONES = ['standard', 'assertive', 'gentle'];

/** [id, paragraphs] of a tone as the composer resolves it: the variant, else the standard text. */
const passagesOf = (tone) => {
  const variants = new Map(tone === 'standard' ? [] : toneVariants(bundle, tone));
  return [...standard].map(([id, paragraphs]) => [id, variants.get(id) ?? paragraphs]);
};

// Per-paragraph limits of each voice. The fixed sentences of the built
// modules already bring some なさい, ね/よ and one 大丈夫 into every appraisal,
// so the passages keep well under the whole appraisal's limits.
const PARAGRAPH_RULES = [
  { tones: ['assertive'], name: 'more than one なさい', limit: 1, count: (ss) => ss.filter(MEASURES.nasai).length },
  { tones: ['gentle'], name: 'more than one ね/よ ending', limit: 1, count: (ss) => ss.filter(MEASURES.neYo).length },
  { tones: ['gentle'], name: '大丈夫', limit: 0, count: (ss) => ss.reduce((n, s) => n + MEASURES.daijoubu(s), 0) },
  { tones: ['gentle'], name: 'nursery words (お家/おうち/お財布)', limit: 0, count: (ss) => ss.reduce((n, s) => n + MEASURES.childish(s), 0) },
  { tones: TONES, name: 'talking down (のだから/死にます/ぬるい)', limit: 0, count: (ss) => ss.reduce((n, s) => n + MEASURES.talkingDown(s), 0) },
];

test('each paragraph keeps the limits of its voice', () => {
  const faults = [];
  for (const tone of TONES) {
    for (const [id, paragraphs] of passagesOf(tone)) {
      paragraphs.forEach((paragraph, i) => {
        const ss = sentencesOf(paragraph);
        for (const rule of PARAGRAPH_RULES) {
          if (rule.tones.includes(tone) && rule.count(ss) > rule.limit) faults.push(`${tone} ${id}[${i}]: ${rule.name}`);
        }
      });
    }
  }
  assert.deepEqual(faults, []);
});

// 必ず and 確実に may firm up advice, not promise an outcome: over all passages
// the assertive voice uses them barely more than the standard does.
const PROMISE_MARGIN = 4;

test('the assertive voice promises no more than the standard one', () => {
  const promises = (tone) =>
    passagesOf(tone).reduce((n, [, ps]) => n + ps.flatMap(sentencesOf).reduce((m, s) => m + MEASURES.promise(s), 0), 0);
  assert.ok(promises('assertive') <= promises('standard') + PROMISE_MARGIN, `assertive ${promises('assertive')}, standard ${promises('standard')}`);
});

// What a variant must name exactly as the standard text does: the stars, the
// terms of the discipline, the traditional images of the subordinate stars,
// and every number.
const STARS = [
  '貫索星', '石門星', '鳳閣星', '調舒星', '禄存星', '司禄星', '車騎星', '牽牛星', '龍高星', '玉堂星',
  '天報星', '天印星', '天貴星', '天恍星', '天南星', '天禄星', '天将星', '天堂星', '天胡星', '天極星', '天庫星', '天馳星',
];
const TERMS = [
  '天中殺', '大運', '年運', '後天運', '守護神', '忌神', '日干', '年柱', '月柱', '日柱', '陰占', '陽占', '五行',
  '木性', '火性', '土性', '金性', '水性', '干合', '律音', '納音', '天剋地冲', '対冲', '順行', '逆行', '立運', '接運',
  '初旬', '回転財', '蓄積財', '六十干支', '十二大従星', '十大主星', '中心星', '宿命', '生年中殺', '生月中殺', '算命学',
];
const IMAGES = ['胎内', '胎児', '赤ん坊', '若者', '青年', '壮年', '家長', '王者', '頭領', '老人', '病床', '死者', '墓', '魂'];

const factsOf = (paragraphs) => {
  const text = paragraphs.join('\n');
  return [...[...STARS, ...TERMS, ...IMAGES].filter((word) => text.includes(word)), ...(text.match(/[0-9０-９]+/g) ?? [])]
    .filter((fact, i, all) => all.indexOf(fact) === i)
    .sort();
};

test('every tone names the stars, terms, images and numbers of the standard text', () => {
  const faults = [];
  for (const tone of ['assertive', 'gentle']) {
    for (const [id, paragraphs] of toneVariants(bundle, tone)) {
      const expected = factsOf(standard.get(id) ?? []);
      const found = factsOf(paragraphs);
      if (expected.join() !== found.join()) faults.push(`${tone} ${id}: ${found.join('・')} against ${expected.join('・')}`);
    }
  }
  assert.deepEqual(faults, []);
});

// Which passages can stand in one appraisal: one passage per slot, and a slot
// is a passage kind (per body position, life period or pattern where one
// appraisal holds several of them).
const slotOf = (id) => {
  const parts = id.split(':');
  return ['yosen', 'jusei-period', 'kakukyoku'].includes(parts[0]) ? parts.slice(0, 2).join(':') : parts[0];
};

test('no sentence can stand twice in one appraisal', () => {
  const faults = [];
  for (const tone of TONES) {
    const slotsBySentence = new Map();
    for (const [id, paragraphs] of passagesOf(tone)) {
      const own = new Set();
      for (const sentence of paragraphs.flatMap(sentencesOf)) {
        if (own.has(sentence)) faults.push(`${tone} ${id} says twice: ${sentence}`);
        own.add(sentence);
        const slots = slotsBySentence.get(sentence) ?? new Map();
        slots.set(slotOf(id), id);
        slotsBySentence.set(sentence, slots);
      }
    }
    for (const [sentence, slots] of slotsBySentence) {
      if (slots.size > 1) faults.push(`${tone} ${[...slots.values()].join(' and ')} both say: ${sentence}`);
    }
  }
  assert.deepEqual(faults, []);
});

// Where two sections of one appraisal speak of the same thing (the centre star
// in 本質 and ① 基本性格, the dominant element in 才能・適職 and ③ 五行), the
// second adds to the first: no sentence of one shares most of its character
// pairs with a sentence of the other.
const MEETING_SECTIONS = [
  ['center:', 'basicPersonality:'],
  ['gogyo:', 'insenGogyo:'],
];
const ECHO_SHARE = 0.55;
const charPairs = (sentence) => {
  const chars = [...sentence.replace(/[、。「」『』（）—・]/g, '')];
  return new Set(chars.slice(1).map((c, i) => chars[i] + c));
};
const echoShare = (a, b) => {
  const [pa, pb] = [charPairs(a), charPairs(b)];
  const shared = [...pa].filter((pair) => pb.has(pair)).length;
  return Math.min(pa.size, pb.size) < 8 ? 0 : shared / Math.min(pa.size, pb.size);
};

test('a section that meets another adds to it instead of restating it', () => {
  const faults = [];
  for (const tone of TONES) {
    const passages = new Map(passagesOf(tone));
    for (const [first, second] of MEETING_SECTIONS) {
      for (const [id, paragraphs] of passages) {
        if (!id.startsWith(first)) continue;
        const other = passages.get(second + id.slice(first.length)) ?? [];
        for (const a of paragraphs.flatMap(sentencesOf)) {
          for (const b of other.flatMap(sentencesOf)) {
            if (echoShare(a, b) > ECHO_SHARE) faults.push(`${tone} ${id}: 「${a}」 / 「${b}」`);
          }
        }
      }
    }
  }
  assert.deepEqual(faults, []);
});

test('whole appraisals in every tone keep the limits and the standard tone\'s facts', { skip: !existsSync(cli) && 'the CLI is not built' }, () => {
  assert.deepEqual(measure(cli).faults, []);
});

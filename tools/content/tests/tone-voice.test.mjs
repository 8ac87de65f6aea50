// Content check for the voice of the tone variants and for how passages read
// once composed: the assertive variants stay in the polite register,
// no passage restates the lead sentence the composer puts before it, and the
// gentle variants keep the whole of the standard text, only softened.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { loadBundle } from '../bundle.mjs';
import { standardPassages, toneVariants } from '../voice.mjs';

const contentDir = fileURLToPath(new URL('../../../content', import.meta.url));
const { interpretation, fortune } = loadBundle(contentDir);

const sentences = (paragraph) => paragraph.split(/(?<=。)/).filter((s) => s.trim() !== '');
const len = (s) => [...s].length;

const standardParagraphs = () => standardPassages({ interpretation, fortune });
const overlays = (tone) => toneVariants({ interpretation, fortune }, tone);

// Sentence endings of the plain written register, which the assertive voice
// (firm です・ます) never uses.
const PLAIN_ENDINGS = [
  { name: 'だ', pattern: /だ[」』）]*。$/ },
  { name: 'である', pattern: /である[」』）]*。$/ },
  { name: 'a bare prohibitive な', pattern: /[うくぐすつぬぶむる]な[」』）]*。$/ },
];

test('assertive variants end no sentence in the plain register', () => {
  const faults = [];
  for (const [id, paragraphs] of overlays('assertive')) {
    paragraphs.forEach((paragraph, i) => {
      for (const sentence of sentences(paragraph)) {
        for (const { name, pattern } of PLAIN_ENDINGS) {
          if (pattern.test(sentence)) faults.push(`${id}[${i}] ends in ${name}: ${sentence}`);
        }
      }
    });
  }
  assert.deepEqual(faults, []);
});

// What the composer writes just before the first paragraph of a passage, and
// what the passage's opening (its first two sentences) must then not say again.
const LEADS = [
  { prefix: 'center:', lead: '中心星「…」—— ', echoes: [/——/, /本質です/] },
  { prefix: 'jusei:', lead: '…が精神的傾向の核です。', echoes: [/核/] },
  { prefix: 'yosen:', lead: '頭（北）の「…」〔…〕—— ', echoes: [/——/] },
  { prefix: 'jusei-period:', lead: '初年期「…」（エネルギー…点）—— ', echoes: [/——/] },
  { prefix: 'tenchusatsu:', lead: '天中殺グループ「…」—— ', echoes: [/——/] },
];

test('no passage opens by restating the lead the composer puts before it', () => {
  const passages = [
    ...[...standardParagraphs()].map(([id, paragraphs]) => [`standard ${id}`, id, paragraphs]),
    ...['assertive', 'gentle'].flatMap((tone) => overlays(tone).map(([id, paragraphs]) => [`${tone} ${id}`, id, paragraphs])),
  ];
  const faults = [];
  for (const [where, id, paragraphs] of passages) {
    const row = LEADS.find(({ prefix }) => id.startsWith(prefix));
    if (!row) continue;
    const opening = sentences(paragraphs[0] ?? '').slice(0, 2).join('');
    for (const echo of row.echoes) {
      if (echo.test(opening)) faults.push(`${where} repeats ${echo} after 「${row.lead}」: ${opening}`);
    }
  }
  assert.deepEqual(faults, []);
});

// A gentle variant softens the standard text; it may trim words but not drop
// a caution or a piece of advice, so it keeps the paragraphs and most of the length.
const GENTLE_MIN_SHARE = 0.8;

test('gentle variants keep every paragraph of the standard text, each near its length', () => {
  const standard = standardParagraphs();
  const faults = [];
  for (const [id, paragraphs] of overlays('gentle')) {
    const base = standard.get(id);
    if (!base) {
      faults.push(`${id}: no standard text`);
      continue;
    }
    if (paragraphs.length !== base.length) {
      faults.push(`${id}: ${paragraphs.length} paragraphs, the standard has ${base.length}`);
      continue;
    }
    paragraphs.forEach((p, i) => {
      const share = len(p) / len(base[i]);
      if (share < GENTLE_MIN_SHARE) faults.push(`${id}[${i}]: ${len(p)} characters, ${Math.round(share * 100)} % of the standard`);
    });
  }
  assert.deepEqual(faults, []);
});

#!/usr/bin/env node
// Usage: node tools/content/measure-voice.mjs [--cli build/bin/hoshido-cli] [--content DIR] [--show]
//
// Runs whole appraisals (chart texts and the eight diagnosis modules) of a set
// of varied charts in the three tones, and the compatibility texts of a few
// pairs in the three modes, through the CLI with the texts of content/, and
// prints how each tone reads: orders, promises, reassurances, sentence-final
// ね/よ and sentences said twice. --show also prints every appraisal.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { loadBundle } from './bundle.mjs';
import { figuresOf, limitFaults } from './voice.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));

export const TONES = ['standard', 'assertive', 'gentle'];
export const MODES = ['normal', 'romance', 'friendship'];
// The day the diagnosis modules are read on, fixed so that runs compare.
export const TODAY = { year: 2026, month: 6, day: 15 };

// Birth data spread over centre stars, day stems, strong and weak energy,
// both luck directions, the four wealth keys, both genders, and ages from
// childhood to old age.
export const CHARTS = [
  { date: '1958-03-21', time: '06:30', gender: 'male' },
  { date: '1962-11-02', gender: 'female' },
  { date: '1971-07-15', time: '23:10', gender: 'female' },
  { date: '1979-01-08', gender: 'male' },
  { date: '1986-05-30', time: '12:00', gender: 'female' },
  { date: '1993-09-19', gender: 'male' },
  { date: '2001-12-24', gender: 'female' },
  { date: '2016-04-03', gender: 'male' },
];

export const PAIRS = [
  [CHARTS[0], CHARTS[1]],
  [CHARTS[2], CHARTS[3]],
  [CHARTS[4], CHARTS[5]],
  [CHARTS[6], CHARTS[7]],
];

const inputOf = ({ date, time, gender }) => {
  const [year, month, day] = date.split('-').map(Number);
  const input = { date: { year, month, day }, gender, name: '' };
  if (time) {
    const [hour, minute] = time.split(':').map(Number);
    input.time = { hour, minute };
  }
  return input;
};

function runBatch(cli, bundlePath, requests) {
  const out = execFileSync(cli, ['batch', '--texts', bundlePath], {
    input: requests.map((r) => JSON.stringify(r)).join('\n') + '\n',
    maxBuffer: 256 * 1024 * 1024,
  });
  const answers = out.toString('utf8').trim().split('\n').map((line) => JSON.parse(line));
  answers.forEach((a, i) => {
    if (a.error) throw new Error(`request ${i}: ${a.error}`);
  });
  return answers;
}

const sectionsOf = (chartAnswer) => {
  const found = [];
  const walk = (v) => {
    if (v && typeof v === 'object') {
      if (Array.isArray(v.sections) && v.sections.every((s) => 'paragraphs' in s)) found.push(v.sections);
      else for (const x of Object.values(v)) walk(x);
    }
  };
  walk(chartAnswer);
  if (found.length === 0) throw new Error('chart answer without interpretation sections');
  return found[0];
};

/**
 * The appraisals of every chart in every tone, and the compatibility texts of
 * every pair in every mode: { appraisals: {tone: [[{title, paragraphs}]]},
 * compatibility: {mode: [[paragraphs]]} }.
 */
export function readAppraisals(cli, contentDir = join(root, 'content')) {
  const dir = mkdtempSync(join(tmpdir(), 'hoshido-voice-'));
  try {
    const bundlePath = join(dir, 'texts.json');
    writeFileSync(bundlePath, JSON.stringify(loadBundle(contentDir)));
    const requests = [];
    for (const tone of TONES) {
      for (const chart of CHARTS) {
        const base = { input: inputOf(chart), schoolId: 'takao-standard', tone };
        requests.push({ command: 'chart', ...base, today: TODAY });
        requests.push({ command: 'modules', ...base, ageDisplayMode: 'man-nenrei', today: { year: TODAY.year, month: TODAY.month } });
      }
    }
    for (const mode of MODES) {
      for (const [a, b] of PAIRS) {
        requests.push({ command: 'aisho', person1: { input: inputOf(a) }, person2: { input: inputOf(b) }, schoolId: 'takao-standard', mode });
      }
    }
    const answers = runBatch(cli, bundlePath, requests);
    const appraisals = {};
    let at = 0;
    for (const tone of TONES) {
      appraisals[tone] = CHARTS.map(() => {
        const chart = answers[at++];
        const modules = answers[at++];
        return [
          ...sectionsOf(chart).map((s) => ({ title: s.title, paragraphs: s.paragraphs })),
          ...modules.modules.map((m) => ({ title: m.title, heading: m.heading, paragraphs: m.paragraphs })),
        ];
      });
    }
    const compatibility = {};
    for (const mode of MODES) {
      compatibility[mode] = PAIRS.map(() => {
        const { texts } = answers[at++];
        return [texts.relationshipType, ...texts.dayStem, ...texts.interactions.flatMap((t) => t.paragraphs)].filter(Boolean);
      });
    }
    return { appraisals, compatibility };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

const paragraphsOf = (appraisal) => appraisal.flatMap((s) => s.paragraphs);

// What a tone may not change in a composed appraisal: the section titles and
// module headings, the lead the composer writes before each passage, every
// number, and the guardian section and void-branch sentences, which carry no
// tone at all.
const UNTONED_SECTIONS = ['守護神がもたらす宿命の活かし方'];
const UNTONED_SENTENCE = /〈生年中殺〉|〈生月中殺〉/;
const leadOf = (paragraph) => (paragraph.includes('—— ') ? paragraph.slice(0, paragraph.indexOf('—— ')) : '');
// The fixed advice on a clashing luck period says 「この10年」 in two tones and
// 「この長い転機」 in the standard one: that ten is wording, not a fact.
const numbersOf = (paragraphs) =>
  (paragraphs.join('\n').replaceAll('この10年', '').match(/[0-9０-９]+/g) ?? []).sort().join(',');

function sectionFacts(section) {
  return {
    head: `${section.title}｜${section.heading ?? ''}`,
    leads: section.paragraphs.map(leadOf).filter(Boolean).join('｜'),
    numbers: numbersOf(section.paragraphs),
    untoned: UNTONED_SECTIONS.includes(section.title)
      ? section.paragraphs.join('｜')
      : section.paragraphs.filter((p) => UNTONED_SENTENCE.test(p)).join('｜'),
  };
}

/** Faults where a tone's appraisal of a chart differs from the standard one in its facts. */
export function toneFactFaults(appraisals) {
  const faults = [];
  appraisals.standard.forEach((standardAppraisal, chart) => {
    const expected = standardAppraisal.map(sectionFacts);
    for (const tone of TONES.filter((t) => t !== 'standard')) {
      const found = appraisals[tone][chart].map(sectionFacts);
      if (found.length !== expected.length) faults.push(`${tone} chart ${chart}: ${found.length} sections, standard ${expected.length}`);
      expected.forEach((facts, i) => {
        for (const [name, value] of Object.entries(facts)) {
          if (found[i]?.[name] !== value) faults.push(`${tone} chart ${chart} ${facts.head}: ${name} ${found[i]?.[name]} against ${value}`);
        }
      });
    }
  });
  return faults;
}

/** Figures per tone and per compatibility mode, and the faults against the limits. */
export function measure(cli, contentDir) {
  const { appraisals, compatibility } = readAppraisals(cli, contentDir);
  const figures = {};
  for (const tone of TONES) figures[tone] = figuresOf(appraisals[tone].map(paragraphsOf));
  const faults = [...TONES.flatMap((tone) => limitFaults(tone, figures[tone], figures.standard)), ...toneFactFaults(appraisals)];
  const compatibilityFigures = {};
  for (const mode of MODES) {
    compatibilityFigures[mode] = figuresOf(compatibility[mode]);
    for (const { appraisal, sentence } of compatibilityFigures[mode].repeats) {
      faults.push(`compatibility ${mode}: pair ${appraisal} says twice: ${sentence}`);
    }
  }
  return { appraisals, compatibility, figures, compatibilityFigures, faults };
}

function main() {
  const args = process.argv.slice(2);
  const cliAt = args.indexOf('--cli');
  const cli = cliAt >= 0 ? args[cliAt + 1] : join(root, 'build/bin/hoshido-cli');
  const contentAt = args.indexOf('--content');
  const contentDir = contentAt >= 0 ? args[contentAt + 1] : undefined;
  const { appraisals, compatibility, figures, compatibilityFigures, faults } = measure(cli, contentDir);
  if (args.includes('--show')) {
    for (const tone of TONES) {
      appraisals[tone].forEach((appraisal, i) => {
        console.log(`\n======== ${tone} ${i} ${CHARTS[i].date} ${CHARTS[i].gender}`);
        for (const s of appraisal) console.log(`■ ${s.title}${s.heading ? ` — ${s.heading}` : ''}\n${s.paragraphs.join('\n')}`);
      });
    }
    for (const mode of MODES) {
      compatibility[mode].forEach((paragraphs, i) => console.log(`\n======== compatibility ${mode} ${i}\n${paragraphs.join('\n')}`));
    }
  }
  const pct = (n, d) => `${n} (${((100 * n) / Math.max(1, d)).toFixed(1)} %)`;
  console.log('\ntone       sentences  なさい        てはいけません  〜こと。  必ず/確実に  のだから等  大丈夫  文頭大丈夫  ね/よ止め      お家等  重複');
  for (const tone of TONES) {
    const f = figures[tone];
    console.log(
      [tone.padEnd(10), String(f.sentences).padStart(9), pct(f.nasai, f.sentences).padStart(12), String(f.ikemasen).padStart(14),
        String(f.kotoOrder).padStart(8), String(f.promise).padStart(11), String(f.talkingDown).padStart(10), String(f.daijoubu).padStart(6),
        String(f.daijoubuFirst).padStart(10), pct(f.neYo, f.sentences).padStart(13), String(f.childish).padStart(6), String(f.repeats.length).padStart(5)].join('  '),
    );
  }
  for (const mode of MODES) {
    const f = compatibilityFigures[mode];
    console.log(`compatibility ${mode}: ${f.sentences} sentences, ${f.repeats.length} said twice`);
  }
  console.log(faults.length === 0 ? '\nwithin every limit' : `\n${faults.length} faults:\n${faults.join('\n')}`);
  process.exitCode = faults.length === 0 ? 0 : 1;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();

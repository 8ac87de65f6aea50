// Sentence-level measures of how the appraisal texts read in each tone, shared
// by the content checks and by tools/content/measure-voice.mjs, which runs
// whole appraisals through the CLI.

/** Passage id → standard paragraphs, for every passage that can have tone variants. */
export function standardPassages({ interpretation, fortune }) {
  const byId = new Map();
  const one = (prefix, table) => {
    for (const [key, text] of Object.entries(table ?? {})) byId.set(prefix + key, [text]);
  };
  one('center:', interpretation.CENTER_STAR_TEXTS);
  one('jusei:', interpretation.JUSEI_SPIRIT_TEXTS);
  one('gogyo:', interpretation.DOMINANT_GOGYO_TEXTS);
  one('kakukyoku:', interpretation.KAKUKYOKU_TALENT_TEXTS);
  for (const [key, list] of Object.entries(interpretation.TENCHUSATSU_GROUP_TEXTS ?? {})) byId.set(`tenchusatsu:${key}`, list);
  for (const [position, stars] of Object.entries(interpretation.YOSEN_POSITION_TEXTS ?? {})) one(`yosen:${position}:`, stars);
  for (const [period, stars] of Object.entries(interpretation.JUSEI_PERIOD_TEXTS ?? {})) one(`jusei-period:${period}:`, stars);
  for (const [moduleId, module] of Object.entries(fortune.modules ?? {})) {
    for (const [key, variant] of Object.entries(module.variants ?? {})) byId.set(`${moduleId}:${key}`, variant.paragraphs);
  }
  return byId;
}

/** [passage id, paragraphs] of one tone's variants (chart passages and modules). */
export const toneVariants = ({ interpretation, fortune }, tone) => [
  ...Object.entries(interpretation.TONE_OVERLAYS?.[tone] ?? {}),
  ...Object.entries(fortune.toneOverlays?.[tone] ?? {}),
];

// Sentences end at 。！？ outside brackets: a quoted phrase with its own 。
// (『…。…』) stays inside the sentence that quotes it.
const OPENERS = '「『（【〔〈';
const CLOSERS = '」』）】〕〉';

export function sentencesOf(paragraph) {
  const out = [];
  let depth = 0;
  let current = '';
  for (const ch of paragraph) {
    current += ch;
    if (OPENERS.includes(ch)) depth += 1;
    else if (CLOSERS.includes(ch)) depth = Math.max(0, depth - 1);
    else if (depth === 0 && '。！？'.includes(ch)) {
      out.push(current.trim());
      current = '';
    }
  }
  if (current.trim() !== '') out.push(current.trim());
  return out.filter((s) => s !== '');
}

const count = (text, pattern) => (text.match(pattern) ?? []).length;

// What each figure counts in one sentence.
export const MEASURES = {
  nasai: (s) => /なさい/.test(s),
  ikemasen: (s) => /てはいけません|ではいけません/.test(s),
  kotoOrder: (s) => /こと[」』）]*。$/.test(s),
  promise: (s) => count(s, /必ず|確実に/g),
  talkingDown: (s) => count(s, /のだから|死にます|ぬるい/g),
  daijoubu: (s) => count(s, /大丈夫/g),
  daijoubuFirst: (s) => /^[「『]?大丈夫/.test(s),
  neYo: (s) => /[ねよ][」』）]*[。！？]?$/.test(s),
  childish: (s) => count(s, /お家|おうち|お財布/g),
};

// The limits a whole set of appraisals in one tone keeps; `standardPromise`
// is the 必ず/確実に count of the standard tone over the same charts.
export const LIMITS = {
  nasaiShare: 0.04,
  promiseOverStandard: 4,
  gentleDaijoubu: 8,
  neYoShare: 0.06,
};

/** Figures over a list of appraisals, each a list of paragraphs. */
export function figuresOf(appraisals) {
  const totals = { sentences: 0 };
  for (const name of Object.keys(MEASURES)) totals[name] = 0;
  const repeats = [];
  appraisals.forEach((paragraphs, index) => {
    const seen = new Set();
    for (const paragraph of paragraphs) {
      for (const sentence of sentencesOf(paragraph)) {
        totals.sentences += 1;
        for (const [name, measure] of Object.entries(MEASURES)) totals[name] += Number(measure(sentence));
        if (seen.has(sentence)) repeats.push({ appraisal: index, sentence });
        seen.add(sentence);
      }
    }
  });
  return { ...totals, repeats };
}

/** The faults of one tone's figures against the limits, as readable lines. */
export function limitFaults(tone, figures, standardFigures) {
  const faults = [];
  const share = (n) => n / Math.max(1, figures.sentences);
  if (tone === 'assertive') {
    if (share(figures.nasai) > LIMITS.nasaiShare) {
      faults.push(`assertive: なさい in ${figures.nasai} of ${figures.sentences} sentences`);
    }
    if (figures.promise > standardFigures.promise + LIMITS.promiseOverStandard) {
      faults.push(`assertive: 必ず/確実に ${figures.promise} times, standard ${standardFigures.promise}`);
    }
  }
  if (tone === 'gentle') {
    if (figures.daijoubuFirst > 0) faults.push(`gentle: ${figures.daijoubuFirst} sentences open with 大丈夫`);
    if (figures.daijoubu > LIMITS.gentleDaijoubu) faults.push(`gentle: 大丈夫 ${figures.daijoubu} times`);
    if (share(figures.neYo) > LIMITS.neYoShare) {
      faults.push(`gentle: ね/よ ends ${figures.neYo} of ${figures.sentences} sentences`);
    }
  }
  if (figures.talkingDown > 0) faults.push(`${tone}: のだから/死にます/ぬるい ${figures.talkingDown} times`);
  if (figures.childish > 0) faults.push(`${tone}: お家/おうち/お財布 ${figures.childish} times`);
  for (const { appraisal, sentence } of figures.repeats) {
    faults.push(`${tone}: appraisal ${appraisal} says twice: ${sentence}`);
  }
  return faults;
}

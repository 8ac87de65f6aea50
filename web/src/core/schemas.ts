// Schemas of every record the core returns, in the member names and value
// forms it writes. The page's types are inferred from them (records.ts); the
// page itself parses core output with plain JSON.parse, and these strict
// schemas are applied only where checking is switched on (tests, debugging).
import { z } from 'zod';
import { FORTUNE_MODULE_IDS } from './moduleIds';
import type { RecordCheck } from './core';
import type { CoreBinding } from './calls';

// ---- Primitives -----------------------------------------------------------------

const int = z.int();
const count = z.int().nonnegative();
const text = z.string();
const texts = z.array(z.string());

export const stemGlyphSchema = z.enum(['甲', '乙', '丙', '丁', '戊', '己', '庚', '辛', '壬', '癸']);
export const elementSchema = z.enum(['木', '火', '土', '金', '水']);
export const yinYangSchema = z.enum(['陽', '陰']);
export const shuseiSchema = z.enum([
  '貫索星',
  '石門星',
  '鳳閣星',
  '調舒星',
  '禄存星',
  '司禄星',
  '車騎星',
  '牽牛星',
  '龍高星',
  '玉堂星',
]);
export const juseiSchema = z.enum([
  '天貴星',
  '天恍星',
  '天南星',
  '天禄星',
  '天将星',
  '天堂星',
  '天胡星',
  '天極星',
  '天庫星',
  '天馳星',
  '天報星',
  '天印星',
]);
export const interactionNameSchema = z.enum([
  '律音',
  '納音',
  '干合',
  '支合',
  '半会',
  '大半会',
  '三合会局',
  '方三位',
  '天剋地冲',
  '対冲',
  '刑',
  '害',
  '破',
]);
export const interactionCategorySchema = z.enum(['gohou', 'sanpou']);
export const pillarNameSchema = z.enum(['year', 'month', 'day']);
export const branchLabelSchema = z.enum(['年支', '月支', '日支']);
export const genderSchema = z.enum(['male', 'female']);
export const toneIdSchema = z.enum(['standard', 'assertive', 'gentle']);
export const relationModeSchema = z.enum(['normal', 'romance', 'friendship']);
export const ageDisplayModeIdSchema = z.enum(['man-nenrei', 'setsuiri', 'kazoedoshi']);

export const kanshiSchema = z.strictObject({
  index: int.min(0).max(59),
  kan: int.min(0).max(9),
  shi: int.min(0).max(11),
});
export const kanshiWithLabelSchema = kanshiSchema.extend({ label: text });
export const pointSchema = z.strictObject({ x: z.number(), y: z.number() });
const byPillar = <T extends z.ZodType>(value: T) => z.strictObject({ year: value, month: value, day: value });

export const civilDateSchema = z.strictObject({
  year: int,
  month: int.min(1).max(12),
  day: int.min(1).max(31),
});
export const clockTimeSchema = z.strictObject({ hour: int.min(0).max(23), minute: int.min(0).max(59) });
export const chartInputSchema = z.strictObject({
  date: civilDateSchema,
  time: clockTimeSchema.optional(),
  gender: genderSchema,
  name: text,
});

export const errorSchema = z.strictObject({ error: text });

// ---- Chart record and bundle ------------------------------------------------------

export const koyomiSchema = z.strictObject({
  yearKanshi: kanshiSchema,
  monthKanshi: kanshiSchema,
  dayKanshi: kanshiSchema,
  daysFromSetsuiri: int.min(1),
  governingSekki: z.strictObject({ name: text, atMs: int }),
  setsunen: int,
});

const stemIndex = int.min(0).max(9);
export const insenSchema = z.strictObject({
  pillars: byPillar(kanshiSchema),
  zokan: byPillar(stemIndex),
  nijuhachigen: byPillar(z.array(stemIndex).min(1).max(3)),
});

export const yosenSchema = z.strictObject({
  stars: z.strictObject({
    north: shuseiSchema,
    center: shuseiSchema,
    south: shuseiSchema,
    east: shuseiSchema,
    west: shuseiSchema,
  }),
  jusei: z.strictObject({ early: juseiSchema, middle: juseiSchema, late: juseiSchema }),
});

export const tenchusatsuSchema = z.strictObject({
  group: z.enum(['子丑', '寅卯', '辰巳', '午未', '申酉', '戌亥']),
  branches: z.tuple([int.min(0).max(11), int.min(0).max(11)]),
  hasBirthYear: z.boolean(),
  hasBirthMonth: z.boolean(),
});

const points = z.int().min(1).max(12);
export const suurihoSchema = z.strictObject({
  total: int.min(18),
  scores: z.strictObject({ mokku: count, kaku: count, doko: count, ginku: count, suiku: count }),
  byGogyo: z.strictObject({ 木: count, 火: count, 土: count, 金: count, 水: count }),
  dominant: elementSchema,
  breakdown: z
    .array(
      z.strictObject({
        source: z.enum(['yearKan', 'monthKan', 'dayKan', 'yearZokan', 'monthZokan', 'dayZokan']),
        kan: stemIndex,
        gogyo: elementSchema,
        points: z.tuple([points, points, points]),
        subtotal: int.min(3),
      }),
    )
    .length(6),
});

const stemPresenceSchema = z.strictObject({
  target: stemGlyphSchema,
  tenkan: z.boolean(),
  zokan: z.boolean(),
});
export const shugoshinSchema = z.strictObject({
  primary: stemGlyphSchema,
  secondary: stemGlyphSchema,
  imigami: z.array(stemGlyphSchema),
  presence: z.strictObject({ primaryInMeishiki: z.boolean(), secondaryInMeishiki: z.boolean() }),
  detail: z.strictObject({
    primary: stemPresenceSchema,
    secondary: stemPresenceSchema,
    imigami: z.array(stemPresenceSchema),
  }),
});

export const kakukyokuSchema = z.strictObject({
  id: text,
  name: text,
  type: z.enum(['kaku', 'kyoku']),
  description: text,
});

export const interpretationSectionSchema = z.strictObject({ id: text, title: text, paragraphs: texts });

export const meishikiSchema = z.strictObject({
  input: chartInputSchema,
  schoolId: text,
  koyomi: koyomiSchema,
  insen: insenSchema,
  yosen: yosenSchema,
  tenchusatsu: tenchusatsuSchema,
  suuriho: suurihoSchema,
  shugoshin: shugoshinSchema,
  kakukyoku: z.array(kakukyokuSchema),
  interpretation: z.strictObject({ sections: z.array(interpretationSectionSchema) }),
  warnings: texts,
});

// ---- Interactions and fortune rows -----------------------------------------------

/** One interaction of a visiting kanshi; `pillars` reads "guest" and then the chart pillars met. */
export const interactionSchema = z.strictObject({
  kind: interactionNameSchema,
  detail: text.optional(),
  pillars: z.tuple([z.literal('guest')], pillarNameSchema).optional(),
});

export const fortuneRowSchema = z.strictObject({
  kanshi: kanshiSchema,
  at: z
    .strictObject({ year: int, month: int.min(1).max(12).optional(), day: int.min(1).max(31).optional() })
    .optional(),
  startAge: int.optional(),
  shusei: shuseiSchema,
  jusei: juseiSchema,
  isohou: z.array(interactionSchema),
  isTenchusatsu: z.boolean(),
});
export const luckPeriodSchema = fortuneRowSchema.extend({
  at: z.undefined().optional(),
  startAge: int.min(1),
});
export const annualRowSchema = fortuneRowSchema.extend({ at: z.strictObject({ year: int }), startAge: int });
export const monthlyRowSchema = fortuneRowSchema.extend({
  at: z.strictObject({ year: int, month: int.min(1).max(12) }),
  startAge: z.undefined().optional(),
});
export const dailyRowSchema = fortuneRowSchema.extend({
  at: z.strictObject({ year: int, month: int.min(1).max(12), day: int.min(1).max(31) }),
  startAge: z.undefined().optional(),
});

/** The headline interaction of a row with its phenomenon sentence. */
export const strongestInteractionSchema = z.strictObject({
  name: interactionNameSchema,
  category: interactionCategorySchema,
  against: branchLabelSchema,
  phenomenon: text,
});
const headline = { strongest: strongestInteractionSchema.nullable() };
export const fortuneRowWithHeadlineSchema = fortuneRowSchema.extend(headline);
/** The rows of `fortuneRows`, any precision. */
export const fortuneRowsSchema = z.strictObject({ rows: z.array(fortuneRowWithHeadlineSchema) });
export const annualRowsSchema = z.strictObject({ rows: z.array(annualRowSchema.extend(headline)) });
export const monthlyRowsSchema = z.strictObject({ rows: z.array(monthlyRowSchema.extend(headline)) });
export const dailyRowsSchema = z.strictObject({ rows: z.array(dailyRowSchema.extend(headline)) });

export const daiunSchema = z.strictObject({
  direction: z.enum(['forward', 'backward']),
  ritsuun: int.min(1),
  preRitsuun: z.strictObject({ kanshi: kanshiSchema }),
  periods: z.array(luckPeriodSchema),
  tenchusatsuPeriodIndices: z.array(count),
  kake: z.strictObject({
    type: z.enum(['kakeagari', 'kakesagari', 'none']),
    flags: z.strictObject({
      firstPeriodTenchusatsu: z.boolean(),
      nichizaTenchusatsu: z.boolean(),
      taihankaiWithDay: z.boolean(),
      ritchinWithDay: z.boolean(),
      natchinWithDay: z.boolean(),
    }),
  }),
});

export const hundredYearRowSchema = z.strictObject({
  row: annualRowSchema,
  periodIndex: count.nullable(),
  opensPeriod: z.boolean(),
});
export const hundredYearRowsSchema = z.strictObject({ rows: z.array(hundredYearRowSchema).length(101) });

export const calendarMatchSchema = z.strictObject({
  type: interactionCategorySchema,
  name: interactionNameSchema,
  against: branchLabelSchema,
  isHoushoukyu: z.boolean(),
});
export const calendarDaySchema = z.strictObject({
  dateString: z.string().regex(/^\d{4}-\d{2}-\d{2}$/),
  dayNum: int.min(1).max(31),
  isCurrentMonth: z.boolean(),
  kanjiKake: text,
  isTenchusatsu: z.boolean(),
  isMonthTenchusatsu: z.boolean(),
  juudaiStar: shuseiSchema,
  juunidaiStar: juseiSchema,
  ihouhoMatches: z.array(calendarMatchSchema),
});
export const monthCalendarSchema = z.strictObject({
  year: int,
  month: int.min(1).max(12),
  isMonthTenchusatsu: z.boolean(),
  days: z
    .array(calendarDaySchema)
    .refine((days) => [28, 35, 42].includes(days.length), 'a calendar has 4, 5 or 6 weeks'),
});
export const monthCalendarResultSchema = z.strictObject({ calendar: monthCalendarSchema });

// ---- Board, pie, family, graph ---------------------------------------------------------

export const boardSchema = z.strictObject({
  radius: z.literal(1),
  points: byPillar(pointSchema),
  angles: byPillar(int.min(-90).max(264)),
  triangle: z.strictObject({
    area: z.number(),
    areaRatio: z.number().min(0).max(1),
    centroid: pointSchema,
    perimeter: z.number(),
    isDegenerate: z.boolean(),
  }),
});

export const chartBundleSchema = z.strictObject({
  meishiki: meishikiSchema,
  daiun: daiunSchema,
  nenun: z.array(annualRowSchema),
  uchuban: boardSchema,
});
export const chartBundleResultSchema = z.strictObject({ bundle: chartBundleSchema });

export const pieSliceSchema = z.strictObject({
  key: text,
  value: z.number(),
  ratio: z.number(),
  startAngleDeg: z.number(),
  endAngleDeg: z.number(),
  midAngleDeg: z.number(),
  pathD: z.string().regex(/^M .* Z$/),
  labelPos: pointSchema,
});
export const pieSlicesSchema = z.strictObject({ slices: z.array(pieSliceSchema) });

export const familyPlaceSchema = z.enum([
  'year-kan',
  'month-kan',
  'day-kan',
  'year-zokan',
  'month-zokan',
  'day-zokan',
]);
export const familyEntrySchema = z.strictObject({
  id: z.enum([
    'sofu',
    'sobo',
    'chichi',
    'haha',
    'kyodai',
    'shimai',
    'honnin',
    'haigusha',
    'musuko',
    'musume',
    'magoMusuko',
    'magoMusume',
  ]),
  label: text,
  kan: stemIndex,
  gogyo: elementSchema,
  inyo: yinYangSchema,
  shusei: shuseiSchema,
  derivation: text,
  presence: z.array(familyPlaceSchema),
  generation: int.min(0).max(4),
});
export const familyTreeSchema = z.strictObject({
  gender: text,
  dayKan: stemIndex,
  entries: z.array(familyEntrySchema).length(12),
  presentCount: int.min(1).max(11),
});

export const pairKindSchema = z.enum(['hiwa', 'sousei', 'soukoku']);
const graphNodeIdSchema = z.enum(['day-kan', 'day-shi', 'month-kan', 'month-shi', 'year-kan', 'year-shi']);
export const elementGraphSchema = z.strictObject({
  nodes: z
    .array(
      z.strictObject({
        id: graphNodeIdSchema,
        pillar: pillarNameSchema,
        layer: z.enum(['kan', 'shi']),
        glyphIndex: int.min(0).max(11),
        gogyo: elementSchema,
        inyo: yinYangSchema,
        pos: pointSchema,
      }),
    )
    .length(6),
  edges: z
    .array(
      z.strictObject({
        from: graphNodeIdSchema,
        to: graphNodeIdSchema,
        kind: pairKindSchema,
        route: z.enum(['vertical', 'diagonal', 'adjacent', 'skip']),
      }),
    )
    .length(15),
  counts: z.strictObject({ hiwa: count, sousei: count, soukoku: count }),
});
export const familyResultSchema = z.strictObject({ family: familyTreeSchema, graph: elementGraphSchema });

// ---- Compatibility ---------------------------------------------------------------------

export const boardOverlapSchema = z.strictObject({
  person1Area: z.number(),
  person2Area: z.number(),
  overlapArea: z.number(),
  overlapRatio: z.number().min(0).max(1),
  sharingPoints: texts.max(3),
  relationshipType: z.enum(['none', 'focused', 'balanced', 'spread']),
  person1: boardSchema,
  person2: boardSchema,
  overlapPolygon: z.array(pointSchema),
});
export const aishoSchema = z.strictObject({
  uchuban: boardOverlapSchema,
  nikkanRelation: z.strictObject({
    type: z.enum(['kangou', 'hiwa', 'shoushou', 'soukoku']),
    label: z.enum(['干合', '比和', '相生', '相剋']),
    description: texts,
    detail: text,
  }),
  ihouhoMatches: z.array(
    z.strictObject({
      combination: z.string().regex(/^[年月日]支(・[年月日]支)?-[年月日]支(・[年月日]支)?$/),
      type: interactionCategorySchema,
      name: interactionNameSchema,
      isHoushoukyu: z.boolean(),
    }),
  ),
});
export const compatibilityResultSchema = z.strictObject({
  aisho: aishoSchema,
  texts: z.strictObject({
    relationshipType: text,
    dayStem: texts,
    interactions: z.array(z.strictObject({ name: interactionNameSchema, paragraphs: texts })),
  }),
});

// ---- Overall diagnosis -----------------------------------------------------------------

export const moduleIdSchema = z.enum(FORTUNE_MODULE_IDS);
export const moduleViewSchema = z.strictObject({
  id: moduleIdSchema,
  title: text,
  displayTitle: text,
  description: text,
  basis: text,
  heading: text,
  paragraphs: texts,
  isCustom: z.boolean(),
});
export const diagnosisModulesSchema = z.strictObject({ modules: z.array(moduleViewSchema) });

// ---- Texts and vocabulary ------------------------------------------------------------------

export const catalogueCategorySchema = z.enum([
  'center',
  'jusei',
  'gogyo',
  'kakukyoku',
  'nikkan',
  'ihouho',
  'tenchusatsu',
  'yosen',
  'juseiPeriod',
]);
export const catalogueEntrySchema = z.strictObject({
  id: text,
  category: catalogueCategorySchema,
  label: text,
  defaultParagraphs: texts,
});
export const catalogueSchema = z.array(catalogueEntrySchema);

export const termGroupSchema = z.enum(['term', 'shusei', 'jusei']);
export const termDefinitionSchema = z.strictObject({
  key: text,
  defaultLabel: text,
  hint: text,
  group: termGroupSchema,
});
export const termPairSchema = z.strictObject({ from: text, to: text });
export const termPairsSchema = z.array(termPairSchema);

const placeSchema = z.strictObject({ id: text, name: text, domain: text });
export const textVocabularySchema = z.strictObject({
  tones: z.array(z.strictObject({ id: toneIdSchema, label: text })).length(3),
  categories: z
    .array(z.strictObject({ id: catalogueCategorySchema, prefix: text, displayName: text }))
    .length(9),
  bodyPositions: z.array(placeSchema).length(4),
  lifePeriods: z.array(placeSchema).length(3),
  termGroups: z.array(z.strictObject({ id: termGroupSchema, label: text })).length(3),
  termDefinitions: z.array(termDefinitionSchema).length(39),
  fortuneModules: z
    .array(
      z.strictObject({ id: moduleIdSchema, title: text, displayTitle: text, description: text, basis: text }),
    )
    .length(8),
  relationModes: z.array(relationModeSchema).length(3),
});

export const schoolSchema = z.strictObject({ id: text, label: text });
export const schoolsSchema = z.array(schoolSchema);
const cycleEntrySchema = z.strictObject({ glyph: text, element: elementSchema, yinYang: yinYangSchema });
export const cycleTablesSchema = z.strictObject({
  stems: z.array(cycleEntrySchema).length(10),
  branches: z.array(cycleEntrySchema).length(12),
});
export const ageDisplayModeSchema = z.strictObject({
  id: ageDisplayModeIdSchema,
  label: text,
  description: text,
});
export const ageDisplayModesSchema = z.array(ageDisplayModeSchema).length(3);

export const coreTablesSchema = z.strictObject({
  calendarRange: z.strictObject({ firstYear: int, lastYear: int }),
  defaultSchoolId: text,
  defaultInput: chartInputSchema,
  defaultAgeDisplayMode: ageDisplayModeIdSchema,
  fortuneModuleIds: z.array(moduleIdSchema).length(8),
  relationModes: z.array(relationModeSchema).length(3),
  tones: z.array(toneIdSchema).length(3),
});

// ---- Comparisons: both schools, both sides of a solar term, summer time ----------------------

/** A chart as the comparisons show it, under one school. */
export const chartDigestSchema = z.strictObject({
  schoolId: text,
  schoolLabel: text,
  pillars: z.strictObject({ year: kanshiWithLabelSchema, month: kanshiWithLabelSchema, day: kanshiWithLabelSchema }),
  /** The selected hidden stem of each pillar's branch. */
  hiddenStems: z.strictObject({ year: stemGlyphSchema, month: stemGlyphSchema, day: stemGlyphSchema }),
  /** Main stars by place, as the chart's `yosen.stars`: 頭 north, 胸 center, 腹 south, 左手 east, 右手 west. */
  stars: yosenSchema.shape.stars,
  /** Subordinate stars by period, as the chart's `yosen.jusei`: 初年期 early, 中年期 middle, 晩年期 late. */
  subordinateStars: yosenSchema.shape.jusei,
  /** Names of the matched patterns, in rule order. */
  patterns: texts,
  /** The luck periods' direction and start age (立運). */
  luck: z.strictObject({ direction: z.enum(['順行', '逆行']), startAge: int.min(1) }),
});

/** One value that differs between two digests; a list of them runs in display order. */
export const chartDifferenceSchema = z.strictObject({
  /** Stable id: "year.pillar", "month.hiddenStem", "stars.center", "subordinateStars.early", "patterns",
   * "luck.direction", "luck.startAge", … */
  key: text,
  /** As the appraiser reads it, e.g. "月支の蔵干". */
  label: text,
  from: text,
  to: text,
});

export const schoolComparisonSchema = z.strictObject({
  /** One digest per school, in registry order. */
  schools: z.array(chartDigestSchema),
  differences: z.array(chartDifferenceSchema),
  /** "流派による違い: 月支の蔵干（己→丁）、…" or "この命式はどちらの流派でも同じです". */
  summary: text,
});

const clockTextSchema = z.string().regex(/^([01]\d|2[0-3]):[0-5]\d$/);

/** A civil moment as the input form takes it: the date and "HH:MM". */
export const clockMomentSchema = z.strictObject({ date: civilDateSchema, time: clockTextSchema });

export const termCandidateSchema = z.strictObject({
  digest: chartDigestSchema,
  /** The birth time to set for this candidate; null when no time of the birth date lies on this side. */
  adopt: clockMomentSchema.nullable(),
});

export const termCandidatesSchema = z.strictObject({
  /** unknownTime: no birth time on a solar-term day; nearTerm: the given time is within 120 minutes of a term. */
  reason: z.enum(['unknownTime', 'nearTerm']),
  /** The term's instant: its name, civil date, "HH:MM" and "芒種 07:46". */
  term: z.strictObject({ name: text, date: civilDateSchema, time: clockTextSchema, label: text }),
  /** Minutes of the given birth time from the instant (negative before it); null for unknownTime. */
  minutesFromTerm: int.min(-120).max(120).nullable(),
  before: termCandidateSchema,
  after: termCandidateSchema,
  differences: z.array(chartDifferenceSchema),
  summary: text,
});

const clockReadingSchema = z.string().regex(/^\d{4}-\d{2}-\d{2} ([01]\d|2[0-3]):[0-5]\d$/);

export const summerTimeSchema = z.strictObject({
  /** The daylight-saving period in clock time as the clocks showed it, "YYYY-MM-DD HH:MM". */
  from: clockReadingSchema,
  until: clockReadingSchema,
  /** The given clock time one hour back: standard time. */
  standard: clockMomentSchema,
  /** The given clock time lies in the hour the clocks repeated at the period's end. */
  ambiguous: z.boolean(),
});
// The register's tags of one chart under one school ({"", []} when it cannot be computed),
// one map school id → tags per input, in registry order.
export const schoolTagsSchema = z.strictObject({
  nikkan: z.union([stemGlyphSchema, z.literal('')]),
  kakuryoku: texts,
});
export const schoolTagsResultSchema = z.strictObject({ tags: z.array(z.record(text, schoolTagsSchema)) });

// ---- Derivation of a figure ------------------------------------------------------------------

export const explainStepSchema = z.strictObject({
  label: text,
  /** The values the step reads, as shown. */
  inputs: texts,
  /** The rule or table applied. */
  rule: text,
  result: text,
});

/** How one figure of the chart was derived, every text in the user's term names. */
export const figureExplanationSchema = z.strictObject({
  /** The figure's id: "pillar-month", "star-center", "daiun-ritsuun", "nenun-2025", … */
  figure: text,
  title: text,
  /** The last step's result: the figure as the chart shows it. */
  value: text,
  steps: z.array(explainStepSchema).min(1),
  /** Empty when both schools agree on this figure; otherwise the current school first. */
  schools: z.array(z.strictObject({ schoolId: text, schoolLabel: text, rule: text, value: text })),
});

// The register's turning points of a window, and a group's compatibility matrix.
const followupKindSchema = z.enum([
  'daiun', 'tenchusatsuYear', 'tenchusatsuMonth', 'clash', 'birthday', 'noConsultation', 'appointment',
]);
export const followupSchema = z.strictObject({
  kinds: z.array(z.strictObject({ id: followupKindSchema, label: text })),
  rows: z.array(
    z.strictObject({
      clientId: text,
      name: text,
      kind: followupKindSchema,
      date: z.string().regex(/^\d{4}-\d{2}(-\d{2})?$/),
      text,
      kanshi: text.nullable(),
      age: int.nullable(),
      overdue: z.boolean(),
    }),
  ),
  skipped: z.array(z.strictObject({ clientId: text, name: text, error: text })),
});
export const groupCompatibilitySchema = z.strictObject({
  cells: z.array(
    z.array(
      z
        .strictObject({
          overlapRatio: z.number().min(0).max(1),
          relationshipType: z.enum(['none', 'focused', 'balanced', 'spread']),
          nikkanType: z.enum(['kangou', 'hiwa', 'shoushou', 'soukoku']),
          nikkanLabel: text,
          strongest: z
            .strictObject({ name: text, type: z.enum(['gohou', 'sanpou']), combination: text, isHoushoukyu: z.boolean() })
            .nullable(),
          matchCount: int.min(0),
        })
        .nullable(),
    ),
  ),
  extremes: z.array(z.strictObject({ largest: int.min(0), smallest: int.min(0) })),
});

// ---- Every binding's answer ---------------------------------------------------------------

/** The schema of each binding's successful answer. */
export const coreRecordSchemas: Record<CoreBinding, z.ZodType> = {
  kanshi: kanshiWithLabelSchema,
  schools: schoolsSchema,
  cycleTables: cycleTablesSchema,
  installTextBundle: z.strictObject({ ok: z.literal(true) }),
  textCatalogue: catalogueSchema,
  textVocabulary: textVocabularySchema,
  resolvePassage: texts,
  termPairs: termPairsSchema,
  applyTermsToList: texts,
  chartBundle: chartBundleResultSchema,
  diagnosisModules: diagnosisModulesSchema,
  compatibility: compatibilityResultSchema,
  monthCalendar: monthCalendarResultSchema,
  fortuneRows: fortuneRowsSchema,
  hundredYearRows: hundredYearRowsSchema,
  family: familyResultSchema,
  dayPillar: z.strictObject({ day: kanshiWithLabelSchema }),
  pieSlices: pieSlicesSchema,
  schoolComparison: schoolComparisonSchema,
  termCandidates: z.strictObject({ candidates: termCandidatesSchema.nullable() }),
  summerTime: z.strictObject({ summerTime: summerTimeSchema.nullable() }),
  schoolTags: schoolTagsResultSchema,
  explainFigure: figureExplanationSchema,
  followup: followupSchema,
  groupCompatibility: groupCompatibilitySchema,
  ageDisplayModes: ageDisplayModesSchema,
  coreTables: coreTablesSchema,
};

const isFailure = (value: unknown) => typeof value === 'object' && value !== null && 'error' in value;

/**
 * A check for `checkCoreRecords`: an answer holding `error` must be exactly
 * {error: text}, any other the binding's record. Throws a ZodError naming the
 * wrong members.
 */
export const strictRecordCheck: RecordCheck = (binding, value) => {
  (isFailure(value) ? errorSchema : coreRecordSchemas[binding]).parse(value);
};

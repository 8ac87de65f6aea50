// The core's calls, typed once: each call's request and answer. The
// module's binding type (hoshido-core.d.ts) is derived from these maps, so a
// call cannot be bound, requested or read with another shape than its own.
import type {
  AgeDisplayModeInfo,
  CatalogueEntry,
  ChartBundle,
  ChartInput,
  CivilDate,
  CompatibilityResult,
  CoreTables,
  CycleTables,
  FamilyResult,
  FortuneRowWithHeadline,
  HundredYearRow,
  KanshiWithLabel,
  ModuleView,
  MonthCalendar,
  PieSlice,
  RelationMode,
  School,
  TermPair,
  TextVocabulary,
  ToneId,
} from './records';

/** Passage id → the user's paragraphs. */
export type TextOverrides = Record<string, string[]>;

/** A chart: the person and the school (the default school when absent). */
export interface ChartRequest {
  input: ChartInput;
  schoolId?: string;
}

export type FortunePeriod =
  { year: number } | { year: number; month: number } | { year: number; month: number; day: number };

export interface DiagnosisRequest {
  /** Absent: every module shows its fallback (the settings preview). */
  input?: ChartInput;
  schoolId?: string;
  tone?: ToneId;
  ageDisplayMode?: string;
  today: { year: number; month: number };
  /** Shared templates: module id → lines. */
  customTexts?: Record<string, string[]>;
  labelOverrides?: Record<string, string>;
  /** Only these modules, in this order; all eight when absent. */
  ids?: string[];
}

export type CompatibilityPerson =
  { input: ChartInput } | { pillars: { year: number; month: number; day: number } };

export interface CompatibilityRequest {
  person1: CompatibilityPerson;
  person2: CompatibilityPerson;
  schoolId?: string;
  textOverrides?: TextOverrides;
  mode?: RelationMode;
}

/** A chart as the comparisons show it, under one school. */
export interface ChartDigest {
  schoolId: string;
  schoolLabel: string;
  pillars: { year: KanshiWithLabel; month: KanshiWithLabel; day: KanshiWithLabel };
  /** The selected hidden stem of each pillar's branch, as a glyph. */
  hiddenStems: { year: string; month: string; day: string };
  /** Main stars by place, as the chart's `yosen.stars`: 頭 north, 胸 center, 腹 south, 左手 east, 右手 west. */
  stars: { north: string; center: string; south: string; east: string; west: string };
  /** Subordinate stars by period, as the chart's `yosen.jusei`: 初年期 early, 中年期 middle, 晩年期 late. */
  subordinateStars: { early: string; middle: string; late: string };
  /** Names of the matched patterns, in rule order. */
  patterns: string[];
  /** The luck periods' direction and the start age (立運). */
  luck: { direction: '順行' | '逆行'; startAge: number };
}

/** One value that differs between two digests, in display order. */
export interface ChartDifference {
  /** Stable id of the value: "year.pillar", "month.hiddenStem", "stars.center", "subordinateStars.early",
   * "patterns", "luck.direction", "luck.startAge", … */
  key: string;
  /** As the appraiser reads it, e.g. "月支の蔵干". */
  label: string;
  from: string;
  to: string;
}

export interface SchoolComparison {
  /** One digest per school, in registry order. */
  schools: ChartDigest[];
  differences: ChartDifference[];
  /** "流派による違い: 月支の蔵干（己→丁）、…" or "この命式はどちらの流派でも同じです". */
  summary: string;
}

/** A civil moment as the input form takes it: the date and "HH:MM". */
export interface ClockMoment {
  date: CivilDate;
  time: string;
}

export interface TermCandidate {
  digest: ChartDigest;
  /** The birth time to set for this candidate; null when no time of the birth date lies on this side. */
  adopt: ClockMoment | null;
}

export interface TermCandidates {
  /** unknownTime: no birth time on a solar-term day; nearTerm: the given time is within 120 minutes of a term. */
  reason: 'unknownTime' | 'nearTerm';
  /** The term's instant: its name, civil date, "HH:MM" and "芒種 07:46". */
  term: { name: string; date: CivilDate; time: string; label: string };
  /** Minutes of the given birth time from the instant (negative before it); null for unknownTime. */
  minutesFromTerm: number | null;
  before: TermCandidate;
  after: TermCandidate;
  differences: ChartDifference[];
  summary: string;
}

export interface SummerTime {
  /** The daylight-saving period in clock time as the clocks showed it, "YYYY-MM-DD HH:MM". */
  from: string;
  until: string;
  /** The given clock time one hour back: standard time. */
  standard: ClockMoment;
  /** The given clock time lies in the hour the clocks repeated at the period's end. */
  ambiguous: boolean;
}

export interface PieOptions {
  startAngleDeg?: number;
  labelRadius?: number;
}

/** Calls with a JSON request: the answer or {error}. */
export interface CoreCalls {
  chartBundle: {
    request: ChartRequest & {
      textOverrides?: TextOverrides;
      tone?: string;
      today?: { year: number; month: number; day: number };
    };
    answer: { bundle: ChartBundle };
  };
  diagnosisModules: { request: DiagnosisRequest; answer: { modules: ModuleView[] } };
  compatibility: { request: CompatibilityRequest; answer: CompatibilityResult };
  monthCalendar: { request: ChartRequest & { year: number; month: number }; answer: { calendar: MonthCalendar } };
  fortuneRows: {
    request: ChartRequest & { from: FortunePeriod; count: number };
    answer: { rows: FortuneRowWithHeadline[] };
  };
  hundredYearRows: { request: ChartRequest; answer: { rows: HundredYearRow[] } };
  family: { request: ChartRequest; answer: FamilyResult };
  pieSlices: { request: PieOptions & { items: { key: string; value: number }[] }; answer: { slices: PieSlice[] } };
  schoolComparison: { request: ChartRequest; answer: SchoolComparison };
  termCandidates: { request: ChartRequest; answer: { candidates: TermCandidates | null } };
  summerTime: { request: ChartRequest; answer: { summerTime: SummerTime | null } };
  resolvePassage: { request: { id: string; overrides?: TextOverrides; tone?: ToneId }; answer: string[] };
}
export type CoreCall = keyof CoreCalls;

/** Fixed tables the core holds; asked for without a request. */
export interface CoreTableAnswers {
  coreTables: CoreTables;
  schools: School[];
  cycleTables: CycleTables;
  ageDisplayModes: AgeDisplayModeInfo[];
  textVocabulary: TextVocabulary;
  textCatalogue: CatalogueEntry[];
}
export type CoreTable = keyof CoreTableAnswers;

/** Calls on other arguments than one request object. */
export interface CoreOtherAnswers {
  kanshi: KanshiWithLabel;
  installTextBundle: { ok: true };
  termPairs: TermPair[];
  applyTermsToList: string[];
}

/** Every function of the module that answers with JSON text. */
export type CoreBinding = CoreCall | CoreTable | keyof CoreOtherAnswers;

/** One result for every call: its answer, or the user's message. */
export type CoreResult<T> = { ok: true; value: T } | { ok: false; error: string };

/** The module's functions for the calls and tables, JSON text in and out. */
export type CoreCallBindings = { [K in CoreCall]: (requestJson: string) => string } & {
  [K in CoreTable]: () => string;
};

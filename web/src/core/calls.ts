// The core's calls, typed once: each call's request and answer. The
// module's binding type (hoshido-core.d.ts) is derived from these maps, so a
// call cannot be bound, requested or read with another shape than its own.
import type {
  AgeDisplayModeInfo,
  CatalogueEntry,
  ChartBundle,
  ChartInput,
  CompatibilityResult,
  CoreTables,
  CycleTables,
  FamilyResult,
  FigureExplanation,
  FortuneRowWithHeadline,
  HundredYearRow,
  KanshiWithLabel,
  ModuleView,
  MonthCalendar,
  PieSlice,
  RelationMode,
  School,
  SchoolComparison,
  SummerTime,
  TermCandidates,
  SchoolTagsAnswer,
  TermPair,
  TextVocabulary,
  ToneId,
} from './records';
import type { FollowupAnswer, FollowupRequest, GroupAnswer, GroupPerson } from './practiceRecords';

export type {
  ChartDifference,
  ChartDigest,
  ClockMoment,
  SchoolComparison,
  SummerTime,
  TermCandidate,
  TermCandidates,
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

export interface PieOptions {
  startAngleDeg?: number;
  labelRadius?: number;
}

/**
 * Calls with a JSON request: the answer or {error}. Every call of the core's
 * table (core/api/calls.cpp) has its entry here; a test holds the two equal.
 */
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
  dayPillar: { request: { date: { year: number; month: number; day: number } }; answer: { day: KanshiWithLabel } };
  pieSlices: { request: PieOptions & { items: { key: string; value: number }[] }; answer: { slices: PieSlice[] } };
  schoolComparison: { request: ChartRequest; answer: SchoolComparison };
  termCandidates: { request: ChartRequest; answer: { candidates: TermCandidates | null } };
  summerTime: { request: ChartRequest; answer: { summerTime: SummerTime | null } };
  /** The register's tags of each input under every school, in registry order. */
  schoolTags: { request: { inputs: ChartInput[] }; answer: { tags: Record<string, SchoolTagsAnswer>[] } };
  /** The steps from the birth data to one figure of the chart. */
  explainFigure: {
    request: ChartRequest & { figure: string; labelOverrides?: Record<string, string> };
    answer: FigureExplanation;
  };
  /** The register's turning points in a window of months. */
  followup: { request: FollowupRequest; answer: FollowupAnswer };
  /** The compatibility matrix of 3–12 people. */
  groupCompatibility: { request: { people: GroupPerson[]; schoolId?: string }; answer: GroupAnswer };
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

// Records produced by the core, in the member names and value forms the core
// writes (Kanshi as indices, elements as glyphs, instants in milliseconds).
// The types are inferred from the schemas (schemas.ts); only types are
// imported here, so the page carries no schema code.
import type { z } from 'zod';
import type * as s from './schemas';

export type Kanshi = z.infer<typeof s.kanshiSchema>;
export type KanshiWithLabel = z.infer<typeof s.kanshiWithLabelSchema>;
export type Point = z.infer<typeof s.pointSchema>;
export type CivilDate = z.infer<typeof s.civilDateSchema>;
export type ClockTime = z.infer<typeof s.clockTimeSchema>;
export type Gender = z.infer<typeof s.genderSchema>;
export type ChartInput = z.infer<typeof s.chartInputSchema>;
export type School = z.infer<typeof s.schoolSchema>;
/** A chart's day stem and pattern names under one school, as the register caches them. */
export type SchoolTagsAnswer = z.infer<typeof s.schoolTagsSchema>;
export type ToneId = z.infer<typeof s.toneIdSchema>;
export type RelationMode = z.infer<typeof s.relationModeSchema>;
/** How ages are shown: "man-nenrei", "setsuiri" or "kazoedoshi". */
export type AgeDisplayMode = z.infer<typeof s.ageDisplayModeIdSchema>;
/** An age display mode with its label and description, as the settings list it. */
export type AgeDisplayModeInfo = z.infer<typeof s.ageDisplayModeSchema>;
export type InteractionName = z.infer<typeof s.interactionNameSchema>;
export type BranchLabel = z.infer<typeof s.branchLabelSchema>;

// Chart record and bundle.
export type Koyomi = z.infer<typeof s.koyomiSchema>;
export type Insen = z.infer<typeof s.insenSchema>;
export type Yosen = z.infer<typeof s.yosenSchema>;
export type Tenchusatsu = z.infer<typeof s.tenchusatsuSchema>;
export type Suuriho = z.infer<typeof s.suurihoSchema>;
export type Shugoshin = z.infer<typeof s.shugoshinSchema>;
export type Kakukyoku = z.infer<typeof s.kakukyokuSchema>;
export type InterpretationSection = z.infer<typeof s.interpretationSectionSchema>;
export type Meishiki = z.infer<typeof s.meishikiSchema>;
export type Board = z.infer<typeof s.boardSchema>;
export type ChartBundle = z.infer<typeof s.chartBundleSchema>;
export type ChartResult = { bundle: ChartBundle; error: null } | { bundle: null; error: string };

// Luck periods and fortunes.
export type Interaction = z.infer<typeof s.interactionSchema>;
export type FortuneRow = z.infer<typeof s.fortuneRowSchema>;
export type LuckPeriod = z.infer<typeof s.luckPeriodSchema>;
export type AnnualRow = z.infer<typeof s.annualRowSchema>;
export type MonthlyRow = z.infer<typeof s.monthlyRowSchema>;
export type DailyRow = z.infer<typeof s.dailyRowSchema>;
export type StrongestInteraction = z.infer<typeof s.strongestInteractionSchema>;
export type FortuneRowWithHeadline = z.infer<typeof s.fortuneRowWithHeadlineSchema>;
export type Daiun = z.infer<typeof s.daiunSchema>;
export type HundredYearRow = z.infer<typeof s.hundredYearRowSchema>;
export type CalendarMatch = z.infer<typeof s.calendarMatchSchema>;
export type CalendarDay = z.infer<typeof s.calendarDaySchema>;
export type MonthCalendar = z.infer<typeof s.monthCalendarSchema>;

// Diagrams.
export type PieSlice = z.infer<typeof s.pieSliceSchema>;
export type FamilyEntry = z.infer<typeof s.familyEntrySchema>;
export type FamilyTree = z.infer<typeof s.familyTreeSchema>;
export type ElementGraph = z.infer<typeof s.elementGraphSchema>;
export type FamilyResult = z.infer<typeof s.familyResultSchema>;

// Compatibility.
export type BoardOverlap = z.infer<typeof s.boardOverlapSchema>;
export type Aisho = z.infer<typeof s.aishoSchema>;
export type CompatibilityResult = z.infer<typeof s.compatibilityResultSchema>;

// Texts.
export type ModuleView = z.infer<typeof s.moduleViewSchema>;
export type CatalogueEntry = z.infer<typeof s.catalogueEntrySchema>;
export type TermDefinition = z.infer<typeof s.termDefinitionSchema>;
export type TermPair = z.infer<typeof s.termPairSchema>;
export type TextVocabulary = z.infer<typeof s.textVocabularySchema>;

// Comparisons.
export type ChartDigest = z.infer<typeof s.chartDigestSchema>;
export type ChartDifference = z.infer<typeof s.chartDifferenceSchema>;
export type SchoolComparison = z.infer<typeof s.schoolComparisonSchema>;
export type ClockMoment = z.infer<typeof s.clockMomentSchema>;
export type TermCandidate = z.infer<typeof s.termCandidateSchema>;
export type TermCandidates = z.infer<typeof s.termCandidatesSchema>;
export type SummerTime = z.infer<typeof s.summerTimeSchema>;
export type ExplainStep = z.infer<typeof s.explainStepSchema>;
export type FigureExplanation = z.infer<typeof s.figureExplanationSchema>;

export type CycleTables = z.infer<typeof s.cycleTablesSchema>;
export type CoreTables = z.infer<typeof s.coreTablesSchema>;
export type FortuneModuleId = z.infer<typeof s.moduleIdSchema>;

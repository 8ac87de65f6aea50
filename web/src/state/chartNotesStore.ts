// What the page shows beside the chart: both schools side by side, both
// candidate charts at a solar-term boundary, and the summer-time note. Each is
// one core call, made in the same input change as the chart itself (this store
// follows the appraisal state synchronously, before anything renders); the
// school comparison only while its card is open. Every answer keeps the chart
// it was computed for, and the hooks drop an answer whose chart is no longer
// on screen.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { schoolComparison, summerTime, termCandidates, type CoreResult } from '../core/core';
import type { ChartInput, SchoolComparison, SummerTime, TermCandidates } from '../core/records';
import { pageStorage, type KeyValueStorage } from '../platform/keyValueStorage';
import { appraisalStore, useAppraisal, type AppraisalState } from './appraisalStore';

export type { SchoolComparison, SummerTime, TermCandidates } from '../core/records';

/** Open or closed, under a key of its own; the card starts closed. */
export const COMPARISON_OPEN_KEY = 'hoshido_school_comparison_open';

/** An answer with the chart it belongs to. */
export interface Answer<T> {
  input: ChartInput;
  schoolId: string;
  value: T;
}

export interface ChartNotesState {
  comparisonOpen: boolean;
  comparison: Answer<SchoolComparison> | null;
  candidates: Answer<TermCandidates> | null;
  summerTime: Answer<SummerTime> | null;
  /** The input made by taking the summer hour off, and the clock time it was taken from. */
  summerTimeTaken: { input: ChartInput; clockTime: string } | null;
  setComparisonOpen(open: boolean): void;
  markSummerTimeTaken(input: ChartInput, clockTime: string): void;
}

type Chart = Pick<AppraisalState, 'input' | 'schoolId'>;

/** The three calls, each giving its answer or null (no note, or a chart the core refused). */
export interface NoteCalls {
  comparison(chart: Chart): SchoolComparison | null;
  candidates(chart: Chart): TermCandidates | null;
  summerTime(chart: Chart): SummerTime | null;
}

const valueOf = <T>(answer: CoreResult<T>): T | null => (answer.ok ? answer.value : null);

export const coreNoteCalls: NoteCalls = {
  comparison: (chart) => valueOf(schoolComparison(chart.input)),
  candidates: (chart) => valueOf(termCandidates(chart.input, chart.schoolId)),
  summerTime: (chart) => valueOf(summerTime(chart.input)),
};

function loadOpen(storage: KeyValueStorage): boolean {
  try {
    return storage.getItem(COMPARISON_OPEN_KEY) === 'open';
  } catch {
    return false;
  }
}

function saveOpen(storage: KeyValueStorage, open: boolean): void {
  try {
    storage.setItem(COMPARISON_OPEN_KEY, open ? 'open' : 'closed');
  } catch {
    // the card still opens and closes; it is only not remembered
  }
}

export function createChartNotesStore(
  appraisal: StoreApi<AppraisalState>,
  storage: KeyValueStorage,
  calls: NoteCalls = coreNoteCalls,
): StoreApi<ChartNotesState> {
  // A failing call must never break the keystroke that caused it: the notes
  // are extras, so a call that throws counts as no answer.
  const ask = <T>(name: keyof NoteCalls, chart: Chart): Answer<T> | null => {
    try {
      const value = calls[name](chart) as T | null;
      return value === null ? null : { input: chart.input, schoolId: chart.schoolId, value };
    } catch (err) {
      console.warn(`[chart-notes] ${name}:`, err);
      return null;
    }
  };
  const comparisonOf = (chart: Chart) => ask<SchoolComparison>('comparison', chart);
  const candidatesOf = (chart: Chart) => ask<TermCandidates>('candidates', chart);
  const summerTimeOf = (chart: Chart) => ask<SummerTime>('summerTime', chart);

  const comparisonOpen = loadOpen(storage);
  const start = appraisal.getState();
  const store = createStore<ChartNotesState>()((set) => ({
    comparisonOpen,
    comparison: comparisonOpen ? comparisonOf(start) : null,
    candidates: candidatesOf(start),
    summerTime: summerTimeOf(start),
    summerTimeTaken: null,
    setComparisonOpen: (open) => {
      saveOpen(storage, open);
      set({ comparisonOpen: open, comparison: open ? comparisonOf(appraisal.getState()) : null });
    },
    markSummerTimeTaken: (input, clockTime) => set({ summerTimeTaken: { input, clockTime } }),
  }));

  appraisal.subscribe((now, before) => {
    const inputChanged = now.input !== before.input;
    if (!inputChanged && now.schoolId === before.schoolId) return;
    const notes = store.getState();
    store.setState({
      // The comparison computes both schools, so only a new person changes it.
      ...(inputChanged && { comparison: notes.comparisonOpen ? comparisonOf(now) : null }),
      candidates: candidatesOf(now),
      ...(inputChanged && { summerTime: summerTimeOf(now) }),
      ...(inputChanged && notes.summerTimeTaken?.input !== now.input && { summerTimeTaken: null }),
    });
  });
  return store;
}

let pageStore: StoreApi<ChartNotesState> | undefined;
export function chartNotesStore(): StoreApi<ChartNotesState> {
  pageStore ??= createChartNotesStore(appraisalStore(), pageStorage());
  return pageStore;
}

export function useChartNotes<T>(selector: (state: ChartNotesState) => T): T {
  return useStore(chartNotesStore(), selector);
}

/** The answer when it belongs to the chart on screen; `bySchool` when the school changes it too. */
function useFresh<T>(answer: Answer<T> | null, bySchool: boolean): T | null {
  const input = useAppraisal((s) => s.input);
  const schoolId = useAppraisal((s) => s.schoolId);
  if (answer === null || answer.input !== input || (bySchool && answer.schoolId !== schoolId)) return null;
  return answer.value;
}

export const useSchoolComparison = (): SchoolComparison | null =>
  useFresh(useChartNotes((s) => s.comparison), false);
export const useTermCandidates = (): TermCandidates | null => useFresh(useChartNotes((s) => s.candidates), true);
export const useSummerTime = (): SummerTime | null => useFresh(useChartNotes((s) => s.summerTime), false);

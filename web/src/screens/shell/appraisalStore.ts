// The appraisal state: the person on screen and the one chart bundle every
// tab renders from. Each change recomputes synchronously through the core;
// `bundle` and `error` are always replaced together.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { buildChartBundle } from '../../core/core';
import type { ChartBundle, ChartInput } from '../../core/records';
import { pageStorage, type KeyValueStorage } from '../../platform/keyValueStorage';
import type { Tone } from '../../records/settingsTables';
import { loadTone, saveTone } from '../../records/tone';
import { startupMark } from '../../texts/textVault';

export const DEFAULT_SCHOOL_ID = 'takao-standard';
export const INITIAL_INPUT: ChartInput = {
  date: { year: 1990, month: 6, day: 15 },
  time: { hour: 12, minute: 0 },
  gender: 'female',
  name: '',
};

export type TextOverrides = Record<string, string[]>;

export interface AppraisalState {
  input: ChartInput;
  schoolId: string;
  bundle: ChartBundle | null;
  error: string | null;
  textOverrides: TextOverrides;
  tone: Tone;
  activeCustomerId: string | null;
  setInput(input: ChartInput, customerId?: string): void;
  setSchool(schoolId: string): void;
  setTextOverrides(overrides: TextOverrides): void;
  setTone(tone: Tone): void;
}

type Computed = Pick<AppraisalState, 'bundle' | 'error'>;

function compute(input: ChartInput, schoolId: string, overrides: TextOverrides, tone: Tone): Computed {
  const result = buildChartBundle(input, schoolId, overrides, tone);
  return { bundle: result.bundle, error: result.error };
}

export function createAppraisalStore(storage: KeyValueStorage): StoreApi<AppraisalState> {
  const tone = loadTone(storage);
  return createStore<AppraisalState>()((set, get) => ({
    input: INITIAL_INPUT,
    schoolId: DEFAULT_SCHOOL_ID,
    textOverrides: {},
    tone,
    activeCustomerId: null,
    ...compute(INITIAL_INPUT, DEFAULT_SCHOOL_ID, {}, tone),
    setInput: (input, customerId) => {
      const s = get();
      set({ input, activeCustomerId: customerId ?? null, ...compute(input, s.schoolId, s.textOverrides, s.tone) });
    },
    setSchool: (schoolId) => {
      const s = get();
      set({ schoolId, ...compute(s.input, schoolId, s.textOverrides, s.tone) });
    },
    setTextOverrides: (textOverrides) => {
      const s = get();
      set({ textOverrides, ...compute(s.input, s.schoolId, textOverrides, s.tone) });
    },
    setTone: (tone) => {
      saveTone(storage, tone);
      const s = get();
      set({ tone, ...compute(s.input, s.schoolId, s.textOverrides, tone) });
    },
  }));
}

// Created on first use: the screen appears only after the texts are installed,
// so the first chart already carries its appraisal texts.
let pageStore: StoreApi<AppraisalState> | undefined;
export function appraisalStore(): StoreApi<AppraisalState> {
  if (!pageStore) {
    startupMark('first-chart-requested');
    pageStore = createAppraisalStore(pageStorage());
    startupMark('first-chart-computed');
  }
  return pageStore;
}

export function useAppraisal<T>(selector: (state: AppraisalState) => T): T {
  return useStore(appraisalStore(), selector);
}

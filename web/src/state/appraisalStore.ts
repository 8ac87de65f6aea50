// The appraisal state: the person on screen and the one chart bundle every
// tab renders from. Each change recomputes synchronously through the core;
// `bundle` and `error` are always replaced together.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { buildChartBundle, defaultInput, defaultSchoolId } from '../core/core';
import type { ChartBundle, ChartInput } from '../core/records';
import { pageStorage, type KeyValueStorage } from '../platform/keyValueStorage';
import type { Tone } from '../records/settingsTables';
import { loadTone, saveTone } from '../records/tone';
import { startupMark } from '../texts/textVault';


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
  const input = defaultInput();
  const schoolId = defaultSchoolId();
  return createStore<AppraisalState>()((set, get) => ({
    input,
    schoolId,
    textOverrides: {},
    tone,
    activeCustomerId: null,
    ...compute(input, schoolId, {}, tone),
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

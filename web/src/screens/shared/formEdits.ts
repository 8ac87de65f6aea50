// The input form's own ways of changing the person and the school, shared by
// the form and by the notes that offer one-click changes, so a click behaves
// exactly like typing: refused while a client is bound, validated and
// recomputed by the appraisal state.
import type { StoreApi } from 'zustand/vanilla';
import { defaultSchoolId, schools } from '../../core/core';
import type { ChartInput, ClockTime } from '../../core/records';
import { appraisalStore, type AppraisalState } from '../../state/appraisalStore';

/** Replaces members of the input; false (and nothing changes) while a client is bound. */
export function editPerson(change: Partial<ChartInput>, store: StoreApi<AppraisalState> = appraisalStore()): boolean {
  const s = store.getState();
  if (s.activeCustomerId !== null) return false;
  s.setInput({ ...s.input, ...change });
  return true;
}

/** The school the selection shows: the chosen one when registered, else the default. */
export function shownSchoolId(schoolId: string): string {
  return schools().some((s) => s.id === schoolId) ? schoolId : defaultSchoolId();
}

/** "HH:MM" as the core writes clock times. */
export function clockTimeOf(text: string): ClockTime {
  const [hour = 0, minute = 0] = text.split(':').map(Number);
  return { hour, minute };
}

/** A clock time in the core's form, "07:05". */
export const clockText = (t: ClockTime): string => `${String(t.hour).padStart(2, '0')}:${String(t.minute).padStart(2, '0')}`;

import { describe, expect, it, vi } from 'vitest';
import type { SchoolComparison, SummerTime, TermCandidates } from '../core/records';
import { defaultInput } from '../core/core';
import { memoryStorage, type KeyValueStorage } from '../platform/keyValueStorage';
import { createAppraisalStore } from './appraisalStore';
import { COMPARISON_OPEN_KEY, createChartNotesStore, type NoteCalls } from './chartNotesStore';

// The store only passes answers on; their content is the components' and the core's business.
const comparison = { schools: [], differences: [], summary: 'この命式はどちらの流派でも同じです' } as SchoolComparison;
const candidates = { reason: 'unknownTime' } as TermCandidates;
const summerTime = { ambiguous: false } as SummerTime;

function counted(overrides: Partial<NoteCalls> = {}) {
  const calls = {
    comparison: vi.fn(overrides.comparison ?? (() => comparison)),
    candidates: vi.fn(overrides.candidates ?? (() => candidates)),
    summerTime: vi.fn(overrides.summerTime ?? (() => summerTime)),
  };
  const count = () => ({
    comparison: calls.comparison.mock.calls.length,
    candidates: calls.candidates.mock.calls.length,
    summerTime: calls.summerTime.mock.calls.length,
  });
  return { calls, count };
}

const person = (day: number) => ({ ...defaultInput(), date: { year: 1984, month: 2, day } });

describe('chart notes', () => {
  it('answers in the same input change as the chart, and asks for the comparison only while its card is open', () => {
    const appraisal = createAppraisalStore(memoryStorage());
    const { calls, count } = counted();
    const notes = createChartNotesStore(appraisal, memoryStorage(), calls);
    expect(count()).toEqual({ comparison: 0, candidates: 1, summerTime: 1 });

    appraisal.getState().setInput(person(5));
    expect(count()).toEqual({ comparison: 0, candidates: 2, summerTime: 2 });
    expect(notes.getState().candidates).toEqual({ input: appraisal.getState().input, schoolId: 'takao-standard', value: candidates });

    notes.getState().setComparisonOpen(true);
    expect(notes.getState().comparison?.value).toBe(comparison);
    appraisal.getState().setInput(person(6));
    // The school changes the candidates only; the comparison already holds both schools.
    appraisal.getState().setSchool('shugakuin');
    appraisal.getState().setTone('gentle');
    expect(count()).toEqual({ comparison: 2, candidates: 4, summerTime: 3 });
    expect(notes.getState().candidates?.schoolId).toBe('shugakuin');

    notes.getState().setComparisonOpen(false);
    appraisal.getState().setInput(person(7));
    expect(count().comparison).toBe(2);
    expect(notes.getState().comparison).toBeNull();
  });

  it('keeps the open state under its own key, and opens and closes when storage fails', () => {
    const refusing: KeyValueStorage = {
      getItem: () => {
        throw new Error('denied');
      },
      setItem: () => {
        throw new Error('quota');
      },
    };
    const cases: { storage: KeyValueStorage; open: boolean }[] = [
      { storage: memoryStorage(), open: false },
      { storage: memoryStorage({ [COMPARISON_OPEN_KEY]: 'open' }), open: true },
      { storage: memoryStorage({ [COMPARISON_OPEN_KEY]: 'closed' }), open: false },
      { storage: memoryStorage({ [COMPARISON_OPEN_KEY]: 'true' }), open: false },
      { storage: refusing, open: false },
    ];
    for (const { storage, open } of cases) {
      const { calls, count } = counted();
      const notes = createChartNotesStore(createAppraisalStore(memoryStorage()), storage, calls);
      expect(notes.getState().comparisonOpen).toBe(open);
      expect(count().comparison).toBe(open ? 1 : 0);
      notes.getState().setComparisonOpen(!open);
      expect(notes.getState().comparisonOpen).toBe(!open);
    }
    const storage = memoryStorage();
    const notes = createChartNotesStore(createAppraisalStore(memoryStorage()), storage, counted().calls);
    notes.getState().setComparisonOpen(true);
    expect(storage.data.get(COMPARISON_OPEN_KEY)).toBe('open');
    expect(createChartNotesStore(createAppraisalStore(memoryStorage()), storage, counted().calls).getState().comparisonOpen).toBe(true);
  });

  it('a call that throws costs only its own note, never the keystroke or the chart', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const appraisal = createAppraisalStore(memoryStorage());
    const { calls } = counted({
      candidates: () => {
        throw new Error('broken');
      },
    });
    const notes = createChartNotesStore(appraisal, memoryStorage(), calls);
    expect(() => appraisal.getState().setInput(person(5))).not.toThrow();
    expect(appraisal.getState().bundle?.meishiki.koyomi.governingSekki.name).toBe('立春');
    expect(notes.getState().candidates).toBeNull();
    expect(notes.getState().summerTime?.value).toBe(summerTime);
    expect(warn).toHaveBeenCalledWith('[chart-notes] candidates:', expect.any(Error));
    warn.mockRestore();
  });

  it('forgets a taken summer hour when the person changes, not when the school does', () => {
    const appraisal = createAppraisalStore(memoryStorage());
    const notes = createChartNotesStore(appraisal, memoryStorage(), counted().calls);
    notes.getState().markSummerTimeTaken(appraisal.getState().input, '13:00');
    appraisal.getState().setSchool('shugakuin');
    expect(notes.getState().summerTimeTaken?.clockTime).toBe('13:00');
    appraisal.getState().setInput(person(5));
    expect(notes.getState().summerTimeTaken).toBeNull();
  });
});

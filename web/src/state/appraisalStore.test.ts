import { describe, expect, it } from 'vitest';
import { memoryStorage } from '../platform/keyValueStorage';
import { TONE_KEY } from '../records/tone';
import { defaultInput } from '../core/core';
import { createAppraisalStore } from './appraisalStore';

const day = (s: ReturnType<ReturnType<typeof createAppraisalStore>['getState']>) =>
  s.bundle?.meishiki.insen.pillars.day.index;

describe('appraisal state', () => {
  it('starts with the default chart and the stored tone', () => {
    const store = createAppraisalStore(memoryStorage({ [TONE_KEY]: 'gentle' }));
    const s = store.getState();
    expect(s.input).toEqual({ date: { year: 1990, month: 6, day: 15 }, time: { hour: 12, minute: 0 }, gender: 'female', name: '' });
    expect(s.tone).toBe('gentle');
    expect(s.error).toBeNull();
    expect(day(s)).toBe(47); // 1990-06-15 辛亥
  });

  it('replaces bundle and error together, and binds or frees the client', () => {
    const store = createAppraisalStore(memoryStorage());
    store.getState().setInput({ ...defaultInput(), date: { year: 2023, month: 2, day: 29 } }, 'client-1');
    expect(store.getState()).toMatchObject({ bundle: null, error: '2023年2月は28日までです', activeCustomerId: 'client-1' });
    store.getState().setSchool('shugakuin');
    expect(store.getState().activeCustomerId).toBe('client-1');
    store.getState().setInput({ ...defaultInput(), date: { year: 2000, month: 1, day: 1 } });
    const s = store.getState();
    expect(s.error).toBeNull();
    expect(day(s)).toBe(54); // 戊午
    expect(s.activeCustomerId).toBeNull();
    expect(s.bundle?.meishiki.schoolId).toBe('shugakuin');
  });

  it('setTone writes its key before recomputing; a failing write still changes the tone', () => {
    const storage = memoryStorage();
    const store = createAppraisalStore(storage);
    store.getState().setTone('assertive');
    expect(storage.data.get(TONE_KEY)).toBe('assertive');
    const refusing = createAppraisalStore({
      getItem: () => null,
      setItem: () => {
        throw new Error('quota');
      },
    });
    refusing.getState().setTone('gentle');
    expect(refusing.getState().tone).toBe('gentle');
  });
});

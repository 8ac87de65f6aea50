import { describe, expect, it } from 'vitest';
import { clampMonth, isFirstMonth, isLastMonth, stepMonth } from './shownMonth';

describe('the shown month', () => {
  it.each([
    [{ year: 2026, month: 12 }, 1, { year: 2027, month: 1 }],
    [{ year: 2027, month: 1 }, -1, { year: 2026, month: 12 }],
    [{ year: 1897, month: 1 }, -1, { year: 1897, month: 1 }],
    [{ year: 2068, month: 12 }, 1, { year: 2068, month: 12 }],
    [{ year: 1897, month: 2 }, -1, { year: 1897, month: 1 }],
  ])('%j moved by %i is %j', (from, delta, to) => {
    expect(stepMonth(from, delta)).toEqual(to);
  });

  it.each([
    [{ year: 1850, month: 7 }, { year: 1897, month: 1 }],
    [{ year: 2070, month: 3 }, { year: 2068, month: 12 }],
    [{ year: 2000, month: 5 }, { year: 2000, month: 5 }],
  ])('%j clamps to %j', (from, to) => {
    expect(clampMonth(from)).toEqual(to);
  });

  it('knows the ends of the range', () => {
    expect([isFirstMonth({ year: 1897, month: 1 }), isLastMonth({ year: 1897, month: 1 })]).toEqual([true, false]);
    expect([isFirstMonth({ year: 2068, month: 12 }), isLastMonth({ year: 2068, month: 12 })]).toEqual([false, true]);
  });
});

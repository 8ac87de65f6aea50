// The notes against the real core: a candidate is the very chart its adopted
// time gives, every difference the core lists is a value the page can mark,
// and the summer-time answer is the clock time less one hour.
import { describe, expect, it } from 'vitest';
import type { ChartDigest } from '../../core/records';
import { buildChartBundle, defaultInput, kanshiLabel, schoolComparison, stemGlyph, summerTime, termCandidates } from '../../core/core';
import type { ChartInput } from '../../core/records';
import { DIGEST_KEYS } from '../meishiki/digestRows';
import { clockTimeOf } from '../shared/formEdits';

const TODAY = { year: 2026, month: 12, day: 15 };
const { time: _noTime, ...noTime } = defaultInput();
const on = (year: number, month: number, day: number, time?: string): ChartInput =>
  time === undefined ? { ...noTime, date: { year, month, day } } : { ...noTime, date: { year, month, day }, time: clockTimeOf(time) };

function answer<T>(result: { ok: true; value: T } | { ok: false; error: string }): T {
  if (!result.ok) throw new Error(result.error);
  return result.value;
}

/** The digest's values as the chart bundle of the same birth shows them. */
function digestOfChart(input: ChartInput, schoolId: string) {
  const result = buildChartBundle(input, schoolId, {}, 'standard', TODAY);
  if (result.bundle === null) throw new Error(result.error);
  const { insen, yosen } = result.bundle.meishiki;
  const by = <T,>(f: (k: 'year' | 'month' | 'day') => T) => ({ year: f('year'), month: f('month'), day: f('day') });
  return { pillars: by((k) => kanshiLabel(insen.pillars[k])), hiddenStems: by((k) => stemGlyph(insen.zokan[k])), stars: yosen.stars, subordinateStars: yosen.jusei };
}
const shown = (d: ChartDigest) => ({ pillars: { year: d.pillars.year.label, month: d.pillars.month.label, day: d.pillars.day.label }, hiddenStems: d.hiddenStems, stars: d.stars, subordinateStars: d.subordinateStars });

describe('chart notes and the core', () => {
  it('1984-02-05 without a time: each candidate is the chart its adopted time gives', () => {
    const input = on(1984, 2, 5);
    const candidates = answer(termCandidates(input, 'takao-standard'));
    expect(candidates?.reason).toBe('unknownTime');
    expect(candidates?.term.label).toBe('立春 00:19');
    expect([candidates?.before.digest.pillars.month.label, candidates?.after.digest.pillars.month.label]).toEqual(['乙丑', '丙寅']);
    for (const side of ['before', 'after'] as const) {
      const { adopt, digest } = candidates![side];
      expect(adopt).not.toBeNull();
      expect(digestOfChart({ ...input, date: adopt!.date, time: clockTimeOf(adopt!.time) }, 'takao-standard')).toEqual(shown(digest));
    }
  });

  it('every difference the core lists is a value the page shows', () => {
    const keys = new Set<string>();
    for (let month = 1; month <= 12; month++) {
      for (const day of [4, 5, 6, 7, 8, 20]) {
        const input = on(1990, month, day);
        for (const d of answer(schoolComparison(input)).differences) keys.add(d.key);
        for (const d of answer(termCandidates(input, 'takao-standard'))?.differences ?? []) keys.add(d.key);
      }
    }
    expect(keys.size).toBeGreaterThan(3);
    expect([...keys].filter((k) => !DIGEST_KEYS.has(k))).toEqual([]);
  });

  it.each([
    { birth: on(1949, 6, 1, '10:00'), standard: { date: { year: 1949, month: 6, day: 1 }, time: '09:00' } },
    { birth: on(1950, 7, 1, '00:30'), standard: { date: { year: 1950, month: 6, day: 30 }, time: '23:30' } },
    { birth: on(1949, 1, 10, '10:00'), standard: null },
    { birth: on(1949, 6, 1), standard: null },
  ])('summer time of $birth.date.year-$birth.date.month-$birth.date.day', ({ birth, standard }) => {
    expect(answer(summerTime(birth))?.standard ?? null).toEqual(standard);
  });
});

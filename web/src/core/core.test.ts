import { describe, expect, it } from 'vitest';
import { buildChartBundle, call, core, kanshiLabel, dayPillar, schools, termDefinitions } from './core';
import { coreRecordSchemas } from './schemas';

describe('wasm core', () => {
  it.each([
    [2000, 1, 1, '戊午', 54],
    [1900, 1, 1, '甲戌', 10],
    [1990, 6, 15, '辛亥', 47],
  ])('day pillar of %i-%i-%i is %s', (y, m, d, label, index) => {
    expect(dayPillar(y, m, d)).toMatchObject({ label, index });
  });

  it('builds a chart bundle or gives the user message', () => {
    const ok = buildChartBundle(
      { date: { year: 1990, month: 6, day: 15 }, time: { hour: 12, minute: 0 }, gender: 'female', name: '' },
      'takao-standard', {}, 'standard',
    );
    expect(ok.error).toBeNull();
    expect(kanshiLabel(ok.bundle!.meishiki.insen.pillars.day)).toBe('辛亥');
    const bad = buildChartBundle({ date: { year: 2023, month: 2, day: 29 }, gender: 'female', name: '' }, 'takao-standard', {}, 'standard');
    expect(bad).toEqual({ bundle: null, error: '2023年2月は28日までです' });
  });

  it('lists the schools and the 39 display terms', () => {
    expect(schools().map((s) => s.id)).toEqual(['takao-standard', 'shugakuin']);
    const terms = termDefinitions();
    expect(terms).toHaveLength(39);
    expect(terms[0]).toEqual({ key: 'centerStar', defaultLabel: '中心星', hint: '陽占・胸の星（例: 主星）', group: 'term' });
  });

  it('types and checks every call of the core table, and can make each', () => {
    const names: string[] = JSON.parse(core().callNames());
    const bound = core() as unknown as Record<string, unknown>;
    expect(names.filter((name) => !Object.hasOwn(coreRecordSchemas, name) || typeof bound[name] !== 'function')).toEqual([]);
    expect(call('dayPillar', { date: { year: 1990, month: 6, day: 15 } })).toMatchObject({ ok: true, value: { day: { label: '辛亥' } } });
  });
});

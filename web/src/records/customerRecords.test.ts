import { fileURLToPath } from 'node:url';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { buildChartBundle, installTextBundle, stemGlyph } from '../core/core';
import type { ChartInput } from '../core/records';
import { setClock } from '../platform/clock';
import type { CustomerRecord } from './customer';
import { sampleRecord } from './testing/customers';
import {
  coreTags,
  editedName,
  newCustomerRecord,
  recordToInput,
  registerName,
  registrySchoolIds,
  schoolTagsOf,
  withCompleteTags,
} from './customerRecords';

afterEach(() => setClock());

describe('registerName', () => {
  it.each([
    ['box text wins', ' 佐藤 ', '鈴木', '佐藤'],
    ['empty box takes the chart name', '', ' 鈴木 ', '鈴木'],
    ['a box of spaces gives the unnamed mark even with a chart name', '   ', '鈴木', '（無名）'],
    ['nothing at all', '', '', '（無名）'],
    ['150 characters keep the first 100', 'あ'.repeat(150), '', 'あ'.repeat(100)],
    ['an emoji is never cut in half', 'あ'.repeat(99) + '🌟🌟', '', 'あ'.repeat(99) + '🌟'],
  ])('%s', (_, box, input, expected) => {
    expect(registerName(box, input)).toBe(expected);
  });

  it('an edited name keeps the stored one when blank', () => {
    expect(editedName('  \u3000 ')).toBeNull();
    expect(editedName(' 新しい名前 ')).toBe('新しい名前');
  });
});

describe('newCustomerRecord', () => {
  it('takes birth data, stem and patterns from the chart and today as the first consultation', () => {
    // 2024-05-02T15:30Z is already 5月3日 in Japan.
    setClock(() => Date.UTC(2024, 4, 2, 15, 30));
    const { bundle } = buildChartBundle(
      { date: { year: 1985, month: 4, day: 2 }, time: { hour: 7, minute: 5 }, gender: 'male', name: '太郎' },
      'takao-standard',
      {},
      'standard',
    );
    const record = newCustomerRecord(bundle!.meishiki, '太郎');
    const tags = coreTags([recordToInput(record)])[0]!['takao-standard']!;
    expect(record).toEqual({
      id: expect.stringMatching(/^[0-9a-f-]{36}$/),
      name: '太郎',
      birthday: '1985-04-02',
      birthtime: '07:05',
      gender: 'male',
      createdAt: Date.UTC(2024, 4, 2, 15, 30),
      nikkan: tags.nikkan,
      kakuryoku: tags.kakuryoku,
      kanteiDates: ['2024-05-03'],
      memo: '',
    });
  });
});

describe('recordToInput', () => {
  it.each([
    ['with time', { birthtime: '09:30' }, { date: { year: 1985, month: 4, day: 12 }, time: { hour: 9, minute: 30 }, gender: 'female', name: '山田 花子' }],
    ['without time', {}, { date: { year: 1985, month: 4, day: 12 }, gender: 'female', name: '山田 花子' }],
    ['empty time', { birthtime: '' }, { date: { year: 1985, month: 4, day: 12 }, gender: 'female', name: '山田 花子' }],
    ['unnamed opens with an empty name', { name: '（無名）' }, { date: { year: 1985, month: 4, day: 12 }, gender: 'female', name: '' }],
  ])('%s', (_, overrides, expected) => {
    expect(recordToInput(sampleRecord(overrides))).toEqual(expected);
  });
});

describe('tags', () => {
  const schools = registrySchoolIds();

  it('the registry has both schools, default first', () => {
    expect(schools).toEqual(['takao-standard', 'shugakuin']);
  });

  it('completes every school and adopts the default school for the record', () => {
    const [record] = withCompleteTags([sampleRecord({ nikkan: '?', kakuryoku: ['古い'] })], schools, coreTags) as [CustomerRecord];
    expect(Object.keys(record.cachedTags!)).toEqual(schools);
    expect(record.nikkan).toBe(record.cachedTags!['takao-standard']!.nikkan);
    expect(record.nikkan).toMatch(/^[甲乙丙丁戊己庚辛壬癸]$/);
  });

  it.each([
    ['a date outside the calendar', '1800-01-01'],
    ['a malformed birthday from an import', '1985/04/12'],
    ['an empty birthday', ''],
  ])('%s gives empty tags and keeps the record’s own stem', (_, birthday) => {
    const [record] = withCompleteTags([sampleRecord({ birthday, nikkan: '丙', kakuryoku: ['x'] })], schools, coreTags) as [CustomerRecord];
    expect(record.cachedTags).toEqual({
      'takao-standard': { nikkan: '', kakuryoku: [] },
      shugakuin: { nikkan: '', kakuryoku: [] },
    });
    expect(schoolTagsOf(record, 'shugakuin')).toEqual({ nikkan: '丙', kakuryoku: ['x'] });
  });

  it('leaves complete caches alone and completes the others in their places', () => {
    const cachedTags = { 'takao-standard': { nikkan: '乙', kakuryoku: [] }, shugakuin: { nikkan: '丁', kakuryoku: [] } };
    const record = sampleRecord({ cachedTags });
    const fresh = sampleRecord({ id: 'fresh' });
    const done = withCompleteTags([record, fresh, record], schools, coreTags);
    expect(done[0]).toBe(record);
    expect(done[2]).toBe(record);
    expect(Object.keys(done[1]!.cachedTags!)).toEqual(schools);
  });

  it.each([
    ['cached entry with a stem', { shugakuin: { nikkan: '丁', kakuryoku: ['a'] } }, 'shugakuin', { nikkan: '丁', kakuryoku: ['a'] }],
    ['cached entry with an empty stem falls back', { 'takao-standard': { nikkan: '', kakuryoku: [] } }, 'takao-standard', { nikkan: '甲', kakuryoku: ['own'] }],
    ['no entry for the school falls back', {}, 'shugakuin', { nikkan: '甲', kakuryoku: ['own'] }],
  ])('schoolTagsOf: %s', (_, cachedTags, school, expected) => {
    expect(schoolTagsOf(sampleRecord({ kakuryoku: ['own'], cachedTags }), school)).toEqual(expected);
  });
});

describe('the core’s tag call', () => {
  // A small deterministic generator (mulberry32), so a failure can be replayed.
  let seed = 20261216;
  const pick = (lo: number, hi: number): number => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return lo + Math.floor((((t ^ (t >>> 14)) >>> 0) / 4294967296) * (hi - lo + 1));
  };
  const person = (): ChartInput => {
    const input: ChartInput = {
      date: { year: pick(1897, 2068), month: pick(1, 12), day: pick(1, 31) },
      gender: pick(0, 1) === 1 ? 'male' : 'female',
      name: '',
    };
    if (pick(0, 2) > 0) input.time = { hour: pick(0, 23), minute: pick(0, 59) };
    return input;
  };

  beforeAll(async () => {
    const merge = new URL('../../../tools/content/bundle.mjs', import.meta.url).href;
    const { loadBundle } = (await import(/* @vite-ignore */ merge)) as { loadBundle: (dir: string) => unknown };
    const bundle = JSON.stringify(loadBundle(fileURLToPath(new URL('../../../content', import.meta.url))));
    expect(installTextBundle(bundle)).toEqual({ ok: true });
  });

  it('gives byte for byte the tags the chart bundle gives, under every school', () => {
    const edges = [[1897, 1, 1], [2068, 12, 31], [1896, 12, 31], [2069, 1, 1], [2023, 2, 29], [0, 0, 0]] as const;
    const inputs: ChartInput[] = [
      ...edges.map(([year, month, day]): ChartInput => ({ date: { year, month, day }, gender: 'male', name: '' })),
      ...Array.from({ length: 400 }, person),
    ];
    const fromBundles = inputs.map((input) =>
      Object.fromEntries(
        registrySchoolIds().map((schoolId) => {
          const { bundle } = buildChartBundle(input, schoolId, {}, 'standard');
          const tags = bundle
            ? { nikkan: stemGlyph(bundle.meishiki.insen.pillars.day.kan), kakuryoku: bundle.meishiki.kakukyoku.map((k) => k.name) }
            : { nikkan: '', kakuryoku: [] };
          return [schoolId, tags];
        }),
      ),
    );
    const tags = coreTags(inputs);
    expect(JSON.stringify(tags)).toBe(JSON.stringify(fromBundles));
    // The sample holds charts with patterns and charts that cannot be computed.
    expect(tags.some((t) => t['shugakuin']!.kakuryoku.length > 0)).toBe(true);
    expect(tags.filter((t) => t['takao-standard']!.nikkan === '').length).toBeGreaterThanOrEqual(4);
  });
});

describe('records that cannot be computed', () => {
  it.each([
    ['1800-01-01', '暦データの範囲外です: 1800-1-1'],
    ['1985/04/12', '月は1〜12'],
    ['abc', '月は1〜12'],
  ])('%s opens to the core’s message', (birthday, message) => {
    const result = buildChartBundle(recordToInput(sampleRecord({ birthday })), 'takao-standard', {}, 'standard');
    expect(result.bundle).toBeNull();
    expect(result.error).toContain(message);
  });
});

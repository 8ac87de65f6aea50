import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle } from '../core/core';
import { setClock } from '../platform/clock';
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
    const tags = coreTags(recordToInput(record), 'takao-standard');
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
    const record = withCompleteTags(sampleRecord({ nikkan: '?', kakuryoku: ['古い'] }), schools, coreTags);
    expect(Object.keys(record.cachedTags!)).toEqual(schools);
    expect(record.nikkan).toBe(record.cachedTags!['takao-standard']!.nikkan);
    expect(record.nikkan).toMatch(/^[甲乙丙丁戊己庚辛壬癸]$/);
  });

  it.each([
    ['a date outside the calendar', '1800-01-01'],
    ['a malformed birthday from an import', '1985/04/12'],
    ['an empty birthday', ''],
  ])('%s gives empty tags and keeps the record’s own stem', (_, birthday) => {
    const record = withCompleteTags(sampleRecord({ birthday, nikkan: '丙', kakuryoku: ['x'] }), schools, coreTags);
    expect(record.cachedTags).toEqual({
      'takao-standard': { nikkan: '', kakuryoku: [] },
      shugakuin: { nikkan: '', kakuryoku: [] },
    });
    expect(schoolTagsOf(record, 'shugakuin')).toEqual({ nikkan: '丙', kakuryoku: ['x'] });
  });

  it('leaves a complete cache alone', () => {
    const cachedTags = { 'takao-standard': { nikkan: '乙', kakuryoku: [] }, shugakuin: { nikkan: '丁', kakuryoku: [] } };
    const record = sampleRecord({ cachedTags });
    expect(withCompleteTags(record, schools, coreTags)).toBe(record);
  });

  it.each([
    ['cached entry with a stem', { shugakuin: { nikkan: '丁', kakuryoku: ['a'] } }, 'shugakuin', { nikkan: '丁', kakuryoku: ['a'] }],
    ['cached entry with an empty stem falls back', { 'takao-standard': { nikkan: '', kakuryoku: [] } }, 'takao-standard', { nikkan: '甲', kakuryoku: ['own'] }],
    ['no entry for the school falls back', {}, 'shugakuin', { nikkan: '甲', kakuryoku: ['own'] }],
  ])('schoolTagsOf: %s', (_, cachedTags, school, expected) => {
    expect(schoolTagsOf(sampleRecord({ kakuryoku: ['own'], cachedTags }), school)).toEqual(expected);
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

import { describe, expect, it } from 'vitest';
import { sampleRecord } from '../../records/testing/customers';
import {
  byRegistration,
  filterCustomers,
  filterInOrder,
  matchesConsultationDate,
  nextSort,
  QUICK_SORTS,
  rowWindow,
  sortQuick,
  sortTable,
  TABLE_SORT_KEYS,
  type CustomerFilter,
} from './customerFilter';

describe('consultation date matching against 2024-05-03', () => {
  it.each([
    ['2024/5/3', true],
    ['2024年5月3日', true],
    ['5/3', true],
    ['05-03', true],
    ['2024-5', true],
    ['2024', true],
    ['5月', true],
    ['3', true],
    ['5', true],
    ['3日', false],
    ['0', false],
    ['2024/5/4', false],
    ['2023', false],
    ['6/3', false],
    ['///', false],
    ['2024/5/3/1', false],
  ])('%s → %s', (query, expected) => {
    expect(matchesConsultationDate(query, '2024-05-03')).toBe(expected);
  });

  it('a stored date that does not split in three never matches', () => {
    expect(matchesConsultationDate('2024', '2024/05/03')).toBe(false);
    expect(matchesConsultationDate('5', '')).toBe(false);
  });
});

describe('filterCustomers', () => {
  const records = [
    sampleRecord({ id: 'yamada', name: 'Yamada', createdAt: 1, kanteiDates: ['2023-01-01'] }),
    sampleRecord({ id: 'memo', name: '佐藤', memo: '転職の相談', createdAt: 3, kanteiDates: ['2023-01-01'] }),
    sampleRecord({
      id: 'dated',
      name: '鈴木',
      createdAt: 2,
      kanteiDates: ['2024-05-03'],
      nikkan: '丙',
      kakuryoku: ['x'],
      cachedTags: { 'takao-standard': { nikkan: '丙', kakuryoku: ['x'] }, shugakuin: { nikkan: '', kakuryoku: [] } },
    }),
  ];
  const base: CustomerFilter = { query: '', nikkan: '', onlyKakuryoku: false, schoolId: 'takao-standard' };
  const ids = (filter: Partial<CustomerFilter>) => filterCustomers(records, { ...base, ...filter }).map((r) => r.id);

  it.each([
    ['nothing: every record, newest first', {}, ['memo', 'dated', 'yamada']],
    ['full-width query', { query: ' ｙａｍａ ' }, ['yamada']],
    ['upper-case query', { query: 'YAMA' }, ['yamada']],
    ['memo', { query: '転職' }, ['memo']],
    ['consultation date', { query: '5月3日' }, ['dated']],
    ['day stem under the school', { nikkan: '丙' }, ['dated']],
    ['patterns only', { onlyKakuryoku: true }, ['dated']],
    // An empty cached stem falls back to the record's own tags.
    ['day stem under shugakuin falls back', { nikkan: '丙', schoolId: 'shugakuin' }, ['dated']],
    ['nothing matches', { query: 'zzz' }, []],
  ])('%s', (_, filter, expected) => {
    expect(ids(filter)).toEqual(expected);
  });
});

describe('sorts', () => {
  const names = ['やまだ', 'abe', 'Zed', 'あべ', 'Abe', 'アベ'];
  const records = names.map((name, i) => sampleRecord({ id: name, name, createdAt: i }));

  it('the quick register orders names by Japanese collation, the table by code units', () => {
    const quick = sortQuick(records, 'name').map((r) => r.name);
    expect(quick.indexOf('あべ')).toBeLessThan(quick.indexOf('やまだ'));
    expect(quick.indexOf('abe')).toBeLessThan(quick.indexOf('Zed'));
    const table = sortTable(records, { key: 'name', dir: 'asc' }, 'takao-standard').map((r) => r.name);
    expect(table).toEqual(['Abe', 'Zed', 'abe', 'あべ', 'やまだ', 'アベ']);
  });

  it('lastKantei uses the last added date, undated after all, ties newest first', () => {
    const list = [
      sampleRecord({ id: 'late-added-old', kanteiDates: ['2024-06-01', '2023-01-01'], createdAt: 1 }),
      sampleRecord({ id: 'none', kanteiDates: [], createdAt: 9 }),
      sampleRecord({ id: 'mid', kanteiDates: ['2023-06-01'], createdAt: 2 }),
      sampleRecord({ id: 'mid-newer', kanteiDates: ['2023-06-01'], createdAt: 3 }),
    ];
    expect(sortQuick(list, 'lastKantei').map((r) => r.id)).toEqual(['mid-newer', 'mid', 'late-added-old', 'none']);
    expect(sortQuick(list, 'oldest').map((r) => r.id)).toEqual(['late-added-old', 'mid', 'mid-newer', 'none']);
  });

  it('table columns: stems by cycle order, empty stem first, ties keep the given order', () => {
    const list = [
      sampleRecord({ id: 'a', nikkan: '癸' }),
      sampleRecord({ id: 'b', nikkan: '' }),
      sampleRecord({ id: 'c', nikkan: '甲' }),
      sampleRecord({ id: 'd', nikkan: '甲' }),
    ];
    expect(sortTable(list, { key: 'nikkan', dir: 'asc' }, 'takao-standard').map((r) => r.id)).toEqual(['b', 'c', 'd', 'a']);
    expect(sortTable(list, { key: 'nikkan', dir: 'desc' }, 'takao-standard').map((r) => r.id)).toEqual(['a', 'c', 'd', 'b']);
  });

  // The views sort once and filter per keystroke: that must give what sorting the filtered records gives.
  it('filtering a sorted list equals sorting the filtered records, under every order', () => {
    const list = Array.from({ length: 40 }, (_, i) =>
      sampleRecord({
        id: `r${i}`,
        name: ['やまだ', 'abe', 'Zed', 'あべ', 'Abe'][i % 5]!,
        memo: i % 3 === 0 ? '転職' : '',
        createdAt: (i * 7) % 13, // ties in registration time
        kanteiDates: i % 4 === 0 ? [] : [`2023-0${1 + (i % 9)}-01`],
        nikkan: '甲乙丙'[i % 3]!,
      }),
    );
    const filter: CustomerFilter = { query: 'a', nikkan: '', onlyKakuryoku: false, schoolId: 'takao-standard' };
    for (const query of ['', 'a', '転職', '3']) {
      const f = { ...filter, query };
      for (const sort of QUICK_SORTS.map((s) => s.id)) {
        expect(filterInOrder(sortQuick(byRegistration(list), sort), f)).toEqual(sortQuick(filterCustomers(list, f), sort));
      }
      for (const key of TABLE_SORT_KEYS) {
        for (const dir of ['asc', 'desc'] as const) {
          const sorted = sortTable(byRegistration(list), { key, dir }, f.schoolId);
          expect(filterInOrder(sorted, f)).toEqual(sortTable(filterCustomers(list, f), { key, dir }, f.schoolId));
        }
      }
    }
  });

  it('pressing headers', () => {
    expect(nextSort({ key: 'createdAt', dir: 'desc' }, 'name')).toEqual({ key: 'name', dir: 'asc' });
    expect(nextSort({ key: 'name', dir: 'asc' }, 'name')).toEqual({ key: 'name', dir: 'desc' });
  });
});

describe('rowWindow', () => {
  it.each([
    [10_000, 0, 560, { from: 0, to: 21, above: 0, below: (10_000 - 21) * 44 }],
    [10_000, 44 * 100, 560, { from: 92, to: 121, above: 92 * 44, below: (10_000 - 121) * 44 }],
    [5, 0, 560, { from: 0, to: 5, above: 0, below: 0 }],
    [0, 0, 560, { from: 0, to: 0, above: 0, below: 0 }],
  ])('%i rows at %i', (count, top, height, expected) => {
    expect(rowWindow(count, top, height)).toEqual(expected);
  });
});

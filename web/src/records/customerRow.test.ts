import { describe, expect, it } from 'vitest';
import { customerToRow, readStringList, rowToCustomer } from './customerRow';

const baseRow = {
  id: 'c1',
  name: '山田',
  birthday: '1985-04-12',
  birthtime: null,
  gender: 'female',
  created_at: 1_700_000_000_000,
  nikkan: '甲',
  kakuryoku: '[]',
  kantei_dates: '[]',
  memo: '',
  cached_tags: '{}',
  interp_overrides: '{}',
};

describe('row to record', () => {
  it('reads a row with only defaults as a record without optional members', () => {
    expect(rowToCustomer(baseRow)).toStrictEqual({
      id: 'c1',
      name: '山田',
      birthday: '1985-04-12',
      gender: 'female',
      createdAt: 1_700_000_000_000,
      nikkan: '甲',
      kakuryoku: [],
      kanteiDates: [],
      memo: '',
    });
  });

  it.each([
    ['["a","b"]', ['a', 'b']],
    ['["a",1,null,{"x":1},"b"]', ['a', 'b']],
    ['not json', []],
    ['{"0":"a"}', []],
    ['"a"', []],
    ['', []],
    [null, []],
  ])('string list %j → %j', (column, expected) => {
    expect(readStringList(column)).toEqual(expected);
    expect(rowToCustomer({ ...baseRow, kakuryoku: column, kantei_dates: column })).toMatchObject({
      kakuryoku: expected,
      kanteiDates: expected,
    });
  });

  const tags = { 'takao-standard': { nikkan: '甲', kakuryoku: [] }, odd: 5 };
  it.each([
    [null, undefined],
    ['', undefined],
    ['{', undefined],
    ['[{"nikkan":"甲"}]', undefined],
    ['"text"', undefined],
    ['7', undefined],
    ['{}', undefined],
    [JSON.stringify(tags), tags],
  ])('cached_tags %j', (column, expected) => {
    const record = rowToCustomer({ ...baseRow, cached_tags: column });
    expect(record.cachedTags).toEqual(expected);
    expect('cachedTags' in record).toBe(expected !== undefined);
  });

  it.each([
    ['{}', undefined],
    ['[]', undefined],
    ['oops', undefined],
    ['{"honshitsu":"","yosen":3,"x":null}', undefined],
    ['{"honshitsu":"新しい本文","yosen":"","fortune:keyPersons":["a"]}', { honshitsu: '新しい本文' }],
  ])('interp_overrides %j', (column, expected) => {
    const record = rowToCustomer({ ...baseRow, interp_overrides: column });
    expect(record.interpretationOverrides).toEqual(expected);
    expect('interpretationOverrides' in record).toBe(expected !== undefined);
  });

  it.each([
    ['female', 'female'],
    ['male', 'male'],
    ['FEMALE', 'male'],
    [null, 'male'],
  ])('gender %j reads as %s', (column, expected) => {
    expect(rowToCustomer({ ...baseRow, gender: column }).gender).toBe(expected);
  });

  it('keeps a birth time and ignores a NULL one', () => {
    expect(rowToCustomer({ ...baseRow, birthtime: '07:05' }).birthtime).toBe('07:05');
    expect('birthtime' in rowToCustomer(baseRow)).toBe(false);
  });
});

describe('record to row', () => {
  it('fills absent members with their stored defaults', () => {
    // An object-store record of an older version may lack more than the optional members.
    const sparse = { id: 'x', name: 'n', birthday: '2000-01-01', gender: 'male', createdAt: 3, nikkan: '乙' };
    expect(customerToRow(sparse as never)).toEqual([
      'x',
      'n',
      '2000-01-01',
      null,
      'male',
      3,
      '乙',
      '[]',
      '[]',
      '',
      '{}',
      '{}',
    ]);
  });
});

import { describe, expect, it } from 'vitest';
import { clampNote, normaliseDigits, valueOnBlur, valueWhileTyping } from './numericField';

describe('numeric field', () => {
  it.each([
    ['２０２０', '2020'],
    ['1,990年', '1990'],
    [' 0１ ', '01'],
    ['abc', ''],
  ])('normalises %j to %j', (text, digits) => expect(normaliseDigits(text)).toBe(digits));

  it.each([
    // year: intermediate prefixes are not committed
    ['1', 1897, 2068, null],
    ['19', 1897, 2068, null],
    ['199', 1897, 2068, null],
    ['1990', 1897, 2068, 1990],
    ['２０２０', 1897, 2068, 2020],
    ['3000', 1897, 2068, null],
    // month: 1, 12, then 123 out of range
    ['1', 1, 12, 1],
    ['12', 1, 12, 12],
    ['123', 1, 12, null],
    ['', 1, 31, null],
  ])('typing %j in %i–%i commits %j', (text, min, max, value) => {
    expect(valueWhileTyping(text, min, max)).toBe(value);
  });

  it.each([
    ['3000', 1897, 2068, 2068],
    ['', 1, 31, 1],
    ['123', 1, 12, 12],
    ['0', 1, 12, 1],
    ['ー', 0, 59, 0],
  ])('leaving %j in %i–%i gives %i', (text, min, max, value) => {
    expect(valueOnBlur(text, min, max)).toBe(value);
  });

  it.each([
    ['19855', 1897, 2068, '2068 に補正しました（入力: 19855）'],
    ['12', 1897, 2068, '1897 に補正しました（入力: 12）'],
    ['１３', 1, 12, '12 に補正しました（入力: １３）'],
    ['0', 1, 31, '1 に補正しました（入力: 0）'],
    ['75', 0, 59, '59 に補正しました（入力: 75）'],
    ['1990', 1897, 2068, null],
    ['', 1, 31, null], // an emptied field takes its minimum without a note
    ['12年', 1, 12, null],
  ])('leaving %j in %i–%i notes %j', (text, min, max, note) => {
    expect(clampNote(text, min, max)).toBe(note);
  });
});

import { describe, expect, it } from 'vitest';
import { lineGroups } from './flowLines';

const lines = (n: number) => Array.from({ length: n }, (_, i) => `l${i + 1}`);

describe('line groups of a measured paragraph', () => {
  // A sheet may break only between groups: never fewer than three lines of a
  // paragraph at the foot or at the head of a sheet.
  it.each([
    { n: 1, groups: [['l1']] },
    { n: 5, groups: [lines(5)] },
    { n: 6, groups: [['l1', 'l2', 'l3'], ['l4', 'l5', 'l6']] },
    { n: 8, groups: [['l1', 'l2', 'l3'], ['l4'], ['l5'], ['l6', 'l7', 'l8']] },
  ])('$n lines', ({ n, groups }) => {
    expect(lineGroups(lines(n))).toEqual(groups);
  });
});

// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { lineGroups, measureLines } from './flowLines';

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

/**
 * A paragraph laid out `perLine` characters to a line (a surrogate pair is one
 * character), as the page's boxes report it: each character carried to a new
 * line also leaves an empty box at the end of the line before.
 */
function laidOut(text: string, perLine: number) {
  const p = document.createElement('p');
  p.textContent = text;
  const indexOf = (offset: number) => [...text.slice(0, offset)].length;
  let start = 0;
  const range = {
    setStart: (_: Node, offset: number) => void (start = offset),
    setEnd: () => undefined,
    getClientRects: () => {
      const k = indexOf(start);
      const line = Math.floor(k / perLine);
      const box = { top: line * 20, height: 16, width: 12 };
      return k > 0 && k % perLine === 0 ? [{ ...box, top: (line - 1) * 20, width: 0 }, box] : [box];
    },
  };
  Object.defineProperty(p.ownerDocument, 'createRange', { value: () => range, configurable: true });
  return p;
}

describe('measuring the lines of a laid-out paragraph', () => {
  it.each([
    { text: 'あいうえおかきくけこ'.repeat(7) + 'さし', perLine: 10 },
    { text: 'あ'.repeat(10), perLine: 10 },
    { text: 'あ𠮷い'.repeat(40), perLine: 7 },
    { text: 'ab', perLine: 50 },
  ])('$perLine characters to a line: $text', ({ text, perLine }) => {
    const chars = [...text];
    const expected = Array.from({ length: Math.ceil(chars.length / perLine) }, (_, i) => chars.slice(i * perLine, (i + 1) * perLine).join(''));
    expect(measureLines(laidOut(text, perLine))).toEqual(expected);
  });
});

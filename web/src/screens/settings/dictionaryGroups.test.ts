import { describe, expect, it } from 'vitest';
import type { CatalogueEntry } from '../../core/records';
import { dictionaryGroups, paragraphLabel } from './dictionaryGroups';

describe('paragraph labels', () => {
  it.each([
    [0, 1, '解説文'],
    [0, 3, '第1段落（関係性・本質）'],
    [1, 3, '第2段落（シーン別の現れ方）'],
    [2, 3, '第3段落（処方箋）'],
    [3, 5, '第4段落'],
    [4, 5, '第5段落'],
  ])('paragraph %i of %i is %s', (index, count, label) => {
    expect(paragraphLabel(index, count)).toBe(label);
  });
});

describe('dictionary groups', () => {
  const entry = (id: string, category: CatalogueEntry['category']): CatalogueEntry => ({
    id,
    category,
    label: id,
    defaultParagraphs: ['本文'],
  });
  const catalogue = [
    entry('center:貫索星', 'center'),
    entry('yosen:north:貫索星', 'yosen'),
    entry('center:石門星', 'center'),
    entry('ihouho:害', 'ihouho'),
    entry('tenchusatsu:子丑', 'tenchusatsu'),
  ];
  const names = new Map([['center', '中心星の解説（本質・性格）']]);

  it('keeps six categories in their order, catalogue order inside, and counts blank rewrites as custom', () => {
    const groups = dictionaryGroups(catalogue, names, { 'center:石門星': ['', '  '], 'yosen:north:貫索星': ['x'] });
    expect(groups.map((g) => g.id)).toEqual(['center', 'jusei', 'gogyo', 'kakukyoku', 'nikkan', 'ihouho']);
    expect(groups[0]).toMatchObject({ displayName: '中心星の解説（本質・性格）', customCount: 1 });
    expect(groups[0]?.entries.map((e) => e.id)).toEqual(['center:貫索星', 'center:石門星']);
    expect(groups[5]?.entries.map((e) => e.id)).toEqual(['ihouho:害']);
    expect(groups.reduce((n, g) => n + g.entries.length, 0)).toBe(3);
  });

  it('does not take inherited members of the dictionary for rewrites', () => {
    const groups = dictionaryGroups([entry('constructor', 'center')], names, {});
    expect(groups[0]?.customCount).toBe(0);
  });
});

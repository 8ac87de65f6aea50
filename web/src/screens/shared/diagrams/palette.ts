// Colours shared by every diagram, the chart panels and the report.

export type Element = '木' | '火' | '土' | '金' | '水';
export type PillarName = 'year' | 'month' | 'day';

export const ELEMENTS: readonly Element[] = ['木', '火', '土', '金', '水'];

export const ELEMENT_COLORS: Record<Element, string> = {
  木: '#16a34a',
  火: '#dc2626',
  土: '#d97706',
  金: '#94a3b8',
  水: '#1d4ed8',
};

export type PillarColors = Record<PillarName, string>;

export const PILLAR_COLORS: PillarColors = { year: '#6366f1', month: '#10b981', day: '#f43f5e' };

/** Generation, control and sameness of two elements. */
export const RELATION_COLORS = { sousei: '#10b981', soukoku: '#f43f5e', hiwa: '#a8a29e' } as const;

export const PRESENCE_GOLD = '#d4a017';

export const elementColor = (element: string): string => ELEMENT_COLORS[element as Element] ?? 'currentColor';

/** Pillars in the order the board draws and labels them. */
export const PILLAR_ORDER: readonly { key: PillarName; glyph: string }[] = [
  { key: 'year', glyph: '年' },
  { key: 'month', glyph: '月' },
  { key: 'day', glyph: '日' },
];

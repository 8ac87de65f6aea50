// 十二親干法の家系図: twelve relatives in five generations, each drawn in the
// colour of its stem's element; a gold ring marks a relative whose stem occurs
// in the chart (the core's `presence`).
import { stemGlyph } from '../../../core/core';
import type { FamilyTree } from '../../../core/records';
import { PRESENCE_GOLD, elementColor } from './palette';

type EntryId = FamilyTree['entries'][number]['id'];

const GENERATION_Y = [12, 34, 56, 78, 100] as const;
const COLUMN_X: Record<EntryId, number> = {
  sofu: 48,
  sobo: 68,
  chichi: 48,
  haha: 68,
  kyodai: 10,
  shimai: 27,
  honnin: 58,
  haigusha: 78,
  musuko: 58,
  musume: 78,
  magoMusuko: 58,
  magoMusume: 78,
};
// A relative's name sits above its ring, clear of it and of the line coming
// down from the parents: the ring's outer edge is at RING + 0.45 above the
// centre, the name's glyphs reach 0.12 em below its baseline and 0.88 em above.
const RING = 6.9;
const LABEL_SIZE = 3.2;
const LABEL_BASELINE = RING + 0.45 + 0.25 + 0.12 * LABEL_SIZE;
const LABEL_TOP = LABEL_BASELINE + 0.88 * LABEL_SIZE;
const COUPLES: [EntryId, EntryId][] = [
  ['sofu', 'sobo'],
  ['chichi', 'haha'],
  ['honnin', 'haigusha'],
];

export const isMaleChart = (family: FamilyTree) => family.gender === 'male';

export function FamilyTreeDiagram({ family, className }: { family: FamilyTree; className?: string }) {
  const byId = new Map(family.entries.map((e) => [e.id, e]));
  const place = (id: EntryId) => ({ x: COLUMN_X[id], y: GENERATION_Y[byId.get(id)?.generation ?? 0] ?? 12 });
  const brackets: { parents: EntryId[]; children: EntryId[] }[] = [
    { parents: ['sofu', 'sobo'], children: ['chichi'] },
    { parents: ['chichi', 'haha'], children: ['kyodai', 'shimai', 'honnin'] },
    { parents: ['honnin', 'haigusha'], children: ['musuko', 'musume'] },
    { parents: [isMaleChart(family) ? 'musuko' : 'musume'], children: ['magoMusuko', 'magoMusume'] },
  ];

  return (
    <svg viewBox="0 0 120 110" role="img" aria-label="十二親干法の家系図" className={className}>
      <g stroke="currentColor" strokeOpacity={0.45} strokeWidth={0.35} fill="none">
        {COUPLES.map(([a, b]) => {
          const p = place(a);
          const q = place(b);
          return [-0.7, 0.7].map((dy) => <line key={`${a}${dy}`} x1={p.x + 6} y1={p.y + dy} x2={q.x - 6} y2={q.y + dy} />);
        })}
        {brackets.map(({ parents, children }) => {
          const from = parents.map(place);
          const fromX = from.reduce((sum, p) => sum + p.x, 0) / from.length;
          // A single parent's line leaves below its ring; a couple's from the line between them.
          const fromY = (from[0]?.y ?? 0) + (from.length === 1 ? RING + 0.8 : 0.7);
          const to = children.map(place);
          const childY = to[0]?.y ?? 0;
          const barY = childY - 13;
          const xs = [fromX, ...to.map((c) => c.x)];
          return (
            <g key={children.join()}>
              <line x1={fromX} y1={fromY} x2={fromX} y2={barY} />
              <line x1={Math.min(...xs)} y1={barY} x2={Math.max(...xs)} y2={barY} />
              {to.map((c) => (
                <line key={c.x} x1={c.x} y1={barY} x2={c.x} y2={c.y - LABEL_TOP - 0.4} />
              ))}
            </g>
          );
        })}
      </g>
      {family.entries.map((entry) => {
        const { x, y } = place(entry.id);
        const self = entry.id === 'honnin';
        const present = !self && entry.presence.length > 0;
        return (
          <g key={entry.id} data-entry={entry.id} data-present={present || undefined}>
            <text
              x={x}
              y={y - LABEL_BASELINE}
              fontSize={LABEL_SIZE}
              textAnchor="middle"
              fill="currentColor"
              fillOpacity={self ? 1 : 0.75}
              fontWeight={self ? 700 : 400}
            >
              {entry.label}
            </text>
            {self && <circle cx={x} cy={y} r={RING} fill="none" stroke="currentColor" strokeWidth={0.7} />}
            {present && <circle cx={x} cy={y} r={RING} fill="none" stroke={PRESENCE_GOLD} strokeWidth={0.9} />}
            <circle cx={x} cy={y} r={6} fill={elementColor(entry.gogyo)} />
            <text x={x} y={y} fontSize={5.6} fontWeight={700} fill="#fff" textAnchor="middle" dominantBaseline="central">
              {stemGlyph(entry.kan)}
            </text>
            {present && (
              <text x={x + 6.2} y={y - 4.6} fontSize={3} fill={PRESENCE_GOLD}>
                ◆
              </text>
            )}
          </g>
        );
      })}
    </svg>
  );
}

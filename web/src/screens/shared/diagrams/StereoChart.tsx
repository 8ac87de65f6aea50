// 立体陰占図: heaven (stems), earth (branches) and the hidden stems of each
// pillar as three layers. The stem–branch relation of a pillar is the kind of
// the core's vertical edge for that pillar.
import { branchGlyph, cycleTables, stemGlyph } from '../../../core/core';
import type { ElementGraph, Insen } from '../../../core/records';
import { RELATION_COLORS, elementColor, type PillarName } from './palette';

const COLUMNS: { key: PillarName; x: number; title: string }[] = [
  { key: 'day', x: 32.5, title: '日柱' },
  { key: 'month', x: 53.5, title: '月柱' },
  { key: 'year', x: 74.5, title: '年柱' },
];
const STEM_Y = 25;
const BRANCH_Y = 59;
const HIDDEN_Y = 72;
const HIDDEN_STEP = 8.5;

export const RELATION_BADGES = { sousei: '生', soukoku: '剋', hiwa: '比' } as const;

const plane = (t: number) => `12,${t + 6} 84,${t + 6} 97,${t - 2} 25,${t - 2}`;

function Tag({ x, y, text }: { x: number; y: number; text: string }) {
  return (
    <text x={x} y={y} fontSize={2.8} fill="currentColor" fillOpacity={0.75}>
      {text}
    </text>
  );
}

export function StereoChart({ insen, graph, className }: { insen: Insen; graph: ElementGraph; className?: string }) {
  const { stems, branches } = cycleTables();
  const verticalKind = (pillar: PillarName) =>
    graph.edges.find((e) => e.route === 'vertical' && e.from.startsWith(pillar) && e.to.startsWith(pillar))?.kind ?? 'hiwa';

  return (
    <svg viewBox="0 0 113 96" role="img" aria-label="立体陰占図（天・地・蔵の三層構造）" className={className}>
      {[22, 56].map((t) => (
        <polygon key={t} points={plane(t)} fill="currentColor" fillOpacity={0.05} stroke="currentColor" strokeOpacity={0.12} strokeWidth={0.3} />
      ))}
      {[
        ['天', STEM_Y],
        ['地', BRANCH_Y],
        ['蔵', HIDDEN_Y + HIDDEN_STEP],
      ].map(([caption, y]) => (
        <text key={caption} x={4} y={y} fontSize={4.5} fill="currentColor" fillOpacity={0.5} dominantBaseline="central">
          {caption}
        </text>
      ))}
      {COLUMNS.map(({ key, x, title }) => {
        const pillar = insen.pillars[key];
        const stem = stems[pillar.kan];
        const branch = branches[pillar.shi];
        const kind = verticalKind(key);
        const hidden = insen.nijuhachigen[key];
        const selected = hidden.indexOf(insen.zokan[key]);
        return (
          <g key={key} data-pillar={key}>
            <text x={x} y={9} fontSize={3.6} textAnchor="middle" fill="currentColor" fillOpacity={0.7}>
              {title}
            </text>
            <line x1={x} y1={STEM_Y + 6} x2={x} y2={BRANCH_Y - 6} stroke="currentColor" strokeOpacity={0.4} strokeWidth={0.4} strokeDasharray="1.2 1" />
            <circle cx={x} cy={42} r={3.2} fill={RELATION_COLORS[kind]} />
            <text x={x} y={42} fontSize={3.4} fontWeight={700} fill="#fff" textAnchor="middle" dominantBaseline="central">
              {RELATION_BADGES[kind]}
            </text>
            <circle cx={x} cy={STEM_Y} r={6} fill={elementColor(stem?.element ?? '')} stroke="#fff" strokeWidth={0.6} />
            <text x={x} y={STEM_Y} fontSize={6} fontWeight={700} fill="#fff" textAnchor="middle" dominantBaseline="central">
              {stemGlyph(pillar.kan)}
            </text>
            <Tag x={x + 5} y={STEM_Y - 5.5} text={`${stem?.element ?? ''}${stem?.yinYang === '陽' ? '＋' : '−'}`} />
            <circle cx={x} cy={BRANCH_Y} r={6} fill={elementColor(branch?.element ?? '')} stroke="#fff" strokeWidth={0.6} />
            <text x={x} y={BRANCH_Y} fontSize={6} fontWeight={700} fill="#fff" textAnchor="middle" dominantBaseline="central">
              {branchGlyph(pillar.shi)}
            </text>
            <Tag x={x + 5} y={BRANCH_Y - 5.5} text={branch?.element ?? ''} />
            <line x1={x} y1={BRANCH_Y + 6} x2={x} y2={HIDDEN_Y + HIDDEN_STEP * (hidden.length - 1)} stroke="currentColor" strokeOpacity={0.3} strokeWidth={0.3} />
            {hidden.map((kan, i) => {
              const y = HIDDEN_Y + HIDDEN_STEP * i;
              const chosen = i === selected;
              return (
                <g key={i} opacity={chosen ? 1 : 0.55} data-selected={chosen || undefined}>
                  {chosen && <circle cx={x} cy={y} r={4.4} fill="none" stroke={elementColor(stems[kan]?.element ?? '')} strokeWidth={0.6} />}
                  <circle cx={x} cy={y} r={3.4} fill={elementColor(stems[kan]?.element ?? '')} stroke="#fff" strokeWidth={0.4} />
                  <text x={x} y={y} fontSize={3.6} fontWeight={700} fill="#fff" textAnchor="middle" dominantBaseline="central">
                    {stemGlyph(kan)}
                  </text>
                  {chosen && (
                    <text x={x + 5.5} y={y} fontSize={2.8} fill="currentColor" fillOpacity={0.8} dominantBaseline="central">
                      選出
                    </text>
                  )}
                </g>
              );
            })}
          </g>
        );
      })}
    </svg>
  );
}

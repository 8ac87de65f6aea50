// The cosmic board: sixty ticks on the unit circle, the triangle of the three
// pillars and their labels. Every point comes from the core's board record;
// the drawing only places ticks and labels around it.
import { branchGlyph, kanshiLabel, stemGlyph } from '../../../core/core';
import type { Board, Kanshi } from '../../../core/records';
import { PILLAR_COLORS, PILLAR_ORDER, type PillarColors, type PillarName } from './palette';

export interface CosmicBoardProps {
  board: Board;
  pillars: Record<PillarName, Kanshi>;
  colors?: Partial<PillarColors>;
  hideTickLabels?: boolean;
  className?: string;
}

const TICKS = Array.from({ length: 60 }, (_, index) => index);
const LABEL_SIZE = 0.07;

/** The unit direction of a cycle index on the board: 甲子 at the top, clockwise. */
export function tickDirection(index: number): { x: number; y: number } {
  const radians = ((index * 6 - 90) * Math.PI) / 180;
  return { x: Math.cos(radians), y: Math.sin(radians) };
}

/** Pulls a label inward by its own extent so that it stays inside the ring. */
export function labelScale(characters: number, ux: number, uy: number): number {
  const halfWidth = (LABEL_SIZE * characters) / 2;
  return Math.min(0.62, 1 - (halfWidth * Math.abs(ux) + 0.0434 * Math.abs(uy) + 0.035 + 0.045));
}

export const pillarLabel = (glyph: string, kanshi: Kanshi) => `${glyph} ${kanshiLabel(kanshi)}`;

const f5 = (n: number) => n.toFixed(5);

export function CosmicBoard({ board, pillars, colors, hideTickLabels = false, className }: CosmicBoardProps) {
  const palette = { ...PILLAR_COLORS, ...colors };
  const holder = (index: number) => PILLAR_ORDER.find((p) => pillars[p.key].index === index)?.key;
  const { points, triangle } = board;
  const vertices = PILLAR_ORDER.map((p) => `${f5(points[p.key].x)},${f5(points[p.key].y)}`).join(' ');
  const name = `宇宙盤: 年柱${kanshiLabel(pillars.year)}・月柱${kanshiLabel(pillars.month)}・日柱${kanshiLabel(pillars.day)}`;

  return (
    <svg viewBox="-1.24 -1.24 2.48 2.48" role="img" aria-label={name} className={className}>
      <circle r={1} fill="none" stroke="currentColor" strokeOpacity={0.25} strokeWidth={0.008} />
      <circle r={0.97} fill="none" stroke="currentColor" strokeOpacity={0.12} strokeWidth={0.004} />
      {!hideTickLabels && <circle r={1.105} fill="none" stroke="currentColor" strokeOpacity={0.08} strokeWidth={0.003} />}
      {[
        [-1, 0, 1, 0],
        [0, -1, 0, 1],
      ].map(([x1, y1, x2, y2]) => (
        <line
          key={`${x1}${y1}`}
          x1={x1}
          y1={y1}
          x2={x2}
          y2={y2}
          stroke="currentColor"
          strokeOpacity={0.16}
          strokeWidth={0.005}
          strokeDasharray="0.02 0.015"
        />
      ))}
      {TICKS.map((index) => {
        const d = tickDirection(index);
        const held = holder(index);
        const color = held ? palette[held] : 'currentColor';
        return (
          <g key={index}>
            <line
              x1={d.x * 0.97}
              y1={d.y * 0.97}
              x2={d.x}
              y2={d.y}
              stroke={color}
              strokeWidth={held ? 0.014 : 0.005}
              strokeOpacity={held ? 0.95 : 0.3}
            />
            {!hideTickLabels && (
              <>
                <text
                  x={d.x * 1.06}
                  y={d.y * 1.06}
                  fontSize={0.052}
                  textAnchor="middle"
                  dominantBaseline="central"
                  fill={color}
                  fillOpacity={held ? 1 : 0.4}
                  fontWeight={held ? 700 : 400}
                >
                  {stemGlyph(index % 10)}
                </text>
                <text
                  x={d.x * 1.155}
                  y={d.y * 1.155}
                  fontSize={0.064}
                  textAnchor="middle"
                  dominantBaseline="central"
                  fill={color}
                  fillOpacity={held ? 1 : 0.55}
                  fontWeight={held ? 700 : 400}
                >
                  {branchGlyph(index % 12)}
                </text>
              </>
            )}
          </g>
        );
      })}
      <polygon
        points={vertices}
        fill={palette.year}
        fillOpacity={0.16}
        stroke={palette.year}
        strokeOpacity={0.85}
        strokeWidth={0.012}
        strokeLinejoin="round"
        data-testid="board-triangle"
      />
      {!triangle.isDegenerate && (
        <circle cx={triangle.centroid.x} cy={triangle.centroid.y} r={0.018} fill={palette.year} data-testid="board-centroid" />
      )}
      {PILLAR_ORDER.map((p) => {
        const point = points[p.key];
        const length = Math.hypot(point.x, point.y) || 1;
        const ux = point.x / length;
        const uy = point.y / length;
        const label = pillarLabel(p.glyph, pillars[p.key]);
        const scale = labelScale([...label].length, ux, uy);
        const lx = ux * scale;
        const ly = uy * scale;
        const color = palette[p.key];
        return (
          <g key={p.key}>
            <line x1={point.x * 0.955} y1={point.y * 0.955} x2={lx * 1.12} y2={ly * 1.12} stroke={color} strokeWidth={0.006} strokeOpacity={0.6} />
            <circle cx={point.x} cy={point.y} r={0.035} fill={color} stroke="var(--diagram-halo, #fff)" strokeWidth={0.012} />
            <text
              data-pillar={p.key}
              x={lx}
              y={ly}
              fontSize={LABEL_SIZE}
              fontWeight={700}
              textAnchor="middle"
              dominantBaseline="central"
              fill={color}
              stroke="var(--diagram-halo, #fff)"
              strokeWidth={0.022}
              paintOrder="stroke"
              strokeLinejoin="round"
            >
              {label}
            </text>
          </g>
        );
      })}
    </svg>
  );
}

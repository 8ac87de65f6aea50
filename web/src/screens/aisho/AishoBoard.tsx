// The two people's cosmic-board triangles over one another, with the field
// they share. Placement only: every point comes from the core's overlap record.
import { kanshiLabel } from '../../core/core';
import type { BoardOverlap, Meishiki, Point } from '../../core/records';

export const PERSON1_COLOUR = '#6366f1';
export const PERSON2_COLOUR = '#d97706';
export const BOTH_COLOUR = '#a855f7';

const PILLARS = [
  { key: 'year', glyph: '年' },
  { key: 'month', glyph: '月' },
  { key: 'day', glyph: '日' },
] as const;

// Unit circle, y down: index i stands at i·6 − 90 degrees.
const tickAngle = (i: number) => ((i * 6 - 90) * Math.PI) / 180;
const f = (n: number) => n.toFixed(5);
const polygon = (points: readonly Point[]) => points.map((p) => `${f(p.x)},${f(p.y)}`).join(' ');

const LABEL_SIZE = 0.062;
/** The outline in the page colour drawn around a label's glyphs, and the air between stacked labels. */
const LABEL_HALO = 0.02;

/** A label's box: centre and half extents (every character counted a full em wide). */
interface LabelBox {
  x: number;
  y: number;
  halfWidth: number;
  halfHeight: number;
}

/** Where a label would like to sit: its point pulled inwards by the text's extent, no deeper than `cap`. */
function preferredBox(p: Point, text: string, cap: number): LabelBox {
  const length = Math.hypot(p.x, p.y) || 1;
  const ux = p.x / length;
  const uy = p.y / length;
  const halfWidth = (LABEL_SIZE * [...text].length) / 2;
  const scale = Math.min(cap, 1 - (halfWidth * Math.abs(ux) + 0.03844 * Math.abs(uy) + 0.03 + 0.04));
  return { x: ux * scale, y: uy * scale, halfWidth, halfHeight: LABEL_SIZE / 2 + LABEL_HALO };
}

const overlaps = (a: LabelBox, b: LabelBox) =>
  Math.abs(a.x - b.x) < a.halfWidth + b.halfWidth && Math.abs(a.y - b.y) < a.halfHeight + b.halfHeight;

const insideRing = (b: LabelBox) => Math.hypot(Math.abs(b.x) + b.halfWidth, Math.abs(b.y) + b.halfHeight) <= 0.96;

// Moves tried when a label would cover one placed before it, nearest first:
// along its own radius (in steps of 0.08) and up or down by a line.
const NUDGES = [0, -1, 1, -2, 2]
  .flatMap((radial) => [0, 1, -1, 2, -2].map((line) => ({ radial: radial * 0.08, line: line * (LABEL_SIZE + 2 * LABEL_HALO + 0.002) })))
  .sort((a, b) => Math.hypot(a.radial, a.line) - Math.hypot(b.radial, b.line));

/**
 * Label positions in the given order: each takes the nearest spot to its
 * preferred one that covers no label placed before it, so two people who
 * share a pillar get two readable labels instead of one over the other.
 */
export function placeLabels(labels: readonly { point: Point; text: string; cap: number }[]): Point[] {
  const placed: LabelBox[] = [];
  for (const { point, text, cap } of labels) {
    const preferred = preferredBox(point, text, cap);
    const length = Math.hypot(preferred.x, preferred.y) || 1;
    const candidates = NUDGES.map(({ radial, line }) => ({
      ...preferred,
      x: preferred.x + (preferred.x / length) * radial,
      y: preferred.y + (preferred.y / length) * radial + line,
    }));
    const free = candidates.find((c) => insideRing(c) && !placed.some((p) => overlaps(c, p)));
    placed.push(free ?? preferred);
  }
  return placed.map(({ x, y }) => ({ x, y }));
}

interface Props {
  overlap: BoardOverlap;
  self: Meishiki;
  partner: Meishiki;
  labels?: [string, string];
  className?: string;
}

export function AishoBoard({ overlap, self, partner, labels = ['本人', 'お相手'], className }: Props) {
  const people = [
    { meishiki: self, board: overlap.person1, colour: PERSON1_COLOUR, cap: 0.66 },
    { meishiki: partner, board: overlap.person2, colour: PERSON2_COLOUR, cap: 0.46 },
  ];
  const held = people.map((p) => new Set(PILLARS.map((k) => p.meishiki.insen.pillars[k.key].index)));
  const tickColour = (i: number) =>
    held[0]!.has(i) && held[1]!.has(i) ? BOTH_COLOUR : held[0]!.has(i) ? PERSON1_COLOUR : held[1]!.has(i) ? PERSON2_COLOUR : undefined;
  const percent = Math.round(overlap.overlapRatio * 100);
  const labelled = people.flatMap((p) =>
    PILLARS.map((k) => ({
      colour: p.colour,
      point: p.board.points[k.key],
      text: `${k.glyph} ${kanshiLabel(p.meishiki.insen.pillars[k.key])}`,
      cap: p.cap,
    })),
  );
  const labelPoints = placeLabels(labelled);

  return (
    <svg
      role="img"
      aria-label={`相性宇宙盤: ${labels[0]}と${labels[1]}の行動領域の重なり ${percent}%`}
      viewBox="-1.24 -1.24 2.48 2.48"
      className={className}
    >
      <circle r="1" fill="none" stroke="currentColor" strokeOpacity="0.25" strokeWidth="0.008" />
      <circle r="0.97" fill="none" stroke="currentColor" strokeOpacity="0.12" strokeWidth="0.004" />
      {Array.from({ length: 60 }, (_, i) => {
        const a = tickAngle(i);
        const colour = tickColour(i);
        return (
          <line
            key={i}
            x1={0.97 * Math.cos(a)}
            y1={0.97 * Math.sin(a)}
            x2={Math.cos(a)}
            y2={Math.sin(a)}
            stroke={colour ?? 'currentColor'}
            strokeWidth={colour ? 0.014 : 0.005}
            strokeOpacity={colour ? 0.95 : 0.3}
          />
        );
      })}
      {people.map((p, n) => (
        <polygon
          key={n}
          points={polygon(PILLARS.map((k) => p.board.points[k.key]))}
          fill={p.colour}
          fillOpacity="0.4"
          stroke={p.colour}
          strokeWidth="0.013"
          strokeLinejoin="round"
          style={n === 1 ? { mixBlendMode: 'multiply' } : undefined}
        />
      ))}
      {overlap.overlapPolygon.length >= 3 && (
        <polygon
          points={polygon(overlap.overlapPolygon)}
          fill="#ffffff"
          fillOpacity="0.28"
          stroke={BOTH_COLOUR}
          strokeWidth="0.012"
          strokeDasharray="0.035 0.022"
        />
      )}
      {labelled.map((l, i) => (
        <circle key={`dot-${i}`} cx={l.point.x} cy={l.point.y} r="0.03" fill={l.colour} stroke="var(--diagram-halo, #fff)" strokeWidth="0.008" />
      ))}
      {labelled.map((l, i) => (
        <text
          key={`label-${i}`}
          x={labelPoints[i]!.x}
          y={labelPoints[i]!.y}
          fontSize={LABEL_SIZE}
          fontWeight="bold"
          textAnchor="middle"
          dominantBaseline="middle"
          fill={l.colour}
          stroke="var(--diagram-halo, #fff)"
          strokeWidth="0.02"
          strokeLinejoin="round"
          paintOrder="stroke"
        >
          {l.text}
        </text>
      ))}
    </svg>
  );
}

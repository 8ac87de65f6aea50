// 相剋比和図: the six characters of the chart and the generation (相生),
// control (相剋) and sameness (比和) between them, from the core's element graph.
import { branchGlyph, stemGlyph } from '../../../core/core';
import type { ElementGraph } from '../../../core/records';
import { RELATION_COLORS, elementColor } from './palette';

type Node = ElementGraph['nodes'][number];
type Edge = ElementGraph['edges'][number];
interface Vec {
  x: number;
  y: number;
}

const PILLAR_TITLES = { day: '日柱', month: '月柱', year: '年柱' } as const;
const at = (node: Node): Vec => ({ x: node.pos.x * 100, y: node.pos.y * 80 });
const along = (from: Vec, unit: Vec, distance: number): Vec => ({ x: from.x + unit.x * distance, y: from.y + unit.y * distance });
const unitOf = (from: Vec, to: Vec): Vec => {
  const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
  return { x: (to.x - from.x) / length, y: (to.y - from.y) / length };
};
const pt = (v: Vec) => `${v.x.toFixed(3)},${v.y.toFixed(3)}`;

/** A small triangle with its tip at `tip`, pointing along `unit`. */
function arrowHead(tip: Vec, unit: Vec): string {
  const base = along(tip, unit, -3.2);
  const side = { x: -unit.y * 1.7, y: unit.x * 1.7 };
  return [tip, { x: base.x + side.x, y: base.y + side.y }, { x: base.x - side.x, y: base.y - side.y }].map(pt).join(' ');
}

export const nodeGlyph = (node: Node) => (node.layer === 'kan' ? stemGlyph(node.glyphIndex) : branchGlyph(node.glyphIndex));

function EdgeShape({ edge, nodes }: { edge: Edge; nodes: Map<string, Node> }) {
  const source = nodes.get(edge.from);
  const target = nodes.get(edge.to);
  if (!source || !target) return null;
  const a = at(source);
  const b = at(target);
  const unit = unitOf(a, b);
  const diagonal = edge.route === 'diagonal';
  const color = RELATION_COLORS[edge.kind];

  // Day and year on one row: bow away from the other row so the edge clears the month node.
  const bow = source.layer === 'kan' ? -1 : 1;
  const control = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 + 14 * bow };

  if (edge.kind === 'hiwa' && edge.route === 'skip') {
    // A straight skip line would run under the month node and over the two adjacent edges.
    const start = along(a, unit, 9);
    const end = along(b, unit, -9);
    start.y += (0.28 * 14 + 2) * bow;
    end.y += (0.28 * 14 + 2) * bow;
    return (
      <g stroke={color} strokeWidth={0.7} strokeOpacity={0.9} fill="none" data-kind="hiwa" data-route="skip">
        {[0.9, -0.9].map((offset) => (
          <path
            key={offset}
            d={`M ${pt({ x: start.x, y: start.y + offset })} Q ${pt({ x: control.x, y: control.y + offset })} ${pt({ x: end.x, y: end.y + offset })}`}
          />
        ))}
      </g>
    );
  }

  if (edge.kind === 'hiwa') {
    const start = along(a, unit, 9);
    const end = along(b, unit, -9);
    const normal = { x: -unit.y * 0.9, y: unit.x * 0.9 };
    return (
      <g stroke={color} strokeWidth={0.7} strokeOpacity={diagonal ? 0.4 : 0.9} data-kind="hiwa" data-route={edge.route}>
        {[1, -1].map((side) => (
          <line
            key={side}
            x1={start.x + normal.x * side}
            y1={start.y + normal.y * side}
            x2={end.x + normal.x * side}
            y2={end.y + normal.y * side}
          />
        ))}
      </g>
    );
  }

  const style = {
    stroke: color,
    strokeWidth: edge.kind === 'sousei' ? 0.9 : 1.1,
    strokeOpacity: diagonal ? 0.35 : 0.95,
    ...(diagonal ? { strokeDasharray: '2 1.6' } : {}),
  };
  const headOpacity = diagonal ? 0.35 : 0.95;

  if (edge.route === 'skip') {
    const shift = (0.28 * 14 + 2) * bow;
    const start = along(a, unit, 9);
    const end = along(b, unit, -11.2);
    start.y += shift;
    end.y += shift;
    const tipUnit = unitOf(control, end);
    return (
      <g data-kind={edge.kind} data-route="skip">
        <path d={`M ${pt(start)} Q ${pt(control)} ${pt(end)}`} fill="none" {...style} />
        <polygon points={arrowHead(along(end, tipUnit, 2.2), tipUnit)} fill={color} fillOpacity={headOpacity} />
      </g>
    );
  }

  const start = along(a, unit, 9);
  const end = along(b, unit, -11.2);
  return (
    <g data-kind={edge.kind} data-route={edge.route}>
      <line x1={start.x} y1={start.y} x2={end.x} y2={end.y} {...style} />
      <polygon points={arrowHead(along(b, unit, -9), unit)} fill={color} fillOpacity={headOpacity} />
    </g>
  );
}

export function RelationDiagram({ graph, showDiagonals = false, className }: { graph: ElementGraph; showDiagonals?: boolean; className?: string }) {
  const nodes = new Map(graph.nodes.map((n) => [n.id, n]));
  const edges = graph.edges.filter((e) => showDiagonals || e.route !== 'diagonal');
  return (
    <svg viewBox="0 0 100 80" role="img" aria-label="相剋比和図（陰占六字の五行関係）" className={className}>
      <text x={1} y={22.4} fontSize={4} fill="currentColor" fillOpacity={0.45} dominantBaseline="central">
        天干
      </text>
      <text x={1} y={57.6} fontSize={4} fill="currentColor" fillOpacity={0.45} dominantBaseline="central">
        地支
      </text>
      {edges.map((edge) => (
        <EdgeShape key={`${edge.from}-${edge.to}`} edge={edge} nodes={nodes} />
      ))}
      {graph.nodes.map((node) => {
        const p = at(node);
        const tag = `${node.gogyo}${node.inyo === '陽' ? '＋' : '−'}`;
        return (
          <g key={node.id}>
            {/* Where no edge runs: the arcs between stems pass just above them and those
                between branches just below, so a stem's element sits beside its pillar's
                title and a branch's further below. */}
            {node.layer === 'kan' ? (
              <text x={p.x} y={p.y - 13.2} fontSize={3.6} textAnchor="middle" fill="currentColor" fillOpacity={0.7}>
                {PILLAR_TITLES[node.pillar]}
                <tspan dx={1.2} fontSize={3} data-element-tag>
                  {tag}
                </tspan>
              </text>
            ) : (
              <text x={p.x} y={p.y + 15} fontSize={3} textAnchor="middle" fill="currentColor" fillOpacity={0.8} data-element-tag>
                {tag}
              </text>
            )}
            <circle cx={p.x} cy={p.y} r={8} fill={elementColor(node.gogyo)} stroke="#fff" strokeWidth={1} />
            <text x={p.x} y={p.y} fontSize={7.5} fill="#fff" textAnchor="middle" dominantBaseline="central" fontWeight={700}>
              {nodeGlyph(node)}
            </text>
          </g>
        );
      })}
    </svg>
  );
}

// The five-element pie: slices from the core's pie geometry, a hole in the
// page colour and the sum in the centre.
import { pieSlices } from '../../../core/core';
import { ELEMENTS, ELEMENT_COLORS, type Element } from './palette';

export interface ElementPieProps {
  values: Record<Element, number>;
  centerLabel?: string;
  innerRadius?: number;
  emphasis?: boolean;
  className?: string;
}

export function ElementPie({ values, centerLabel = '五行', innerRadius = 0.45, emphasis = false, className }: ElementPieProps) {
  const inner = Math.min(0.9, Math.max(0, innerRadius));
  const items = ELEMENTS.map((key) => ({ key, value: values[key] }));
  const answer = pieSlices(items, { labelRadius: (1 + inner) / 2 - 0.02 });
  const slices = answer.ok ? answer.value : [];
  const sum = items.reduce((total, item) => total + (item.value > 0 ? item.value : 0), 0);
  const name = `五行バランス: ${items.map((i) => `${i.key}${i.value}`).join(' ')}`;

  return (
    <svg viewBox="-1.1 -1.1 2.2 2.2" role="img" aria-label={name} className={className}>
      {slices.map((slice) => (
        <path
          key={slice.key}
          d={slice.pathD}
          fill={ELEMENT_COLORS[slice.key as Element]}
          fillOpacity={0.9}
          stroke="#fff"
          strokeWidth={0.015}
        >
          <title>{`${slice.key}: ${slice.value}（${(slice.ratio * 100).toFixed(1)}%）`}</title>
        </path>
      ))}
      <circle r={inner} className="diagram-page-fill" />
      {slices
        .filter((slice) => slice.ratio >= 0.05)
        .map((slice) => (
          <text
            key={slice.key}
            x={slice.labelPos.x}
            y={slice.labelPos.y}
            fontSize={0.09}
            fontWeight={700}
            fill="#fff"
            textAnchor="middle"
            dominantBaseline="central"
          >
            {`${slice.key} ${Math.round(slice.ratio * 100)}%`}
          </text>
        ))}
      {sum > 0 ? (
        <>
          <text y={-0.07} fontSize={emphasis ? 0.12 : 0.1} textAnchor="middle" dominantBaseline="central" fill="currentColor" fillOpacity={0.7}>
            {centerLabel}
          </text>
          <text y={0.09} fontSize={emphasis ? 0.16 : 0.12} fontWeight={700} textAnchor="middle" dominantBaseline="central" fill="currentColor">
            {`計 ${sum}点`}
          </text>
        </>
      ) : (
        <text fontSize={0.1} textAnchor="middle" dominantBaseline="central" fill="currentColor" fillOpacity={0.6}>
          データなし
        </text>
      )}
    </svg>
  );
}

import { useState } from 'react';
import { Card } from '../shared/Card';
import { RelationDiagram } from '../shared/diagrams/RelationDiagram';
import { RELATION_BADGES, StereoChart } from '../shared/diagrams/StereoChart';
import { RELATION_COLORS } from '../shared/diagrams/palette';
import { useFamily } from '../shared/useFamily';
import type { ChartTabProps } from '../../state/tabStore';

const LEGEND = [
  { kind: 'sousei', label: '相生（生じる→受ける）' },
  { kind: 'soukoku', label: '相剋（剋す→受ける）' },
  { kind: 'hiwa', label: '比和（同じ五行）' },
] as const;

export function ZukaiTab({ bundle }: ChartTabProps) {
  const [showDiagonals, setShowDiagonals] = useState(false);
  const family = useFamily(bundle.meishiki);
  if (!family) return null;
  const { graph } = family;
  return (
    <Card heading="図解（相剋比和図・立体陰占図）">
      <section>
        <h3 className="font-serif text-lg font-bold">相剋比和図</h3>
        <p className="mt-1 text-sm text-stone-500 dark:text-stone-400">
          陰占六字の五行関係。エネルギーの流れ（相生）とぶつかり（相剋）を俯瞰します。
        </p>
        <div className="mx-auto mt-3 max-w-[34rem]">
          <RelationDiagram graph={graph} showDiagonals={showDiagonals} className="h-auto w-full" />
        </div>
        <ul className="mt-3 flex flex-wrap justify-center gap-4 text-sm">
          {LEGEND.map(({ kind, label }) => (
            <li key={kind} className="flex items-center gap-2" data-testid={`relation-count-${kind}`}>
              <span className="inline-block h-1 w-6 rounded" style={{ backgroundColor: RELATION_COLORS[kind] }} />
              <span style={{ color: RELATION_COLORS[kind] }} className="font-bold">
                {label}
              </span>
              <span>{graph.counts[kind]}</span>
            </li>
          ))}
        </ul>
        <label className="mt-3 flex items-center justify-center gap-2 text-sm">
          <input type="checkbox" checked={showDiagonals} onChange={(e) => setShowDiagonals(e.target.checked)} />
          斜めの関係（異柱の干-支）も表示する
        </label>
      </section>
      <hr className="my-6 border-stone-200 dark:border-stone-800" />
      <section>
        <h3 className="font-serif text-lg font-bold">立体陰占図</h3>
        <p className="mt-1 text-sm text-stone-500 dark:text-stone-400">
          天（天干）・地（地支）・蔵（二十八元）の三層構造。柱ごとの天地の関係を 生・剋・比のバッジで示し、選出蔵干をリングで強調します。
        </p>
        <div className="mx-auto mt-3 max-w-[34rem]">
          <StereoChart insen={bundle.meishiki.insen} graph={graph} className="h-auto w-full" />
        </div>
        <p className="mt-2 text-center text-xs text-stone-500 dark:text-stone-400">
          縦の破線は同柱の天干と地支の五行関係（
          {LEGEND.map(({ kind }, i) => (
            <span key={kind}>
              {i > 0 && '・'}
              <span style={{ color: RELATION_COLORS[kind] }} className="font-bold">
                {RELATION_BADGES[kind]}
              </span>
              {`=${['相生', '相剋', '比和'][i]}`}
            </span>
          ))}
          ）を表します。
        </p>
      </section>
    </Card>
  );
}

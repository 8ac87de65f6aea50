import { branchGlyph, cycleTables, kanshiLabel, stemGlyph } from '../../core/core';
import type { Meishiki } from '../../core/records';
import { explainable, explainableClass } from '../shared/explainable';

const stemInfo = (kan: number) => {
  const stem = cycleTables().stems[kan];
  return stem ? `${stem.yinYang}の${stem.element}` : '';
};
const branchElement = (shi: number) => cycleTables().branches[shi]?.element ?? '';

interface VoidRecord {
  group: string;
  hasBirthYear: boolean;
  hasBirthMonth: boolean;
}

type PillarKey = 'day' | 'month' | 'year';
const COLUMNS: { key: PillarKey; heading: string }[] = [
  { key: 'day', heading: '日柱' },
  { key: 'month', heading: '月柱' },
  { key: 'year', heading: '年柱' },
];

/** The three pillars (day, month, year), their hidden stems and the calendar figures. */
export function PillarPanel({ meishiki }: { meishiki: Meishiki }) {
  const pillars = meishiki.insen.pillars;
  const zokan = meishiki.insen.zokan;
  const lists = (meishiki.insen as { nijuhachigen?: Record<PillarKey, number[]> }).nijuhachigen;
  const voids = meishiki.tenchusatsu as VoidRecord;
  const voidBadge = (key: PillarKey) =>
    (key === 'year' && voids.hasBirthYear) || (key === 'month' && voids.hasBirthMonth);
  const destiny = [voids.hasBirthYear && '生年中殺', voids.hasBirthMonth && '生月中殺'].filter(Boolean).join('・');
  const year = pillars.year;

  return (
    <div>
      <div className="overflow-x-auto">
        <table className="w-full min-w-[420px] table-fixed border-collapse text-center">
          <colgroup>
            <col className="w-[88px]" />
            <col />
            <col />
            <col />
          </colgroup>
          <thead>
            <tr className="text-xs text-stone-500">
              <th className="py-2">項目</th>
              {COLUMNS.map((c) => (
                <th key={c.key} className="py-2">
                  {c.heading}
                  {voidBadge(c.key) && (
                    <span className="ml-1 rounded bg-rose-100 px-1 text-[10px] text-rose-700 dark:bg-rose-950 dark:text-rose-300">
                      天中殺
                    </span>
                  )}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            <tr>
              <th className="text-xs text-stone-500">天干</th>
              {COLUMNS.map((c) => (
                <td key={c.key} className="py-2">
                  <div {...explainable(`pillar-${c.key}`)} className={explainableClass} data-testid={`stem-${c.key}`}>
                    <div className="font-serif text-4xl">{stemGlyph(pillars[c.key].kan)}</div>
                    <div className="text-xs text-stone-500">{stemInfo(pillars[c.key].kan)}</div>
                  </div>
                </td>
              ))}
            </tr>
            <tr>
              <th className="text-xs text-stone-500">地支</th>
              {COLUMNS.map((c) => (
                <td key={c.key} className="py-2">
                  <div {...explainable(`pillar-${c.key}`)} className={explainableClass} data-testid={`branch-${c.key}`}>
                    <div className={`font-serif text-4xl ${voidBadge(c.key) ? 'text-rose-600' : ''}`}>
                      {branchGlyph(pillars[c.key].shi)}
                    </div>
                    <div className="text-xs text-stone-500">{branchElement(pillars[c.key].shi)}</div>
                  </div>
                </td>
              ))}
            </tr>
            <tr className="bg-stone-50 dark:bg-stone-900">
              <th className="text-xs text-stone-500">
                蔵干
                <div className="text-[10px] font-normal">二十八元</div>
              </th>
              {COLUMNS.map((c) => (
                <td key={c.key} className="py-2">
                  <div {...explainable(`zokan-${c.key}`)} className={explainableClass}>
                    <div className="font-serif text-xl text-indigo-600 dark:text-indigo-300">{stemGlyph(zokan[c.key])}</div>
                    <div className="text-xs text-stone-500">{(lists?.[c.key] ?? []).map(stemGlyph).join('・')}</div>
                  </div>
                </td>
              ))}
            </tr>
          </tbody>
        </table>
      </div>
      <dl className="mt-4 grid grid-cols-2 gap-3 text-sm lg:grid-cols-4">
        <Figure label="天中殺" value={`${voids.group}天中殺`} figure="tenchusatsu" />
        <Figure label="宿命天中殺" value={destiny || 'なし'} figure="tenchusatsu" />
        <Figure
          label="適用節"
          value={`${meishiki.koyomi.governingSekki.name}（${meishiki.koyomi.daysFromSetsuiri}日目）`}
          figure="zokan-month"
        />
        <Figure label="節年" value={`${meishiki.koyomi.setsunen}年・${kanshiLabel(year)}年生まれ`} figure="pillar-year" />
      </dl>
      {(meishiki.warnings ?? []).map((w) => (
        <p key={w} className="mt-3 rounded-lg bg-amber-50 px-3 py-2 text-sm text-amber-800 dark:bg-amber-950 dark:text-amber-200">
          {`⚠ ${w}`}
        </p>
      ))}
    </div>
  );
}

function Figure({ label, value, figure }: { label: string; value: string; figure: string }) {
  return (
    <div {...explainable(figure)} className={`bg-stone-50 px-3 py-2 dark:bg-stone-900 ${explainableClass}`}>
      <dt className="text-xs text-stone-500">{label}</dt>
      <dd className="font-serif" data-testid={`figure-${label}`}>
        {value}
      </dd>
    </div>
  );
}

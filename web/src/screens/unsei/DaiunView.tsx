import { kanshiLabel } from '../../core/core';
import { Chip } from './chips';
import { KAKE_FLAG_BADGES, KAKE_LABELS } from './fortuneTexts';
import { cell, FortuneTable, RowTail, voidRow } from './FortuneTable';
import type { FortuneViewProps } from './viewProps';
import { directionText } from '../shared/chartLabels';
import { explainable, explainableClass } from '../shared/explainable';

const COLUMNS = ['年齢', '干支', '十大主星', '十二大従星', '天中殺', '位相法（対命式）'];

/** The ten-year luck periods: summary, flag badges and one row per period. */
export function DaiunView({ bundle }: FortuneViewProps) {
  const daiun = bundle.daiun;
  const badges = KAKE_FLAG_BADGES.filter((b) => daiun.kake.flags[b.flag]);
  return (
    <div className="space-y-3">
      <p data-testid="daiun-summary" className="flex flex-wrap gap-x-4 gap-y-1 text-sm">
        <span {...explainable('daiun-direction')} className={`px-1 ${explainableClass}`}>
          順逆:{directionText(daiun.direction)}
        </span>
        <span {...explainable('daiun-ritsuun')} className={`px-1 ${explainableClass}`}>
          立運:{daiun.ritsuun}歳
        </span>
        <span>
          初旬前（0–{daiun.ritsuun - 1}歳）:{kanshiLabel(daiun.preRitsuun.kanshi)}（月柱）
        </span>
        <span>大運天中殺カケ:{KAKE_LABELS[daiun.kake.type]}</span>
      </p>
      {badges.length > 0 && (
        <p className="flex flex-wrap gap-2">
          {badges.map((b) => (
            <Chip key={b.flag} tone="amber">
              {b.label}
            </Chip>
          ))}
        </p>
      )}
      <div className="overflow-x-auto">
        <FortuneTable columns={COLUMNS}>
          {daiun.periods.map((p, i) => (
            <tr key={p.startAge} className={p.isTenchusatsu ? voidRow : ''}>
              <td className={cell}>{`${p.startAge}〜${p.startAge + 9}歳`}</td>
              <RowTail row={p} voidLabel="大運天中殺" figure={`daiun-${i + 1}`} />
            </tr>
          ))}
        </FortuneTable>
      </div>
    </div>
  );
}

import { kanshiLabel } from '../../core/core';
import { useTerms } from '../../records/terms';
import { Chip, InteractionChips } from './chips';
import { KAKE_FLAG_BADGES, KAKE_LABELS } from './fortuneTexts';
import { cell, headCell, table, voidRow } from './tableStyle';
import type { FortuneViewProps } from './viewProps';

const COLUMNS = ['年齢', '干支', '十大主星', '十二大従星', '天中殺', '位相法（対命式）'];

/** The ten-year luck periods: summary, flag badges and one row per period. */
export function DaiunView({ bundle }: FortuneViewProps) {
  const { star } = useTerms();
  const daiun = bundle.daiun;
  const badges = KAKE_FLAG_BADGES.filter((b) => daiun.kake.flags[b.flag]);
  return (
    <div className="space-y-3">
      <p data-testid="daiun-summary" className="flex flex-wrap gap-x-4 gap-y-1 text-sm">
        <span>順逆:{daiun.direction === 'forward' ? '順行' : '逆行'}</span>
        <span>立運:{daiun.ritsuun}歳</span>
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
        <table className={table}>
          <thead>
            <tr>
              {COLUMNS.map((c) => (
                <th key={c} className={headCell}>
                  {c}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {daiun.periods.map((p) => (
              <tr key={p.startAge} className={p.isTenchusatsu ? voidRow : ''}>
                <td className={cell}>{`${p.startAge}〜${p.startAge + 9}歳`}</td>
                <td className={`${cell} font-serif text-base`}>{kanshiLabel(p.kanshi)}</td>
                <td className={cell}>{star(p.shusei)}</td>
                <td className={cell}>{star(p.jusei)}</td>
                <td className={cell}>{p.isTenchusatsu ? <Chip tone="rose">大運天中殺</Chip> : '—'}</td>
                <td className={cell}>
                  <InteractionChips isohou={p.isohou} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}

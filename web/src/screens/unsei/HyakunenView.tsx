import { useMemo, useRef } from 'react';
import { ageDisplayModes, hundredYearRows, kanshiLabel } from '../../core/core';
import type { HundredYearRow } from '../../core/records';
import { shownAge } from './age';
import { cell, currentRow, FortuneTable, RowTail, voidRow, YearCell } from './FortuneTable';
import type { FortuneViewProps } from './viewProps';
import { directionText } from '../shared/chartLabels';

const COLUMNS = ['大運', '節年', '年齢', '干支', '十大主星', '十二大従星', '天中殺', '位相法（対命式）'];

/** Ages 0–100 year by year, each under its luck period. */
export function HyakunenView({ bundle, today, ageMode }: FortuneViewProps) {
  const year = today.year;
  const scrollArea = useRef<HTMLDivElement>(null);
  const { meishiki, daiun } = bundle;
  const answer = useMemo(() => hundredYearRows(meishiki.input, meishiki.schoolId), [meishiki]);
  const modes = ageDisplayModes();
  const modeLabel = (modes.find((m) => m.id === ageMode) ?? modes[0])?.label ?? '';
  const setsunen = meishiki.koyomi.setsunen;
  const canJump = year >= setsunen && year <= setsunen + 100;

  const jumpToThisYear = () => {
    const area = scrollArea.current;
    const row = area?.querySelector<HTMLElement>(`tr[data-year="${year}"]`);
    if (!area || !row) return;
    area.scrollTo({ top: row.offsetTop - (area.clientHeight - row.offsetHeight) / 2, behavior: 'smooth' });
  };

  if (!answer.ok) return <p className="text-sm text-rose-600">{answer.error}</p>;

  const periodOf = (r: HundredYearRow) => (r.periodIndex === null ? null : (daiun.periods[r.periodIndex] ?? null));

  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-sm text-stone-600 dark:text-stone-300">
          {`100年運表（節年基準・年齢表示: ${modeLabel}）— 大運${directionText(daiun.direction)}・立運 ${daiun.ritsuun}歳`}
        </p>
        {canJump && (
          <button
            type="button"
            onClick={jumpToThisYear}
            className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-indigo-500"
          >
            今年へジャンプ
          </button>
        )}
      </div>
      <div ref={scrollArea} data-testid="hyakunen-scroll" className="relative max-h-[70vh] overflow-auto rounded-lg ring-1 ring-stone-200 dark:ring-stone-800">
        <FortuneTable columns={COLUMNS} sticky>
          {answer.value.map((h) => {
            const r = h.row;
            const period = periodOf(h);
            const inVoidPeriod = period?.isTenchusatsu === true;
            const current = r.at.year === year;
            const rowTint = current ? currentRow : r.isTenchusatsu ? voidRow : '';
            const opening = h.opensPeriod ? 'border-t-2 border-t-stone-400 dark:border-t-stone-500' : '';
            return (
              <tr key={r.at.year} data-year={r.at.year} className={`${rowTint} ${opening}`}>
                <td className={`${cell} ${inVoidPeriod ? 'shadow-[inset_4px_0_0_#f43f5e]' : ''}`}>
                  {h.opensPeriod && (
                    <div className="leading-tight">
                      <span className="font-serif text-base">{kanshiLabel(period?.kanshi ?? daiun.preRitsuun.kanshi)}</span>
                      <span className="block text-[10px] text-stone-500">{period ? `${period.startAge}歳〜` : '初旬前'}</span>
                      {inVoidPeriod && <span className="block text-[10px] font-bold text-rose-600 dark:text-rose-400">大運天中殺</span>}
                    </div>
                  )}
                </td>
                <YearCell year={r.at.year} current={current} />
                <td className={cell}>{shownAge(r.at.year, meishiki, ageMode)}歳</td>
                <RowTail row={r} voidLabel="天中殺" notVoid="" figure={`nenun-${r.at.year}`} />
              </tr>
            );
          })}
        </FortuneTable>
      </div>
    </div>
  );
}

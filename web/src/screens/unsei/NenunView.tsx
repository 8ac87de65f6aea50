import { kanshiLabel } from '../../core/core';
import { useTerms } from '../../records/terms';
import { shownAge } from './age';
import { Chip, InteractionChips } from './chips';
import { cell, currentRow, headCell, table, voidRow } from './tableStyle';
import type { FortuneViewProps } from './viewProps';

const COLUMNS = ['節年', '年齢', '干支', '十大主星', '十二大従星', '天中殺', '位相法（対命式）'];

/** The bundle's twelve annual rows around now. */
export function NenunView({ bundle, today, ageMode }: FortuneViewProps) {
  const year = today.year;
  const { star } = useTerms();
  return (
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
          {bundle.nenun.map((r) => {
            const current = r.at.year === year;
            return (
              <tr key={r.at.year} className={current ? currentRow : r.isTenchusatsu ? voidRow : ''}>
                <td className={`${cell} whitespace-nowrap`}>
                  {r.at.year}年
                  {current && (
                    <Chip tone="indigo" className="ml-1">
                      今年
                    </Chip>
                  )}
                </td>
                <td className={cell}>{shownAge(r.at.year, bundle.meishiki, ageMode)}歳</td>
                <td className={`${cell} font-serif text-base`}>{kanshiLabel(r.kanshi)}</td>
                <td className={cell}>{star(r.shusei)}</td>
                <td className={cell}>{star(r.jusei)}</td>
                <td className={cell}>{r.isTenchusatsu ? <Chip tone="rose">年運天中殺</Chip> : '—'}</td>
                <td className={cell}>
                  <InteractionChips isohou={r.isohou} />
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}

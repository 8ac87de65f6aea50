import { shownAge } from './age';
import { cell, currentRow, FortuneTable, RowTail, voidRow, YearCell } from './FortuneTable';
import type { FortuneViewProps } from './viewProps';

const COLUMNS = ['節年', '年齢', '干支', '十大主星', '十二大従星', '天中殺', '位相法（対命式）'];

/** The bundle's twelve annual rows around now. */
export function NenunView({ bundle, today, ageMode }: FortuneViewProps) {
  const year = today.year;
  return (
    <div className="overflow-x-auto">
      <FortuneTable columns={COLUMNS}>
        {bundle.nenun.map((r) => {
          const current = r.at.year === year;
          return (
            <tr key={r.at.year} className={current ? currentRow : r.isTenchusatsu ? voidRow : ''}>
              <YearCell year={r.at.year} current={current} />
              <td className={cell}>{shownAge(r.at.year, bundle.meishiki, ageMode)}歳</td>
              <RowTail row={r} voidLabel="年運天中殺" figure={`nenun-${r.at.year}`} />
            </tr>
          );
        })}
      </FortuneTable>
    </div>
  );
}

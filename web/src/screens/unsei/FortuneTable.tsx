// The parts shared by the fortune tables: the table with its header row, the
// year cell, and the cells every row ends with.
import type { ReactNode } from 'react';
import { kanshiLabel } from '../../core/core';
import type { FortuneRow } from '../../core/records';
import { useTerms } from '../../records/terms';
import { Chip, InteractionChips } from './chips';
import { explainable, explainableClass } from '../shared/explainable';

export const cell = 'border-b border-stone-100 px-2 py-1.5 align-middle dark:border-stone-800';
export const voidRow = 'bg-rose-50 dark:bg-rose-950/40';
export const currentRow = 'bg-indigo-50 dark:bg-indigo-950/50';
const headCell =
  'border-b border-stone-200 px-2 py-2 text-left text-xs font-bold whitespace-nowrap text-stone-500 dark:border-stone-700 dark:text-stone-400';
const stickyHead = 'sticky top-0 z-10 bg-white dark:bg-stone-950';

export function FortuneTable({ columns, sticky = false, children }: { columns: readonly string[]; sticky?: boolean; children: ReactNode }) {
  return (
    <table className="w-full min-w-[640px] border-collapse text-sm">
      <thead>
        <tr>
          {columns.map((c) => (
            <th key={c} className={`${headCell} ${sticky ? stickyHead : ''}`}>
              {c}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>{children}</tbody>
    </table>
  );
}

/** The year, marked 今年 when it is the current one. */
export function YearCell({ year, current }: { year: number; current: boolean }) {
  return (
    <td className={`${cell} whitespace-nowrap`}>
      {year}年
      {current && (
        <Chip tone="indigo" className="ml-1">
          今年
        </Chip>
      )}
    </td>
  );
}

/**
 * Kanshi, the two stars by display name, the void mark (or `notVoid`) and the
 * interaction chips; the kanshi opens the derivation of `figure` when given.
 */
export function RowTail({
  row,
  voidLabel,
  notVoid = '—',
  figure,
}: {
  row: FortuneRow;
  voidLabel: string;
  notVoid?: string;
  figure?: string;
}) {
  const { star } = useTerms();
  return (
    <>
      <td className={`${cell} font-serif text-base`}>
        {figure === undefined ? (
          kanshiLabel(row.kanshi)
        ) : (
          <span {...explainable(figure)} className={`px-1 ${explainableClass}`}>
            {kanshiLabel(row.kanshi)}
          </span>
        )}
      </td>
      <td className={cell}>{star(row.shusei)}</td>
      <td className={cell}>{star(row.jusei)}</td>
      <td className={cell}>{row.isTenchusatsu ? <Chip tone="rose">{voidLabel}</Chip> : notVoid}</td>
      <td className={cell}>
        <InteractionChips isohou={row.isohou} />
      </td>
    </>
  );
}

import type { Yosen } from '../../core/records';
import { useTerms } from '../../records/terms';
import { explainable, explainableClass } from '../shared/explainable';
import { STAR_GRID, cellCaption, type StarCellStyle } from '../shared/starGridCells';

const CELL_CLASSES: Record<StarCellStyle, string> = {
  main: 'bg-white ring-1 ring-stone-200 dark:bg-stone-950 dark:ring-stone-700',
  center: 'bg-indigo-600 text-white ring-1 ring-indigo-600',
  subordinate: 'bg-stone-100 ring-1 ring-stone-200 dark:bg-stone-800 dark:ring-stone-700',
};

/** The 人体星図: five main stars in a cross and the three subordinate stars in the corners. */
export function StarGrid({ yosen }: { yosen: Yosen }) {
  const { term, star } = useTerms();
  const rows = [0, 1, 2].map((r) => STAR_GRID.slice(r * 3, r * 3 + 3));
  return (
    <div role="table" aria-label="人体星図" className="mx-auto grid max-w-[30rem] gap-2">
      {rows.map((row, r) => (
        <div role="row" key={r} className="grid grid-cols-3 gap-2">
          {row.map((cell, c) =>
            cell === null ? (
              <div role="cell" key={c} />
            ) : (
              <div role="cell" key={c} className={`rounded-xl text-center ${CELL_CLASSES[cell.style]}`} data-style={cell.style}>
                <div {...explainable(cell.figure)} className={`h-full px-2 py-3 ${explainableClass} rounded-xl`}>
                  <div className={`text-[11px] ${cell.style === 'center' ? 'text-indigo-100' : 'text-stone-500 dark:text-stone-400'}`}>
                    {cellCaption(cell, term)}
                  </div>
                  <div className="mt-1 font-serif text-lg font-bold" data-testid={`star-${cell.position}`}>
                    {star(cell.star(yosen))}
                  </div>
                </div>
              </div>
            ),
          )}
        </div>
      ))}
    </div>
  );
}

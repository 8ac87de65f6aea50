import { clampMonth, isFirstMonth, isLastMonth, sameMonth, stepMonth, type ShownMonth } from './shownMonth';

const arrow =
  'flex h-9 w-9 items-center justify-center rounded-full ring-1 ring-stone-300 hover:bg-stone-100 disabled:cursor-not-allowed disabled:opacity-30 dark:ring-stone-700 dark:hover:bg-stone-800';

/** ◀ month ▶ and, away from the current month, the way back to it. */
export function MonthNavigation({
  shown,
  current,
  onShow,
}: {
  shown: ShownMonth;
  current: ShownMonth;
  onShow(m: ShownMonth): void;
}) {
  const atCurrent = sameMonth(shown, { year: current.year, month: current.month });
  return (
    <div className="flex items-center justify-center gap-3">
      <button
        type="button"
        aria-label="前の月"
        title="前の月"
        className={arrow}
        disabled={isFirstMonth(shown)}
        onClick={() => onShow(stepMonth(shown, -1))}
      >
        ◀
      </button>
      <span data-testid="shown-month" className="min-w-[8.5rem] text-center font-serif text-lg font-bold">
        {`${shown.year}年 ${shown.month}月`}
      </span>
      <button
        type="button"
        aria-label="次の月"
        title="次の月"
        className={arrow}
        disabled={isLastMonth(shown)}
        onClick={() => onShow(stepMonth(shown, 1))}
      >
        ▶
      </button>
      {/* Kept in place while hidden, so the arrows stay under the pointer when it appears. */}
      <button
        type="button"
        disabled={atCurrent}
        aria-hidden={atCurrent}
        tabIndex={atCurrent ? -1 : undefined}
        style={atCurrent ? { visibility: 'hidden' } : undefined}
        className="rounded-lg px-3 py-1.5 text-xs font-bold text-indigo-700 ring-1 ring-indigo-200 hover:bg-indigo-50 dark:text-indigo-300 dark:ring-indigo-800 dark:hover:bg-indigo-950"
        onClick={() => onShow(clampMonth(current))}
      >
        今月へ
      </button>
    </div>
  );
}

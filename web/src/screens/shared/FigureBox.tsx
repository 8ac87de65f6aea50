import type { ReactNode } from 'react';

/** One labelled figure with an optional small note under it. */
export function FigureBox({ label, value, note }: { label: string; value: ReactNode; note?: ReactNode }) {
  return (
    <div className="rounded-xl bg-stone-50 px-4 py-3 dark:bg-stone-900">
      <dt className="text-xs text-stone-500 dark:text-stone-400">{label}</dt>
      <dd className="mt-1 font-serif text-xl font-bold" data-testid={`figure-${label}`}>
        {value}
      </dd>
      {note !== undefined && <dd className="mt-0.5 text-[11px] text-stone-500 dark:text-stone-400">{note}</dd>}
    </div>
  );
}

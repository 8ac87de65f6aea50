import type { ReactNode } from 'react';

/** The shared panel look: rounded, faint ring, small spaced grey heading. */
export function Card({ heading, aside, children }: { heading?: ReactNode; aside?: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-2xl bg-white p-5 shadow-sm ring-1 ring-stone-900/5 dark:bg-stone-950 dark:ring-white/10">
      {heading !== undefined && (
        <div className="mb-4 flex items-baseline justify-between gap-4">
          <h2 className="text-xs font-bold tracking-[0.2em] text-stone-500 dark:text-stone-400">{heading}</h2>
          {aside}
        </div>
      )}
      {children}
    </section>
  );
}

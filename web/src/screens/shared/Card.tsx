import type { ReactNode } from 'react';

/**
 * The shared panel look: rounded, faint ring, small spaced grey heading. The
 * drop shadow is a sharp 1 px line: a blurred one made every repaint inside a
 * large panel cost ~150 ms when the window draws on the processor.
 */
export function Card({ heading, aside, children }: { heading?: ReactNode; aside?: ReactNode; children: ReactNode }) {
  return (
    <section className="rounded-2xl bg-white p-5 [content-visibility:auto] [contain-intrinsic-size:auto_480px] shadow-[0_1px_0_0_rgb(28_25_23/0.08)] ring-1 ring-stone-900/5 dark:bg-stone-950 dark:ring-white/10">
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

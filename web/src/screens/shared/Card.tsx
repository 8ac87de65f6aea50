import type { ReactNode } from 'react';

interface Props {
  heading?: ReactNode;
  aside?: ReactNode;
  /**
   * For long panels at the end of a screen: while out of view they skip
   * layout and painting, so a keystroke redraws only what is on screen.
   * Nothing follows them but the footer, so nothing on screen moves when
   * they are first drawn.
   */
  skippedOutOfView?: boolean;
  children: ReactNode;
}

/**
 * The shared panel look: rounded, faint ring, small spaced grey heading. The
 * drop shadow is a sharp 1 px line: a blurred one made every repaint inside a
 * large panel cost ~150 ms when the window draws on the processor.
 */
export function Card({ heading, aside, skippedOutOfView = false, children }: Props) {
  const skipped = skippedOutOfView ? '[content-visibility:auto] [contain-intrinsic-size:auto_640px]' : '';
  return (
    <section
      className={`rounded-2xl bg-white p-5 shadow-[0_1px_0_0_rgb(28_25_23/0.08)] ring-1 ring-stone-900/5 dark:bg-stone-950 dark:ring-white/10 ${skipped}`}
    >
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

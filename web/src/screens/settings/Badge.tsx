import type { ReactNode } from 'react';

const TONES = {
  amber: 'bg-amber-100 text-amber-800 dark:bg-amber-900/60 dark:text-amber-200',
  indigo: 'bg-indigo-100 text-indigo-800 dark:bg-indigo-900/60 dark:text-indigo-200',
  stone: 'bg-stone-200 text-stone-700 dark:bg-stone-800 dark:text-stone-300',
  rose: 'bg-rose-100 text-rose-800 dark:bg-rose-900/60 dark:text-rose-200',
} as const;

/** A small rounded label such as "カスタム" or "変更中". */
export function Badge({ tone, title, children }: { tone: keyof typeof TONES; title?: string; children: ReactNode }) {
  return (
    <span title={title} className={`inline-block whitespace-nowrap rounded-full px-2 py-0.5 text-[11px] font-bold ${TONES[tone]}`}>
      {children}
    </span>
  );
}

import type { ReactNode } from 'react';
import type { Interaction } from '../../core/records';
import { CLASHING_KINDS } from './fortuneTexts';

const tones = {
  rose: 'bg-rose-100 text-rose-700 dark:bg-rose-950 dark:text-rose-300',
  green: 'bg-emerald-100 text-emerald-700 dark:bg-emerald-950 dark:text-emerald-300',
  amber: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-300',
  indigo: 'bg-indigo-100 text-indigo-700 dark:bg-indigo-950 dark:text-indigo-300',
  violet: 'bg-violet-100 text-violet-700 dark:bg-violet-950 dark:text-violet-300',
  grey: 'bg-stone-100 text-stone-600 dark:bg-stone-800 dark:text-stone-300',
} as const;
export type ChipTone = keyof typeof tones;

export function Chip({ tone, title, className = '', children }: { tone: ChipTone; title?: string; className?: string; children: ReactNode }) {
  return (
    <span title={title} className={`inline-block rounded px-1.5 py-0.5 text-[11px] leading-tight font-bold whitespace-nowrap ${tones[tone]} ${className}`}>
      {children}
    </span>
  );
}

/** One chip per interaction of a row, or "—" when it has none. */
export function InteractionChips({ isohou }: { isohou: readonly Interaction[] }) {
  if (isohou.length === 0) return <span className="text-stone-400">—</span>;
  return (
    <span className="flex flex-wrap gap-1">
      {isohou.map((i, n) => (
        <Chip key={n} tone={CLASHING_KINDS.has(i.kind) ? 'rose' : 'green'} title={i.detail ?? i.kind}>
          {i.kind}
        </Chip>
      ))}
    </span>
  );
}

import { useMemo } from 'react';
import { cycleTables, fortuneRows, kanshiLabel } from '../../core/core';
import { Chip } from './chips';
import { dailySentence } from './fortuneTexts';
import type { FortuneViewProps } from './viewProps';

/** Seven days from today, each with what its headline interaction means. */
export function NichiunView({ bundle, today, highlight }: FortuneViewProps) {
  const { meishiki } = bundle;
  const answer = useMemo(
    () => fortuneRows(meishiki.input, meishiki.schoolId, { year: today.year, month: today.month, day: today.day }, 7),
    [meishiki, today.year, today.month, today.day],
  );
  if (!answer.ok) return <p className="text-sm text-rose-600">{answer.error}</p>;
  return (
    <div className="space-y-3">
      <p className="text-sm text-stone-600 dark:text-stone-300">本日からの7日間の運気（日干支 × 宿命三柱）</p>
      <ol className="grid grid-cols-1 gap-3 md:grid-cols-2">
        {answer.value.map((r, i) => {
          const first = i === 0;
          const element = cycleTables().stems[r.kanshi.kan]?.element ?? '木';
          return (
            <li
              key={i}
              data-testid={`nichiun-${i}`}
              className={`rounded-xl bg-stone-50 px-4 py-3 dark:bg-stone-900 ${first ? highlight.ring : ''}`}
            >
              <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
                <span className="font-bold">{first ? '本日' : `${r.at?.month}/${r.at?.day}`}</span>
                <span className="font-serif text-lg">{`${kanshiLabel(r.kanshi)}の日`}</span>
                {r.isTenchusatsu && <Chip tone="rose">天中殺</Chip>}
                {first && <span className={`ml-auto rounded-full px-2 py-0.5 text-[11px] font-bold ${highlight.badge}`}>TODAY</span>}
              </div>
              <p className="mt-1 text-sm text-stone-700 dark:text-stone-200">{dailySentence(r.strongest, element)}</p>
            </li>
          );
        })}
      </ol>
    </div>
  );
}

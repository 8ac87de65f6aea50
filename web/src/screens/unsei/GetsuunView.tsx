import { useMemo } from 'react';
import { fortuneRows, kanshiLabel } from '../../core/core';
import type { StrongestInteraction } from '../../core/records';
import { useTerms } from '../../records/terms';
import { Chip } from './chips';
import { CALM_MONTH_SENTENCE } from './fortuneTexts';
import type { FortuneViewProps } from './viewProps';

/** The twelve months of the current year, each with its headline interaction. */
export function GetsuunView({ bundle, today, highlight }: FortuneViewProps) {
  const { star } = useTerms();
  const { meishiki } = bundle;
  const answer = useMemo(
    () => fortuneRows(meishiki.input, meishiki.schoolId, { year: today.year, month: 1 }, 12),
    [meishiki, today.year],
  );
  if (!answer.ok) return <p className="text-sm text-rose-600">{answer.error}</p>;
  return (
    <div className="space-y-3">
      <p className="text-sm text-stone-600 dark:text-stone-300">{`${today.year}年 月運タイムライン（巡る星と宿命三柱との位相法）`}</p>
      <ol className="space-y-2">
        {answer.value.map((r) => {
          const month = r.at?.month ?? 0;
          const current = month === today.month;
          const past = month < today.month;
          return (
            <li
              key={month}
              data-testid={`getsuun-${month}`}
              className={`rounded-xl bg-stone-50 px-4 py-3 dark:bg-stone-900 ${current ? highlight.ring : ''} ${past ? 'opacity-60' : ''}`}
            >
              <div className="flex flex-wrap items-center gap-x-3 gap-y-1">
                <span className="w-10 font-bold">{month}月</span>
                <span className="font-serif text-lg">{kanshiLabel(r.kanshi)}</span>
                <span className="text-sm">{`${star(r.shusei)}・${star(r.jusei)}`}</span>
                {r.isTenchusatsu && <Chip tone="rose">天中殺</Chip>}
                {current && <span className={`ml-auto rounded-full px-2 py-0.5 text-[11px] font-bold ${highlight.badge}`}>今月の運気</span>}
              </div>
              <Headline strongest={r.strongest} />
            </li>
          );
        })}
      </ol>
    </div>
  );
}

function Headline({ strongest }: { strongest: StrongestInteraction | null }) {
  if (strongest === null) {
    return (
      <p className="mt-1 text-sm text-stone-600 dark:text-stone-300">
        <span className="mr-2 text-stone-400">—</span>
        {CALM_MONTH_SENTENCE}
      </p>
    );
  }
  const clash = strongest.category === 'sanpou';
  return (
    <p className="mt-1 text-sm text-stone-700 dark:text-stone-200">
      <Chip tone={clash ? 'rose' : 'green'} className="mr-2">
        {`${clash ? '⚠' : '✦'} ${strongest.name}（${strongest.against}）`}
      </Chip>
      {strongest.phenomenon}
    </p>
  );
}

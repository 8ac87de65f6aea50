import type { Kakukyoku } from '../../core/records';
import { useTerms } from '../../records/terms';
import { useTermText } from '../shared/useTermText';
import { explainable, explainableClass } from '../shared/explainable';

const STYLES = {
  kaku: {
    frame: 'bg-gradient-to-r from-amber-400 to-yellow-300',
    chip: 'bg-amber-100 text-amber-800 dark:bg-amber-900/70 dark:text-amber-200',
  },
  kyoku: {
    frame: 'bg-gradient-to-r from-purple-500 to-fuchsia-400',
    chip: 'bg-purple-100 text-purple-800 dark:bg-purple-900/70 dark:text-purple-200',
  },
} as const;

/** The matched 格 and 局 of the chart, or the line saying there are none. */
export function PatternPanel({ patterns }: { patterns: Kakukyoku[] }) {
  const { term } = useTerms();
  const terms = useTermText();
  if (patterns.length === 0) {
    return <p className="text-sm text-stone-500 dark:text-stone-400">特別な格・局：なし（通常命式）</p>;
  }
  return (
    <div className="flex flex-col gap-3">
      {patterns.map((p) => (
        <div key={p.id} className={`rounded-xl p-[2px] ${STYLES[p.type].frame}`} data-type={p.type}>
          <div {...explainable(`kakukyoku-${p.id}`)} className={`rounded-[10px] bg-white p-4 dark:bg-stone-950 ${explainableClass}`}>
            <div className="flex items-center gap-2">
              <span className={`rounded px-2 py-0.5 text-xs font-bold ${STYLES[p.type].chip}`}>
                {term(p.type === 'kaku' ? 'kakuho' : 'kyokuho')}
              </span>
              <span className="font-serif text-lg font-bold">{p.name}</span>
              <span className="ml-auto text-amber-500" aria-hidden="true">
                ✦
              </span>
            </div>
            <p className="mt-2 text-sm leading-relaxed text-stone-700 dark:text-stone-300">{terms.text(p.description)}</p>
          </div>
        </div>
      ))}
    </div>
  );
}

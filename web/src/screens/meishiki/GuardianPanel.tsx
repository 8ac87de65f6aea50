import type { Shugoshin } from '../../core/records';
import { presenceText, type Presence } from '../shared/chartLabels';
import { explainable, explainableClass } from '../shared/explainable';

const FRAMES = {
  gold: {
    box: 'ring-2 ring-amber-400/70 bg-amber-50/60 dark:bg-amber-950/30',
    chip: 'bg-amber-100 text-amber-800 dark:bg-amber-900/60 dark:text-amber-200',
    glyph: 'text-amber-700 dark:text-amber-300',
  },
  indigo: {
    box: 'ring-2 ring-indigo-400/70 bg-indigo-50/60 dark:bg-indigo-950/30',
    chip: 'bg-indigo-100 text-indigo-800 dark:bg-indigo-900/60 dark:text-indigo-200',
    glyph: 'text-indigo-700 dark:text-indigo-300',
  },
} as const;

function GuardianChip({ record, tone }: { record: Presence; tone: keyof typeof FRAMES }) {
  const text = presenceText(record);
  return text ? (
    <span className={`rounded-full px-3 py-1 text-xs font-bold ${FRAMES[tone].chip}`}>{`✦ ${text}`}</span>
  ) : (
    <span className="rounded-full px-3 py-1 text-xs text-stone-500 ring-1 ring-stone-300 dark:text-stone-400 dark:ring-stone-600">命式に無し</span>
  );
}

function GuardianBox({ title, glyph, record, tone }: { title: string; glyph: string; record: Presence; tone: keyof typeof FRAMES }) {
  return (
    <div
      {...explainable('shugoshin')}
      className={`flex flex-col items-center gap-2 rounded-xl p-4 ${FRAMES[tone].box} ${explainableClass}`}
      data-testid={`guardian-${title}`}
    >
      <p className="text-xs font-bold text-stone-600 dark:text-stone-300">{title}</p>
      <p className={`font-serif text-5xl font-bold ${FRAMES[tone].glyph}`}>{glyph}</p>
      <GuardianChip record={record} tone={tone} />
    </div>
  );
}

/** First and second guardian and the harming stems, with where each occurs in the chart. */
export function GuardianPanel({ shugoshin }: { shugoshin: Shugoshin }) {
  const presentHarm = shugoshin.detail.imigami.filter((r) => presenceText(r) !== null);
  return (
    <div className="grid grid-cols-1 gap-3 sm:grid-cols-3">
      <GuardianBox title="第一守護神" glyph={shugoshin.primary} record={shugoshin.detail.primary} tone="gold" />
      <GuardianBox title="第二守護神" glyph={shugoshin.secondary} record={shugoshin.detail.secondary} tone="indigo" />
      <div
        {...explainable('shugoshin')}
        className={`flex flex-col items-center gap-2 rounded-xl bg-stone-50 p-4 dark:bg-stone-900 ${explainableClass}`}
        data-testid="guardian-忌神"
      >
        <p className="text-xs font-bold text-stone-600 dark:text-stone-300">忌神</p>
        <p className="flex gap-2 font-serif text-3xl font-bold text-stone-700 dark:text-stone-200">
          {shugoshin.imigami.map((g, i) => (
            <span key={i}>{g}</span>
          ))}
        </p>
        {presentHarm.length === 0 ? (
          <p className="text-xs text-stone-500 dark:text-stone-400">命式内に忌神なし</p>
        ) : (
          <div className="flex flex-wrap justify-center gap-1.5">
            {presentHarm.map((r, i) => (
              <span key={i} className="rounded-full bg-rose-100 px-3 py-1 text-xs font-bold text-rose-700 dark:bg-rose-950 dark:text-rose-300">
                {`⚠ ${r.target} が${presenceText(r) ?? ''}`}
              </span>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}

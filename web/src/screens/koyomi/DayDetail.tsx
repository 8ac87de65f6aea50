import { kanshiLabel, resolvePassage } from '../../core/core';
import type { CalendarDay, Meishiki } from '../../core/records';
import { useDictionaryStore } from '../../records/dictionaryStore';

const chip = 'rounded px-2 py-0.5 text-xs font-bold';
const VOID_DAY_NOTE = ' ／ 気の流れが不安定になりやすい日。新規の決断より整理・準備に向きます。';

/** The chosen day: its pillar, stars, void marks and each interaction with the chart explained. */
export function DayDetail({ day, meishiki }: { day: CalendarDay; meishiki: Meishiki }) {
  const overrides = useDictionaryStore((s) => s.overrides);
  return (
    <section data-testid="day-detail" className="mt-5 rounded-xl bg-stone-50 p-4 dark:bg-stone-900">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="font-serif text-lg font-bold">{day.dateString}</h3>
        <span className={`${chip} bg-stone-200 dark:bg-stone-800`}>{`${day.kanjiKake}の日`}</span>
        <span className={`${chip} bg-indigo-100 text-indigo-700 dark:bg-indigo-950 dark:text-indigo-300`}>{`${day.juudaiStar}・${day.juunidaiStar}`}</span>
        {day.isTenchusatsu && <span className={`${chip} bg-rose-100 text-rose-700 dark:bg-rose-950 dark:text-rose-300`}>日運天中殺</span>}
        {day.isMonthTenchusatsu && <span className={`${chip} bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-300`}>月運天中殺</span>}
      </div>
      <p className="mt-2 text-sm">
        {`本人（日柱 ${kanshiLabel(meishiki.insen.pillars.day)}）に巡る星: 十大主星「${day.juudaiStar}」／十二大従星「${day.juunidaiStar}」`}
        {day.isTenchusatsu && VOID_DAY_NOTE}
      </p>
      {day.ihouhoMatches.length === 0 ? (
        <p className="mt-3 text-center text-sm text-stone-500">地支の衝突・摩擦：なし（平穏な一日）</p>
      ) : (
        <ul className="mt-3 space-y-3">
          {day.ihouhoMatches.map((m, i) => {
            const resolved = resolvePassage(`ihouho:${m.name}`, overrides);
            const passage = resolved.ok ? resolved.value[0] : undefined;
            return (
              <li key={i} data-testid="day-match">
                <div className="flex flex-wrap items-center gap-2 text-sm">
                  <span>{`宿命の${m.against}と`}</span>
                  <span
                    className={`${chip} ${
                      m.type === 'gohou'
                        ? 'bg-emerald-100 text-emerald-700 dark:bg-emerald-950 dark:text-emerald-300'
                        : 'bg-rose-100 text-rose-700 dark:bg-rose-950 dark:text-rose-300'
                    }`}
                  >
                    {`${m.type === 'gohou' ? '✦' : '⚠'} ${m.name}`}
                  </span>
                  {m.isHoushoukyu && <span className={`${chip} bg-violet-100 text-violet-700 dark:bg-violet-950 dark:text-violet-300`}>配偶者宮</span>}
                </div>
                {passage !== undefined && <p className="mt-1 text-sm leading-relaxed text-stone-700 dark:text-stone-300">{passage}</p>}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

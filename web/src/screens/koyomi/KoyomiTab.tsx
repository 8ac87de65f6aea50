import { useEffect, useState } from 'react';
import type { CalendarDay, MonthCalendar } from '../../core/records';
import { todayInJapan } from '../../platform/clock';
import { Card } from '../shared/Card';
import type { ChartTabProps } from '../../state/tabStore';
import { CalendarGrid } from './CalendarGrid';
import { DayDetail } from './DayDetail';
import { calendarOf, prepareNeighbours } from './monthCalendars';
import { MonthNavigation } from './MonthNavigation';
import { clampMonth, dateString, type ShownMonth } from './shownMonth';

const FAILED = '暦の計算に失敗しました';

/** A month of daily fortunes for the person on screen, with the detail of a chosen day. */
export function KoyomiTab({ bundle }: ChartTabProps) {
  const today = todayInJapan(); // once per draw
  const [shown, setShown] = useState<ShownMonth>(() => clampMonth(today));
  const { meishiki } = bundle;
  const answer = calendarOf(meishiki, shown);
  useEffect(() => prepareNeighbours(meishiki, shown), [meishiki, shown]);
  // A selection belongs to one computed calendar, so a new chart drops it; a
  // new month drops it too, even one whose calendar was kept from before.
  const [selection, setSelection] = useState<{ calendar: MonthCalendar; day: CalendarDay } | null>(null);
  const calendar = answer.ok ? answer.value : null;
  const selected = selection !== null && selection.calendar === calendar ? selection.day : null;
  const show = (month: ShownMonth) => {
    setShown(month);
    setSelection(null);
  };

  return (
    <Card heading="暦カレンダー（月運・日運）">
      <MonthNavigation shown={shown} current={today} onShow={show} />
      {calendar === null ? (
        <p role="alert" className="mt-4 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
          {(!answer.ok && answer.error) || FAILED}
        </p>
      ) : (
        <>
          {calendar.isMonthTenchusatsu && (
            <p data-testid="month-warning" className="mt-4 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
              {`⚠ この月は月運天中殺（${meishiki.tenchusatsu.group}）です——現状維持と内省に適した月とされます`}
            </p>
          )}
          <CalendarGrid
            calendar={calendar}
            today={dateString(today)}
            selected={selected?.dateString ?? null}
            onSelect={(day) => setSelection({ calendar, day })}
          />
          {selected !== null && <DayDetail day={selected} meishiki={meishiki} />}
        </>
      )}
    </Card>
  );
}

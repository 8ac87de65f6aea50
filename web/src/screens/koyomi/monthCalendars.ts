// The month calendars of the chart on screen, kept by month: paging shows a
// month that was computed in idle time while the one before it was read.
import { monthCalendar } from '../../core/core';
import { whenIdle } from '../../platform/idle';
import type { Meishiki } from '../../core/records';
import { stepMonth, type ShownMonth } from './shownMonth';

type CalendarAnswer = ReturnType<typeof monthCalendar>;

/** Enough for paging back and forth around the months read lately. */
const KEPT_MONTHS = 24;
const kept = new WeakMap<Meishiki, Map<string, CalendarAnswer>>();

/** The chart's calendar of a month, computed once. */
export function calendarOf(meishiki: Meishiki, month: ShownMonth): CalendarAnswer {
  let months = kept.get(meishiki);
  if (months === undefined) kept.set(meishiki, (months = new Map()));
  const key = `${month.year}-${month.month}`;
  let answer = months.get(key);
  if (answer === undefined) {
    answer = monthCalendar(meishiki.input, meishiki.schoolId, month.year, month.month);
    if (months.size >= KEPT_MONTHS) months.delete(months.keys().next().value!);
  }
  months.delete(key); // most recently read last
  months.set(key, answer);
  return answer;
}

/** Computes the months either side of `month` when the page is idle; returns the cancel. */
export function prepareNeighbours(meishiki: Meishiki, month: ShownMonth): () => void {
  return whenIdle(
    () => {
      for (const delta of [1, -1]) calendarOf(meishiki, stepMonth(month, delta));
    },
    500,
    50,
  );
}

// The month the calendar shows, and its moves. Months count as year × 12 +
// month − 1, so stepping past December changes the year. The range is the
// core's calendar range.
import { calendarRange } from '../../core/core';

export interface ShownMonth {
  year: number;
  month: number;
}

export const firstMonth = (): ShownMonth => ({ year: calendarRange().firstYear, month: 1 });
export const lastMonth = (): ShownMonth => ({ year: calendarRange().lastYear, month: 12 });

const indexOf = (m: ShownMonth) => m.year * 12 + m.month - 1;
const monthAt = (index: number): ShownMonth => ({ year: Math.floor(index / 12), month: (index % 12) + 1 });

/** A month within the calendar's range: earlier gives its first month, later its last. */
export function clampMonth(m: ShownMonth): ShownMonth {
  return monthAt(Math.min(indexOf(lastMonth()), Math.max(indexOf(firstMonth()), indexOf(m))));
}

/** The month `delta` months away, kept within the range. */
export function stepMonth(m: ShownMonth, delta: number): ShownMonth {
  return clampMonth(monthAt(indexOf(m) + delta));
}

export const sameMonth = (a: ShownMonth, b: ShownMonth) => a.year === b.year && a.month === b.month;
export const isFirstMonth = (m: ShownMonth) => sameMonth(m, firstMonth());
export const isLastMonth = (m: ShownMonth) => sameMonth(m, lastMonth());

/** YYYY-MM-DD, as the calendar writes its days. */
export function dateString(d: { year: number; month: number; day: number }): string {
  return `${String(d.year).padStart(4, '0')}-${String(d.month).padStart(2, '0')}-${String(d.day).padStart(2, '0')}`;
}

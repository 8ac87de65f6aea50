import type { CivilDate } from './records';

const JST_OFFSET_MS = 9 * 60 * 60 * 1000;

/** Today's civil date in Japan (UTC+9, no daylight saving), whatever the machine's zone. */
export function todayInJapan(now: number = Date.now()): CivilDate {
  const d = new Date(now + JST_OFFSET_MS);
  return { year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() };
}

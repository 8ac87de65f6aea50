// The page's one clock. Every "today" and "now" on the page is read here, so
// tests pin the whole page to a moment with `setClock`.

/** A civil date in Japan. */
export interface JapanDate {
  year: number;
  month: number;
  day: number;
}

const JST_OFFSET_MS = 9 * 60 * 60 * 1000;

let readNow: () => number = () => Date.now();

/** Milliseconds since the epoch, from the page's clock. */
export function now(): number {
  return readNow();
}

/** Today's civil date in Japan (UTC+9, no daylight saving), whatever the machine's zone. */
export function todayInJapan(at: number = now()): JapanDate {
  const d = new Date(at + JST_OFFSET_MS);
  return { year: d.getUTCFullYear(), month: d.getUTCMonth() + 1, day: d.getUTCDate() };
}

/** Replaces the clock (tests); without an argument the real clock returns. */
export function setClock(next: () => number = () => Date.now()): void {
  readNow = next;
}

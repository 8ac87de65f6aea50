import { ageOf } from '../../core/core';
import type { Meishiki } from '../../core/records';

/** The age shown beside a year, in the chosen display mode (the core's rule). */
export function shownAge(year: number, meishiki: Meishiki, mode: string): number {
  return ageOf(year, meishiki.input.date.year, meishiki.koyomi.setsunen, mode);
}

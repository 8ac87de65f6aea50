// @vitest-environment jsdom
// Every calendar cell equals the native core's month calendar (hoshido-cli)
// for random births and months, the ends of the range and a leap February.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle } from '../../core/core';
import type { ChartInput, MonthCalendar } from '../../core/records';
import { setClock } from '../../platform/clock';
import { cli, haveCli, personArgs, seeded } from '../../test/cli';
import { KoyomiTab } from './KoyomiTab';

const random = seeded(6);
const person = (year: number, month: number, day: number): ChartInput => ({
  date: { year, month, day },
  ...(random(4) === 0 ? {} : { time: { hour: random(24), minute: random(60) } }),
  gender: random(1000) < 500 ? 'male' : 'female',
  name: '',
});
const randomPerson = () => person(1897 + random(172), 1 + random(12), 1 + random(28));
const CASES: { input: ChartInput; year: number; month: number }[] = [
  { input: randomPerson(), year: 1897, month: 1 },
  { input: randomPerson(), year: 2068, month: 12 },
  { input: person(2000, 2, 29), year: 2024, month: 2 }, // leap day, leap February
  { input: person(1990, 6, 15), year: 1990, month: 6 }, // the birth in the month shown
  { input: person(2068, 12, 31), year: 2068, month: 12 },
  ...Array.from({ length: 19 }, () => ({ input: randomPerson(), year: 1897 + random(172), month: 1 + random(12) })),
];

const SHORT = (star: string) => star.replace(/星$/, '');

describe.skipIf(!haveCli)('calendar agrees with hoshido-cli', { timeout: 120000 }, () => {
  afterEach(() => {
    cleanup();
    setClock();
  });

  it.each(CASES)('$input.date $input.gender in $year-$month', ({ input, year, month }) => {
    setClock(() => Date.UTC(year, month - 1, 15, 3));
    const built = buildChartBundle(input, 'takao-standard', {}, 'standard', { year, month, day: 15 });
    if (!built.bundle) throw new Error(built.error);
    render(<KoyomiTab bundle={built.bundle} />);
    const { calendar } = cli<{ calendar: MonthCalendar }>('calendar', ...personArgs(input), '--year', String(year), '--month', String(month));
    expect(screen.getByTestId('shown-month').textContent).toBe(`${year}年 ${month}月`);
    expect(screen.queryByTestId('month-warning') !== null).toBe(calendar.isMonthTenchusatsu);
    const cells = Array.from(screen.getByTestId('calendar-grid').querySelectorAll('button'));
    expect(cells.map((c) => c.getAttribute('aria-label'))).toEqual(calendar.days.map((d) => `${d.dateString} ${d.kanjiKake}`));
    calendar.days.forEach((d, i) => {
      const cell = cells[i]!;
      const more = d.ihouhoMatches.length > 2 ? `+${d.ihouhoMatches.length - 2}` : '';
      expect(cell.textContent).toBe(
        `${d.dayNum}${d.kanjiKake}${SHORT(d.juudaiStar)}・${SHORT(d.juunidaiStar)}${d.ihouhoMatches.slice(0, 2).map((m) => m.name).join('')}${more}`,
      );
      expect(cell.className.includes('opacity-35')).toBe(!d.isCurrentMonth);
      expect(cell.className.includes('bg-rose-50')).toBe(d.isTenchusatsu);
    });
    // The detail of one day lists the interactions in the calendar's order.
    const day = calendar.days[random(calendar.days.length)]!;
    fireEvent.click(cells[calendar.days.indexOf(day)]!);
    const entries = screen.queryAllByTestId('day-match').map((m) => m.firstElementChild!.textContent);
    expect(entries).toEqual(
      day.ihouhoMatches.map((m) => `宿命の${m.against}と${m.type === 'gohou' ? '✦' : '⚠'} ${m.name}${m.isHoushoukyu ? '配偶者宮' : ''}`),
    );
  });
});

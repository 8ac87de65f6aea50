// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle, monthCalendar } from '../../core/core';
import type { ChartBundle, ChartInput } from '../../core/records';
import { setClock } from '../../platform/clock';
import { KoyomiTab } from './KoyomiTab';

const INPUT_1990: ChartInput = { date: { year: 1990, month: 6, day: 15 }, time: { hour: 12, minute: 0 }, gender: 'female', name: '' };
const chart = (input: ChartInput = INPUT_1990): ChartBundle => {
  const r = buildChartBundle(input, 'takao-standard', {}, 'standard', { year: 2026, month: 12, day: 15 });
  if (!r.bundle) throw new Error(r.error);
  return r.bundle;
};
const pinToday = (date: string) => setClock(() => Date.parse(`${date}T03:00:00Z`));
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
/** A day cell by its date (the accessible name starts with it). */
const dayCell = (date: string) => document.querySelector<HTMLButtonElement>(`button[aria-label^="${date} "]`)!;
const shownMonth = () => screen.getByTestId('shown-month').textContent;
const goTo = (months: number) => {
  for (let i = 0; i < Math.abs(months); i++) fireEvent.click(button(months > 0 ? '次の月' : '前の月'));
};

describe('fortune calendar', { timeout: 30000 }, () => {
  afterEach(() => {
    cleanup();
    setClock();
  });

  it.each([
    ['1897-01-20', '1897年 1月', true, false, false],
    ['2068-12-03', '2068年 12月', false, true, false],
    ['2071-04-01', '2068年 12月', false, true, true], // after the range: opens on its last month
    ['1850-04-01', '1897年 1月', true, false, true],
  ])('today %s opens on %s (◀ off: %s, ▶ off: %s, 今月へ: %s)', (today, month, prevOff, nextOff, backShown) => {
    pinToday(today);
    render(<KoyomiTab bundle={chart()} />);
    expect(shownMonth()).toBe(month);
    expect([button('前の月').disabled, button('次の月').disabled]).toEqual([prevOff, nextOff]);
    expect(screen.queryByRole('button', { name: '今月へ' }) !== null).toBe(backShown);
    if (backShown) {
      fireEvent.click(button('今月へ'));
      expect(shownMonth()).toBe(month);
    }
  });

  it('pages across the year end and back to the current month', () => {
    pinToday('2026-12-15');
    render(<KoyomiTab bundle={chart()} />);
    expect(screen.queryByRole('button', { name: '今月へ' })).toBeNull();
    goTo(1);
    expect(shownMonth()).toBe('2027年 1月');
    fireEvent.click(button('今月へ'));
    expect(shownMonth()).toBe('2026年 12月');
  });

  it('warns of a void month with the chart\'s void group', () => {
    pinToday('2026-02-10');
    render(<KoyomiTab bundle={chart()} />);
    expect(screen.getByTestId('month-warning').textContent).toBe(
      '⚠ この月は月運天中殺（寅卯）です——現状維持と内省に適した月とされます',
    );
    goTo(2);
    expect(screen.queryByTestId('month-warning')).toBeNull();
  });

  it('2026-12-14 is 壬戌 with 半会 against the year and 大半会 against the month pillar', () => {
    pinToday('2026-12-15');
    render(<KoyomiTab bundle={chart()} />);
    const grid = screen.getByTestId('calendar-grid');
    expect(grid.querySelectorAll('button')).toHaveLength(35);
    fireEvent.click(button('2026-12-14 壬戌'));
    const detail = screen.getByTestId('day-detail');
    expect(detail.textContent).toContain('壬戌の日');
    expect(detail.textContent).toContain('本人（日柱 辛亥）に巡る星: 十大主星「');
    const matches = screen.getAllByTestId('day-match').map((m) => m.firstElementChild!.textContent);
    expect(matches).toEqual(['宿命の年支と✦ 半会', '宿命の月支と✦ 大半会']);
    // Today is marked on the grid
    expect(button('2026-12-15 癸亥').querySelector('.bg-indigo-600')?.textContent).toBe('15');
  });

  it('every cell shows its first two interactions and counts the rest', () => {
    pinToday('2026-12-15');
    render(<KoyomiTab bundle={chart()} />);
    const calendars = [0, 1, 2, 3, 4, 5].map((n) => {
      const cal = monthCalendar(INPUT_1990, 'takao-standard', 2026 + Math.floor((11 + n) / 12), ((11 + n) % 12) + 1);
      if (!cal.ok) throw new Error(cal.error);
      return cal.value;
    });
    let sawMore = false;
    calendars.forEach((cal, n) => {
      if (n > 0) goTo(1);
      for (const day of cal.days) {
        const cell = dayCell(day.dateString);
        expect(cell.getAttribute('aria-label')).toBe(`${day.dateString} ${day.kanjiKake}`);
        const names = Array.from(cell.querySelectorAll('span.rounded'), (s) => s.textContent);
        expect(names).toEqual(day.ihouhoMatches.slice(0, 2).map((m) => m.name));
        const more = day.ihouhoMatches.length - 2;
        if (more > 0) sawMore = true;
        expect(cell.textContent!.endsWith(`+${more}`)).toBe(more > 0);
      }
    });
    expect(sawMore).toBe(true);
  });

  it('a leading day can be chosen; a new month or a new chart clears the choice', () => {
    pinToday('2026-12-15');
    const { rerender } = render(<KoyomiTab bundle={chart()} />);
    fireEvent.click(dayCell('2026-11-30'));
    expect(screen.getByTestId('day-detail').querySelector('h3')!.textContent).toBe('2026-11-30');
    goTo(1);
    expect(screen.queryByTestId('day-detail')).toBeNull();
    goTo(-1); // the month read before, kept: its choice stays dropped
    expect(screen.queryByTestId('day-detail')).toBeNull();
    fireEvent.click(button('2026-12-14 壬戌'));
    rerender(<KoyomiTab bundle={chart({ ...INPUT_1990, gender: 'male' })} />);
    expect(shownMonth()).toBe('2026年 12月');
    expect(screen.queryByTestId('day-detail')).toBeNull();
  });

  it('a calm day says so; a void day adds its note', () => {
    pinToday('2026-12-15');
    render(<KoyomiTab bundle={chart()} />);
    const cal = monthCalendar(INPUT_1990, 'takao-standard', 2026, 12);
    if (!cal.ok) throw new Error(cal.error);
    const calm = cal.value.days.find((d) => d.ihouhoMatches.length === 0)!;
    fireEvent.click(button(`${calm.dateString} ${calm.kanjiKake}`));
    expect(screen.getByTestId('day-detail').textContent).toContain('地支の衝突・摩擦：なし（平穏な一日）');
    const voidDay = cal.value.days.find((d) => d.isTenchusatsu)!;
    fireEvent.click(button(`${voidDay.dateString} ${voidDay.kanjiKake}`));
    expect(screen.getByTestId('day-detail').textContent).toContain('日運天中殺');
    expect(screen.getByTestId('day-detail').textContent).toContain('気の流れが不安定になりやすい日。');
  });
});

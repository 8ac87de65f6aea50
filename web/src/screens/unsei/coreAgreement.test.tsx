// @vitest-environment jsdom
// Every row the fortune views show equals the native core's answer for the
// same person and day (hoshido-cli), over random births and days.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle, kanshiLabel } from '../../core/core';
import type { ChartInput, Daiun, FortuneRow, HundredYearRow, Kanshi } from '../../core/records';
import { setClock, type JapanDate } from '../../platform/clock';
import { settingsStore } from '../../records/settingsStore';
import { cli, haveCli, personArgs, seeded } from '../../test/cli';
import { UnseiTab } from './UnseiTab';

const random = seeded(19);
const MODES = ['man-nenrei', 'setsuiri', 'kazoedoshi'] as const;
const daysIn = (y: number, m: number) => new Date(Date.UTC(y, m, 0)).getUTCDate();
const randomDate = (from: number, to: number): JapanDate => {
  const year = from + random(to - from + 1);
  const month = 1 + random(12);
  return { year, month, day: 1 + random(daysIn(year, month)) };
};
const CASES: { input: ChartInput; today: JapanDate; mode: (typeof MODES)[number] }[] = [
  { date: { year: 2000, month: 2, day: 29 }, today: { year: 2024, month: 2, day: 29 } },
  { date: { year: 1897, month: 1, day: 1 }, today: { year: 1960, month: 12, day: 31 } },
  { date: { year: 2068, month: 12, day: 31 }, today: { year: 2068, month: 12, day: 31 } },
  ...Array.from({ length: 21 }, () => ({ date: randomDate(1897, 2068), today: randomDate(1900, 2068) })),
].map(({ date, today }, i) => ({
  input: { date, ...(random(4) === 0 ? {} : { time: { hour: random(24), minute: random(60) } }), gender: random(1000) < 500 ? 'male' : 'female', name: '' },
  today,
  mode: MODES[i % 3]!,
}));

const label = (k: Kanshi) => kanshiLabel(k);
const chips = (r: FortuneRow) => (r.isohou.length === 0 ? '—' : r.isohou.map((i) => i.kind).join(''));
const shownRows = () => screen.getAllByRole('row').slice(1).map((r) => Array.from(r.querySelectorAll('td'), (td) => td.textContent ?? ''));
const showView = (name: string) =>
  fireEvent.click(within(screen.getByRole('tablist', { name: '運勢の期間切り替え' })).getByText(name));
const pad = (n: number) => String(n).padStart(2, '0');

describe.skipIf(!haveCli)('fortune views agree with hoshido-cli', { timeout: 120000 }, () => {
  afterEach(() => {
    cleanup();
    setClock();
  });

  it.each(CASES)('$input.date $input.gender today $today ($mode)', ({ input, today, mode }) => {
    setClock(() => Date.UTC(today.year, today.month - 1, today.day, 3));
    settingsStore.setState({ ageDisplayMode: mode });
    const built = buildChartBundle(input, 'takao-standard', {}, 'standard', today);
    if (!built.bundle) throw new Error(built.error);
    const bundle = built.bundle;
    const person = personArgs(input);
    const birthYear = input.date.year;
    const ageOf = (year: number, setsuiriAge: number) =>
      mode === 'setsuiri' ? setsuiriAge : year - birthYear + (mode === 'kazoedoshi' ? 1 : 0);
    const yearCell = (y: number) => `${y}年${y === today.year ? '今年' : ''}`;
    render(<UnseiTab bundle={bundle} />);

    const { bundle: reference } = cli<{ bundle: { daiun: Daiun } }>('chart', ...person);
    expect(shownRows()).toEqual(
      reference.daiun.periods.map((p) => [
        `${p.startAge}〜${p.startAge + 9}歳`, label(p.kanshi), p.shusei, p.jusei, p.isTenchusatsu ? '大運天中殺' : '—', chips(p),
      ]),
    );

    showView('年運');
    const annual = cli<{ rows: FortuneRow[] }>('fortune', ...person, '--from', String(today.year - 1), '--count', '12').rows;
    expect(shownRows()).toEqual(
      annual.map((r) => [
        yearCell(r.at!.year), `${ageOf(r.at!.year, r.startAge!)}歳`, label(r.kanshi), r.shusei, r.jusei, r.isTenchusatsu ? '年運天中殺' : '—', chips(r),
      ]),
    );

    showView('100年運');
    const hundred = cli<{ hundred: HundredYearRow[] }>('fortune', ...person, '--hundred').hundred;
    expect(shownRows()).toEqual(
      hundred.map(({ row: r, periodIndex, opensPeriod }) => {
        const period = periodIndex === null ? null : reference.daiun.periods[periodIndex]!;
        const opening = !opensPeriod
          ? ''
          : period === null
            ? `${label(reference.daiun.preRitsuun.kanshi)}初旬前`
            : `${label(period.kanshi)}${period.startAge}歳〜${period.isTenchusatsu ? '大運天中殺' : ''}`;
        return [opening, yearCell(r.at!.year), `${ageOf(r.at!.year, r.startAge!)}歳`, label(r.kanshi), r.shusei, r.jusei, r.isTenchusatsu ? '天中殺' : '', chips(r)];
      }),
    );

    showView('月運');
    const months = cli<{ rows: FortuneRow[] }>('fortune', ...person, '--from', `${today.year}-01`, '--count', '12').rows;
    months.forEach((r, i) => {
      const card = screen.getByTestId(`getsuun-${i + 1}`).firstElementChild!;
      const spans = Array.from(card.children, (c) => c.textContent);
      expect(spans.slice(0, 3)).toEqual([`${r.at!.month}月`, label(r.kanshi), `${r.shusei}・${r.jusei}`]);
      expect(spans.includes('天中殺')).toBe(r.isTenchusatsu);
    });

    showView('日運');
    const from = `${today.year}-${pad(today.month)}-${pad(today.day)}`;
    const days = cli<{ rows: FortuneRow[] }>('fortune', ...person, '--from', from, '--count', '7').rows;
    days.forEach((r, i) => {
      const spans = Array.from(screen.getByTestId(`nichiun-${i}`).firstElementChild!.children, (c) => c.textContent);
      expect(spans.slice(0, 2)).toEqual([i === 0 ? '本日' : `${r.at!.month}/${r.at!.day}`, `${label(r.kanshi)}の日`]);
      expect(spans.includes('天中殺')).toBe(r.isTenchusatsu);
    });
  });
});

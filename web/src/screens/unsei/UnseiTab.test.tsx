// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { buildChartBundle } from '../../core/core';
import type { ChartBundle, ChartInput } from '../../core/records';
import { setClock } from '../../platform/clock';
import { settingsStore } from '../../records/settingsStore';
import { UnseiTab } from './UnseiTab';

const person = (date: string, gender: 'male' | 'female' = 'female'): ChartInput => {
  const [year, month, day] = date.split('-').map(Number) as [number, number, number];
  return { date: { year, month, day }, time: { hour: 12, minute: 0 }, gender, name: '' };
};
const chart = (input: ChartInput): ChartBundle => {
  const r = buildChartBundle(input, 'takao-standard', {}, 'standard', { year: 2026, month: 6, day: 10 });
  if (!r.bundle) throw new Error(r.error);
  return r.bundle;
};
/** Pins the page clock to noon JST of a civil date. */
const pinToday = (date: string) => setClock(() => Date.parse(`${date}T03:00:00Z`));

const showView = (label: string) => fireEvent.click(within(screen.getByRole('tablist', { name: '運勢の期間切り替え' })).getByRole('tab', { name: label }));
const rows = () => screen.getAllByRole('row').slice(1).map((r) => Array.from(r.querySelectorAll('td'), (td) => td.textContent));

describe('fortune tables', { timeout: 30000 }, () => {
  beforeEach(() => {
    pinToday('2026-06-10');
    settingsStore.setState({ ageDisplayMode: 'man-nenrei', pdfTheme: 'default' });
  });
  afterEach(() => {
    cleanup();
    setClock();
  });

  it('opens on 大運: summary, flag badge and the periods of the 1990-06-15 chart', () => {
    render(<UnseiTab bundle={chart(person('1990-06-15'))} />);
    expect(screen.getByRole('tab', { name: '大運' }).getAttribute('aria-selected')).toBe('true');
    expect(screen.getByTestId('daiun-summary').textContent).toBe(
      '順逆:逆行立運:3歳初旬前（0–2歳）:壬午（月柱）大運天中殺カケ:カケ上がり',
    );
    expect(screen.getByText('初旬⇔日柱 納音')).toBeTruthy();
    expect(rows()[0]!.slice(0, 5)).toEqual(['3〜12歳', '辛巳', '貫索星', '天極星', '—']);
    expect(rows()[2]![4]).toBe('大運天中殺');
  });

  it('年運: 2025–2036 with 今年 on the current year and the void years', () => {
    render(<UnseiTab bundle={chart(person('1990-06-15'))} />);
    showView('年運');
    const shown = rows();
    expect(shown.map((r) => r[0])).toEqual(
      ['2025年', '2026年今年', ...Array.from({ length: 10 }, (_, i) => `${2027 + i}年`)],
    );
    expect(shown[9]!.slice(2, 3).concat(shown[9]![5]!)).toEqual(['甲寅', '年運天中殺']);
    expect(shown[10]!.slice(2, 3).concat(shown[10]![5]!)).toEqual(['乙卯', '年運天中殺']);
  });

  it.each([
    ['man-nenrei', '36歳', '満年齢'],
    ['setsuiri', '37歳', '節入り基準'],
    ['kazoedoshi', '37歳', '数え年'],
  ])('ages follow the basis %s in 年運 and 100年運', (mode, age2026, label) => {
    settingsStore.setState({ ageDisplayMode: mode });
    render(<UnseiTab bundle={chart(person('1990-01-20'))} />);
    showView('年運');
    expect(rows()[1]![1]).toBe(age2026);
    showView('100年運');
    expect(screen.getByText(new RegExp(`年齢表示: ${label}`))).toBeTruthy();
    expect(rows().find((r) => r[1] === '2026年今年')![2]).toBe(age2026);
  });

  it.each([
    ['1990-06-15', true],
    ['1920-06-15', false], // 2026 lies more than 100 years after the setsunen
  ])('100年運 of %s offers the jump to this year: %s', (date, shown) => {
    render(<UnseiTab bundle={chart(person(date))} />);
    showView('100年運');
    expect(rows()).toHaveLength(101);
    expect(screen.queryByRole('button', { name: '今年へジャンプ' }) !== null).toBe(shown);
  });

  it('100年運 marks who opens a period: 初旬前 at age 0, then each start age', () => {
    render(<UnseiTab bundle={chart(person('1990-06-15'))} />);
    showView('100年運');
    const periodCells = rows().map((r) => r[0]);
    expect(periodCells[0]).toBe('壬午初旬前');
    expect(periodCells[3]).toBe('辛巳3歳〜');
    expect(periodCells[23]).toBe('己卯23歳〜大運天中殺');
    expect(periodCells.filter((c) => c !== '')).toHaveLength(11);
  });

  it.each([
    ['default', 'ring-amber-500', 'bg-amber-500'],
    ['mystic-purple', 'ring-violet-500', 'bg-violet-600'],
    ['romantic-pink', 'ring-pink-500', 'bg-pink-500'],
  ])('report theme %s colours the current month and today', (theme, ring, badge) => {
    settingsStore.setState({ pdfTheme: theme });
    render(<UnseiTab bundle={chart(person('1990-06-15'))} />);
    showView('月運');
    expect(screen.getByTestId('getsuun-6').className).toContain(ring);
    expect(screen.getByText('今月の運気').className).toContain(badge);
    expect(screen.getByTestId('getsuun-5').className).toContain('opacity-60');
    expect(screen.getByTestId('getsuun-7').className).not.toContain('opacity-60');
    showView('日運');
    expect(screen.getByTestId('nichiun-0').className).toContain(ring);
    expect(screen.getByText('TODAY').className).toContain(badge);
  });

  it('日運 labels 本日 and then month/day across a year end', () => {
    pinToday('2026-12-29');
    render(<UnseiTab bundle={chart(person('1990-06-15'))} />);
    showView('日運');
    const labels = Array.from({ length: 7 }, (_, i) => screen.getByTestId(`nichiun-${i}`).querySelector('span')!.textContent);
    expect(labels).toEqual(['本日', '12/30', '12/31', '1/1', '1/2', '1/3', '1/4']);
    expect(screen.getByTestId('nichiun-0').textContent).toContain('丁丑の日');
    expect(screen.getByTestId('nichiun-6').textContent).toContain('癸未の日');
  });
});

// @vitest-environment jsdom
// Every figure the chart tabs show equals the native core's answer
// (`hoshido-cli --json`) for the same input, on random charts and on the
// special cases (a degenerate board, a chart without patterns).
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle, kanshiLabel, stemGlyph } from '../core/core';
import type { ChartBundle, ChartInput, FamilyResult } from '../core/records';
import { EnergyPanel } from './graph/EnergyPanel';
import { KakeiTab } from './kakei/KakeiTab';
import { PillarPanel } from './meishiki/PillarPanel';
import { StarGrid } from './meishiki/StarGrid';
import { UchubanTab } from './uchuban/UchubanTab';
import { cli, haveCli, personArgs, seeded } from '../test/cli';

const TODAY = { year: 2026, month: 12, day: 15 };

function* randomInputs(count: number): Generator<ChartInput> {
  const next = seeded(20261215);
  for (let i = 0; i < count; i++) {
    const year = 1900 + next(160);
    const month = 1 + next(12);
    const day = 1 + next(28);
    const time = next(4) === 0 ? undefined : { hour: next(24), minute: next(60) };
    yield { date: { year, month, day }, ...(time ? { time } : {}), gender: next(2) === 0 ? 'male' : 'female', name: '' };
  }
}

const native = <T,>(command: string, input: ChartInput): T => cli<T>(command, ...personArgs(input));

const special: ChartInput[] = [
  { date: { year: 1950, month: 2, day: 24 }, time: { hour: 12, minute: 0 }, gender: 'male', name: '' }, // degenerate board
  { date: { year: 1950, month: 1, day: 3 }, time: { hour: 12, minute: 0 }, gender: 'male', name: '' }, // no patterns
];
const inputs = [...special, ...randomInputs(30)];

afterEach(cleanup);

describe.skipIf(!haveCli)('chart figures against hoshido-cli', () => {
  it.each(inputs.map((input) => [`${input.date.year}-${input.date.month}-${input.date.day} ${input.gender}`, input] as const))(
    '%s',
    (_label, input) => {
      const page = buildChartBundle(input, 'takao-standard', {}, 'standard', TODAY);
      const { bundle } = native<{ bundle: ChartBundle }>('chart', input);
      expect(page.bundle).not.toBeNull();
      const shown = page.bundle!;
      const m = bundle.meishiki;

      render(<PillarPanel meishiki={shown.meishiki} />);
      for (const key of ['day', 'month', 'year'] as const) {
        expect(screen.getByTestId(`stem-${key}`).firstElementChild!.textContent).toBe(stemGlyph(m.insen.pillars[key].kan));
      }
      expect(screen.getByTestId('figure-節年').textContent).toBe(`${m.koyomi.setsunen}年・${kanshiLabel(m.insen.pillars.year)}年生まれ`);
      expect(screen.getByTestId('figure-適用節').textContent).toBe(`${m.koyomi.governingSekki.name}（${m.koyomi.daysFromSetsuiri}日目）`);
      cleanup();

      render(<StarGrid yosen={shown.meishiki.yosen} />);
      expect(screen.getByTestId('star-胸').textContent).toBe(m.yosen.stars.center);
      expect(screen.getByTestId('star-晩年期').textContent).toBe(m.yosen.jusei.late);
      cleanup();

      render(<EnergyPanel meishiki={shown.meishiki} />);
      expect(screen.getByTestId('energy-total').textContent).toBe(String(m.suuriho.total));
      expect(screen.getByTestId('figure-総エネルギー量').textContent).toBe(`${m.suuriho.total}点`);
      cleanup();

      render(<UchubanTab bundle={shown} />);
      const t = bundle.uchuban.triangle;
      expect(screen.getByTestId('figure-面積').textContent).toBe(t.area.toFixed(3));
      expect(screen.getByTestId('figure-面積比').textContent).toBe(`${(t.areaRatio * 100).toFixed(1)}%`);
      expect(screen.getByTestId('figure-周長').textContent).toBe(t.perimeter.toFixed(3));
      expect(screen.getByTestId('figure-重心の偏り').textContent).toBe(Math.hypot(t.centroid.x, t.centroid.y).toFixed(3));
      cleanup();

      const { family } = native<FamilyResult>('family', input);
      render(<KakeiTab bundle={shown} />);
      expect(screen.getByTestId('family-count').textContent).toContain(`命式に現れる親干: ${family.presentCount} / 11`);
      const rows = document.querySelectorAll('tr[data-entry]');
      expect([...rows].map((r) => r.querySelector('.font-serif')?.textContent)).toEqual(family.entries.map((e) => stemGlyph(e.kan)));
    },
  );
});

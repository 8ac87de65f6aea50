// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle } from '../core/core';
import type { ChartBundle } from '../core/records';
import { settingsStore } from '../records/settingsStore';
import { pointStrength } from './graph/pointChip';
import { GuardianPanel } from './meishiki/GuardianPanel';
import { PatternPanel } from './meishiki/PatternPanel';
import { PillarPanel } from './meishiki/PillarPanel';
import { StarGrid } from './meishiki/StarGrid';
import { DiagnosisPanel } from './shared/texts/DiagnosisPanel';
import { Lines } from './shared/texts/RewriteControls';
import { UchubanTab } from './uchuban/UchubanTab';
import { ZukaiTab } from './zukai/ZukaiTab';

const TODAY = { year: 2026, month: 12, day: 15 };
function chart(date: string, gender: 'male' | 'female' = 'male'): ChartBundle {
  const [year, month, day] = date.split('-').map(Number) as [number, number, number];
  const result = buildChartBundle({ date: { year, month, day }, time: { hour: 12, minute: 0 }, gender, name: '' }, 'takao-standard', {}, 'standard', TODAY);
  if (!result.bundle) throw new Error(result.error);
  return result.bundle;
}

afterEach(() => {
  cleanup();
  settingsStore.getState().resetLabelOverrides();
  settingsStore.getState().setAllOutputs(true);
});

describe('pillar panel', () => {
  it.each([
    { date: '1990-06-15', badges: [] as string[], rose: [] as string[] },
    { date: '1950-05-10', badges: ['年柱'], rose: ['year'] },
    { date: '1950-05-03', badges: ['月柱'], rose: ['month'] },
  ])('$date: void badge on $badges', ({ date, badges, rose }) => {
    render(<PillarPanel meishiki={chart(date).meishiki} />);
    const headings = screen.getAllByRole('columnheader').filter((h) => h.textContent?.includes('天中殺'));
    expect(headings.map((h) => h.textContent?.replace('天中殺', ''))).toEqual(badges);
    for (const key of ['day', 'month', 'year']) {
      const glyph = screen.getByTestId(`branch-${key}`).firstElementChild!;
      expect(glyph.className.includes('text-rose-600')).toBe(rose.includes(key));
    }
  });

  it('shows the 1990-06-15 chart as the core computed it', () => {
    render(<PillarPanel meishiki={chart('1990-06-15', 'female').meishiki} />);
    expect(['day', 'month', 'year'].map((k) => screen.getByTestId(`stem-${k}`).firstElementChild!.textContent)).toEqual(['辛', '壬', '庚']);
    expect(screen.getByTestId('figure-天中殺').textContent).toBe('寅卯天中殺');
    expect(screen.getByTestId('figure-宿命天中殺').textContent).toBe('なし');
    expect(screen.getByTestId('figure-適用節').textContent).toBe('芒種（9日目）');
    expect(screen.getByTestId('figure-節年').textContent).toBe('1990年・庚午年生まれ');
  });
});

describe('guardian panel presence', () => {
  it.each([
    { date: '1950-01-03', harm: '命式内に忌神なし' },
    { date: '1950-01-17', harm: '蔵干に内蔵' },
  ])('$date: harming stems read "$harm"', ({ date, harm }) => {
    render(<GuardianPanel shugoshin={chart(date).meishiki.shugoshin} />);
    expect(screen.getByTestId('guardian-忌神').textContent).toContain(harm);
    if (harm === '蔵干に内蔵') expect(screen.getByTestId('guardian-忌神').textContent).toMatch(/⚠ .+ が蔵干に内蔵/);
  });

  it('reads each guardian chip from the presence record', () => {
    const shugoshin = chart('1990-06-15').meishiki.shugoshin;
    const cases = [
      { tenkan: true, zokan: true, chip: '✦ 宿命に透干' },
      { tenkan: false, zokan: true, chip: '✦ 蔵干に内蔵' },
      { tenkan: false, zokan: false, chip: '命式に無し' },
    ];
    for (const c of cases) {
      render(<GuardianPanel shugoshin={{ ...shugoshin, detail: { ...shugoshin.detail, primary: { target: shugoshin.primary, tenkan: c.tenkan, zokan: c.zokan } } }} />);
      expect(screen.getByTestId('guardian-第一守護神').textContent).toContain(c.chip);
      cleanup();
    }
  });
});

describe('pattern panel', () => {
  it('shows the plain line without patterns', () => {
    render(<PatternPanel patterns={chart('1950-01-03').meishiki.kakukyoku} />);
    expect(screen.getByText('特別な格・局：なし（通常命式）')).toBeTruthy();
  });

  it('labels 格 and 局 with the user’s term names', () => {
    settingsStore.getState().setLabelOverride('kakuho', '格');
    const patterns = chart('1950-06-24').meishiki.kakukyoku;
    const { container } = render(<PatternPanel patterns={patterns} />);
    const chips = [...container.querySelectorAll('[data-type]')].map((card) => [card.getAttribute('data-type'), card.querySelector('span')?.textContent]);
    expect(chips).toContainEqual(['kaku', '格']);
    expect(chips).toContainEqual(['kyoku', '局法']);
  });
});

describe('star grid', () => {
  it('places the stars and renames the centre caption', () => {
    settingsStore.getState().setLabelOverride('centerStar', '主星');
    render(<StarGrid yosen={chart('1990-06-15', 'female').meishiki.yosen} />);
    const cells = within(screen.getByRole('table', { name: '人体星図' })).getAllByRole('cell');
    expect(cells.map((c) => c.textContent)).toEqual([
      '',
      '頭・年干石門星',
      '初年期・年支天胡星',
      '左手・日支蔵干司禄星',
      '胸・主星龍高星',
      '右手・年支蔵干龍高星',
      '中年期・日支天恍星',
      '腹・月干調舒星',
      '晩年期・月支天胡星',
    ]);
  });
});

it.each([
  [12, 'strong'],
  [11, 'strong'],
  [10, 'high'],
  [9, 'high'],
  [8, 'middle'],
  [5, 'middle'],
  [4, 'faint'],
  [1, 'faint'],
] as const)('a tally point of %i is drawn %s', (points, strength) => {
  expect(pointStrength(points)).toBe(strength);
});

describe('board tab', () => {
  it.each([
    { date: '1990-06-15', degenerate: false },
    { date: '1950-02-24', degenerate: true },
  ])('$date: degenerate note $degenerate', ({ date, degenerate }) => {
    const { container } = render(<UchubanTab bundle={chart(date)} />);
    expect(container.textContent?.includes('⚠ 同一干支の柱があるため三角形は退化しています（面積0）。')).toBe(degenerate);
    expect(container.querySelector('[data-testid="board-centroid"]') === null).toBe(degenerate);
    if (degenerate) expect(screen.getByTestId('figure-面積').textContent).toBe('0.000');
  });
});

describe('diagram tab', () => {
  it.each([
    { diagonals: false, edges: 9 },
    { diagonals: true, edges: 15 },
  ])('draws $edges edges with diagonals $diagonals', ({ diagonals, edges }) => {
    const { container } = render(<ZukaiTab bundle={chart('1990-06-15')} />);
    if (diagonals) screen.getByRole('checkbox').click();
    const svg = screen.getByRole('img', { name: '相剋比和図（陰占六字の五行関係）' });
    expect(svg.querySelectorAll('[data-kind]').length).toBe(edges);
    expect(container.textContent).toContain('比和（同じ五行）2');
  });
});

describe('text panels', () => {
  it('shows only the hint line when every module is switched off', () => {
    settingsStore.getState().setAllOutputs(false);
    const { container } = render(<DiagnosisPanel bundle={chart('1990-06-15')} />);
    expect(container.textContent).toBe(
      '表示する診断項目が選択されていません。「設定」タブの「総合診断の表示設定」で出力する項目を選んでください。',
    );
  });

  it('keeps blank lines of a rewrite as empty lines', () => {
    const { container } = render(<Lines text={'一行目\n\n三行目'} className="" />);
    expect([...container.querySelectorAll('p')].map((p) => p.textContent)).toEqual(['一行目', '\u00a0', '三行目']);
  });
});

// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { resolve } from 'node:path';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { buildChartBundle, installTextBundle } from '../../core/core';
import type { ChartBundle, ChartInput } from '../../core/records';
import { settingsStore } from '../../records/settingsStore';
import { tabStore } from '../../state/tabStore';
import { AishoBoard } from './AishoBoard';
import { AishoTab } from './AishoTab';
import { INITIAL_PARTNER, blockText, computePair, matchGroups, paragraphsOf } from './aishoModel';
import { keepPartner } from './keptPartner';

const input = (date: string, gender: 'male' | 'female', name = ''): ChartInput => {
  const [year, month, day] = date.split('-').map(Number) as [number, number, number];
  return { date: { year, month, day }, time: { hour: 12, minute: 0 }, gender, name };
};
const chart = (i: ChartInput): ChartBundle => {
  const r = buildChartBundle(i, 'takao-standard', {}, 'standard');
  if (!r.bundle) throw new Error(r.error);
  return r.bundle;
};
const SELF = chart(input('1990-06-15', 'female'));

beforeAll(async () => {
  const { loadBundle } = (await import(resolve(process.cwd(), '../tools/content/bundle.mjs'))) as { loadBundle(dir: string): unknown };
  const installed = installTextBundle(JSON.stringify(loadBundle(resolve(process.cwd(), '../content'))));
  if (!installed.ok) throw new Error(installed.error);
});

describe('compatibility of a pair', () => {
  it('1990-06-15 with 1992-03-21: balanced, 干合, matches grouped by name', () => {
    const pair = computePair(SELF.meishiki, input('1992-03-21', 'male'), {}, 'normal');
    if (!pair.ok) throw new Error(pair.error);
    const { uchuban, nikkanRelation, ihouhoMatches } = pair.total.aisho;
    expect([uchuban.relationshipType, (uchuban.overlapRatio * 100).toFixed(1)]).toEqual(['balanced', '26.3']);
    expect(nikkanRelation.detail).toBe('辛（金）× 丙（火）／一つに溶け合う組み合わせ');
    expect(matchGroups(ihouhoMatches)).toEqual([
      { name: '害', type: 'sanpou', combinations: ['日支-日支', '日支-年支'] },
      { name: '半会', type: 'gohou', combinations: ['日支-月支'] },
      { name: '破', type: 'sanpou', combinations: ['年支-月支', '月支-月支'] },
    ]);
  });

  it.each([
    [{ year: 2023, month: 2, day: 29 }, '2023年2月は28日までです'],
    [{ year: 1992, month: 13, day: 1 }, '月は1〜12で入力してください'],
    [{ year: 1890, month: 5, day: 1 }, /1890/],
    [{ year: 2070, month: 5, day: 1 }, /2070/],
  ])('partner %j gives its message', (date, message) => {
    const pair = computePair(SELF.meishiki, { ...input('1992-03-21', 'male'), date }, {}, 'normal');
    expect(pair.ok).toBe(false);
    expect(!pair.ok && pair.error).toMatch(message);
  });

  it('a rewrite wins over the default, even one emptied to whitespace', () => {
    expect(blockText({ 'romance:nikkan': 'A' }, 'romance', 'nikkan', 'D')).toBe('A');
    expect(blockText({ 'romance:nikkan': 'A' }, 'normal', 'nikkan', 'D')).toBe('D');
    expect(paragraphsOf(blockText({ 'normal:uchuban': ' \n　\n' }, 'normal', 'uchuban', 'D'))).toEqual([]);
  });
});

describe('compatibility board labels', () => {
  afterEach(cleanup);

  // Drawn extent of a label: full-width glyphs one em, a space about a third,
  // plus the white outline around the glyphs.
  const SIZE = 0.062;
  const OUTLINE = 0.02;
  const boxOf = (t: SVGTextElement) => {
    const width = [...(t.textContent ?? '')].reduce((w, c) => w + (c === ' ' ? 0.33 : 1), 0) * SIZE + OUTLINE;
    return { x: Number(t.getAttribute('x')), y: Number(t.getAttribute('y')), w: width, h: SIZE + OUTLINE, text: t.textContent };
  };

  it.each([
    ['1990-06-20', 'shares year and month pillars', 2],
    ['1990-06-15', 'is born the same day', 3],
    ['1992-03-21', 'shares no pillar', 0],
  ])('a partner born %s (%s): every label readable, none over another', (date, _, shared) => {
    const pair = computePair(SELF.meishiki, input(date, 'male'), {}, 'normal');
    if (!pair.ok) throw new Error(pair.error);
    const { container } = render(<AishoBoard overlap={pair.total.aisho.uchuban} self={SELF.meishiki} partner={pair.partner} />);
    const boxes = [...container.querySelectorAll('text')].map(boxOf);
    expect(boxes).toHaveLength(6);
    const texts = boxes.map((b) => b.text);
    expect(texts.slice(0, 3).filter((t) => texts.slice(3).includes(t))).toHaveLength(shared);
    for (const [i, a] of boxes.entries()) {
      expect(Math.hypot(a.x, a.y), `${a.text} inside the ring`).toBeLessThan(0.9);
      for (const b of boxes.slice(i + 1)) {
        const apart = Math.abs(a.x - b.x) >= (a.w + b.w) / 2 || Math.abs(a.y - b.y) >= (a.h + b.h) / 2;
        expect(apart, `${a.text} at (${a.x.toFixed(3)}, ${a.y.toFixed(3)}) and ${b.text} at (${b.x.toFixed(3)}, ${b.y.toFixed(3)})`).toBe(true);
      }
    }
  });
});

// Rendering against the real core is slow on a loaded machine.
describe('compatibility screen', { timeout: 30000 }, () => {
  afterEach(() => {
    cleanup();
    settingsStore.getState().setAishoLayoutId('normal');
    keepPartner(INITIAL_PARTNER);
  });

  it('shows the figures of the default partner and offers printing', () => {
    render(<AishoTab bundle={SELF} />);
    expect(screen.getByTestId('overlap-percent').textContent).toBe('26.3%');
    expect(screen.getByTestId('relationship-type').textContent).toBe('調和型');
    expect(screen.getByTestId('area-共通面積').textContent).toBe('0.179');
    expect(screen.getByTestId('day-stems').textContent).toBe('辛×丙');
    expect(screen.getAllByTestId('match-group')).toHaveLength(3);
    expect(screen.getByText('✦ 相性鑑定書をPDF出力').tagName).toBe('BUTTON');
  });

  it('an invalid partner date leaves only the error: no board, figures or print button', () => {
    render(<AishoTab bundle={SELF} />);
    const day = screen.getByLabelText('日');
    fireEvent.focus(day);
    fireEvent.change(day, { target: { value: '31' } });
    fireEvent.change(screen.getByLabelText('月'), { target: { value: '2' } });
    expect(screen.getByRole('alert').textContent).toBe('1992年2月は29日までです');
    expect(screen.queryByRole('img')).toBeNull();
    expect(screen.queryByTestId('overlap-panel')).toBeNull();
    expect(screen.queryByRole('button', { name: '✦ 相性鑑定書をPDF出力' })).toBeNull();
  });

  it('the year field commits only values in range and clamps on leaving', () => {
    render(<AishoTab bundle={SELF} />);
    const year = screen.getByLabelText('年（1897–2068）') as HTMLInputElement;
    fireEvent.focus(year);
    fireEvent.change(year, { target: { value: '３０００' } });
    expect(screen.getByTestId('overlap-percent').textContent).toBe('26.3%');
    fireEvent.blur(year);
    expect(year.value).toBe('2068');
    expect(screen.getByRole('status').textContent).toBe('2068 に補正しました（入力: ３０００）');
  });

  it('keeps the partner when the tab is left and opened again', () => {
    render(<AishoTab bundle={SELF} />);
    fireEvent.change(screen.getByLabelText('お名前（任意）'), { target: { value: '佐藤' } });
    cleanup();
    render(<AishoTab bundle={SELF} />);
    expect((screen.getByLabelText('お名前（任意）') as HTMLInputElement).value).toBe('佐藤');
  });

  it('takes a partner sent from the register and clears it', () => {
    tabStore.getState().sendPartnerToAisho(input('1990-06-15', 'male', '鈴木'));
    render(<AishoTab bundle={SELF} />);
    expect(tabStore.getState().pendingPartner).toBeNull();
    expect((screen.getByLabelText('お名前（任意）') as HTMLInputElement).value).toBe('鈴木');
    expect(screen.getByTestId('relationship-type').textContent).toBe('集中型');
    act(() => tabStore.getState().sendPartnerToAisho(input('1890-01-01', 'male')));
    expect(screen.getByRole('alert').textContent).toMatch(/1890/);
  });

  it('each layout keeps its own rewrites', () => {
    render(<AishoTab bundle={SELF} />);
    const edit = (text: string) => {
      const block = screen.getByTestId('text-block-精神の波長');
      fireEvent.click(block.querySelector('button')!);
      fireEvent.change(screen.getByLabelText('精神の波長'), { target: { value: text } });
      fireEvent.click(screen.getByText('保存'));
    };
    const shown = () => screen.getByTestId('text-block-精神の波長').querySelector('div')!.textContent;
    const normalDefault = shown();
    edit('ノーマルの書き換え');
    fireEvent.click(screen.getByText('♥ 恋愛'));
    const romanceDefault = shown();
    expect(romanceDefault).not.toBe('ノーマルの書き換え');
    expect(romanceDefault).not.toBe(normalDefault);
    edit('恋愛の書き換え');
    fireEvent.click(screen.getByText('✦ ノーマル'));
    expect(shown()).toBe('ノーマルの書き換え');
    fireEvent.click(screen.getByText('↺ デフォルトに戻す'));
    expect(shown()).toBe(normalDefault);
    fireEvent.click(screen.getByText('♥ 恋愛'));
    expect(shown()).toBe('恋愛の書き換え');
  });
});

// @vitest-environment jsdom
// The school comparison card, the term candidates and the summer-time note on
// small fixture answers, placed in the page's notes store for the chart on screen.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { ChartDigest, SchoolComparison, SummerTime, TermCandidates as Candidates } from '../../core/records';
import { defaultInput } from '../../core/core';
import type { ChartInput } from '../../core/records';
import { SchoolComparisonCard } from '../meishiki/SchoolComparisonCard';
import { appraisalStore } from '../../state/appraisalStore';
import { chartNotesStore, COMPARISON_OPEN_KEY } from '../../state/chartNotesStore';
import { SummerTimeNote } from './SummerTimeNote';
import { TermCandidates } from '../meishiki/TermCandidates';

const kanshi = (label: string) => ({ index: 0, kan: 0, shi: 0, label });
function digest(change: Partial<ChartDigest> = {}): ChartDigest {
  return {
    schoolId: 'takao-standard',
    schoolLabel: '高尾学館式（標準）',
    pillars: { year: kanshi('甲子'), month: kanshi('丙寅'), day: kanshi('己巳') },
    hiddenStems: { year: '癸', month: '甲', day: '丙' },
    stars: { north: '玉堂星', center: '牽牛星', south: '鳳閣星', east: '調舒星', west: '鳳閣星' },
    subordinateStars: { early: '天報星', middle: '天南星', late: '天将星' },
    patterns: [],
    luck: { direction: '順行', startAge: 1 },
    ...change,
  };
}

const day = (d: number) => ({ year: 1984, month: 2, day: d });
const beforeTerm = digest({ pillars: { ...digest().pillars, year: kanshi('癸亥'), month: kanshi('乙丑') }, hiddenStems: { ...digest().hiddenStems, month: '己' } });
const candidatesFixture = (change: Partial<Candidates> = {}): Candidates => ({
  reason: 'unknownTime',
  term: { name: '立春', date: day(5), time: '00:19', label: '立春 00:19' },
  minutesFromTerm: null,
  before: { digest: beforeTerm, adopt: { date: day(5), time: '00:18' } },
  after: { digest: digest(), adopt: { date: day(5), time: '00:19' } },
  differences: [
    { key: 'year.pillar', label: '年柱', from: '癸亥', to: '甲子' },
    { key: 'month.pillar', label: '月柱', from: '乙丑', to: '丙寅' },
    { key: 'month.hiddenStem', label: '月支の蔵干', from: '己', to: '甲' },
  ],
  summary: '節入りの前後で違うもの: 年柱（癸亥→甲子）、月柱（乙丑→丙寅）、月支の蔵干（己→甲）',
  ...change,
});

const input = () => appraisalStore().getState().input;
const showing = (person: ChartInput) => appraisalStore().getState().setInput(person);
/** An answer as the notes store keeps it: for the chart on screen unless another person is given. */
const forChart = <T,>(value: T, person: ChartInput = input()) => ({ input: person, schoolId: appraisalStore().getState().schoolId, value });

beforeEach(() => {
  appraisalStore().getState().setInput(defaultInput());
  appraisalStore().getState().setSchool('takao-standard');
  chartNotesStore().setState({ comparisonOpen: false, comparison: null, candidates: null, summerTime: null, summerTimeTaken: null });
});
afterEach(cleanup);

describe('school comparison card', () => {
  const comparison: SchoolComparison = {
    schools: [digest(), digest({ schoolId: 'shugakuin', schoolLabel: '朱学院式', hiddenStems: { ...digest().hiddenStems, month: '丙' }, stars: { ...digest().stars, center: '車騎星' }, luck: { direction: '順行', startAge: 2 } })],
    differences: [
      { key: 'month.hiddenStem', label: '月支の蔵干', from: '甲', to: '丙' },
      { key: 'stars.center', label: '胸の星', from: '牽牛星', to: '車騎星' },
      { key: 'luck.startAge', label: '立運', from: '1歳', to: '2歳' },
    ],
    summary: '流派による違い: 月支の蔵干（甲→丙）、胸の星（牽牛星→車騎星）、立運（1歳→2歳）',
  };

  it('starts closed, opens and closes by its button and remembers that', () => {
    render(<SchoolComparisonCard />);
    const toggle = screen.getByRole('button', { name: '両流派を比べる' });
    expect(toggle.getAttribute('aria-expanded')).toBe('false');
    expect(screen.queryByRole('table')).toBeNull();
    fireEvent.click(toggle);
    expect(screen.getByRole('button', { name: '閉じる' }).getAttribute('aria-expanded')).toBe('true');
    expect(localStorage.getItem(COMPARISON_OPEN_KEY)).toBe('open');
    fireEvent.click(screen.getByRole('button', { name: '閉じる' }));
    expect(localStorage.getItem(COMPARISON_OPEN_KEY)).toBe('closed');
  });

  it('shows both schools with the core summary, marks exactly the differing values and switches the school in one click', () => {
    chartNotesStore().setState({ comparisonOpen: true, comparison: forChart(comparison) });
    render(<SchoolComparisonCard />);
    expect(screen.getByTestId('school-comparison-summary').textContent).toBe(comparison.summary);
    const [takao, shugakuin] = screen.getAllByRole('columnheader').slice(1);
    expect(takao!.textContent).toBe('高尾学館式（標準）表示中の流派');
    const marked = [...document.querySelectorAll('mark')].map((m) => `${m.dataset.key}:${m.textContent}`);
    // Row by row, each row's two schools side by side.
    expect(marked).toEqual(['month.hiddenStem:月支甲', 'month.hiddenStem:月支丙', 'stars.center:胸牽牛星', 'stars.center:胸車騎星', 'luck.startAge:立運1歳', 'luck.startAge:立運2歳']);

    fireEvent.click(within(shugakuin!).getByRole('button', { name: 'この流派で表示' }));
    expect(appraisalStore().getState().schoolId).toBe('shugakuin');
    expect(within(shugakuin!).queryByRole('button')).toBeNull();
    expect(within(takao!).getByRole('button', { name: 'この流派で表示' })).toBeTruthy();
  });

  it('drops an answer that belongs to another person', () => {
    chartNotesStore().setState({ comparisonOpen: true, comparison: forChart(comparison, { ...defaultInput(), date: day(5) }) });
    render(<SchoolComparisonCard />);
    expect(screen.queryByRole('table')).toBeNull();
  });
});

describe('term candidates', () => {
  const { time: _noTime, ...rest } = defaultInput();
  const withoutTime: ChartInput = { ...rest, date: day(5) };

  it('offers both charts beside the warning, and a click sets the date and time as typing would', () => {
    showing(withoutTime);
    chartNotesStore().setState({ candidates: forChart(candidatesFixture()) });
    render(<TermCandidates />);
    expect(screen.getByTestId('term-instant').textContent).toBe('立春 00:19');
    expect([...document.querySelectorAll('mark')].map((m) => m.dataset.key)).toEqual(
      ['month.pillar', 'year.pillar', 'month.pillar', 'year.pillar', 'month.hiddenStem', 'month.hiddenStem'],
    );
    fireEvent.click(screen.getByRole('button', { name: '00:18 生まれとして採用' }));
    expect(input()).toEqual({ ...withoutTime, time: { hour: 0, minute: 18 } });
    expect(appraisalStore().getState().bundle?.meishiki.koyomi.governingSekki.name).toBe('小寒');
  });

  it('changes nothing while a client is bound', () => {
    appraisalStore().getState().setInput(withoutTime, 'client-1');
    chartNotesStore().setState({ candidates: forChart(candidatesFixture()) });
    render(<TermCandidates />);
    const adopt = screen.getByRole('button', { name: '00:19 生まれとして採用' }) as HTMLButtonElement;
    expect(adopt.disabled).toBe(true);
    fireEvent.click(adopt);
    expect(input()).toBe(withoutTime);
    expect(appraisalStore().getState().activeCustomerId).toBe('client-1');
  });

  it.each([
    { minutes: 30, note: '出生時刻は節入り（立春 00:19）の30分後です。', current: '節入り後の命式', other: '00:18 生まれとして採用' },
    { minutes: -12, note: '出生時刻は節入り（立春 00:19）の12分前です。', current: '節入り前の命式', other: '00:19 生まれとして採用' },
  ])('a time $minutes minutes from the instant gets the quiet note', ({ minutes, note, current, other }) => {
    showing({ ...defaultInput(), date: day(5) });
    chartNotesStore().setState({ candidates: forChart(candidatesFixture({ reason: 'nearTerm', minutesFromTerm: minutes })) });
    render(<TermCandidates />);
    expect(screen.getByTestId('near-term-note').textContent).toContain(note);
    const heading = screen.getAllByRole('columnheader').find((h) => h.textContent?.startsWith(current))!;
    expect(heading.textContent).toBe(`${current}入力中の時刻の命式`);
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual([other]);
  });

  it('says so when no time of the birth date lies on a side', () => {
    showing(withoutTime);
    const fixture = candidatesFixture();
    chartNotesStore().setState({ candidates: forChart({ ...fixture, before: { ...fixture.before, adopt: null } }) });
    render(<TermCandidates />);
    expect(screen.getByText('この日にはこちら側の時刻がありません')).toBeTruthy();
    expect(screen.getAllByRole('button')).toHaveLength(1);
  });

  it('drops candidates computed under the other school', () => {
    showing(withoutTime);
    chartNotesStore().setState({ candidates: { ...forChart(candidatesFixture()), schoolId: 'shugakuin' } });
    render(<TermCandidates />);
    expect(screen.queryByRole('table')).toBeNull();
  });
});

describe('summer-time note', () => {
  const summer = { ...defaultInput(), date: { year: 1949, month: 6, day: 1 }, time: { hour: 10, minute: 0 } };
  const fixture = (ambiguous: boolean): SummerTime => ({
    from: '1949-04-03 01:00',
    until: '1949-09-11 01:00',
    standard: { date: { year: 1949, month: 6, day: 1 }, time: '09:00' },
    ambiguous,
  });

  it('takes the hour off in one click and then says it was taken, never offering it twice', () => {
    appraisalStore().getState().setInput(summer);
    chartNotesStore().setState({ summerTime: forChart(fixture(false)) });
    render(<SummerTimeNote />);
    const note = screen.getByTestId('summer-time-note');
    expect(note.textContent).toContain('1949年6月1日 10:00 はサマータイム（夏時刻）の実施期間中です。');
    expect(note.textContent).toContain('実施期間（当時の時計）: 1949-04-03 01:00 〜 1949-09-11 01:00');
    expect(note.textContent).not.toContain('2度ありました');
    fireEvent.click(screen.getByRole('button', { name: '1時間戻して標準時（09:00）にする' }));
    expect(input().time).toEqual({ hour: 9, minute: 0 });
    expect(screen.getByTestId('summer-time-note').textContent).toBe('夏時刻の 10:00 を、1時間戻して標準時の 09:00 に直しました。');
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('warns about the repeated hour, and is locked while a client is bound', () => {
    appraisalStore().getState().setInput(summer, 'client-1');
    chartNotesStore().setState({ summerTime: forChart(fixture(true)) });
    render(<SummerTimeNote />);
    expect(screen.getByTestId('summer-time-note').textContent).toContain('2度ありました');
    fireEvent.click(screen.getByRole('button'));
    expect(input()).toBe(summer);
  });
});

// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { flushSync } from 'react-dom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultInput } from '../core/core';
import { setClock } from '../platform/clock';
import { settingsStore } from '../records/settingsStore';
import { appraisalStore } from '../state/appraisalStore';
import { PrintReport } from './PrintReport';
import { catchUpReport, SETTLE_MS } from './settledBundle';

const SECTIONS_OFF = Object.fromEntries(['honshitsu', 'yosen', 'jusei-period', 'tekishoku', 'shugoshin', 'tenchusatsu'].map((id) => [id, false]));

function printed(name: string, date = defaultInput().date) {
  appraisalStore().getState().setInput({ ...defaultInput(), name, date });
  const { container } = render(<PrintReport />);
  const root = container.querySelector('#print-report-root')!;
  return {
    root,
    leaves: [...root.querySelectorAll('[data-leaf]')].map((l) => l.getAttribute('data-leaf')),
    marks: [...root.querySelectorAll('.report-mark')].map((m) => m.textContent),
  };
}

afterEach(() => {
  cleanup();
  setClock();
  settingsStore.getState().setPrintPageEnabled('koyomi', false);
  settingsStore.getState().setPrintPageEnabled('konkyo', false);
  settingsStore.getState().resetLabelOverrides();
  for (const id of Object.keys(SECTIONS_OFF)) settingsStore.getState().setPrintSectionEnabled(id as never, true);
  settingsStore.getState().setAllOutputs(true);
  settingsStore.getState().setPrintPageEnabled('energy', true);
  settingsStore.getState().setPrintPageEnabled('zukai', true);
  settingsStore.getState().setPdfTheme('default');
});

describe('appraisal report', () => {
  it('follows a new chart once it has settled, or at once when printing asks', () => {
    vi.useFakeTimers();
    try {
      const { root } = printed('前の名');
      const nameLine = () => root.textContent!.includes('氏名：前の名 様');
      const retype = (name: string) => act(() => appraisalStore().getState().setInput({ ...defaultInput(), name }));
      retype('次の名');
      expect(nameLine()).toBe(true); // typing goes on: the report waits
      act(() => vi.advanceTimersByTime(SETTLE_MS));
      expect(root.textContent).toContain('氏名：次の名 様');
      retype('最後の名');
      act(() => flushSync(catchUpReport));
      expect(root.textContent).toContain('氏名：最後の名 様');
    } finally {
      vi.useRealTimers();
    }
  });

  it.each([
    ['', '氏名：―'],
    ['<b>山田</b>', '氏名：<b>山田</b> 様'],
    ['長'.repeat(100), `氏名：${'長'.repeat(100)} 様`],
  ])('the name "%s" prints as text', (name, line) => {
    const { root } = printed(name);
    expect(root.querySelector('.report-personal')?.firstElementChild?.textContent).toBe(line);
    expect(root.querySelector('b b')).toBeNull();
  });

  it('prints the appendix 算出の根拠 only when asked, last, with the pillars and the centre star in the user\'s names', () => {
    expect(printed('').leaves).not.toContain('konkyo');
    cleanup();
    settingsStore.getState().setPrintPageEnabled('konkyo', true);
    settingsStore.getState().setLabelOverride('centerStar', '主星');
    const { root, leaves } = printed('');
    expect(leaves.at(-1)).toBe('konkyo');
    const leaf = root.querySelector('[data-leaf="konkyo"]')!;
    expect([...leaf.querySelectorAll('[data-figure]')].map((b) => b.getAttribute('data-figure'))).toEqual([
      'pillar-year',
      'pillar-month',
      'pillar-day',
      'star-center',
    ]);
    // The starting chart, 1990-06-15 12:00: each block ends in the chart's own figure.
    expect([...leaf.querySelectorAll('.report-derivation-title')].map((t) => t.textContent)).toEqual([
      '年柱　庚午',
      '月柱　壬午',
      '日柱　辛亥',
      '胸の星（主星）　龍高星',
    ]);
    expect(leaf.textContent).toContain('芒種 1990-06-06 07:46');
  });

  it('with only the base leaf, its footer reads 了 and its header 第一葉', () => {
    const s = settingsStore.getState();
    for (const id of Object.keys(SECTIONS_OFF)) s.setPrintSectionEnabled(id as never, false);
    s.setAllOutputs(false);
    s.setPrintPageEnabled('energy', false);
    s.setPrintPageEnabled('zukai', false);
    const { root, leaves, marks } = printed('');
    expect(leaves).toEqual(['base']);
    expect(marks).toEqual(['✦ 了 ✦']);
    expect(root.textContent).toContain('第一葉｜宿命の基本カルテ');
  });

  it('marks the document root and body with a non-default theme and clears the mark again', () => {
    settingsStore.getState().setPdfTheme('mystic-purple');
    printed('');
    expect(document.documentElement.classList.contains('pdf-theme-mystic')).toBe(true);
    expect(document.body.classList.contains('pdf-theme-mystic')).toBe(true);
    cleanup();
    expect(document.documentElement.classList.contains('pdf-theme-mystic')).toBe(false);
  });

  // The calendar leaf shows the current month: the birth year does not matter,
  // only a month the calendar cannot reach leaves it out.
  it.each([
    { birth: { year: 1897, month: 3, day: 1 }, today: '2026-12-15', calendar: true },
    { birth: { year: 1897, month: 1, day: 10 }, today: '2026-12-15', calendar: true },
    { birth: { year: 1990, month: 6, day: 15 }, today: '2069-01-10', calendar: false },
  ])('born $birth.year-$birth.month-$birth.day, printed on $today: calendar leaf $calendar', ({ birth, today, calendar }) => {
    setClock(() => Date.parse(`${today}T03:00:00Z`));
    settingsStore.getState().setPrintPageEnabled('koyomi', true);
    const { leaves, marks } = printed('', birth);
    expect(leaves.includes('koyomi')).toBe(calendar);
    expect(marks.at(-1)).toBe('✦ 了 ✦');
  });

  it.each(['2026-12-15', '2026-02-10'])('printed on %s, the 1st of the month stands under its weekday', (today) => {
    setClock(() => Date.parse(`${today}T03:00:00Z`));
    settingsStore.getState().setPrintPageEnabled('koyomi', true);
    const { root } = printed('');
    const table = root.querySelector('[data-leaf="koyomi"] table')!;
    const heads = [...table.querySelectorAll('th')].map((th) => th.textContent);
    const first = [...table.querySelectorAll('td:not(.report-faded)')].find((td) => td.querySelector('b')?.textContent === '1')!;
    const column = [...first.parentElement!.children].indexOf(first);
    const [year, month] = today.split('-').map(Number) as [number, number];
    expect(heads[column]).toBe('日月火水木金土'[new Date(Date.UTC(year, month - 1, 1)).getUTCDay()]);
  });
});


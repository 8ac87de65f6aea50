// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { createElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultInput } from '../core/core';
import { appraisalStore } from '../screens/shell/appraisalStore';
import { printReport } from './printAction';
import { PrintReport } from './PrintReport';

/** What happened when, in fake milliseconds since the press. */
function recordPrinting() {
  const events: string[] = [];
  vi.spyOn(window, 'print').mockImplementation(() => events.push(`print at ${Date.now()} as ${document.title}`));
  return events;
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  Reflect.deleteProperty(document, 'fonts');
  Reflect.deleteProperty(Range.prototype, 'getClientRects');
  document.title = '';
});

describe('print action', () => {
  it.each([
    { facesMs: 0, printAt: 300 },
    { facesMs: 120, printAt: 300 },
    { facesMs: 900, printAt: 900 },
  ])('faces loaded after $facesMs ms: printed once at $printAt ms, the title restored 1,000 ms later', async ({ facesMs, printAt }) => {
    vi.useFakeTimers({ now: 0 });
    // The faces are in once `facesMs` has passed since the press.
    const loaded = () =>
      Date.now() >= facesMs ? Promise.resolve() : new Promise<void>((resolve) => setTimeout(resolve, facesMs - Date.now()));
    Object.defineProperty(document, 'fonts', { configurable: true, value: { load: loaded, get ready() { return loaded(); } } });
    appraisalStore().getState().setInput({ ...defaultInput(), name: '山田花子' });
    document.title = 'HOSHIDO';
    const events = recordPrinting();

    const done = printReport();
    expect(document.title).toBe('山田花子様_算命学鑑定書');
    await vi.advanceTimersByTimeAsync(printAt - 1);
    expect(events).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(events).toEqual([`print at ${printAt} as 山田花子様_算命学鑑定書`]);
    await vi.advanceTimersByTimeAsync(999);
    expect(document.title).toBe('山田花子様_算命学鑑定書');
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(document.title).toBe('HOSHIDO');
    expect(events).toHaveLength(1);
  });

  it('prints the chart as it is at the press, not the one the report was still showing', async () => {
    vi.useFakeTimers({ now: 0 });
    vi.spyOn(window, 'print').mockImplementation(() => {});
    // jsdom lays nothing out: no line of a paragraph has a box, so each prints whole.
    Object.defineProperty(Range.prototype, 'getClientRects', { configurable: true, value: () => [] });
    act(() => appraisalStore().getState().setInput({ ...defaultInput(), name: '山田花子' }));
    const { container } = render(createElement(PrintReport));
    await act(() => vi.advanceTimersByTimeAsync(0));
    const personalLine = () => container.querySelector('.report-personal')?.textContent ?? '';
    expect(personalLine()).toContain('山田花子 様');

    // Typed just before the press: the report would take the new chart at low priority.
    appraisalStore().getState().setInput({ ...defaultInput(), name: '鈴木一郎' });
    const done = printReport();
    expect(personalLine()).toContain('鈴木一郎 様');
    await act(() => vi.advanceTimersByTimeAsync(1300));
    await done;
  });
});

// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultInput } from '../core/core';
import { appraisalStore } from '../state/appraisalStore';
import { printReport } from './printAction';

/** What happened when, in fake milliseconds since the press. */
function recordPrinting() {
  const events: string[] = [];
  vi.spyOn(window, 'print').mockImplementation(() => events.push(`print at ${Date.now()} as ${document.title}`));
  return events;
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  Reflect.deleteProperty(document, 'fonts');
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
});

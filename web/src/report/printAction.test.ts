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

/** A desktop host whose print operation ends when the test says so. */
function desktopHost() {
  const calls: string[] = [];
  let endPrint: (outcome: string) => void = () => {};
  window.__HOSHIDO__ = {
    invoke: (name: string, args: { value?: string }) => {
      calls.push(args.value === undefined ? `${name} as ${document.title}` : `${name} ${args.value}`);
      if (name !== 'webview.print') return Promise.resolve(null);
      return new Promise((resolve) => (endPrint = resolve));
    },
  } as never;
  return { calls, end: (outcome: string) => endPrint(outcome) };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  Reflect.deleteProperty(document, 'fonts');
  Reflect.deleteProperty(window, '__HOSHIDO__');
  document.title = '';
});

function namedClient() {
  appraisalStore().getState().setInput({ ...defaultInput(), name: '山田花子' });
  document.title = 'HOSHIDO';
}

describe('print action', () => {
  it.each([
    { facesMs: 0, printAt: 300 },
    { facesMs: 120, printAt: 300 },
    { facesMs: 900, printAt: 900 },
  ])('faces loaded after $facesMs ms: printed once at $printAt ms under the file title', async ({ facesMs, printAt }) => {
    vi.useFakeTimers({ now: 0 });
    // The faces are in once `facesMs` has passed since the press.
    const loaded = () =>
      Date.now() >= facesMs ? Promise.resolve() : new Promise<void>((resolve) => setTimeout(resolve, facesMs - Date.now()));
    Object.defineProperty(document, 'fonts', { configurable: true, value: { load: loaded, get ready() { return loaded(); } } });
    namedClient();
    const events = recordPrinting();

    const done = printReport();
    expect(document.title).toBe('山田花子様_算命学鑑定書');
    await vi.advanceTimersByTimeAsync(printAt - 1);
    expect(events).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(events).toEqual([`print at ${printAt} as 山田花子様_算命学鑑定書`]);
    // A browser's print() returns once its dialog has closed: the title comes back then.
    await done;
    expect(document.title).toBe('HOSHIDO');
    expect(events).toHaveLength(1);
  });

  it('on the desktop keeps the file title until the host says the print has ended, and prints one at a time', async () => {
    vi.useFakeTimers({ now: 0 });
    namedClient();
    const host = desktopHost();

    const first = printReport();
    await vi.advanceTimersByTimeAsync(300);
    // Pressed again and again while the dialog is open: nothing more is printed.
    expect(await printReport()).toBe('busy');
    await vi.advanceTimersByTimeAsync(5000);
    expect(document.title).toBe('山田花子様_算命学鑑定書');
    expect(host.calls).toEqual(['window.setTitle 山田花子様_算命学鑑定書', 'webview.print as 山田花子様_算命学鑑定書']);

    host.end('cancelled');
    expect(await first).toBe('cancelled');
    expect(document.title).toBe('HOSHIDO');
    expect(host.calls.at(-1)).toBe('window.setTitle HOSHIDO');
  });
});

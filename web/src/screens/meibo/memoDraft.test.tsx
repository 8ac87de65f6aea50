// @vitest-environment jsdom
// A memo being typed: written a moment after the last key, at once on unmount
// or when the host asks, and never replaced by an older write's answer.
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { flushPendingWrites } from '../../records/pendingWrites';
import { saveMemo } from './customerActions';
import { MEMO_SAVE_DELAY_MS, useMemoDraft } from './memoDraft';

vi.mock('./customerActions', () => ({ saveMemo: vi.fn(async () => undefined) }));
const saved = vi.mocked(saveMemo);

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  saved.mockClear();
});

it('writes after a pause, keeps typing over an older answer, and writes on flush and unmount', async () => {
  const { result, rerender, unmount } = renderHook(({ stored }) => useMemoDraft('x', stored), { initialProps: { stored: '' } });
  act(() => result.current.change('a'));
  expect(saved).not.toHaveBeenCalled();
  act(() => vi.advanceTimersByTime(MEMO_SAVE_DELAY_MS));
  expect(saved.mock.calls).toEqual([['x', 'a']]);

  // "ab" written while "a" is on its way: the answer for "a" must not take the field back.
  act(() => result.current.change('ab'));
  act(() => vi.advanceTimersByTime(MEMO_SAVE_DELAY_MS));
  rerender({ stored: 'a' });
  expect(result.current.text).toBe('ab');

  act(() => result.current.change('abc'));
  await act(() => flushPendingWrites());
  expect(saved.mock.calls.at(-1)).toEqual(['x', 'abc']);
  rerender({ stored: 'abc' });
  expect(result.current.text).toBe('abc');

  act(() => result.current.change('abcd'));
  unmount();
  expect(saved.mock.calls.at(-1)).toEqual(['x', 'abcd']);
  expect(saved).toHaveBeenCalledTimes(4);
});

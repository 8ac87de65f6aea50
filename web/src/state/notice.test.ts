import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flash, noticeStore, NOTICE_MS } from './notice';

describe('notice', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('a second flash replaces the text and runs 4.5 s from its own start', () => {
    flash('一つ目');
    vi.advanceTimersByTime(3000);
    flash('二つ目');
    expect(noticeStore.getState().text).toBe('二つ目');
    vi.advanceTimersByTime(NOTICE_MS - 1);
    expect(noticeStore.getState().text).toBe('二つ目');
    vi.advanceTimersByTime(1);
    expect(noticeStore.getState().text).toBeNull();
  });
});

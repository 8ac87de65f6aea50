// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ConfirmButton } from './ConfirmButton';

describe('two-press confirm button', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('arms on the first press, runs on the second, disarms by itself after the time-out', () => {
    const action = vi.fn();
    render(<ConfirmButton label="削除" onConfirm={action} />);
    fireEvent.click(screen.getByRole('button'));
    expect(screen.getByRole('button').textContent).toBe('本当に実行？（もう一度押す）');
    expect(action).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button'));
    expect(action).toHaveBeenCalledOnce();
    expect(screen.getByRole('button').textContent).toBe('削除');

    fireEvent.click(screen.getByRole('button'));
    act(() => vi.advanceTimersByTime(4000));
    expect(screen.getByRole('button').textContent).toBe('削除');
    fireEvent.click(screen.getByRole('button'));
    expect(action).toHaveBeenCalledOnce();
  });

  it('ignores presses while disabled', () => {
    const action = vi.fn();
    render(<ConfirmButton label="削除" onConfirm={action} disabled />);
    fireEvent.click(screen.getByRole('button'));
    fireEvent.click(screen.getByRole('button'));
    expect(action).not.toHaveBeenCalled();
    expect(screen.getByRole('button').textContent).toBe('削除');
  });
});

// @vitest-environment jsdom
// Rows are reused by position as the search changes: what belongs to one
// client (an armed delete, a memo being typed) must not pass to the next.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { meiboStore } from '../../records/meiboStore';
import { sampleRecord } from '../../records/testing/customers';
import { CustomerTable } from './CustomerTable';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

it('a row given another client starts with its delete disarmed and its own memo, having written the last one', () => {
  // jsdom has no ResizeObserver; the table keeps its initial height.
  vi.stubGlobal('ResizeObserver', class { observe() {} disconnect() {} });
  const remove = vi.spyOn(meiboStore.getState(), 'remove').mockResolvedValue();
  const update = vi.spyOn(meiboStore.getState(), 'update').mockResolvedValue();
  // Both memos empty: the stored memo alone cannot tell the two apart.
  const a = sampleRecord({ id: 'a', name: '青木' });
  const b = sampleRecord({ id: 'b', name: '馬場' });
  const props = { updating: false, loading: false, sort: { key: 'createdAt', dir: 'desc' }, onSort() {}, schoolId: 'takao-standard' } as const;
  const { rerender } = render(<CustomerTable rows={[a, b]} {...props} />);

  fireEvent.click(screen.getAllByRole('button', { name: '削除' })[0]!);
  expect(screen.getByRole('button', { name: '本当に削除？' })).toBeTruthy();
  fireEvent.change(screen.getByLabelText('青木 のメモ'), { target: { value: '打ちかけ' } });

  // A search leaves only b, which now takes the first row.
  rerender(<CustomerTable rows={[b]} {...props} />);
  expect(screen.queryByRole('button', { name: '本当に削除？' })).toBeNull();
  expect((screen.getByLabelText('馬場 のメモ') as HTMLTextAreaElement).value).toBe('');
  // The memo typed for a is written as its row passes to b, not dropped.
  expect(update).toHaveBeenCalledTimes(1);
  const [id, change] = update.mock.calls[0]!;
  expect([id, change(a).memo]).toEqual(['a', '打ちかけ']);
  fireEvent.click(screen.getByRole('button', { name: '削除' }));
  expect(remove).not.toHaveBeenCalled();
  vi.unstubAllGlobals();
});

import { describe, expect, it } from 'vitest';
import { call } from '../../../core/core';
import type { FollowupClient, FollowupRow } from '../../../core/practiceRecords';
import { readCustomerCsv, parseCsv } from '../../../exchange/csv';
import { followupDateLabel, writeFollowupCsv } from './followupCsv';
import { followupInSlices, type FollowupWindow } from './followupSlices';

const two = (n: number) => String(n).padStart(2, '0');

function clients(count: number, seed: number): FollowupClient[] {
  let s = seed;
  const next = (n: number) => ((s = (s * 1103515245 + 12345) % 2147483648), s % n);
  return Array.from({ length: count }, (_, i) => ({
    id: `c${i}`,
    name: `顧客${i}`,
    birthday: `${1930 + next(80)}-${two(1 + next(12))}-${two(1 + next(28))}`,
    gender: next(2) === 0 ? 'male' : 'female',
    kanteiDates: [`${2015 + next(12)}-${two(1 + next(12))}-${two(1 + next(28))}`],
    ...(next(3) === 0 ? { birthtime: `${two(next(24))}:${two(next(60))}` } : {}),
  }));
}

const window: FollowupWindow = { from: { year: 2027, month: 5 }, months: 14, today: { year: 2027, month: 5, day: 3 } };

describe('followupInSlices', () => {
  it('gathers the slices into the order of one call over the whole register', async () => {
    const all = clients(240, 7);
    all.splice(100, 0, { id: 'bad', name: '不正', birthday: '1990-13-01', gender: 'male' });
    const whole = call('followup', { ...window, clients: all });
    expect(whole.ok).toBe(true);
    if (!whole.ok) return;
    for (const sliceSize of [1, 17, 1000]) {
      const sliced = await followupInSlices(all, window, { sliceSize, yieldToPage: () => Promise.resolve() });
      expect(sliced?.rows).toEqual(whole.value.rows);
      expect(sliced?.skipped).toEqual(whole.value.skipped);
    }
  });

  it('stops when cancelled and reports the core refusing a window', async () => {
    let calls = 0;
    const stopped = await followupInSlices(clients(50, 3), window, {
      sliceSize: 10,
      cancelled: () => ++calls > 2,
      yieldToPage: () => Promise.resolve(),
    });
    expect(stopped).toBeNull();
    const refused = await followupInSlices(clients(5, 3), { ...window, months: 40 });
    expect(refused?.error).toBe('期間は 1〜36 か月です: 40');
  });
});

describe('followup CSV', () => {
  it('quotes as the register CSV does and reads back cell for cell', () => {
    const row: FollowupRow = {
      clientId: 'x1', name: '山田, "花子"', kind: 'noConsultation', date: '2027-02-28',
      text: '最終鑑定 2026-08-31 から6か月', kanshi: null, age: null, overdue: true,
    };
    const text = writeFollowupCsv([row], () => '鑑定間隔');
    expect(text.endsWith('\r\n')).toBe(false);
    expect(parseCsv(text)).toEqual([
      ['日付', '氏名', '種類', '内容', 'id'],
      ['2027-02-28', '山田, "花子"', '鑑定間隔', '最終鑑定 2026-08-31 から6か月（期限超過）', 'x1'],
    ]);
    // A list file is no register file: the import refuses it instead of reading clients.
    expect(readCustomerCsv(text).ok).toBe(false);
  });

  it.each([
    ['2027-02', '2027年2月'],
    ['2027-02-08', '2027年2月8日'],
  ])('date %s reads %s', (date, label) => expect(followupDateLabel(date)).toBe(label));
});

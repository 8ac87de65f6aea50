import type { CustomerRecord } from '../customer';

/** A plain client record for tests; members can be replaced. */
export const sampleRecord = (overrides: Partial<CustomerRecord> = {}): CustomerRecord => ({
  id: 'c1',
  name: '山田 花子',
  birthday: '1985-04-12',
  gender: 'female',
  createdAt: 1_700_000_000_000,
  nikkan: '甲',
  kakuryoku: [],
  kanteiDates: ['2024-05-03'],
  memo: '',
  ...overrides,
});

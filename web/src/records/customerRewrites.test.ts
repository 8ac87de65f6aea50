import { describe, expect, it } from 'vitest';
import type { CustomerRecord } from './customer';
import {
  clientCorners,
  clientRewrite,
  cornerKey,
  fortuneRewriteKey,
  sectionRewriteKey,
  withClientCorner,
  withClientRewrite,
  withoutClientCorner,
} from './customerRewrites';

const base: CustomerRecord = {
  id: 'c1',
  name: '客',
  birthday: '1985-04-12',
  gender: 'female',
  createdAt: 0,
  nikkan: '甲',
  kakuryoku: [],
  kanteiDates: [],
  memo: '',
};

describe('rewrites', () => {
  it('sets each family under its key and removes on blank text', () => {
    let r = withClientRewrite(base, sectionRewriteKey('honshitsu'), '一段目\n二段目');
    r = withClientRewrite(r, fortuneRewriteKey('keyPersons'), '鍵となる人');
    expect(r.interpretationOverrides).toEqual({ honshitsu: '一段目\n二段目', 'fortune:keyPersons': '鍵となる人' });
    expect(clientRewrite(r, 'fortune:keyPersons')).toBe('鍵となる人');

    r = withClientRewrite(r, 'honshitsu', ' \n\u3000 ');
    expect(r.interpretationOverrides).toEqual({ 'fortune:keyPersons': '鍵となる人' });
    r = withClientRewrite(r, 'fortune:keyPersons', '');
    expect('interpretationOverrides' in r).toBe(false);
    expect(base.interpretationOverrides).toBeUndefined(); // the original is never changed
  });
});

describe('client corners', () => {
  const corner = (t: unknown, c: unknown, at?: unknown) => JSON.stringify(at === undefined ? { t, c } : { t, c, at });

  it('reads its target only, skips unreadable entries and sorts by instant', () => {
    const record: CustomerRecord = {
      ...base,
      interpretationOverrides: {
        'customsec:kantei:b': corner('後', '本文b', 200),
        'customsec:kantei:a': corner('先', '本文a', 100),
        'customsec:kantei:none': corner('時刻なし', 'x'),
        'customsec:kantei:': corner('空のid', 'x', 1),
        'customsec:kantei:bad': '{not json',
        'customsec:kantei:num': corner(3, 'x', 1),
        'customsec:kantei:nocontent': JSON.stringify({ t: 't', at: 1 }),
        'customsec:sogo:s': corner('総合', 'y', 5),
        honshitsu: 'x',
      },
    };
    expect(clientCorners(record, 'kantei').map((c) => [c.sectionId, c.title, c.at])).toEqual([
      ['none', '時刻なし', 0],
      ['a', '先', 100],
      ['b', '後', 200],
    ]);
    expect(clientCorners(record, 'sogo')).toEqual([
      { key: 'customsec:sogo:s', sectionId: 's', title: '総合', content: 'y', at: 5 },
    ]);
    expect(clientCorners(undefined, 'kantei')).toEqual([]);
  });

  it('stores and removes a corner', () => {
    const r = withClientCorner(base, 'sogo', 'x1', { title: '題', content: '内容', at: 42 });
    expect(r.interpretationOverrides).toEqual({ [cornerKey('sogo', 'x1')]: '{"t":"題","c":"内容","at":42}' });
    expect(clientCorners(r, 'sogo')[0]).toMatchObject({ title: '題', content: '内容', at: 42 });
    expect(withoutClientCorner(r, 'sogo', 'x1').interpretationOverrides).toBeUndefined();
  });
});

// The rows of a chart digest as the comparisons lay them out: each value with
// the key the core names it by in its list of differences, so a differing
// value is found by key, never by comparing on the page.
import type { ChartDigest } from '../../core/records';

export interface DigestValue {
  key: string;
  /** Small caption over the value; empty for a row of one value. */
  caption: string;
  value: (digest: ChartDigest) => string;
  isStar?: true;
}

export interface DigestRow {
  /** A fixed heading, or the term key whose display name is the heading. */
  heading: { text: string } | { term: string };
  values: DigestValue[];
}

// Pillars run day, month, year as in the pillar panel.
export const DIGEST_ROWS: DigestRow[] = [
  {
    heading: { text: '三柱' },
    values: [
      { key: 'day.pillar', caption: '日柱', value: (d) => d.pillars.day.label },
      { key: 'month.pillar', caption: '月柱', value: (d) => d.pillars.month.label },
      { key: 'year.pillar', caption: '年柱', value: (d) => d.pillars.year.label },
    ],
  },
  {
    heading: { term: 'zokan' },
    values: [
      { key: 'day.hiddenStem', caption: '日支', value: (d) => d.hiddenStems.day },
      { key: 'month.hiddenStem', caption: '月支', value: (d) => d.hiddenStems.month },
      { key: 'year.hiddenStem', caption: '年支', value: (d) => d.hiddenStems.year },
    ],
  },
  {
    heading: { text: '主星' },
    values: [
      { key: 'stars.north', caption: '頭', value: (d) => d.stars.north, isStar: true },
      { key: 'stars.center', caption: '胸', value: (d) => d.stars.center, isStar: true },
      { key: 'stars.south', caption: '腹', value: (d) => d.stars.south, isStar: true },
      { key: 'stars.west', caption: '右手', value: (d) => d.stars.west, isStar: true },
      { key: 'stars.east', caption: '左手', value: (d) => d.stars.east, isStar: true },
    ],
  },
  {
    heading: { text: '従星' },
    values: [
      { key: 'subordinateStars.early', caption: '初年期', value: (d) => d.subordinateStars.early, isStar: true },
      { key: 'subordinateStars.middle', caption: '中年期', value: (d) => d.subordinateStars.middle, isStar: true },
      { key: 'subordinateStars.late', caption: '晩年期', value: (d) => d.subordinateStars.late, isStar: true },
    ],
  },
  {
    heading: { term: 'kakukyoku' },
    values: [{ key: 'patterns', caption: '', value: (d) => d.patterns.join('・') || 'なし' }],
  },
  {
    heading: { term: 'daiun' },
    values: [
      { key: 'luck.direction', caption: '順逆', value: (d) => d.luck.direction },
      { key: 'luck.startAge', caption: '立運', value: (d) => `${d.luck.startAge}歳` },
    ],
  },
];

/** Every key a row shows. */
export const DIGEST_KEYS: ReadonlySet<string> = new Set(DIGEST_ROWS.flatMap((r) => r.values.map((v) => v.key)));

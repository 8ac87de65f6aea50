import { describe, expect, it } from 'vitest';
import { diagnosticText } from './diagnosticText';

describe('diagnostic text', () => {
  const at = new Date(2024, 4, 3, 9, 15, 0); // local time, as the text shows it
  it.each([
    ['known version and agent', '0.2.0', 'Mozilla/5.0 (X11; Linux x86_64)', ['アプリバージョン: 0.2.0', 'OS: Mozilla/5.0 (X11; Linux x86_64)']],
    ['nothing known', null, null, ['アプリバージョン: 不明', 'OS: 不明']],
    ['empty texts count as unknown', '', '', ['アプリバージョン: 不明', 'OS: 不明']],
  ])('%s', (_name, version, userAgent, middle) => {
    expect(diagnosticText({ version, userAgent, at }).split('\n')).toEqual([
      '── HOSHIDO 診断情報（お問い合わせに添付してください）──',
      ...middle,
      '日時: 2024/5/3 9:15:00',
    ]);
  });
});

import { describe, expect, it } from 'vitest';
import { CALM_DAY_SENTENCES, DAILY_SENTENCES, dailySentence } from './fortuneTexts';

describe('daily sentences', () => {
  it.each([
    [{ name: '天剋地冲', against: '日支' } as const, '木' as const, `天剋地冲：${DAILY_SENTENCES.天剋地冲.日支}`],
    [{ name: '半会', against: '年支' } as const, '水' as const, `半会：${DAILY_SENTENCES.半会.年支}`],
    [null, '木' as const, CALM_DAY_SENTENCES.木],
    [null, '金' as const, CALM_DAY_SENTENCES.金],
  ])('headline %j on a %s day', (headline, element, sentence) => {
    expect(dailySentence(headline, element)).toBe(sentence);
  });
});

import { describe, expect, it } from 'vitest';
import { starLabel, termLabel } from './terms';

describe('display terms', () => {
  it.each([
    [{}, 'nikkan', '日干'],
    [{ nikkan: '  日主 ' }, 'nikkan', '日主'],
    [{ nikkan: '   ' }, 'nikkan', '日干'],
    [{ nikkan: '  日主\u3000' }, 'nikkan', '日主'],
    [{ nikkan: ' \t ' }, 'nikkan', '日干'],
    [{}, 'no-such-term', 'no-such-term'],
    [{}, 'constructor', 'constructor'],
    [{}, 'toString', 'toString'],
    [{}, '__proto__', '__proto__'],
    [{ constructor: '構成' }, 'constructor', '構成'],
  ])('%o: %s → %s', (overrides, key, label) => expect(termLabel(key, overrides)).toBe(label));

  it('a star override renames that star only', () => {
    const overrides = { 'star:貫索星': '守備星' };
    expect(starLabel('貫索星', overrides)).toBe('守備星');
    expect(starLabel('石門星', overrides)).toBe('石門星');
    expect(starLabel('天将星', {})).toBe('天将星');
    expect(starLabel('constructor', {})).toBe('constructor');
  });
});

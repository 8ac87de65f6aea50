// @vitest-environment jsdom
// Every figure of the compatibility screen equals the native core's answer
// (hoshido-cli aisho) for random pairs, same-birthday pairs and a partner
// outside the calendar's range.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { buildChartBundle } from '../../core/core';
import type { Aisho, ChartInput } from '../../core/records';
import { cli, haveCli, personArgs, seeded } from '../../test/cli';
import { tabStore } from '../../state/tabStore';
import { AishoTab } from './AishoTab';
import { matchGroups } from './aishoModel';
import { RELATIONSHIP_TYPE_NAMES } from './layouts';

const random = seeded(18);
const person = (year: number, month: number, day: number): ChartInput => ({
  date: { year, month, day },
  time: { hour: random(24), minute: random(60) },
  gender: random(1000) < 500 ? 'male' : 'female',
  name: '',
});
const randomPerson = () => person(1897 + random(172), 1 + random(12), 1 + random(28));
const sameDay = randomPerson();
const PAIRS: [ChartInput, ChartInput][] = [
  [sameDay, { ...sameDay, gender: sameDay.gender === 'male' ? 'female' : 'male' }],
  [person(2000, 2, 29), person(2000, 2, 29)],
  ...Array.from({ length: 22 }, (): [ChartInput, ChartInput] => [randomPerson(), randomPerson()]),
];

const partnerArgs = (p: ChartInput) => personArgs(p).map((a) => (a.startsWith('--') ? `--partner-${a.slice(2)}` : a));

describe.skipIf(!haveCli)('compatibility screen agrees with hoshido-cli', { timeout: 60000 }, () => {
  afterEach(cleanup);

  it.each(PAIRS)('%j with %j', (self, partner) => {
    const bundle = buildChartBundle(self, 'takao-standard', {}, 'standard').bundle!;
    tabStore.getState().sendPartnerToAisho(partner);
    render(<AishoTab bundle={bundle} />);
    const { aisho } = cli<{ aisho: Aisho }>('aisho', ...personArgs(self), ...partnerArgs(partner));
    const u = aisho.uchuban;
    expect(screen.getByTestId('overlap-percent').textContent).toBe(`${(u.overlapRatio * 100).toFixed(1)}%`);
    expect(screen.getByTestId('relationship-type').textContent).toBe(RELATIONSHIP_TYPE_NAMES[u.relationshipType]);
    expect(['本人の面積', '共通面積', 'お相手の面積'].map((l) => screen.getByTestId(`area-${l}`).textContent)).toEqual(
      [u.person1Area, u.overlapArea, u.person2Area].map((n) => n.toFixed(3)),
    );
    expect(screen.getByTestId('nikkan-detail').textContent).toBe(aisho.nikkanRelation.detail);
    const groups = screen.queryAllByTestId('match-group').map((g) => g.firstElementChild!.textContent);
    expect(groups).toEqual(
      matchGroups(aisho.ihouhoMatches).map((g) => `${g.type === 'gohou' ? '✦' : '⚠'} ${g.name}${g.combinations.join('')}`),
    );
    if (aisho.ihouhoMatches.length === 0) expect(screen.getByText('地支の衝突・摩擦：なし（平穏な結びつき）')).toBeTruthy();
  });

  it('a partner outside 1897–2068 shows the core\'s message', () => {
    const self = person(1990, 6, 15);
    const partner = person(1890, 1, 1);
    const bundle = buildChartBundle(self, 'takao-standard', {}, 'standard').bundle!;
    tabStore.getState().sendPartnerToAisho(partner);
    render(<AishoTab bundle={bundle} />);
    // The program answers {"error": …}, with a failing exit status or without.
    let answer: { error?: string };
    try {
      answer = cli('aisho', ...personArgs(self), ...partnerArgs(partner));
    } catch (err) {
      answer = JSON.parse((err as { stdout: string }).stdout) as { error: string };
    }
    expect(answer.error).toMatch(/^暦データの範囲外です/);
    expect(screen.getByRole('alert').textContent).toBe(answer.error);
    expect(screen.queryByTestId('overlap-panel')).toBeNull();
  });
});

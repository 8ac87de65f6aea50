// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { settingsStore } from '../../records/settingsStore';
import { starLabel, termLabel } from '../../records/terms';
import { TermsCard } from './TermsCard';
import { withSettingsScreen } from './testing/screenSetup';

withSettingsScreen();

const row = (key: string) => document.querySelector<HTMLElement>(`[data-term="${key}"]`)!;
const field = (key: string) => within(row(key)).getByRole('textbox') as HTMLInputElement;
const overrides = () => settingsStore.getState().labelOverrides;

function typeAndLeave(key: string, text: string) {
  fireEvent.focus(field(key));
  fireEvent.change(field(key), { target: { value: text } });
  fireEvent.blur(field(key));
}

describe('terminology card', () => {
  it('lists the 39 definitions in three groups, each field with its standard as placeholder', () => {
    render(<TermsCard />);
    expect(screen.getAllByRole('textbox')).toHaveLength(39);
    expect(screen.getAllByRole('heading', { level: 3 }).map((h) => h.textContent)).toEqual([
      '基本用語',
      '十大主星の星名',
      '十二大従星の星名',
    ]);
    expect(field('nikkan').placeholder).toBe('標準: 日干');
    expect(row('star:天将星').textContent).toContain('例: 帝旺');
    screen.getByText('四柱推命の十二運星（胎・養・長生…）で呼び替えたい場合はヒントの対応を参考にしてください。');
  });

  it.each([
    // key, typed, stored afterwards, display name afterwards
    ['nikkan', '日主', { nikkan: '日主' }, () => termLabel('nikkan', overrides()), '日主'],
    ['nikkan', '　 日主  ', { nikkan: '日主' }, () => termLabel('nikkan', overrides()), '日主'],
    ['nikkan', '   ', {}, () => termLabel('nikkan', overrides()), '日干'],
    ['star:天将星', '帝旺', { 'star:天将星': '帝旺' }, () => starLabel('天将星', overrides()), '帝旺'],
  ])('typing %s = "%s" and leaving the field stores %o', (key, typed, stored, shown, label) => {
    render(<TermsCard />);
    typeAndLeave(key, typed);
    expect(overrides()).toEqual(stored);
    expect(shown()).toBe(label);
    const changed = Object.keys(stored).length > 0;
    expect(within(row(key)).queryByText('変更中') !== null).toBe(changed);
    expect(within(row(key)).getByText(key === 'nikkan' ? '日干' : '天将星').className.includes('line-through')).toBe(changed);
  });

  it('changes nothing while typing, only on leaving the field', () => {
    render(<TermsCard />);
    fireEvent.change(field('nikkan'), { target: { value: '日主' } });
    expect(overrides()).toEqual({});
    fireEvent.blur(field('nikkan'));
    expect(overrides()).toEqual({ nikkan: '日主' });
  });

  it('clearing a field removes the name and its badge', () => {
    settingsStore.getState().setLabelOverride('nikkan', '日主');
    render(<TermsCard />);
    expect(field('nikkan').value).toBe('日主');
    typeAndLeave('nikkan', '');
    expect(overrides()).toEqual({});
    expect(within(row('nikkan')).queryByText('変更中')).toBeNull();
  });

  it('offers reset-all with the count only while names are stored, and takes two presses', () => {
    render(<TermsCard />);
    expect(screen.queryByRole('button')).toBeNull();
    typeAndLeave('centerStar', '主星');
    typeAndLeave('nikkan', '日主');
    const reset = screen.getByRole('button', { name: 'すべて標準に戻す（2件変更中）' });
    fireEvent.click(reset);
    expect(reset.textContent).toBe('本当に全て戻す？（もう一度押す）');
    expect(overrides()).toEqual({ centerStar: '主星', nikkan: '日主' });
    fireEvent.click(reset);
    expect(overrides()).toEqual({});
    expect(field('nikkan').value).toBe('');
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('a name stored elsewhere refreshes the field', () => {
    render(<TermsCard />);
    act(() => settingsStore.getState().setLabelOverride('daiun', '大運天'));
    expect(field('daiun').value).toBe('大運天');
  });
});

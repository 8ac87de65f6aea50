// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterAll, beforeEach, describe, expect, it } from 'vitest';
import { defaultInput, defaultSchoolId, diagnosisModules } from '../../core/core';
import { setClock } from '../../platform/clock';
import { FORTUNE_MODULE_IDS } from '../../records/settingsTables';
import { settingsStore, shownModules } from '../../records/settingsStore';
import { appraisalStore } from '../../state/appraisalStore';
import { DiagnosisCard } from './DiagnosisCard';
import { withSettingsScreen } from './testing/screenSetup';

withSettingsScreen();
beforeEach(() => {
  setClock(() => Date.UTC(2026, 0, 15, 3));
  appraisalStore().getState().setInput(defaultInput());
  appraisalStore().getState().setTone('standard');
});

afterAll(() => setClock());

const card = (id: string) => document.querySelector<HTMLElement>(`[data-module="${id}"]`)!;
const preview = (id: string) => card(id).querySelector('[data-preview]')!.textContent;
const today = { year: 2026, month: 1 };
const firstParagraph = (id: string, withChart: boolean, tone: 'standard' | 'gentle') => {
  const answer = diagnosisModules({
    ...(withChart ? { input: defaultInput(), schoolId: defaultSchoolId() } : {}),
    tone,
    today,
    ids: [id],
  });
  if (!answer.ok) throw new Error(answer.error);
  return answer.value[0]?.paragraphs[0];
};

describe('overall-diagnosis card', () => {
  it('shows the eight modules in order, each with its switch, short title, description and basis', () => {
    render(<DiagnosisCard />);
    const switches = screen.getAllByRole('switch');
    expect(switches.map((s) => s.getAttribute('aria-label'))).toEqual([
      '① 基本性格 を出力',
      '② 裏の本質 を出力',
      '③ 陰占命式・五行 を出力',
      '④ 大運の初旬・接運 を出力',
      '⑤ 一生のバイオリズム を出力',
      '⑥ どんな金運か を出力',
      '⑦ 人生を導く重要人物 を出力',
      '⑧ 今後の重大転機と日付 を出力',
    ]);
    expect(within(card('basicPersonality')).getByText('基本性格')).toBeTruthy();
    within(card('basicPersonality')).getByText(
      '陽占の中心星から導く、表に現れる人柄と行動の核。（陽占（人体星図）中心星）',
    );
  });

  it("applies the user's term names to description and basis", () => {
    settingsStore.getState().setLabelOverride('yosen', '表の星');
    render(<DiagnosisCard />);
    within(card('basicPersonality')).getByText(
      '表の星の中心星から導く、表に現れる人柄と行動の核。（表の星（人体星図）中心星）',
    );
  });

  it('"すべて非表示" switches all eight off and badges them; "すべて表示" brings them back', () => {
    render(<DiagnosisCard />);
    fireEvent.click(screen.getByRole('button', { name: 'すべて非表示' }));
    expect(shownModules(settingsStore.getState())).toEqual([]);
    expect(screen.getAllByText('非表示')).toHaveLength(8);
    expect(screen.getAllByRole('switch').every((s) => s.getAttribute('aria-checked') === 'false')).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'すべて表示' }));
    expect(shownModules(settingsStore.getState())).toEqual([...FORTUNE_MODULE_IDS]);
    fireEvent.click(screen.getByRole('switch', { name: '⑥ どんな金運か を出力' }));
    expect(settingsStore.getState().outputSettings.wealthFortune).toBe(false);
    expect(within(card('wealthFortune')).getByText('非表示')).toBeTruthy();
  });

  it.each([
    // template lines, badge and reset shown, preview
    [['共有の文', ''], true, '共有の文'],
    [['  ', ''], false, null],
  ])('a template of %j: badge %s', (lines, badged, shown) => {
    settingsStore.setState({ customTexts: { innerEssence: lines } });
    render(<DiagnosisCard />);
    const badge = within(card('innerEssence')).queryByText('カスタム');
    expect(badge !== null).toBe(badged);
    if (badge)
      expect(badge.getAttribute('title')).toBe(
        '共通テンプレートが書き換え済みです（旧・鑑定スタジオで編集されたもの）',
      );
    expect(preview('innerEssence')).toBe(shown ?? firstParagraph('innerEssence', true, 'standard'));
  });

  it('resets a template with two presses', () => {
    settingsStore.setState({ customTexts: { innerEssence: ['共有の文'], keyPersons: ['別の文'] } });
    render(<DiagnosisCard />);
    const reset = within(card('innerEssence')).getByRole('button', { name: '標準に戻す' });
    fireEvent.click(reset);
    expect(reset.textContent).toBe('全顧客に反映されます—本当に戻す？');
    fireEvent.click(reset);
    expect(settingsStore.getState().customTexts).toEqual({ keyPersons: ['別の文'] });
    expect(within(card('innerEssence')).queryByText('カスタム')).toBeNull();
    expect(preview('innerEssence')).toBe(firstParagraph('innerEssence', true, 'standard'));
  });

  it.each([
    // chart on screen, tone
    [true, 'standard'],
    [true, 'gentle'],
    [false, 'standard'],
  ] as const)('previews the chart on screen (%s) in the tone %s', (withChart, tone) => {
    if (!withChart)
      appraisalStore()
        .getState()
        .setInput({ ...defaultInput(), date: { year: 2023, month: 2, day: 29 } });
    appraisalStore().getState().setTone(tone);
    render(<DiagnosisCard />);
    for (const id of ['basicPersonality', 'innerEssence']) {
      expect(preview(id)).toBe(firstParagraph(id, withChart, tone));
    }
  });

  it('follows a tone change at once', () => {
    render(<DiagnosisCard />);
    const before = preview('basicPersonality');
    act(() => appraisalStore().getState().setTone('gentle'));
    expect(preview('basicPersonality')).toBe(firstParagraph('basicPersonality', true, 'gentle'));
    expect(preview('basicPersonality')).not.toBe(before);
  });
});

// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { settingsStore } from '../../records/settingsStore';
import { appraisalStore } from '../../state/appraisalStore';
import { PrintCard } from './PrintCard';
import { SettingsTab } from './SettingsTab';
import { SupportCard } from './SupportCard';
import { SUPPORT_EMAIL } from './supportAddress';
import { withSettingsScreen } from './testing/screenSetup';

withSettingsScreen();
afterEach(() => {
  vi.useRealTimers();
  appraisalStore().getState().setTone('standard');
});

const cardOf = (heading: string) =>
  screen.getByRole('heading', { level: 2, name: heading }).closest('section')!;

// The whole page renders every card; on a busy machine that takes a while.
describe('settings page', { timeout: 20000 }, () => {
  it('shows its cards in order', async () => {
    render(<SettingsTab />);
    await screen.findAllByText('✎ 書き換える');
    expect(screen.getAllByRole('heading', { level: 2 }).map((h) => h.textContent)).toEqual([
      'バックアップと復元',
      'アプリのアップデート',
      'サポート・お問い合わせ',
      '鑑定文の文体',
      '年齢の表示基準',
      '表示名（用語）のカスタマイズ',
      'カスタム鑑定結果の追加（オリジナルセクション）',
      'PDF鑑定書に印刷する項目',
      '総合診断の表示設定（全8モジュール）',
      '鑑定文の用語辞書（星・格局など全127項目）',
    ]);
    // Outside the desktop program there is no updater.
    within(cardOf('アプリのアップデート')).getByText(
      'アップデート機能はデスクトップアプリ版でのみ利用できます。',
    );
  });

  it.each([
    // radio group, card pressed, what changes
    ['鑑定文の文体', '断定調（プロ鑑定師）', () => appraisalStore().getState().tone, 'assertive'],
    ['鑑定文の文体', '寄り添い（カウンセリング）', () => appraisalStore().getState().tone, 'gentle'],
    ['年齢の表示基準', '数え年', () => settingsStore.getState().ageDisplayMode, 'kazoedoshi'],
    ['年齢の表示基準', '節入り基準', () => settingsStore.getState().ageDisplayMode, 'setsuiri'],
  ])('%s: pressing "%s" chooses it', async (group, label, current, id) => {
    render(<SettingsTab />);
    const radios = within(screen.getByRole('radiogroup', { name: group }));
    expect(radios.getAllByRole('radio')).toHaveLength(3);
    fireEvent.click(radios.getByRole('radio', { name: new RegExp(`^${label}`) }));
    expect(current()).toBe(id);
    expect(
      radios.getAllByRole('radio').filter((r) => r.getAttribute('aria-checked') === 'true'),
    ).toHaveLength(1);
    expect(radios.getByRole('radio', { name: new RegExp(`^${label}`) }).getAttribute('aria-checked')).toBe(
      'true',
    );
    await screen.findAllByText('✎ 書き換える'); // the dictionary has loaded
  });

  it.each([
    [
      '鑑定文の文体',
      '文体は鑑定書の画面表示とPDFの両方に即時反映されます。文体別の書き分けは 鑑定文の全項目と総合診断の全モジュールに対応済みです （バイオリズム・重要人物・重大転機は、年数や点数などの事実部分は共通のまま 助言の文だけが文体で変わります）。 個別に書き換えた鑑定文（ユーザー辞書・カルテ）は文体設定より常に優先されます。',
    ],
    [
      '年齢の表示基準',
      '年運・100年運表・PDF鑑定書の「年齢」列に反映されます。大運の旬や年運の干支など、 算命学の計算そのものは常に節入り基準で行われます。 ※満年齢以外を選択した場合、お客様が混乱しないよう事前の説明をお勧めします。',
    ],
    [
      '表示名（用語）のカスタマイズ',
      'お使いの流派・教室の呼び方に合わせて用語を書き換えられます。空欄にすると標準に戻ります。 変更は画面とPDF鑑定書の両方に即時反映されます。',
    ],
    [
      'PDF鑑定書に印刷する項目',
      '総合診断（8大モジュール）のON/OFFは下の「鑑定スタジオ」で選べます。 葉番号はONのページだけで自動的に振り直されます。',
    ],
    ['PDF鑑定書に印刷する項目', 'すべてOFFにすると鑑定文のページ自体が出力されません。'],
  ])('%s says exactly its note', async (heading, note) => {
    render(<SettingsTab />);
    expect(within(cardOf(heading)).getByText(note, { normalizer: (t) => t }).textContent).toBe(note);
    await screen.findAllByText('✎ 書き換える');
  });

  it('moves through a radio group with the arrow keys', () => {
    render(<SettingsTab />);
    const radios = within(screen.getByRole('radiogroup', { name: '年齢の表示基準' })).getAllByRole('radio');
    expect(radios.map((r) => r.tabIndex)).toEqual([0, -1, -1]);
    fireEvent.keyDown(radios[0]!, { key: 'ArrowLeft' });
    expect(settingsStore.getState().ageDisplayMode).toBe('kazoedoshi');
    expect(document.activeElement).toBe(radios[2]);
    fireEvent.keyDown(radios[2]!, { key: 'ArrowDown' });
    expect(settingsStore.getState().ageDisplayMode).toBe('man-nenrei');
    expect(radios.map((r) => r.tabIndex)).toEqual([0, -1, -1]);
  });

  it('shows each tone with its description and sample', () => {
    render(<SettingsTab />);
    const assertive = within(screen.getByRole('radiogroup', { name: '鑑定文の文体' })).getAllByRole(
      'radio',
    )[1]!;
    expect(assertive.textContent).toBe(
      '断定調（プロ鑑定師）言い切り型のプロ鑑定師口調。鑑定の重みと説得力を重視。「覚悟を決めなさい——拠り所は外にはなく、自分の腕の中にあります。」',
    );
  });
});

describe('support card', () => {
  it.each([
    ['アドレスをコピー', () => SUPPORT_EMAIL],
    [
      '診断情報をコピー',
      () =>
        expect.stringMatching(
          /^── HOSHIDO 診断情報（お問い合わせに添付してください）──\nアプリバージョン: 不明\nOS: .+\n日時: \d{4}\/\d{1,2}\/\d{1,2} \d{1,2}:\d\d:\d\d$/,
        ),
    ],
  ])('"%s" copies and confirms for 2,000 ms', async (label, expected) => {
    vi.useFakeTimers();
    const writeText = vi.fn(async () => undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    render(<SupportCard />);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: label }));
    });
    expect(writeText).toHaveBeenCalledWith(expected());
    screen.getByRole('button', { name: 'コピーしました ✓' });
    act(() => vi.advanceTimersByTime(1999));
    screen.getByRole('button', { name: 'コピーしました ✓' });
    act(() => vi.advanceTimersByTime(1));
    screen.getByRole('button', { name: label });
  });

  it('ignores a clipboard that refuses', async () => {
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: () => Promise.reject(new Error('denied')) },
      configurable: true,
    });
    render(<SupportCard />);
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'アドレスをコピー' }));
    });
    screen.getByRole('button', { name: 'アドレスをコピー' });
    screen.getByText('バージョン: —');
    screen.getByText(SUPPORT_EMAIL);
  });
});

describe('print card', () => {
  it('keeps the first page fixed and binds the optional pages and sections', () => {
    render(<PrintCard />);
    const fixed = screen.getByRole('checkbox', { name: /宿命の基本カルテ（第一葉）/ }) as HTMLInputElement;
    expect([fixed.checked, fixed.disabled]).toEqual([true, true]);
    const checked = () =>
      (screen.getAllByRole('checkbox') as HTMLInputElement[]).slice(1).map((c) => c.checked);
    expect(checked()).toEqual([true, true, false, false, false, false, true, true, true, true, true, true]);
    fireEvent.click(screen.getByRole('checkbox', { name: /100年運表/ }));
    fireEvent.click(screen.getByRole('checkbox', { name: '宿命の天中殺' }));
    expect(settingsStore.getState().printPages.hyakunen).toBe(true);
    expect(settingsStore.getState().printSections.tenchusatsu).toBe(false);
    expect(checked()).toEqual([true, true, false, true, false, false, true, true, true, true, true, false]);
  });
});

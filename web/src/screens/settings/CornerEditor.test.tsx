// @vitest-environment jsdom
import { fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { enabledSections, settingsStore } from '../../records/settingsStore';
import { canSaveCorner, CornerEditor } from './CornerEditor';
import { withSettingsScreen } from './testing/screenSetup';

withSettingsScreen();

const sections = () => settingsStore.getState().customSections;
const titleField = () => screen.getByPlaceholderText('セクションのタイトル（例: 今月のラッキーアイテム）');
const contentField = () => screen.getByPlaceholderText('本文（改行で段落を区切れます）');
const rowOf = (title: string) => screen.getByText(title).closest('li')!;

function fill(title: string, content: string) {
  fireEvent.change(titleField(), { target: { value: title } });
  fireEvent.change(contentField(), { target: { value: content } });
}

describe('shared-corner editor', () => {
  it.each([
    ['title and content', '今月の開運', '本文', true],
    ['blank title', '  ', '本文', false],
    ['content of blank lines only', '今月の開運', '\n　\n  \n', false],
    ['both empty', '', '', false],
  ])('%s: can save = %s', (_name, title, content, allowed) => {
    expect(canSaveCorner(title, content)).toBe(allowed);
    render(<CornerEditor />);
    fill(title, content);
    expect((screen.getByRole('button', { name: '＋ セクションを追加' }) as HTMLButtonElement).disabled).toBe(!allowed);
  });

  it('adds a corner to the chosen target, then clears the form', () => {
    render(<CornerEditor />);
    screen.getByText('登録済みのカスタムセクションはまだありません');
    fireEvent.click(screen.getByLabelText('総合診断'));
    fill('  今月の開運  ', '一行目\n\n三行目');
    fireEvent.click(screen.getByRole('button', { name: '＋ セクションを追加' }));
    expect(sections()).toEqual([
      { id: expect.any(String), target: 'sogo', title: '今月の開運', content: '一行目\n\n三行目', isEnabled: true },
    ]);
    expect((titleField() as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('鑑定文') as HTMLInputElement).checked).toBe(true);
    expect(within(rowOf('今月の開運')).getByText('総合診断')).toBeTruthy();
  });

  it('edits a corner in the form, keeping its id', () => {
    const id = settingsStore.getState().addCustomSection('kantei', '旧題', '旧本文');
    render(<CornerEditor />);
    fireEvent.click(within(rowOf('旧題')).getByText('編集'));
    screen.getByText('編集中');
    expect((contentField() as HTMLTextAreaElement).value).toBe('旧本文');
    fireEvent.click(screen.getByLabelText('相性診断'));
    fill(' 新題 ', '新本文');
    fireEvent.click(screen.getByRole('button', { name: '変更を保存' }));
    expect(sections()).toEqual([{ id, target: 'aisho', title: '新題', content: '新本文', isEnabled: true }]);
    expect(screen.queryByText('編集中')).toBeNull();
    screen.getByRole('button', { name: '＋ セクションを追加' });
  });

  it('a disabled corner stays in the list, dimmed, and leaves the corners shown for its target', () => {
    settingsStore.getState().addCustomSection('kantei', '表示する', 'a');
    settingsStore.getState().addCustomSection('kantei', '隠す', 'b');
    render(<CornerEditor />);
    fireEvent.click(within(rowOf('隠す')).getByLabelText('表示・印刷'));
    expect(rowOf('隠す').className).toContain('opacity-50');
    expect(rowOf('表示する').className).not.toContain('opacity-50');
    expect(enabledSections(settingsStore.getState(), 'kantei').map((s) => s.title)).toEqual(['表示する']);
    expect(sections()).toHaveLength(2);
  });

  it('deletes with two presses; deleting the corner being edited clears the form', () => {
    settingsStore.getState().addCustomSection('kantei', '消す', '本文');
    render(<CornerEditor />);
    fireEvent.click(within(rowOf('消す')).getByText('編集'));
    const remove = within(rowOf('消す')).getByRole('button', { name: '削除' });
    fireEvent.click(remove);
    expect(remove.textContent).toBe('本当に削除？');
    expect(sections()).toHaveLength(1);
    fireEvent.click(remove);
    expect(sections()).toEqual([]);
    expect((titleField() as HTMLInputElement).value).toBe('');
    expect(screen.queryByText('編集中')).toBeNull();
  });

  it('shows the first two paragraphs of the content', () => {
    settingsStore.getState().addCustomSection('kantei', '長文', '一\n\n　二 \n三');
    render(<CornerEditor />);
    expect(rowOf('長文').querySelector('p')?.textContent).toBe('一\n二');
  });
});

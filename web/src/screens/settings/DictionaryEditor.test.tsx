// @vitest-environment jsdom
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { catalogueEntry } from './testing/catalogue';
import { createDictionaryStore, type DictionaryStorage } from '../../records/dictionaryStore';
import type { TextMap } from '../../records/storageBackend';
import { DictionaryEditor } from './DictionaryEditor';
import { withSettingsScreen } from './testing/screenSetup';

withSettingsScreen();

/** A dictionary kept in memory; `failWith` makes calls reject with it. */
function memoryDictionary(initial: TextMap = {}) {
  const stored: TextMap = { ...initial };
  const texts: DictionaryStorage & { failWith: unknown } = {
    failWith: undefined,
    getAllTexts: async () => ({ ...stored }),
    putText: async (id, paragraphs) => {
      if (texts.failWith !== undefined) throw texts.failWith;
      stored[id] = [...paragraphs];
    },
    deleteText: async (id) => {
      if (texts.failWith !== undefined) throw texts.failWith;
      delete stored[id];
    },
  };
  return { stored, texts, store: createDictionaryStore(texts) };
}

async function renderEditor(initial?: TextMap) {
  const dictionary = memoryDictionary(initial);
  render(<DictionaryEditor store={dictionary.store} />);
  await screen.findAllByText('✎ 書き換える');
  return dictionary;
}

const row = (id: string) => document.querySelector<HTMLElement>(`[data-entry="${id}"]`)!;
const group = (id: string) => document.querySelector<HTMLElement>(`[data-category="${id}"]`)!;
const press = async (element: HTMLElement) => {
  await act(async () => {
    fireEvent.click(element);
  });
};
const areas = (id: string) => within(row(id)).queryAllByRole('textbox') as HTMLTextAreaElement[];

describe('user dictionary editor', () => {
  it('groups the six edited categories with their counts, in catalogue order', async () => {
    await renderEditor();
    const summaries = [...document.querySelectorAll('summary')].map((s) => s.textContent?.replace(/^▶/, ''));
    expect(summaries).toEqual([
      '中心星の解説（本質・性格）10項目',
      '十二大従星の解説（精神的傾向）12項目',
      '五行の解説（才能・適職）5項目',
      '格法・局法の才能解説5項目',
      '相性: 日干関係（3段落）4項目',
      '相性: 地支位相法（3段落）9項目',
    ]);
    expect(within(group('center')).getAllByText(/^中心星「/)[0]?.textContent).toBe('中心星「貫索星」');
  });

  it.each([
    // stored paragraphs, what the row shows ('default': the catalogue's text)
    ['a rewrite', ['私の貫索星の文'], ['私の貫索星の文']],
    ['blank paragraphs only', ['', '　 '], 'default'],
    ['a blank first paragraph', ['', '二段目'], ['', '二段目']],
  ] as const)('%s is badged "カスタム" and shows %j', async (_name, stored, expected) => {
    const shown = expected === 'default' ? catalogueEntry('center:貫索星').defaultParagraphs : expected;
    await renderEditor({ 'center:貫索星': [...stored] });
    expect(within(row('center:貫索星')).getByText('カスタム')).toBeTruthy();
    expect(within(group('center')).getByText('カスタム 1件')).toBeTruthy();
    expect([...row('center:貫索星').querySelectorAll('p')].map((p) => p.textContent)).toEqual(shown);
    expect(within(row('center:石門星')).queryByText('カスタム')).toBeNull();
  });

  it.each([
    ['center:貫索星', ['解説文']],
    ['nikkan:kangou', ['第1段落（関係性・本質）', '第2段落（シーン別の現れ方）', '第3段落（処方箋）']],
  ])('the editor of %s has one labelled area per paragraph', async (id, labels) => {
    await renderEditor();
    await press(within(row(id)).getByText('✎ 書き換える'));
    expect(areas(id).map((a) => a.labels?.[0]?.textContent)).toEqual(labels);
    expect(areas(id).map((a) => a.value)).toEqual(catalogueEntry(id).defaultParagraphs);
    expect(areas(id).every((a) => a.maxLength === 2000 && a.rows === 3)).toBe(true);
    expect(within(row(id)).queryByText('✎ 書き換える')).toBeNull();
  });

  it('saves the paragraphs exactly as typed and closes the editor', async () => {
    const { stored } = await renderEditor();
    await press(within(row('nikkan:hiwa')).getByText('✎ 書き換える'));
    fireEvent.change(areas('nikkan:hiwa')[1]!, { target: { value: '  二段目を書き換え\n' } });
    await press(within(row('nikkan:hiwa')).getByText('保存して反映'));
    const defaults = catalogueEntry('nikkan:hiwa').defaultParagraphs;
    expect(stored['nikkan:hiwa']).toEqual([defaults[0], '  二段目を書き換え\n', defaults[2]]);
    expect(areas('nikkan:hiwa')).toHaveLength(0);
    expect(within(row('nikkan:hiwa')).getByText('カスタム')).toBeTruthy();
  });

  it('stops a paragraph at 2,000 characters', async () => {
    await renderEditor();
    await press(within(row('center:貫索星')).getByText('✎ 書き換える'));
    fireEvent.change(areas('center:貫索星')[0]!, { target: { value: '星'.repeat(10000) } });
    expect(areas('center:貫索星')[0]!.value).toHaveLength(2000);
  });

  it('edits one row at a time; cancelling keeps the dictionary as it was', async () => {
    const { stored } = await renderEditor();
    await press(within(row('center:貫索星')).getByText('✎ 書き換える'));
    await press(within(row('jusei:天報星')).getByText('✎ 書き換える'));
    expect(areas('center:貫索星')).toHaveLength(0);
    expect(areas('jusei:天報星')).toHaveLength(1);
    await press(within(row('jusei:天報星')).getByText('キャンセル'));
    expect(document.querySelectorAll('textarea')).toHaveLength(0);
    expect(stored).toEqual({});
  });

  it('a failed save leaves the map unchanged, shows the message and keeps the typed text', async () => {
    const { texts, store } = await renderEditor();
    texts.failWith = 'ディスクがいっぱいです';
    await press(within(row('gogyo:木')).getByText('✎ 書き換える'));
    fireEvent.change(areas('gogyo:木')[0]!, { target: { value: '新しい文' } });
    await press(within(row('gogyo:木')).getByText('保存して反映'));
    expect(store.getState().overrides).toEqual({});
    expect(screen.getByRole('alert').textContent).toBe('ディスクがいっぱいです');
    expect(areas('gogyo:木')[0]!.value).toBe('新しい文');
  });

  it('resets with two presses, closing the row being edited', async () => {
    const { stored } = await renderEditor({ 'ihouho:害': ['私の害'] });
    await press(within(row('ihouho:害')).getByText('✎ 書き換える'));
    const reset = within(row('ihouho:害')).getByText('標準に戻す');
    await press(reset);
    expect(reset.textContent).toBe('本当に戻す？（もう一度押す）');
    expect(stored['ihouho:害']).toEqual(['私の害']);
    await press(reset);
    expect(stored).toEqual({});
    expect(areas('ihouho:害')).toHaveLength(0);
    expect(within(row('ihouho:害')).queryByText('カスタム')).toBeNull();
    expect(within(group('ihouho')).queryByText(/^カスタム/)).toBeNull();
  });
});

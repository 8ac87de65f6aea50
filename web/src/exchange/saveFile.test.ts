import { afterEach, describe, expect, it, vi } from 'vitest';
import { decodeUtf8, saveCsvFile, saveFileAs } from './saveFile';

afterEach(() => vi.unstubAllGlobals());

/** A desktop bridge answering the dialog with `path` and the writer with `write`. */
function desktopBridge(path: string | null, write: () => Promise<null> = async () => null) {
  const calls: { name: string; args: unknown }[] = [];
  vi.stubGlobal('window', {
    __HOSHIDO__: {
      invoke: async (name: string, args: unknown) => {
        calls.push({ name, args });
        return name === 'dialog.save' ? path : write();
      },
    },
  });
  return calls;
}

describe('saveFileAs in the desktop shell', () => {
  it('asks with the suggested name and one filter, then writes the text as given', async () => {
    const calls = desktopBridge('/home/u/名簿_20240503.csv');
    expect(await saveCsvFile('名簿_20240503.csv', '')).toBe(true);
    expect(calls).toEqual([
      { name: 'dialog.save', args: { options: { defaultPath: '名簿_20240503.csv', filters: [{ name: 'CSVファイル', extensions: ['csv'] }] } } },
      { name: 'save_text_file', args: { path: '/home/u/名簿_20240503.csv', contents: '\uFEFF' } },
    ]);
  });

  it('a cancelled dialog writes nothing', async () => {
    const calls = desktopBridge(null);
    expect(await saveFileAs('a.json', '{}', 'JSONバックアップ', 'json')).toBe(false);
    expect(calls.map((c) => c.name)).toEqual(['dialog.save']);
  });

  it('a failed write rejects with the host’s message', async () => {
    desktopBridge('/ro/a.json', () => Promise.reject('ファイルの保存に失敗しました: Permission denied (os error 13)'));
    await expect(saveFileAs('a.json', '{}', 'JSONバックアップ', 'json')).rejects.toBe(
      'ファイルの保存に失敗しました: Permission denied (os error 13)',
    );
  });
});

describe('decodeUtf8', () => {
  it.each([
    ['UTF-8, its byte-order mark dropped', [0xef, 0xbb, 0xbf, 0xe5, 0x90, 0x8d], '名'],
    ['Shift_JIS', [0x8e, 0x81, 0x96, 0xbc], null],
    ['a truncated sequence', [0xe5, 0x90], null],
  ])('%s', (_, bytes, expected) => {
    expect(decodeUtf8(Uint8Array.from(bytes))).toBe(expected);
  });
});

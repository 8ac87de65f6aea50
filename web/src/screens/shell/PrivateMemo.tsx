import { useState } from 'react';
import { pageStorage } from '../../platform/keyValueStorage';

export const MEMO_KEY = 'kantei_private_memo';
const MEMO = '\u{1F4DD}';

function readMemo(): string {
  try {
    return pageStorage().getItem(MEMO_KEY) ?? '';
  } catch {
    return ''; // an unreadable memo starts empty
  }
}

/** One floating memo for the whole program; never printed. */
export function PrivateMemo() {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState(readMemo);

  const change = (value: string) => {
    setText(value);
    try {
      pageStorage().setItem(MEMO_KEY, value);
    } catch {
      // the memo stays on screen even when storage refuses it
    }
  };

  return (
    <div className="print:hidden">
      {open && (
        <div className="fixed right-6 bottom-24 z-40 w-80 rounded-2xl bg-amber-50 p-4 shadow-xl ring-1 ring-amber-200 dark:bg-stone-900 dark:ring-amber-900">
          <div className="mb-2 flex items-center justify-between">
            <h2 className="text-sm font-bold text-amber-900 dark:text-amber-200">{`${MEMO} 鑑定プライベートメモ`}</h2>
            <button type="button" aria-label="閉じる" onClick={() => setOpen(false)} className="text-xs text-stone-500">
              ✖
            </button>
          </div>
          <textarea
            value={text}
            onChange={(e) => change(e.currentTarget.value)}
            placeholder="相談者の悩み、次回の課題、印象などをここにメモします..."
            rows={8}
            className="w-full rounded-lg border border-amber-200 bg-white p-2 text-sm dark:border-stone-700 dark:bg-stone-950"
          />
          <p className="mt-1 text-[11px] text-stone-500">※このメモは印刷されません</p>
        </div>
      )}
      <button
        type="button"
        title="プライベートメモを開く"
        aria-label="プライベートメモを開く"
        onClick={() => setOpen((o) => !o)}
        className="fixed right-6 bottom-6 z-40 flex h-14 w-14 items-center justify-center rounded-full bg-amber-500 text-2xl shadow-lg hover:bg-amber-400"
      >
        {open ? MEMO : '✏️'}
      </button>
    </div>
  );
}

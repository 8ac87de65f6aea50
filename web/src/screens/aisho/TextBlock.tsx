import { useState } from 'react';
import { paragraphsOf } from './aishoModel';

interface Props {
  title: string;
  text: string;
  rewritten: boolean;
  onSave(text: string): void;
  onReset(): void;
}

/** A text shown as paragraphs that the appraiser may rewrite for this printout. */
export function TextBlock({ title, text, rewritten, onSave, onReset }: Props) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft !== null) {
    return (
      <div className="space-y-2" data-testid={`text-block-${title}`}>
        <p className="text-xs font-bold text-amber-700 dark:text-amber-400">{`✏️ ${title} (編集中)`}</p>
        <textarea
          aria-label={title}
          rows={6}
          value={draft}
          onChange={(e) => setDraft(e.currentTarget.value)}
          className="w-full rounded-lg border border-stone-300 bg-white p-2 text-sm leading-relaxed dark:border-stone-700 dark:bg-stone-900"
        />
        <div className="flex gap-2">
          <button
            type="button"
            onClick={() => {
              onSave(draft);
              setDraft(null);
            }}
            className="rounded-lg bg-indigo-600 px-3 py-1 text-xs font-bold text-white hover:bg-indigo-500"
          >
            保存
          </button>
          <button type="button" onClick={() => setDraft(null)} className="rounded-lg px-3 py-1 text-xs font-bold ring-1 ring-stone-300 dark:ring-stone-700">
            キャンセル
          </button>
        </div>
      </div>
    );
  }
  return (
    <div className="group relative" data-testid={`text-block-${title}`}>
      <div className="space-y-2 text-sm leading-relaxed text-stone-700 dark:text-stone-300">
        {paragraphsOf(text).map((p, i) => (
          <p key={i}>{p}</p>
        ))}
      </div>
      <div className="absolute -top-2 right-0 flex gap-1 opacity-0 transition-opacity group-focus-within:opacity-100 group-hover:opacity-100">
        <button type="button" onClick={() => setDraft(text)} className="rounded bg-white px-2 py-0.5 text-[11px] font-bold text-indigo-700 shadow ring-1 ring-indigo-200 dark:bg-stone-900 dark:text-indigo-300 dark:ring-indigo-800">
          ✏️ 編集
        </button>
        {rewritten && (
          <button type="button" onClick={onReset} className="rounded bg-white px-2 py-0.5 text-[11px] font-bold text-stone-600 shadow ring-1 ring-stone-200 dark:bg-stone-900 dark:text-stone-300 dark:ring-stone-700">
            ↺ デフォルトに戻す
          </button>
        )}
      </div>
    </div>
  );
}

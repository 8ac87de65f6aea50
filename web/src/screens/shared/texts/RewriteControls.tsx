// The rewrite controls shared by the appraisal text and overall diagnosis
// panels: the per-client badge, the edit and reset buttons (or the hint when
// no client is open) and the editor.
import type { ReactNode } from 'react';
import type { CustomerRecord } from '../../../records/customer';
import { ConfirmButton } from '../ConfirmButton';

export const clientOnlyTooltip = (name: string) =>
  `「${name}」様専用に書き換えられた文章です（カルテに保存済み）`;

export function ClientOnlyBadge({ tooltip }: { tooltip: string }) {
  return (
    <span
      title={tooltip}
      className="rounded bg-amber-100 px-1.5 py-0.5 text-[10px] font-bold text-amber-800 dark:bg-amber-900/60 dark:text-amber-200"
    >
      この顧客専用
    </span>
  );
}

/** Text shown one paragraph per line, blank lines kept. */
export function Lines({ text, className }: { text: string; className: string }) {
  return (
    <div className={className}>
      {text.split('\n').map((line, i) => (
        <p key={i}>{line === '' ? '\u00a0' : line}</p>
      ))}
    </div>
  );
}

export function RewriteButtons({
  record,
  hasRewrite,
  onEdit,
  onReset,
}: {
  record: CustomerRecord | undefined;
  hasRewrite: boolean;
  onEdit(): void;
  onReset(): void;
}) {
  if (!record) {
    return (
      <span
        className="rewrite-controls text-xs text-stone-400 dark:text-stone-500"
        title="書き換えは顧客のカルテ（名簿）に保存されます。この命式を名簿に登録するか、名簿の「鑑定」から顧客を開くと編集できます"
      >
        ✎ 名簿の顧客を開くと編集できます
      </span>
    );
  }
  return (
    <span className="rewrite-controls flex items-center gap-2">
      <button
        type="button"
        onClick={onEdit}
        title={`「${record.name}」様専用の文章として書き換えます`}
        className="rounded-md px-2 py-0.5 text-xs text-indigo-700 ring-1 ring-indigo-300 hover:bg-indigo-50 dark:text-indigo-300 dark:ring-indigo-700 dark:hover:bg-indigo-950"
      >
        編集
      </button>
      {hasRewrite && (
        <ConfirmButton
          label="デフォルトに戻す"
          confirmLabel="本当に戻す？（もう一度押す）"
          onConfirm={onReset}
          className="!px-2 !py-0.5"
        />
      )}
    </span>
  );
}

export function RewriteEditor({
  clientName,
  note,
  draft,
  onDraft,
  onCancel,
  onConfirm,
}: {
  clientName: string;
  note: ReactNode;
  draft: string;
  onDraft(text: string): void;
  onCancel(): void;
  onConfirm(): void;
}) {
  return (
    <div className="mt-2">
      <textarea
        rows={6}
        value={draft}
        onChange={(e) => onDraft(e.target.value)}
        placeholder="診断テキストを自由に入力してください..."
        className="w-full rounded-lg bg-white p-3 font-serif text-[15px] leading-[1.9] ring-1 ring-stone-300 focus:ring-2 focus:ring-indigo-500 focus:outline-none dark:bg-stone-900 dark:ring-stone-700"
      />
      <p className="mt-1 text-xs text-stone-500 dark:text-stone-400">
        ※ この書き換えは<b>{`「${clientName}」様専用`}</b>
        {note}
      </p>
      <div className="mt-2 flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-lg px-3 py-1.5 text-sm ring-1 ring-stone-300 dark:ring-stone-700"
        >
          キャンセル
        </button>
        <button
          type="button"
          onClick={onConfirm}
          className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-bold text-white hover:bg-indigo-500"
        >
          変更を確定
        </button>
      </div>
    </div>
  );
}

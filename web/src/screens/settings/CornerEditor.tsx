// The shared corners: sections of the appraiser's own that appear for every
// client. One form adds a corner or edits the one loaded into it.
import { useState } from 'react';
import { CUSTOM_SECTION_TARGETS, type CustomSectionTarget } from '../../records/settingsTables';
import { settingsStore, useSettings, type CustomSection } from '../../records/settingsStore';
import { Card } from '../shared/Card';
import { ConfirmButton } from '../shared/ConfirmButton';
import { Badge } from './Badge';

const field =
  'w-full rounded-lg border border-stone-300 bg-white px-3 py-2 text-sm dark:border-stone-700 dark:bg-stone-900';

interface Draft {
  target: CustomSectionTarget;
  title: string;
  content: string;
  /** The corner being edited, or null while adding. */
  editingId: string | null;
}

const EMPTY_DRAFT: Draft = { target: 'kantei', title: '', content: '', editingId: null };

/** Title and content must both hold more than blanks. */
export function canSaveCorner(title: string, content: string): boolean {
  return title.trim() !== '' && content.trim() !== '';
}

/** The content's paragraphs: its lines, trimmed, without the empty ones. */
export function cornerParagraphs(content: string): string[] {
  return content
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

export function targetLabel(target: string): string {
  return CUSTOM_SECTION_TARGETS.find((t) => t.id === target)?.label ?? target;
}

export function CornerEditor() {
  const sections = useSettings((s) => s.customSections);
  const [draft, setDraft] = useState<Draft>(EMPTY_DRAFT);
  const editing = draft.editingId !== null;
  const store = settingsStore.getState();

  const submit = () => {
    if (!canSaveCorner(draft.title, draft.content)) return;
    if (draft.editingId === null) {
      store.addCustomSection(draft.target, draft.title, draft.content);
    } else {
      store.updateCustomSection(draft.editingId, { target: draft.target, title: draft.title.trim(), content: draft.content });
    }
    setDraft(EMPTY_DRAFT);
  };
  const edit = (s: CustomSection) => setDraft({ target: s.target, title: s.title, content: s.content, editingId: s.id });
  const remove = (id: string) => {
    store.removeCustomSection(id);
    if (draft.editingId === id) setDraft(EMPTY_DRAFT);
  };

  return (
    <Card heading="カスタム鑑定結果の追加（オリジナルセクション）">
      <p className="text-xs leading-relaxed text-stone-600 dark:text-stone-400">
        {'ここで作ったセクションは、すべての顧客の鑑定画面と鑑定書に表示されます。' +
          '特定の顧客だけに載せたい内容は、その顧客のカルテを開いた状態で鑑定文・総合診断の下にある追加フォームから登録してください。' +
          '長い文章はPDFでは自動的に次のページへ続きます。'}
      </p>

      <form
        className="mt-4 flex flex-col gap-3 rounded-xl bg-stone-50 p-4 dark:bg-stone-900"
        data-testid="corner-form"
        onSubmit={(e) => {
          e.preventDefault();
          submit();
        }}
      >
        <div className="flex flex-wrap items-center gap-3 text-sm">
          <span className="text-xs font-bold text-stone-500 dark:text-stone-400">追加先:</span>
          <div role="radiogroup" aria-label="追加先" className="flex flex-wrap gap-3">
            {CUSTOM_SECTION_TARGETS.map((t) => (
              <label key={t.id} className="flex items-center gap-1">
                <input
                  type="radio"
                  name="corner-target"
                  value={t.id}
                  checked={draft.target === t.id}
                  onChange={() => setDraft({ ...draft, target: t.id })}
                />
                {t.label}
              </label>
            ))}
          </div>
          {editing && <Badge tone="indigo">編集中</Badge>}
        </div>
        <input
          type="text"
          aria-label="セクションのタイトル"
          className={field}
          placeholder="セクションのタイトル（例: 今月のラッキーアイテム）"
          value={draft.title}
          onChange={(e) => setDraft({ ...draft, title: e.target.value })}
        />
        <textarea
          rows={4}
          aria-label="セクションの本文"
          className={field}
          placeholder="本文（改行で段落を区切れます）"
          value={draft.content}
          onChange={(e) => setDraft({ ...draft, content: e.target.value })}
        />
        <div className="flex gap-2">
          <button
            type="submit"
            disabled={!canSaveCorner(draft.title, draft.content)}
            className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-500 disabled:cursor-not-allowed disabled:opacity-40"
          >
            {editing ? '変更を保存' : '＋ セクションを追加'}
          </button>
          {editing && (
            <button
              type="button"
              onClick={() => setDraft(EMPTY_DRAFT)}
              className="rounded-lg px-4 py-2 text-sm ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800"
            >
              キャンセル
            </button>
          )}
        </div>
      </form>

      {sections.length === 0 ? (
        <p className="mt-4 text-center text-sm text-stone-500">登録済みのカスタムセクションはまだありません</p>
      ) : (
        <ul className="mt-4 flex flex-col gap-2">
          {sections.map((s) => (
            <li
              key={s.id}
              data-corner={s.id}
              className={`rounded-xl p-3 ring-1 ring-stone-200 dark:ring-stone-700 ${s.isEnabled ? '' : 'opacity-50'}`}
            >
              <div className="flex flex-wrap items-center gap-2">
                <Badge tone="stone">{targetLabel(s.target)}</Badge>
                <span className="flex-1 text-sm font-bold">{s.title}</span>
                <label className="flex items-center gap-1 text-xs">
                  <input
                    type="checkbox"
                    checked={s.isEnabled}
                    onChange={(e) => store.toggleCustomSection(s.id, e.target.checked)}
                  />
                  表示・印刷
                </label>
                <button
                  type="button"
                  onClick={() => edit(s)}
                  className="rounded-lg px-3 py-1.5 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800"
                >
                  編集
                </button>
                <ConfirmButton label="削除" confirmLabel="本当に削除？" onConfirm={() => remove(s.id)} />
              </div>
              <p className="mt-2 line-clamp-2 whitespace-pre-line text-xs text-stone-600 dark:text-stone-400">
                {cornerParagraphs(s.content).slice(0, 2).join('\n')}
              </p>
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

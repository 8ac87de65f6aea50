// The user dictionary: rewrite a catalogue passage for every client. One row
// is edited at a time; saving stores the paragraphs exactly as typed.
import { useEffect, useMemo, useState } from 'react';
import { useStore } from 'zustand';
import type { StoreApi } from 'zustand/vanilla';
import { resolvePassage, textCatalogue, textVocabulary, type TextOverrides } from '../../core/core';
import type { CatalogueEntry } from '../../core/records';
import { dictionaryStore, type DictionaryState } from '../../records/dictionaryStore';
import { Card } from '../shared/Card';
import { ConfirmButton } from '../shared/ConfirmButton';
import { Badge } from './Badge';
import { PARAGRAPH_MAX_LENGTH, dictionaryGroups, isCustomised, paragraphLabel, type DictionaryGroup } from './dictionaryGroups';

interface Editing {
  id: string;
  paragraphs: string[];
}

export function DictionaryEditor({ store = dictionaryStore }: { store?: StoreApi<DictionaryState> }) {
  const overrides = useStore(store, (s) => s.overrides);
  const status = useStore(store, (s) => s.status);
  const error = useStore(store, (s) => s.error);
  const [editing, setEditing] = useState<Editing | null>(null);

  useEffect(() => void store.getState().load(), [store]);

  const catalogue = useMemo(() => textCatalogue(), []);
  const displayNames = useMemo(() => new Map(textVocabulary().categories.map((c) => [c.id, c.displayName])), []);
  const groups = useMemo(() => dictionaryGroups(catalogue, displayNames, overrides), [catalogue, displayNames, overrides]);
  // Resolved once per dictionary change, not on every keystroke in an editor.
  const resolved = useMemo(() => resolveAll(groups, overrides), [groups, overrides]);

  const save = async (id: string, paragraphs: string[]) => {
    await store.getState().saveText(id, paragraphs);
    // A failed save leaves the map as it was and sets the store's message:
    // the typed text stays on screen so that nothing the user wrote is lost.
    if (store.getState().error === null) setEditing((current) => (current?.id === id ? null : current));
  };
  const reset = async (id: string) => {
    if (editing?.id === id) setEditing(null);
    await store.getState().resetText(id);
  };

  return (
    <Card heading="鑑定文の用語辞書（星・格局など全127項目）">
      <p className="text-xs leading-relaxed text-stone-600 dark:text-stone-400">
        各項目の解説文をあなた専用の言葉に書き換えられます。保存した瞬間に画面とPDF鑑定書へ反映され、 ブラウザ内（IndexedDB）に永続保存されます。カスタム済みの項目には
        <Badge tone="amber">カスタム</Badge>
        バッジが付きます。
      </p>
      {status === 'loading' && <p className="mt-3 text-sm text-stone-500">読み込み中…</p>}
      {error !== null && (
        <p role="alert" className="mt-3 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 ring-1 ring-rose-200 dark:bg-rose-950 dark:text-rose-300 dark:ring-rose-900">
          {error}
        </p>
      )}
      <div className="mt-4 flex flex-col gap-2">
        {groups.map((group) => (
          <details key={group.id} data-category={group.id} className="group rounded-xl ring-1 ring-stone-200 dark:ring-stone-700">
            <summary className="flex cursor-pointer list-none items-center gap-2 px-4 py-3 text-sm font-bold [&::-webkit-details-marker]:hidden">
              <span aria-hidden="true" className="text-xs text-stone-400 transition group-open:rotate-90">
                ▶
              </span>
              <span className="flex-1">{group.displayName}</span>
              <span className="text-xs font-normal text-stone-500">{`${group.entries.length}項目`}</span>
              {group.customCount > 0 && <Badge tone="amber">{`カスタム ${group.customCount}件`}</Badge>}
            </summary>
            <div className="flex flex-col divide-y divide-stone-200 border-t border-stone-200 dark:divide-stone-800 dark:border-stone-800">
              {group.entries.map((entry) => (
                <DictionaryRow
                  key={entry.id}
                  entry={entry}
                  custom={isCustomised(overrides, entry.id)}
                  resolved={resolved.get(entry.id) ?? []}
                  editing={editing?.id === entry.id ? editing : null}
                  onOpen={(paragraphs) => setEditing({ id: entry.id, paragraphs })}
                  onChange={(paragraphs) => setEditing({ id: entry.id, paragraphs })}
                  onCancel={() => setEditing(null)}
                  onSave={(paragraphs) => void save(entry.id, paragraphs)}
                  onReset={() => void reset(entry.id)}
                />
              ))}
            </div>
          </details>
        ))}
      </div>
    </Card>
  );
}

/** Each entry's paragraphs as shown now: the rewrite when it has text, else the standard text. */
function resolveAll(groups: readonly DictionaryGroup[], overrides: TextOverrides): Map<string, string[]> {
  const shown = new Map<string, string[]>();
  for (const { entries } of groups) {
    for (const { id } of entries) {
      const own = isCustomised(overrides, id) ? { [id]: overrides[id] ?? [] } : {};
      const resolved = resolvePassage(id, own, 'standard');
      shown.set(id, resolved.ok ? resolved.value : []);
    }
  }
  return shown;
}

interface RowProps {
  entry: CatalogueEntry;
  custom: boolean;
  resolved: string[];
  editing: Editing | null;
  onOpen(paragraphs: string[]): void;
  onChange(paragraphs: string[]): void;
  onCancel(): void;
  onSave(paragraphs: string[]): void;
  onReset(): void;
}

function DictionaryRow({ entry, custom, resolved, editing, onOpen, onChange, onCancel, onSave, onReset }: RowProps) {
  return (
    <div data-entry={entry.id} className="px-4 py-3">
      <div className="flex flex-wrap items-center gap-2">
        <span className="flex-1 text-sm font-bold">{entry.label}</span>
        {custom && <Badge tone="amber">カスタム</Badge>}
        {editing === null && (
          <button
            type="button"
            onClick={() => onOpen(resolved.length > 0 ? resolved : [''])}
            className="rounded-lg px-3 py-1.5 text-xs font-bold text-indigo-700 ring-1 ring-indigo-200 hover:bg-indigo-50 dark:text-indigo-300 dark:ring-indigo-800 dark:hover:bg-indigo-950"
          >
            ✎ 書き換える
          </button>
        )}
        {custom && <ConfirmButton label="標準に戻す" confirmLabel="本当に戻す？（もう一度押す）" onConfirm={onReset} />}
      </div>
      {editing === null ? (
        <div className={`mt-2 flex flex-col gap-1.5 text-xs leading-relaxed ${custom ? 'text-stone-800 dark:text-stone-200' : 'text-stone-500 dark:text-stone-400'}`}>
          {resolved.map((p, i) => (
            <p key={i}>{p}</p>
          ))}
        </div>
      ) : (
        <div className="mt-3 flex flex-col gap-3">
          {editing.paragraphs.map((text, i) => {
            const fieldId = `dict-${entry.id}-${i}`;
            return (
              <div key={i}>
                <label htmlFor={fieldId} className="mb-1 block text-xs font-bold text-stone-500 dark:text-stone-400">
                  {paragraphLabel(i, editing.paragraphs.length)}
                </label>
                <textarea
                  id={fieldId}
                  rows={3}
                  maxLength={PARAGRAPH_MAX_LENGTH}
                  value={text}
                  onChange={(e) =>
                    onChange(editing.paragraphs.map((p, j) => (j === i ? e.target.value.slice(0, PARAGRAPH_MAX_LENGTH) : p)))
                  }
                  className="w-full rounded-lg border border-stone-300 bg-white px-3 py-2 text-sm leading-relaxed dark:border-stone-700 dark:bg-stone-900"
                />
              </div>
            );
          })}
          <div className="flex gap-2">
            <button
              type="button"
              onClick={() => onSave(editing.paragraphs)}
              className="rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-500"
            >
              保存して反映
            </button>
            <button
              type="button"
              onClick={onCancel}
              className="rounded-lg px-4 py-2 text-sm ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800"
            >
              キャンセル
            </button>
          </div>
        </div>
      )}
    </div>
  );
}

// Custom corners under the appraisal text, the overall diagnosis and the
// compatibility card: the shared ones from the settings, then the open
// client's own, with their editor and the add form.
import { useState } from 'react';
import { now } from '../../../platform/clock';
import type { CustomerRecord } from '../../../records/customer';
import { enabledSections, useSettings } from '../../../records/settingsStore';
import type { CustomSectionTarget } from '../../../records/settingsTables';
import { randomUuid } from '../../../records/uuid';
import { ConfirmButton } from '../ConfirmButton';
import {
  cornersOf,
  deleteCorner,
  saveCorner,
  useBoundCustomer,
  type ClientCornerView,
  type CornerTarget,
} from '../../../state/boundCustomer';
import { CORNER_BAR_COLORS, cornerParagraphs, isBlankText } from './cornerParagraphs';
import { ClientOnlyBadge } from './RewriteControls';

interface ShownCorner {
  key: string;
  title: string;
  content: string;
  client?: ClientCornerView;
}

const inputClass =
  'w-full rounded-lg bg-white px-3 py-2 text-sm ring-1 ring-stone-300 focus:ring-2 focus:ring-indigo-500 focus:outline-none dark:bg-stone-900 dark:ring-stone-700';

function newCornerId(): string {
  const random = Array.from({ length: 8 }, () => Math.floor(Math.random() * 36).toString(36)).join('');
  return randomUuid() ?? `${now()}-${random}`;
}

function CornerBody({
  target,
  corner,
  index,
}: {
  target: CustomSectionTarget;
  corner: ShownCorner;
  index: number;
}) {
  const paragraphs = cornerParagraphs(corner.content);
  if (target === 'kantei') {
    return (
      <>
        <div className="flex items-center gap-2">
          <span className={`h-5 w-1 rounded ${CORNER_BAR_COLORS[index % CORNER_BAR_COLORS.length]}`} />
          <h3 className="font-serif text-base font-bold">{corner.title}</h3>
        </div>
        <div className="mt-2 font-serif text-[15px] leading-[1.9] text-stone-800 dark:text-stone-200">
          {paragraphs.map((p, i) => (
            <p key={i}>{p}</p>
          ))}
        </div>
      </>
    );
  }
  if (target === 'sogo') {
    return (
      <>
        <h3 className="font-serif text-base font-bold">{`✦ ${corner.title}`}</h3>
        <div className="mt-2 border-l-2 border-stone-200 pl-4 text-[14px] leading-[1.95] dark:border-stone-700">
          {paragraphs.map((p, i) => (
            <p key={i}>{p}</p>
          ))}
        </div>
      </>
    );
  }
  return (
    <div className="rounded-xl bg-stone-50 p-4 dark:bg-stone-900">
      <h3 className="text-sm font-bold">{corner.title}</h3>
      <div className="mt-1 text-sm leading-relaxed">
        {paragraphs.map((p, i) => (
          <p key={i}>{p}</p>
        ))}
      </div>
    </div>
  );
}

function CornerEditor({
  corner,
  onSave,
  onCancel,
}: {
  corner: ClientCornerView;
  onSave(title: string, content: string): void;
  onCancel(): void;
}) {
  const [title, setTitle] = useState(corner.title);
  const [content, setContent] = useState(corner.content);
  const ready = !isBlankText(title) && !isBlankText(content);
  return (
    <div className="flex flex-col gap-2">
      <input
        className={inputClass}
        value={title}
        onChange={(e) => setTitle(e.target.value)}
        aria-label="タイトル"
      />
      <textarea
        className={inputClass}
        rows={6}
        value={content}
        onChange={(e) => setContent(e.target.value)}
        aria-label="本文"
      />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-lg px-3 py-1.5 text-sm ring-1 ring-stone-300 dark:ring-stone-700"
        >
          キャンセル
        </button>
        <button
          type="button"
          disabled={!ready}
          onClick={() => onSave(title.trim(), content)}
          className="rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-bold text-white disabled:opacity-40"
        >
          保存
        </button>
      </div>
    </div>
  );
}

function AddForm({ record, target }: { record: CustomerRecord; target: CornerTarget }) {
  const [title, setTitle] = useState('');
  const [content, setContent] = useState('');
  const ready = !isBlankText(title) && !isBlankText(content);
  return (
    <details className="no-print rounded-xl bg-stone-50 p-3 dark:bg-stone-900">
      <summary className="cursor-pointer text-sm font-bold text-indigo-700 dark:text-indigo-300">{`＋ 「${record.name}」様専用の鑑定結果を追加`}</summary>
      <div className="mt-3 flex flex-col gap-2">
        <input
          className={inputClass}
          value={title}
          onChange={(e) => setTitle(e.target.value)}
          placeholder="タイトル（例: あなたへの特別なメッセージ）"
        />
        <textarea
          className={inputClass}
          rows={5}
          value={content}
          onChange={(e) => setContent(e.target.value)}
          placeholder="本文（改行で段落を区切れます）。この顧客の鑑定書にだけ載ります"
        />
        <div className="flex items-center justify-between gap-3">
          <p className="text-xs text-stone-500 dark:text-stone-400">
            全顧客共通のコーナーを作りたい場合は「設定 → カスタム鑑定結果」のテンプレートをご利用ください。
          </p>
          <button
            type="button"
            disabled={!ready}
            onClick={() => {
              saveCorner(record, target, {
                sectionId: newCornerId(),
                title: title.trim(),
                content,
                at: now(),
              });
              setTitle('');
              setContent('');
            }}
            className="shrink-0 rounded-lg bg-indigo-600 px-3 py-1.5 text-sm font-bold text-white disabled:opacity-40"
          >
            ＋ 追加（カルテに保存）
          </button>
        </div>
      </div>
    </details>
  );
}

/** The custom corners of one target; nothing at all when there is nothing to show or add. */
export function CornerDisplay({ target }: { target: CustomSectionTarget }) {
  const settings = useSettings((s) => s);
  const record = useBoundCustomer();
  const [editing, setEditing] = useState<string | null>(null);
  const clientTarget = target === 'aisho' ? null : target;
  const shared: ShownCorner[] = enabledSections(settings, target).map((s) => ({
    key: `shared:${s.id}`,
    title: s.title,
    content: s.content,
  }));
  const own: ShownCorner[] =
    clientTarget && record
      ? cornersOf(record, clientTarget).map((c) => ({
          key: `client:${c.sectionId}`,
          title: c.title,
          content: c.content,
          client: c,
        }))
      : [];
  const offerAdd = clientTarget !== null && record !== undefined;
  if (shared.length === 0 && own.length === 0 && !offerAdd) return null;
  const corners = [...shared, ...own];

  return (
    <div
      className="mt-6 flex flex-col gap-6 border-t border-stone-100 pt-6 dark:border-stone-800"
      data-corners={target}
    >
      {corners.map((corner, index) => (
        <section key={corner.key} className="group relative" data-corner={corner.key}>
          {corner.client && record && clientTarget && editing === corner.key ? (
            <CornerEditor
              corner={corner.client}
              onCancel={() => setEditing(null)}
              onSave={(title, content) => {
                saveCorner(record, clientTarget, { ...corner.client!, title, content });
                setEditing(null);
              }}
            />
          ) : (
            <>
              <CornerBody target={target} corner={corner} index={index} />
              {corner.client && record && clientTarget && (
                <div className="absolute top-0 right-0 flex items-center gap-2">
                  <ClientOnlyBadge tooltip={`「${record.name}」様専用の鑑定結果です（カルテに保存済み）`} />
                  <span className="no-print flex gap-2 opacity-0 transition-opacity group-hover:opacity-100 focus-within:opacity-100">
                    <button
                      type="button"
                      onClick={() => setEditing(corner.key)}
                      className="rounded-md px-2 py-0.5 text-xs ring-1 ring-stone-300 dark:ring-stone-700"
                    >
                      編集
                    </button>
                    <ConfirmButton
                      label="削除"
                      confirmLabel="本当に削除？"
                      className="!px-2 !py-0.5"
                      onConfirm={() => {
                        if (editing === corner.key) setEditing(null);
                        deleteCorner(record, clientTarget, corner.client!.sectionId);
                      }}
                    />
                  </span>
                </div>
              )}
            </>
          )}
        </section>
      ))}
      {offerAdd && <AddForm record={record} target={clientTarget} />}
    </div>
  );
}

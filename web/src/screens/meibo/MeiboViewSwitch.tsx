// The register tab's two views: the client table and the turning-point list.
export type MeiboView = 'table' | 'followup';

const VIEWS: { id: MeiboView; label: string }[] = [
  { id: 'table', label: '顧客一覧' },
  { id: 'followup', label: '節目リスト' },
];

export function MeiboViewSwitch({ view, onChange }: { view: MeiboView; onChange(view: MeiboView): void }) {
  return (
    <div role="tablist" aria-label="名簿の表示" className="mb-3 flex gap-1">
      {VIEWS.map((v) => (
        <button key={v.id} type="button" role="tab" aria-selected={view === v.id} onClick={() => onChange(v.id)}
          className={`rounded-full px-4 py-1.5 text-sm font-bold ${
            view === v.id
              ? 'bg-indigo-600 text-white'
              : 'text-stone-600 ring-1 ring-stone-300 hover:bg-stone-100 dark:text-stone-300 dark:ring-stone-600 dark:hover:bg-stone-800'
          }`}>
          {v.label}
        </button>
      ))}
    </div>
  );
}

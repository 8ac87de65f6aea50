// Deleted clients: kept for a while, listed with their deletion date and the
// days left, and brought back into the register with one press.
import { useEffect, useState } from 'react';
import { now } from '../../platform/clock';
import { errorMessage } from '../../records/errors';
import { meiboStore, useMeibo } from '../../records/meiboStore';
import { getTrashedCustomers } from '../../records/storage';
import { TRASH_DAYS, TRASH_MS, type TrashedCustomer } from '../../records/storageBackend';
import { shortDate } from './customerActions';

const DAY_MS = 24 * 60 * 60 * 1000;
const button =
  'rounded-lg px-2 py-1 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-600 dark:hover:bg-stone-800';

export function TrashPanel() {
  const [open, setOpen] = useState(false);
  const [trashed, setTrashed] = useState<TrashedCustomer[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  // Read again whenever the register changes while the panel is open: a delete adds to it.
  const records = useMeibo((s) => s.records);

  useEffect(() => {
    if (!open) return undefined;
    let current = true;
    getTrashedCustomers().then(
      (list) => current && (setTrashed(list), setError(null)),
      (err: unknown) => current && setError(errorMessage(err, 'ゴミ箱を読み込めませんでした')),
    );
    return () => {
      current = false;
    };
  }, [open, records]);

  const restore = (entry: TrashedCustomer) => void meiboStore.getState().restore(entry.record);

  return (
    <div className="text-sm">
      <button type="button" className={button} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
        {open ? 'ゴミ箱を閉じる' : 'ゴミ箱（削除した顧客）'}
      </button>
      {open && (
        <div className="mt-2 rounded-lg p-3 ring-1 ring-stone-200 dark:ring-stone-700" data-testid="meibo-trash">
          <p className="text-xs text-stone-500">{`削除した顧客は${TRASH_DAYS}日間ここに残り、元に戻せます。その後は完全に削除されます。`}</p>
          {error !== null && <p role="alert" className="mt-1 text-rose-700 dark:text-rose-300">{error}</p>}
          {trashed !== null && trashed.length === 0 && <p className="mt-2 text-stone-500">ゴミ箱は空です</p>}
          <ul className="mt-2 flex max-h-64 flex-col gap-1 overflow-auto">
            {trashed?.map((entry) => (
              <li key={entry.record.id} data-trashed-id={entry.record.id} className="flex items-center gap-3">
                <span className="min-w-0 flex-1 truncate font-bold" title={entry.record.name}>{entry.record.name}</span>
                <span className="text-xs text-stone-500">{entry.record.birthday}</span>
                <span className="text-xs text-stone-500">
                  {`削除: ${shortDate(entry.deletedAt)}（あと${Math.max(0, Math.ceil((entry.deletedAt + TRASH_MS - now()) / DAY_MS))}日）`}
                </span>
                <button type="button" className={button} onClick={() => restore(entry)}>元に戻す</button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}

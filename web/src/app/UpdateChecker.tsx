import { useEffect, useState } from 'react';
import { isDesktop } from '../platform/bridge';
import { checkForUpdate, relaunchApp, type Progress, type UpdateCheckResult } from '../state/update/updates';
import { barWidth, percentSuffix, updateTexts as t } from '../state/update/updateTexts';

/** How long after start the automatic check runs. */
export const AUTO_CHECK_DELAY_MS = 5000;

type Available = Extract<UpdateCheckResult, { status: 'available' }>;
type Card =
  | { state: 'hidden' }
  | { state: 'available'; offer: Available }
  | { state: 'downloading'; percent: Progress }
  | { state: 'ready' };

const button =
  'rounded px-3 py-1 text-xs font-medium border border-stone-300 dark:border-stone-600 hover:bg-stone-100 dark:hover:bg-stone-700';
const primary = 'rounded px-3 py-1 text-xs font-medium bg-amber-600 text-white hover:bg-amber-700';

/** The automatic update check, five seconds after start, and its corner card. */
export function UpdateChecker() {
  const [card, setCard] = useState<Card>({ state: 'hidden' });

  useEffect(() => {
    if (!isDesktop()) return;
    let live = true;
    const timer = setTimeout(() => {
      void checkForUpdate().then((result) => {
        if (live && result.status === 'available') setCard({ state: 'available', offer: result });
      });
    }, AUTO_CHECK_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, []);

  if (card.state === 'hidden') return null;
  const close = () => setCard({ state: 'hidden' });
  const install = (offer: Available) => {
    setCard({ state: 'downloading', percent: null });
    offer.install((percent) => setCard({ state: 'downloading', percent })).then(
      () => setCard({ state: 'ready' }),
      close,
    );
  };

  return (
    <div
      role="status"
      data-testid="update-corner-card"
      className="fixed right-4 bottom-4 z-50 w-80 rounded-lg border border-stone-300 bg-white p-4 text-sm text-stone-800 shadow-lg print:hidden dark:border-stone-600 dark:bg-stone-800 dark:text-stone-100"
    >
      {card.state === 'available' && (
        <>
          <p className="font-bold">{t.offer(card.offer.version)}</p>
          {card.offer.notes !== '' && (
            <p className="mt-1 line-clamp-3 text-xs whitespace-pre-line text-stone-600 dark:text-stone-300">
              {card.offer.notes}
            </p>
          )}
          <div className="mt-3 flex gap-2">
            <button type="button" className={primary} onClick={() => install(card.offer)}>
              {t.updateNow}
            </button>
            <button type="button" className={button} onClick={close}>
              {t.later}
            </button>
          </div>
        </>
      )}
      {card.state === 'downloading' && (
        <>
          <p>
            {t.downloadingCorner}
            {card.percent !== null && ` ${percentSuffix(card.percent)}`}
          </p>
          <div className="mt-2 h-1 w-full overflow-hidden rounded bg-stone-200 dark:bg-stone-700">
            <div data-testid="update-progress" className="h-full bg-amber-500" style={{ width: barWidth(card.percent) }} />
          </div>
        </>
      )}
      {card.state === 'ready' && (
        <>
          <p className="font-bold text-green-600 dark:text-green-400">{t.readyCorner}</p>
          <p className="mt-1 text-xs">{t.readyCornerNote}</p>
          <div className="mt-3 flex gap-2">
            <button type="button" className={primary} onClick={() => void relaunchApp()}>
              {t.restartNow}
            </button>
            <button type="button" className={button} onClick={close}>
              {t.later}
            </button>
          </div>
        </>
      )}
    </div>
  );
}

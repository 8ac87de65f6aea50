// The program's version and its updates on demand: check, offer, download,
// restart. The state lives in the update card store; this draws it.
import { useEffect } from 'react';
import { useUpdateCard } from '../../state/update/updateCardStore';
import { barWidth, percentSuffix, updateTexts as t } from '../../state/update/updateTexts';
import { isDesktop } from '../../platform/bridge';
import { Card } from '../shared/Card';

const button =
  'rounded-lg px-3 py-1.5 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 disabled:cursor-not-allowed disabled:opacity-40 dark:ring-stone-700 dark:hover:bg-stone-800';
const solidButton =
  'rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-bold text-white hover:bg-indigo-500 disabled:opacity-40';

export function UpdateCard() {
  return (
    <Card heading={t.settingsTitle}>
      {isDesktop() ? (
        <UpdateControls />
      ) : (
        <p className="text-sm text-stone-600 dark:text-stone-400">{t.browserOnly}</p>
      )}
    </Card>
  );
}

function UpdateControls() {
  const { appVersion, phase, offer, percent, error, loadVersion, check, install, relaunch } = useUpdateCard();
  useEffect(() => void loadVersion(), [loadVersion]);
  const busy = phase === 'checking' || phase === 'downloading';

  return (
    <div className="flex flex-col gap-3 text-sm">
      <div className="flex flex-wrap items-center gap-3">
        <p>
          {t.currentVersion}{' '}
          <strong data-testid="app-version" className="font-mono">
            {appVersion ?? t.versionUnknown}
          </strong>
        </p>
        <button type="button" className={button} disabled={busy} onClick={() => void check()}>
          {phase === 'checking' ? t.checking : t.check}
        </button>
      </div>
      {phase === 'latest' && <p className="text-emerald-700 dark:text-emerald-400">{t.latest}</p>}
      {phase === 'offline' && <p className="text-stone-500 dark:text-stone-400">{t.offline}</p>}
      {phase === 'available' && offer !== null && (
        <div className="flex flex-col gap-2 rounded-lg bg-amber-50 px-3 py-2 text-amber-900 dark:bg-amber-950 dark:text-amber-100">
          <p className="font-bold">{t.offer(offer.version)}</p>
          {offer.notes !== '' && <p className="whitespace-pre-line text-xs">{offer.notes}</p>}
          <div>
            <button type="button" className={solidButton} onClick={() => void install()}>
              {t.downloadAndUpdate}
            </button>
          </div>
        </div>
      )}
      {phase === 'downloading' && (
        <div className="flex flex-col gap-1">
          <p>{t.downloadingSettings + percentSuffix(percent)}</p>
          <div className="h-1.5 overflow-hidden rounded-full bg-stone-200 dark:bg-stone-800">
            <div className="h-full bg-indigo-500" style={{ width: barWidth(percent) }} />
          </div>
        </div>
      )}
      {phase === 'ready' && (
        <div className="flex flex-wrap items-center gap-3 rounded-lg bg-emerald-50 px-3 py-2 text-emerald-800 dark:bg-emerald-950 dark:text-emerald-200">
          <p className="flex-1">{t.readySettings}</p>
          <button type="button" className={solidButton} onClick={() => void relaunch()}>
            {t.restartNow}
          </button>
        </div>
      )}
      {phase === 'error' && <p className="text-rose-700 dark:text-rose-400">{error ?? t.downloadFailed}</p>}
      <p className="text-xs leading-relaxed text-stone-500 dark:text-stone-400">{t.offlineNote}</p>
    </div>
  );
}

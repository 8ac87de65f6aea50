// The program's version and its updates. The check itself belongs to the
// updater; until the shell offers one, the card shows the version alone.
import { isDesktop } from '../../platform/bridge';
import { Card } from '../shared/Card';
import { useAppVersion } from './appVersion';

export function UpdateCard() {
  const version = useAppVersion();
  return (
    <Card heading="アプリのアップデート">
      {!isDesktop() ? (
        <p className="text-sm text-stone-600 dark:text-stone-400">アップデート機能はデスクトップアプリ版でのみ利用できます。</p>
      ) : (
        <>
          <p className="text-sm">
            現在のバージョン: <strong data-testid="app-version" className="font-mono">{version ?? '—'}</strong>
          </p>
          <p className="mt-3 text-xs leading-relaxed text-stone-500 dark:text-stone-400">
            アプリは普段オフラインで動作します。アップデートの確認とダウンロードのときだけ インターネット接続が必要です（起動時にも自動で確認し、新版があるときのみお知らせします）。
          </p>
        </>
      )}
    </Card>
  );
}

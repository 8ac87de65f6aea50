// Every text of the two update cards, in one place: the corner card here and
// the settings screen's "アプリのアップデート" card read them.
export const updateTexts = {
  offer: (version: string) => `新しいバージョン v${version} があります`,
  updateNow: '今すぐ更新',
  later: 'あとで',
  downloadingCorner: 'アップデートをダウンロード中…',
  readyCorner: '更新の準備ができました',
  readyCornerNote: '再起動すると新しいバージョンになります。作業中の場合は後で再起動しても構いません。',
  restartNow: '今すぐ再起動',

  settingsTitle: 'アプリのアップデート',
  browserOnly: 'アップデート機能はデスクトップアプリ版でのみ利用できます。',
  currentVersion: '現在のバージョン:',
  versionUnknown: '—',
  check: 'アップデートを確認',
  checking: '確認中…',
  latest: '最新バージョンをご利用中です。',
  offline: 'アップデートを確認できませんでした。インターネット接続をご確認ください （オフラインでもアプリは通常どおり使えます）。',
  downloadAndUpdate: 'ダウンロードして更新',
  downloadingSettings: 'ダウンロード中… ',
  readySettings: '更新の準備ができました。再起動すると新しいバージョンになります。',
  downloadFailed: 'ダウンロード中にエラーが発生しました',
  offlineNote:
    'アプリは普段オフラインで動作します。アップデートの確認とダウンロードのときだけ インターネット接続が必要です（起動時にも自動で確認し、新版があるときのみお知らせします）。',
} as const;

/** "42%" after a label when the percentage is known. */
export const percentSuffix = (percent: number | null) => (percent === null ? '' : `${percent}%`);

/** The progress bar's filled width: the percentage, or 30% while it is unknown. */
export const barWidth = (percent: number | null) => `${percent ?? 30}%`;

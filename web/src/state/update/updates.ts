// The page's update routines: the version query, the check, the install with
// its progress figure, and the restart. Outside the desktop shell the check
// reports itself as unsupported and the version as unknown.
import { invoke, isDesktop, type DownloadEvent } from '../../platform/bridge';

/** 0–100, or null while the download's total size is unknown. */
export type Progress = number | null;

export type UpdateCheckResult =
  | { status: 'unsupported' }
  | { status: 'latest' }
  | { status: 'offline' }
  | { status: 'available'; version: string; notes: string; install: (onProgress: (p: Progress) => void) => Promise<void> };

/**
 * The progress figure after each download event: 0 when a known total
 * starts, then received / total × 100 rounded but never above 99 while bytes
 * arrive, and 100 when the download finishes.
 */
export function progressTracker(): (event: DownloadEvent) => Progress {
  let total: number | null = null;
  let received = 0;
  return (event) => {
    switch (event.event) {
      case 'Started':
        total = event.data.contentLength ?? null;
        return total === null ? null : 0;
      case 'Progress':
        received += event.data.chunkLength;
        return total === null || total <= 0 ? null : Math.min(99, Math.round((received / total) * 100));
      case 'Finished':
        return 100;
    }
  };
}

/** The application version, or null outside the desktop shell or when the query fails. */
export async function getAppVersion(): Promise<string | null> {
  if (!isDesktop()) return null;
  try {
    return await invoke('app.version', {});
  } catch {
    return null;
  }
}

const POLL_MS = 150;
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

async function installOffer(handle: number, onProgress: (p: Progress) => void): Promise<void> {
  const track = progressTracker();
  let settled = false;
  const installed = invoke('updater.downloadAndInstall', { handle }).finally(() => {
    settled = true;
  });
  installed.catch(() => {}); // awaited below; the poll loop must not see it unhandled
  const deliver = async () => {
    for (const event of await invoke('updater.events', { handle })) onProgress(track(event));
  };
  while (!settled) {
    await Promise.race([installed.then(() => {}, () => {}), sleep(POLL_MS)]);
    await deliver();
  }
  await installed;
}

/** Asks the shell's updater for a newer release; never fails. */
export async function checkForUpdate(): Promise<UpdateCheckResult> {
  if (!isDesktop()) return { status: 'unsupported' };
  try {
    const offer = await invoke('updater.check', {});
    if (!offer) return { status: 'latest' };
    return {
      status: 'available',
      version: offer.version,
      notes: offer.body ?? '',
      install: (onProgress) => installOffer(offer.handle, onProgress),
    };
  } catch {
    return { status: 'offline' };
  }
}

/** Restarts the program into the installed version; a failure is not reported. */
export async function relaunchApp(): Promise<void> {
  try {
    await invoke('process.restart', {});
  } catch {
    // nothing to tell the user: the program keeps running as it is
  }
}

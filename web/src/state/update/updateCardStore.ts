// The state of the settings screen's update card: the running version, the
// on-demand check, the offer, the download and its outcome. The corner card
// keeps its own state; nothing here is stored.
import { create } from 'zustand';
import { checkForUpdate, getAppVersion, relaunchApp, type Progress, type UpdateCheckResult } from './updates';
import { updateTexts } from './updateTexts';

export type UpdateCardPhase = 'idle' | 'checking' | 'latest' | 'offline' | 'available' | 'downloading' | 'ready' | 'error';

interface UpdateCardState {
  /** The version text; null until known or when the query failed. */
  appVersion: string | null;
  phase: UpdateCardPhase;
  offer: { version: string; notes: string } | null;
  percent: Progress;
  /** The install failure's message (phase "error"). */
  error: string | null;
  loadVersion: () => Promise<void>;
  /** Runs a check unless one is running or a download is under way. */
  check: () => Promise<void>;
  install: () => Promise<void>;
  relaunch: () => Promise<void>;
}

type Available = Extract<UpdateCheckResult, { status: 'available' }>;
let pending: Available | null = null;

export const useUpdateCard = create<UpdateCardState>((set, get) => ({
  appVersion: null,
  phase: 'idle',
  offer: null,
  percent: null,
  error: null,
  loadVersion: async () => {
    set({ appVersion: await getAppVersion() });
  },
  check: async () => {
    const { phase } = get();
    if (phase === 'checking' || phase === 'downloading') return;
    set({ phase: 'checking', error: null });
    const result = await checkForUpdate();
    if (result.status === 'available') {
      pending = result;
      set({ phase: 'available', offer: { version: result.version, notes: result.notes } });
    } else {
      set({ phase: result.status === 'latest' ? 'latest' : 'offline', offer: null });
    }
  },
  install: async () => {
    const offer = pending;
    if (!offer || get().phase !== 'available') return;
    set({ phase: 'downloading', percent: null, error: null });
    try {
      await offer.install((percent) => set({ percent }));
      set({ phase: 'ready' });
    } catch (err) {
      const message = typeof err === 'string' ? err : err instanceof Error ? err.message : '';
      set({ phase: 'error', error: message || updateTexts.downloadFailed });
    }
  },
  relaunch: () => relaunchApp(),
}));

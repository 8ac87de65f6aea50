// The user dictionary: the appraiser's rewrites of catalogue passages, kept in
// memory and written through to storage. Every change hands the whole map to
// the appraisal state, which recomputes the open chart with it.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { errorMessage } from './errors';
import * as storage from './storage';
import type { StorageBackend, TextMap } from './storageBackend';

export type StoreStatus = 'idle' | 'loading' | 'ready' | 'error';

export interface DictionaryState {
  overrides: TextMap;
  status: StoreStatus;
  error: string | null;
  /** Reads the dictionary once; again only after a failure. */
  load(): Promise<void>;
  saveText(id: string, paragraphs: readonly string[]): Promise<void>;
  resetText(id: string): Promise<void>;
}

export type DictionaryStorage = Pick<StorageBackend, 'getAllTexts' | 'putText' | 'deleteText'>;
export type OverridesHandler = (overrides: TextMap) => void;

const FALLBACK_MESSAGE = '辞書の操作中にエラーが発生しました';

export function createDictionaryStore(
  texts: DictionaryStorage,
  handOver: () => OverridesHandler | undefined = () => undefined,
): StoreApi<DictionaryState> {
  return createStore<DictionaryState>()((set, get) => {
    const publish = (overrides: TextMap) => {
      set({ overrides, error: null });
      handOver()?.(overrides);
    };

    return {
      overrides: {},
      status: 'idle',
      error: null,

      async load() {
        const { status } = get();
        if (status === 'loading' || status === 'ready') return;
        set({ status: 'loading', error: null });
        let overrides: TextMap;
        try {
          overrides = await texts.getAllTexts();
        } catch (err) {
          set({ status: 'error', error: errorMessage(err, FALLBACK_MESSAGE) });
          return;
        }
        set({ overrides, status: 'ready' });
        if (Object.keys(overrides).length > 0) handOver()?.(overrides);
      },

      async saveText(id, paragraphs) {
        const copy = [...paragraphs];
        try {
          await texts.putText(id, copy);
        } catch (err) {
          set({ error: errorMessage(err, FALLBACK_MESSAGE) });
          return;
        }
        publish({ ...get().overrides, [id]: copy });
      },

      async resetText(id) {
        try {
          await texts.deleteText(id);
        } catch (err) {
          set({ error: errorMessage(err, FALLBACK_MESSAGE) });
          return;
        }
        const rest = { ...get().overrides };
        delete rest[id];
        publish(rest);
      },
    };
  });
}

let overridesHandler: OverridesHandler | undefined;

/**
 * Where the page-wide dictionary hands its overrides: the appraisal state's
 * `setTextOverrides`. Set it before the main screen calls `load`.
 */
export function setOverridesHandler(handler: OverridesHandler | undefined): void {
  overridesHandler = handler;
}

export const dictionaryStore = createDictionaryStore(storage, () => overridesHandler);

export function useDictionaryStore<T>(selector: (state: DictionaryState) => T): T {
  return useStore(dictionaryStore, selector);
}

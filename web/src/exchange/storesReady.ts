// Waiting for a store's load, whether this call starts it or one is running.
import type { StoreApi } from 'zustand/vanilla';
import type { StoreStatus } from '../records/dictionaryStore';

interface Loadable {
  status: StoreStatus;
  error: string | null;
  load(): Promise<void>;
}

/** Resolves once the store is ready; rejects with its error when loading fails. */
export async function whenLoaded(store: StoreApi<Loadable>): Promise<void> {
  if (store.getState().status !== 'loading') await store.getState().load();
  if (store.getState().status === 'loading') {
    await new Promise<void>((resolve) => {
      const stop = store.subscribe((s) => {
        if (s.status !== 'loading') {
          stop();
          resolve();
        }
      });
    });
  }
  const { status, error } = store.getState();
  if (status !== 'ready') throw new Error(error ?? '');
}

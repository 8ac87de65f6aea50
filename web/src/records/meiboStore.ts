// The client register: every record in memory, written through to storage on
// each change. Saving completes a record's per-school tag cache; records of
// older versions get theirs in a background upgrade after loading.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { CustomerRecord } from './customer';
import { coreTags, registrySchoolIds, tagsComplete, withCompleteTags, type TagComputer } from './customerRecords';
import { errorMessage } from './errors';
import * as storage from './storage';
import type { StoreStatus } from './dictionaryStore';
import type { StorageBackend } from './storageBackend';

export interface UpgradeProgress {
  done: number;
  total: number;
}

/** What a write of many records achieved: how many were saved, and the error that stopped it. */
export interface ManySaved {
  saved: number;
  error: string | null;
}

export interface MeiboState {
  records: CustomerRecord[];
  status: StoreStatus;
  error: string | null;
  /** Progress of the background tag upgrade; null when it is not running. */
  migrating: UpgradeProgress | null;
  /** Reads the register once (again only after a failure) and starts the tag upgrade. */
  load(): Promise<void>;
  /** Completes the tags, writes the record and puts it in place. Never raises. */
  save(record: CustomerRecord): Promise<void>;
  /**
   * Saves records in chunks, each chunk one write (all of it or none), handing
   * the thread back to the page between slices. Stops at the first failing
   * chunk; what was written stays and is put in place. Never raises.
   */
  saveMany(records: readonly CustomerRecord[], onProgress?: (done: number, total: number) => void): Promise<ManySaved>;
  /** Moves a client to the trash. */
  remove(id: string): Promise<void>;
  /** Brings a client back from the trash into the register. */
  restore(record: CustomerRecord): Promise<void>;
  /** Saves `change` applied to the current version of a record; nothing when the id is gone. */
  update(id: string, change: (record: CustomerRecord) => CustomerRecord): Promise<void>;
}

export type CustomerStorage = Pick<
  StorageBackend,
  'getAllCustomers' | 'putCustomer' | 'putCustomers' | 'deleteCustomer' | 'restoreCustomer'
>;

export interface MeiboOptions {
  schoolIds?: () => readonly string[];
  computeTags?: TagComputer;
  /** Hands the thread back to the page between upgrade slices. */
  yieldToPage?: () => Promise<void>;
}

export const MEIBO_FALLBACK_MESSAGE = '名簿の操作中にエラーが発生しました';
export const UPGRADE_SLICE = 25;
/** Records per write of `saveMany`: one transaction each. */
export const SAVE_CHUNK = 500;
const zeroDelay = (): Promise<void> => new Promise((resolve) => setTimeout(resolve, 0));

export function createMeiboStore(customers: CustomerStorage, options: MeiboOptions = {}): StoreApi<MeiboState> {
  const schoolIds = options.schoolIds ?? registrySchoolIds;
  const computeTags = options.computeTags ?? coreTags;
  const yieldToPage = options.yieldToPage ?? zeroDelay;

  // Ids with a save or delete on its way to storage. The upgrade leaves them
  // alone: its write would land after theirs and undo an edit or bring a
  // deleted client back.
  const writing = new Map<string, number>();
  const begin = (id: string) => writing.set(id, (writing.get(id) ?? 0) + 1);
  const end = (id: string) => {
    const left = (writing.get(id) ?? 1) - 1;
    if (left > 0) writing.set(id, left);
    else writing.delete(id);
  };
  let upgraded = false;
  let upgrading = false;

  return createStore<MeiboState>()((set, get) => {
    const fail = (err: unknown) => set({ error: errorMessage(err, MEIBO_FALLBACK_MESSAGE) });

    const putAllInPlace = (saved: readonly CustomerRecord[]) => {
      if (saved.length === 0) return;
      const byId = new Map(saved.map((r) => [r.id, r]));
      const records = get().records.map((r) => {
        const next = byId.get(r.id);
        if (next === undefined) return r;
        byId.delete(r.id);
        return next;
      });
      set({ records: [...records, ...byId.values()], error: null });
    };

    const putInPlace = (record: CustomerRecord) => {
      const { records } = get();
      const at = records.findIndex((r) => r.id === record.id);
      const next = at < 0 ? [...records, record] : records.with(at, record);
      set({ records: next, error: null });
    };

    // The current version of a record by id, indexed once per version of `records`.
    let index: { of: CustomerRecord[]; byId: Map<string, CustomerRecord> } | undefined;
    const currentRecord = (id: string): CustomerRecord | undefined => {
      const { records } = get();
      if (index?.of !== records) index = { of: records, byId: new Map(records.map((r) => [r.id, r])) };
      return index.byId.get(id);
    };

    async function upgradeTags(): Promise<void> {
      if (upgraded || upgrading) return;
      const ids = schoolIds();
      const pending = get()
        .records.filter((r) => !tagsComplete(r, ids))
        .map((r) => r.id);
      if (pending.length === 0) {
        upgraded = true;
        return;
      }
      upgrading = true;
      const total = pending.length;
      // Each upgraded record, by the version it was computed from: it goes into
      // `records` only where that version is still the one held.
      const written = new Map<string, { from: CustomerRecord; to: CustomerRecord }>();
      set({ migrating: { done: 0, total } });
      try {
        for (let start = 0; start < total; start += UPGRADE_SLICE) {
          // The current versions, read just before computing and writing: gone,
          // being written by the user, or already complete means nothing to do.
          const current: CustomerRecord[] = [];
          for (const id of pending.slice(start, start + UPGRADE_SLICE)) {
            const record = currentRecord(id);
            if (record && !writing.has(id) && !tagsComplete(record, ids)) current.push(record);
          }
          // One write for the slice: the object store opens a connection per
          // operation and SQLite syncs the disk per statement.
          const upgradedSlice = withCompleteTags(current, ids, computeTags);
          if (upgradedSlice.length > 0) await customers.putCustomers(upgradedSlice);
          upgradedSlice.forEach((to, i) => written.set(to.id, { from: current[i]!, to }));
          const done = Math.min(start + UPGRADE_SLICE, total);
          if (done < total) {
            set({ migrating: { done, total } });
            await yieldToPage();
          }
        }
        upgraded = true;
      } catch (err) {
        console.warn('[meibo] タグ移行が中断されました:', errorMessage(err, MEIBO_FALLBACK_MESSAGE));
      } finally {
        upgrading = false;
        const records = get().records.map((r) => {
          const w = written.get(r.id);
          return w && w.from === r ? w.to : r;
        });
        set({ records, migrating: null });
      }
    }

    return {
      records: [],
      status: 'idle',
      error: null,
      migrating: null,

      async load() {
        const { status } = get();
        if (status === 'loading' || status === 'ready') return;
        set({ status: 'loading', error: null });
        let records: CustomerRecord[];
        try {
          records = await customers.getAllCustomers();
        } catch (err) {
          set({ status: 'error', error: errorMessage(err, MEIBO_FALLBACK_MESSAGE) });
          return;
        }
        set({ records, status: 'ready' });
        void upgradeTags();
      },

      async save(record) {
        begin(record.id);
        try {
          const [complete] = withCompleteTags([record], schoolIds(), computeTags) as [CustomerRecord];
          await customers.putCustomer(complete);
          putInPlace(complete);
        } catch (err) {
          fail(err);
        } finally {
          end(record.id);
        }
      },

      async saveMany(records, onProgress) {
        const ids = schoolIds();
        const total = records.length;
        const saved: CustomerRecord[] = [];
        let error: string | null = null;
        records.forEach((r) => begin(r.id));
        try {
          for (let start = 0; start < total; start += SAVE_CHUNK) {
            const stop = Math.min(start + SAVE_CHUNK, total);
            const chunk: CustomerRecord[] = [];
            for (let slice = start; slice < stop; slice += UPGRADE_SLICE) {
              chunk.push(...withCompleteTags(records.slice(slice, Math.min(slice + UPGRADE_SLICE, stop)), ids, computeTags));
              await yieldToPage();
            }
            await customers.putCustomers(chunk);
            saved.push(...chunk);
            onProgress?.(saved.length, total);
          }
        } catch (err) {
          error = errorMessage(err, MEIBO_FALLBACK_MESSAGE);
        } finally {
          records.forEach((r) => end(r.id));
        }
        putAllInPlace(saved);
        if (error !== null) set({ error });
        return { saved: saved.length, error };
      },

      async remove(id) {
        begin(id);
        try {
          await customers.deleteCustomer(id);
          set({ records: get().records.filter((r) => r.id !== id), error: null });
        } catch (err) {
          fail(err);
        } finally {
          end(id);
        }
      },

      async restore(record) {
        begin(record.id);
        try {
          await customers.restoreCustomer(record.id);
          putInPlace(record);
        } catch (err) {
          fail(err);
        } finally {
          end(record.id);
        }
      },

      async update(id, change) {
        const current = customerById(get().records, id);
        if (current) await get().save(change(current));
      },
    };
  });
}

/** The page-wide register. */
export const meiboStore = createMeiboStore(storage);

export function useMeibo<T>(selector: (state: MeiboState) => T): T {
  return useStore(meiboStore, selector);
}

/** The record of an id, or undefined (also for no id). */
export const customerById = (records: readonly CustomerRecord[], id: string | null): CustomerRecord | undefined =>
  id === null ? undefined : records.find((r) => r.id === id);

// The in-page object store: used outside the desktop shell, as the fallback
// when SQLite cannot be prepared, and as the source of the one-time copy.
// Every operation opens its own connection and closes it when its single
// transaction ends.
import type { CustomerRecord } from './customer';
import { now } from '../platform/clock';
import { TRASH_MS, type StorageBackend, type TextMap, type TrashedCustomer } from './storageBackend';

/** A client as the object store holds it: with its deletion instant while in the trash. */
type StoredCustomer = CustomerRecord & { deletedAt?: number };

function withoutDeletion({ deletedAt: _, ...record }: StoredCustomer): CustomerRecord {
  return record;
}

const DB_NAME = 'hoshido';
const DB_VERSION = 2;
const CUSTOMERS = 'customers';
const TEXTS = 'custom_texts';

interface StoredText {
  id: string;
  paragraphs: string[];
}

/** True when the page offers an object store at all. */
export function hasObjectStore(): boolean {
  return typeof globalThis.indexedDB !== 'undefined';
}

function failure(error: DOMException | null | undefined, fallback: string): Error {
  return error ?? new Error(fallback);
}

function openObjectStore(): Promise<IDBDatabase> {
  if (!hasObjectStore()) {
    return Promise.reject(new Error('IndexedDB はこの環境では利用できません（ブラウザで実行してください）'));
  }
  return new Promise((resolve, reject) => {
    let request: IDBOpenDBRequest;
    try {
      request = globalThis.indexedDB.open(DB_NAME, DB_VERSION);
    } catch (err) {
      reject(err instanceof Error ? err : new Error('IndexedDB を開けませんでした'));
      return;
    }
    request.onupgradeneeded = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains(CUSTOMERS)) {
        const customers = db.createObjectStore(CUSTOMERS, { keyPath: 'id' });
        customers.createIndex('createdAt', 'createdAt', { unique: false });
        customers.createIndex('nikkan', 'nikkan', { unique: false });
      }
      if (!db.objectStoreNames.contains(TEXTS)) {
        db.createObjectStore(TEXTS, { keyPath: 'id' });
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(failure(request.error, 'IndexedDB を開けませんでした'));
  });
}

/**
 * Runs one transaction on one store. `run` issues the requests and returns a
 * getter for the result, read once the transaction has completed.
 */
async function withStore<T>(
  storeName: string,
  mode: IDBTransactionMode,
  fallback: string,
  run: (store: IDBObjectStore) => () => T,
): Promise<T> {
  const db = await openObjectStore();
  return new Promise<T>((resolve, reject) => {
    let tx: IDBTransaction | undefined;
    let result: () => T;
    try {
      tx = db.transaction(storeName, mode);
      result = run(tx.objectStore(storeName));
    } catch (err) {
      // A request that could not be made takes the ones made before it back.
      try {
        tx?.abort();
      } catch {
        // the transaction has already finished
      }
      db.close();
      reject(err instanceof Error ? err : new Error(fallback));
      return;
    }
    let requestError: DOMException | null = null;
    tx.addEventListener(
      'error',
      (event) => {
        const target = event.target as IDBRequest | null;
        requestError ??= target && 'error' in target ? target.error : null;
      },
      { once: true },
    );
    tx.oncomplete = () => {
      db.close();
      resolve(result());
    };
    tx.onabort = () => {
      db.close();
      reject(failure(tx.error ?? requestError, fallback));
    };
  });
}

export const objectStoreBackend: StorageBackend = {
  getAllCustomers() {
    return withStore(CUSTOMERS, 'readonly', '読み込みに失敗しました', (store) => {
      const request = store.getAll();
      return () => (request.result as StoredCustomer[]).filter((r) => r.deletedAt === undefined);
    });
  },

  getTrashedCustomers() {
    return withStore(CUSTOMERS, 'readwrite', '読み込みに失敗しました', (store) => {
      const request = store.getAll();
      const trashed: TrashedCustomer[] = [];
      request.onsuccess = () => {
        const oldest = now() - TRASH_MS;
        for (const r of request.result as StoredCustomer[]) {
          if (r.deletedAt === undefined) continue;
          if (r.deletedAt < oldest) store.delete(r.id);
          else trashed.push({ record: withoutDeletion(r), deletedAt: r.deletedAt });
        }
      };
      return () => trashed.sort((a, b) => b.deletedAt - a.deletedAt);
    });
  },

  restoreCustomer(id) {
    return withStore(CUSTOMERS, 'readwrite', '保存に失敗しました', (store) => {
      const request = store.get(id);
      request.onsuccess = () => {
        const stored = request.result as StoredCustomer | undefined;
        if (stored !== undefined) store.put(withoutDeletion(stored));
      };
      return () => undefined;
    });
  },

  putCustomer(record) {
    return withStore(CUSTOMERS, 'readwrite', '保存に失敗しました', (store) => {
      store.put(record);
      return () => undefined;
    });
  },

  putCustomers(records) {
    return withStore(CUSTOMERS, 'readwrite', '保存に失敗しました', (store) => {
      for (const record of records) store.put(record);
      return () => undefined;
    });
  },

  deleteCustomer(id) {
    return withStore(CUSTOMERS, 'readwrite', '削除に失敗しました', (store) => {
      const request = store.get(id);
      request.onsuccess = () => {
        const stored = request.result as StoredCustomer | undefined;
        if (stored !== undefined && stored.deletedAt === undefined) store.put({ ...stored, deletedAt: now() });
      };
      return () => undefined;
    });
  },

  getAllTexts() {
    return withStore(TEXTS, 'readonly', '辞書の読み込みに失敗しました', (store) => {
      const request = store.getAll();
      return () => {
        const map: TextMap = {};
        for (const entry of request.result as StoredText[]) map[entry.id] = entry.paragraphs;
        return map;
      };
    });
  },

  putText(id, paragraphs) {
    return withStore(TEXTS, 'readwrite', '辞書の保存に失敗しました', (store) => {
      const entry: StoredText = { id, paragraphs: [...paragraphs] };
      store.put(entry);
      return () => undefined;
    });
  },

  deleteText(id) {
    return withStore(TEXTS, 'readwrite', '辞書の削除に失敗しました', (store) => {
      store.delete(id);
      return () => undefined;
    });
  },
};

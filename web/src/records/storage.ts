// The page-wide storage operations. The backend is chosen once per page:
// SQLite inside the desktop shell, the in-page object store in a browser or
// when the database cannot be prepared.
import { isDesktop } from '../platform/bridge';
import type { CustomerRecord } from './customer';
import { objectStoreBackend } from './objectStoreBackend';
import { openDatabase, sqliteBackend } from './sqliteBackend';
import type { StorageBackend, TextMap } from './storageBackend';

export type { StorageBackend, TextMap } from './storageBackend';

async function chooseBackend(): Promise<StorageBackend> {
  if (!isDesktop()) return objectStoreBackend;
  try {
    await openDatabase();
    await sqliteBackend.getAllCustomers();
    return sqliteBackend;
  } catch (err) {
    console.warn('[storage] SQLite の初期化に失敗したため IndexedDB へフォールバックします:', err);
    return objectStoreBackend;
  }
}

let chosen: Promise<StorageBackend> | undefined;

/** The backend for the life of the page; every caller awaits the same choice. */
export function storageBackend(): Promise<StorageBackend> {
  chosen ??= chooseBackend();
  return chosen;
}

export async function getAllCustomers(): Promise<CustomerRecord[]> {
  return (await storageBackend()).getAllCustomers();
}

export async function putCustomer(record: CustomerRecord): Promise<void> {
  return (await storageBackend()).putCustomer(record);
}

export async function putCustomers(records: readonly CustomerRecord[]): Promise<void> {
  return (await storageBackend()).putCustomers(records);
}

export async function deleteCustomer(id: string): Promise<void> {
  return (await storageBackend()).deleteCustomer(id);
}

export async function getAllTexts(): Promise<TextMap> {
  return (await storageBackend()).getAllTexts();
}

export async function putText(id: string, paragraphs: readonly string[]): Promise<void> {
  return (await storageBackend()).putText(id, paragraphs);
}

export async function deleteText(id: string): Promise<void> {
  return (await storageBackend()).deleteText(id);
}

// The page-wide storage operations. The backend is chosen once per page:
// SQLite inside the desktop shell, the in-page object store in a browser.
// Inside the shell a database that cannot be prepared is never swapped for
// the object store, whose clients would vanish once the file works again:
// the register's first read reports the failure, and every later operation
// opens the database afresh (the host keeps a damaged file aside and starts
// a new one, into which a backup can be restored).
import { isDesktop } from '../platform/bridge';
import type { CustomerRecord } from './customer';
import { objectStoreBackend } from './objectStoreBackend';
import { openDatabase, sqliteBackend } from './sqliteBackend';
import { trackWrite } from './pendingWrites';
import type { StorageBackend, TextMap, TrashedCustomer } from './storageBackend';

export type { StorageBackend, TextMap, TrashedCustomer } from './storageBackend';

// The choice reads the whole register to know that SQLite works; the first
// load takes that reading rather than reading the register a second time,
// unless a client has been written or deleted since.
let probed: CustomerRecord[] | undefined;
// Why the database could not be prepared, until the register's read reports it.
let openFailure: unknown;

async function chooseBackend(): Promise<StorageBackend> {
  if (!isDesktop()) return objectStoreBackend;
  try {
    await openDatabase();
    probed = await sqliteBackend.getAllCustomers();
  } catch (err) {
    console.warn('[storage] SQLite の初期化に失敗しました:', err);
    openFailure = err;
  }
  return sqliteBackend;
}

let chosen: Promise<StorageBackend> | undefined;

/**
 * Opens and prepares the database ahead of the register's first read: a
 * handful of round trips through the shell, done while the page starts
 * rather than behind the first screen's work. A failure here is retried by
 * the backend choice.
 */
export function prepareStorage(): void {
  if (isDesktop()) openDatabase().catch(() => undefined);
}

/** The backend for the life of the page; every caller awaits the same choice. */
export function storageBackend(): Promise<StorageBackend> {
  chosen ??= chooseBackend();
  return chosen;
}

export async function getAllCustomers(): Promise<CustomerRecord[]> {
  const backend = await storageBackend();
  if (openFailure !== undefined) {
    const failure = openFailure;
    openFailure = undefined;
    throw failure;
  }
  const reading = probed;
  probed = undefined;
  return reading ?? backend.getAllCustomers();
}

/** A write to the register: the choice's reading no longer holds once one begins. */
function customerWrite(write: (backend: StorageBackend) => Promise<void>): Promise<void> {
  return trackWrite(
    (async () => {
      const backend = await storageBackend();
      probed = undefined;
      return write(backend);
    })(),
  );
}

export const putCustomer = (record: CustomerRecord): Promise<void> => customerWrite((b) => b.putCustomer(record));

export const putCustomers = (records: readonly CustomerRecord[]): Promise<void> =>
  customerWrite((b) => b.putCustomers(records));

export const deleteCustomer = (id: string): Promise<void> => customerWrite((b) => b.deleteCustomer(id));

export const restoreCustomer = (id: string): Promise<void> => customerWrite((b) => b.restoreCustomer(id));

export async function getTrashedCustomers(): Promise<TrashedCustomer[]> {
  return (await storageBackend()).getTrashedCustomers();
}

export async function getAllTexts(): Promise<TextMap> {
  return (await storageBackend()).getAllTexts();
}

export const putText = (id: string, paragraphs: readonly string[]): Promise<void> =>
  trackWrite(storageBackend().then((b) => b.putText(id, paragraphs)));

export const deleteText = (id: string): Promise<void> => trackWrite(storageBackend().then((b) => b.deleteText(id)));

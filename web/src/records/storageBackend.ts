import type { CustomerRecord } from './customer';

/** A deleted client, kept for `TRASH_DAYS` days from its deletion. */
export interface TrashedCustomer {
  record: CustomerRecord;
  /** Deletion instant, milliseconds since the Unix epoch. */
  deletedAt: number;
}

/** Days a deleted client can be brought back before it is removed for good. */
export const TRASH_DAYS = 30;
export const TRASH_MS = TRASH_DAYS * 24 * 60 * 60 * 1000;

/** The user dictionary: passage id → paragraphs. */
export type TextMap = Record<string, string[]>;

/** What both backends offer; every operation rejects with an Error carrying a message. */
export interface StorageBackend {
  getAllCustomers(): Promise<CustomerRecord[]>;
  /** Inserts the record or replaces the stored one with the same id. */
  putCustomer(record: CustomerRecord): Promise<void>;
  /** Puts several records in one write: all of them or, on a failure, none. */
  putCustomers(records: readonly CustomerRecord[]): Promise<void>;
  /** Moves the client to the trash; deleting a missing id is no error. */
  deleteCustomer(id: string): Promise<void>;
  /** The clients in the trash, last deleted first; those deleted longer than `TRASH_DAYS` ago are removed for good. */
  getTrashedCustomers(): Promise<TrashedCustomer[]>;
  /** Brings a client back from the trash. */
  restoreCustomer(id: string): Promise<void>;
  getAllTexts(): Promise<TextMap>;
  putText(id: string, paragraphs: readonly string[]): Promise<void>;
  deleteText(id: string): Promise<void>;
}

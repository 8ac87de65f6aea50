import type { CustomerRecord } from './customer';

/** The user dictionary: passage id → paragraphs. */
export type TextMap = Record<string, string[]>;

/** What both backends offer; every operation rejects with an Error carrying a message. */
export interface StorageBackend {
  getAllCustomers(): Promise<CustomerRecord[]>;
  /** Inserts the record or replaces the stored one with the same id. */
  putCustomer(record: CustomerRecord): Promise<void>;
  /** Puts several records in one write: all of them or, on a failure, none. */
  putCustomers(records: readonly CustomerRecord[]): Promise<void>;
  /** Deleting a missing id is no error. */
  deleteCustomer(id: string): Promise<void>;
  getAllTexts(): Promise<TextMap>;
  putText(id: string, paragraphs: readonly string[]): Promise<void>;
  deleteText(id: string): Promise<void>;
}

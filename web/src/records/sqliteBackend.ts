// The SQLite backend: the database `hoshido.db` reached through the shell's SQL
// facility. The connection is prepared once per page (schema, column
// upgrades, one-time copy from the object store) and shared by every caller.
import { now } from '../platform/clock';
import { CUSTOMER_COLUMNS, customerToRow, readStringList, rowToCustomer } from './customerRow';
import { hasObjectStore, objectStoreBackend } from './objectStoreBackend';
import { executeBatch, sqlExecute, sqlLoad, sqlSelect } from '../platform/sql';
import { TRASH_MS, type StorageBackend, type TextMap } from './storageBackend';

export const CONNECTION_NAME = 'sqlite:hoshido.db';
export const MIGRATION_FLAG_KEY = 'indexeddb_migrated_v1';

const SCHEMA = [
  `CREATE TABLE IF NOT EXISTS customers (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    birthday TEXT NOT NULL,
    birthtime TEXT,
    gender TEXT NOT NULL CHECK (gender IN ('male', 'female')),
    created_at INTEGER NOT NULL,
    nikkan TEXT NOT NULL,
    kakuryoku TEXT NOT NULL DEFAULT '[]',
    kantei_dates TEXT NOT NULL DEFAULT '[]',
    memo TEXT NOT NULL DEFAULT '',
    cached_tags TEXT NOT NULL DEFAULT '{}',
    interp_overrides TEXT NOT NULL DEFAULT '{}'
  )`,
  'CREATE INDEX IF NOT EXISTS idx_customers_created_at ON customers(created_at DESC)',
  'CREATE INDEX IF NOT EXISTS idx_customers_nikkan ON customers(nikkan)',
  `CREATE TABLE IF NOT EXISTS custom_texts (
    id TEXT PRIMARY KEY,
    paragraphs TEXT NOT NULL DEFAULT '[]'
  )`,
  `CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
  )`,
];

// Columns added after the first release; on a current database these fail and are ignored.
const COLUMN_UPGRADES = [
  "ALTER TABLE customers ADD COLUMN cached_tags TEXT NOT NULL DEFAULT '{}'",
  "ALTER TABLE customers ADD COLUMN interp_overrides TEXT NOT NULL DEFAULT '{}'",
  // Deletion instant of a client in the trash; NULL for every client in the register.
  'ALTER TABLE customers ADD COLUMN deleted_at INTEGER',
];

const PLACEHOLDERS = CUSTOMER_COLUMNS.map((_, i) => `$${i + 1}`).join(', ');
// Putting a client that is in the trash brings it back.
const UPDATES = [...CUSTOMER_COLUMNS.slice(1).map((column) => `${column} = excluded.${column}`), 'deleted_at = NULL'].join(', ');

const SQL = {
  selectCustomers: `SELECT ${CUSTOMER_COLUMNS.join(', ')} FROM customers WHERE deleted_at IS NULL ORDER BY created_at DESC`,
  selectTrash: `SELECT ${CUSTOMER_COLUMNS.join(', ')}, deleted_at FROM customers WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC`,
  trashCustomer: 'UPDATE customers SET deleted_at = $2 WHERE id = $1 AND deleted_at IS NULL',
  restoreCustomer: 'UPDATE customers SET deleted_at = NULL WHERE id = $1',
  purgeTrash: 'DELETE FROM customers WHERE deleted_at IS NOT NULL AND deleted_at < $1',
  upsertCustomer: `INSERT INTO customers (${CUSTOMER_COLUMNS.join(', ')}) VALUES (${PLACEHOLDERS})
    ON CONFLICT(id) DO UPDATE SET ${UPDATES}`,
  copyCustomer: `INSERT OR IGNORE INTO customers (${CUSTOMER_COLUMNS.join(', ')}) VALUES (${PLACEHOLDERS})`,
  selectTexts: 'SELECT id, paragraphs FROM custom_texts',
  upsertText: `INSERT INTO custom_texts (id, paragraphs) VALUES ($1, $2)
    ON CONFLICT(id) DO UPDATE SET paragraphs = excluded.paragraphs`,
  copyText: 'INSERT OR IGNORE INTO custom_texts (id, paragraphs) VALUES ($1, $2)',
  deleteText: 'DELETE FROM custom_texts WHERE id = $1',
  readMeta: 'SELECT value FROM meta WHERE key = $1',
  writeMeta: `INSERT INTO meta (key, value) VALUES ($1, $2)
    ON CONFLICT(key) DO UPDATE SET value = excluded.value`,
} as const;

async function copyFromObjectStore(db: string): Promise<{ customers: number; texts: number }> {
  const copied = { customers: 0, texts: 0 };
  try {
    for (const record of await objectStoreBackend.getAllCustomers()) {
      await sqlExecute(db, SQL.copyCustomer, customerToRow(record));
      copied.customers += 1;
    }
    const texts = await objectStoreBackend.getAllTexts();
    for (const [id, paragraphs] of Object.entries(texts)) {
      await sqlExecute(db, SQL.copyText, [id, JSON.stringify(paragraphs)]);
      copied.texts += 1;
    }
  } catch {
    // The first failure ends the copy; what was copied stays and the flag still records it.
  }
  return copied;
}

/** Copies the object store's data into SQLite once per database. */
async function migrateOnce(db: string): Promise<void> {
  const flag = await sqlSelect(db, SQL.readMeta, [MIGRATION_FLAG_KEY]);
  if (flag.length > 0) return;
  if (!hasObjectStore()) {
    await sqlExecute(db, SQL.writeMeta, [MIGRATION_FLAG_KEY, 'skipped-no-indexeddb']);
    return;
  }
  const copied = await copyFromObjectStore(db);
  const value = `done:${new Date(now()).toISOString()}:customers=${copied.customers}:texts=${copied.texts}`;
  await sqlExecute(db, SQL.writeMeta, [MIGRATION_FLAG_KEY, value]);
}

async function prepareDatabase(): Promise<string> {
  const db = await sqlLoad(CONNECTION_NAME);
  for (const statement of SCHEMA) await sqlExecute(db, statement);
  for (const statement of COLUMN_UPGRADES) {
    try {
      await sqlExecute(db, statement);
    } catch {
      // The column exists already.
    }
  }
  await migrateOnce(db);
  await sqlExecute(db, SQL.purgeTrash, [now() - TRASH_MS]);
  return db;
}

let opening: Promise<string> | undefined;

/**
 * The prepared connection's handle. Concurrent callers share one preparation;
 * a failed one is forgotten so that the next call starts afresh.
 */
export function openDatabase(): Promise<string> {
  if (!opening) {
    const attempt = prepareDatabase();
    opening = attempt;
    attempt.catch(() => {
      if (opening === attempt) opening = undefined;
    });
  }
  return opening;
}

export const sqliteBackend: StorageBackend = {
  async getAllCustomers() {
    const rows = await sqlSelect(await openDatabase(), SQL.selectCustomers);
    return rows.map(rowToCustomer);
  },

  async putCustomer(record) {
    await sqlExecute(await openDatabase(), SQL.upsertCustomer, customerToRow(record));
  },

  // One batch: one transaction, all of it or none, one sync to disk.
  async putCustomers(records) {
    if (records.length === 0) return;
    await executeBatch(
      await openDatabase(),
      records.map((record) => ({ query: SQL.upsertCustomer, values: customerToRow(record) })),
    );
  },

  async deleteCustomer(id) {
    await sqlExecute(await openDatabase(), SQL.trashCustomer, [id, now()]);
  },

  async getTrashedCustomers() {
    const db = await openDatabase();
    await sqlExecute(db, SQL.purgeTrash, [now() - TRASH_MS]);
    const rows = await sqlSelect(db, SQL.selectTrash);
    return rows.map((row) => ({ record: rowToCustomer(row), deletedAt: Number(row['deleted_at']) }));
  },

  async restoreCustomer(id) {
    await sqlExecute(await openDatabase(), SQL.restoreCustomer, [id]);
  },

  async getAllTexts() {
    const rows = await sqlSelect(await openDatabase(), SQL.selectTexts);
    const map: TextMap = {};
    for (const row of rows) {
      const id = row['id'];
      if (typeof id === 'string') map[id] = readStringList(row['paragraphs']);
    }
    return map;
  },

  async putText(id, paragraphs) {
    await sqlExecute(await openDatabase(), SQL.upsertText, [id, JSON.stringify(paragraphs)]);
  },

  async deleteText(id) {
    await sqlExecute(await openDatabase(), SQL.deleteText, [id]);
  },
};

// The desktop shell's SQL facility: load a connection, execute a statement,
// select rows. Values are always bound to positional placeholders ($1, $2, …).
import {
  invoke,
  type BridgeCommand,
  type BridgeCommands,
  type SqlBatchStatement,
  type SqlRow,
  type SqlValue,
} from './bridge';

export type { SqlBatchStatement, SqlRow, SqlValue } from './bridge';

// The bridge rejects with a bare string; storage callers get an Error with that message.
async function call<C extends BridgeCommand>(name: C, args: BridgeCommands[C]['args']): Promise<BridgeCommands[C]['result']> {
  try {
    return await invoke(name, args);
  } catch (err) {
    throw err instanceof Error ? err : new Error(String(err));
  }
}

/** Opens the named connection; resolves with the handle to pass as `db`. */
export function sqlLoad(name: string): Promise<string> {
  return call('sql.load', { db: name });
}

export async function sqlExecute(db: string, query: string, values: SqlValue[] = []): Promise<void> {
  await call('sql.execute', { db, query, values });
}

export async function sqlSelect(db: string, query: string, values: SqlValue[] = []): Promise<SqlRow[]> {
  const rows = await call('sql.select', { db, query, values });
  return Array.isArray(rows) ? rows : [];
}

/**
 * Runs the statements in one transaction on the host: either all are stored or
 * none is, and no transaction stays open. Answers [rows affected, last insert id]
 * per statement.
 */
export function executeBatch(db: string, statements: SqlBatchStatement[]): Promise<[number, number][]> {
  return call('sql.batch', { db, statements });
}

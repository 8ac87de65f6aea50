// The desktop shell's SQL facility: load a connection, execute a statement,
// select rows. Values are always bound to positional placeholders ($1, $2, …).
import { invoke } from '../app/bridge';

export type SqlValue = string | number | null;
export type SqlRow = Record<string, unknown>;

interface SqlCommands {
  'sql.load': { args: { db: string }; result: string };
  'sql.execute': { args: { db: string; query: string; values: SqlValue[] }; result: unknown };
  'sql.select': { args: { db: string; query: string; values: SqlValue[] }; result: SqlRow[] };
}

// The one place the SQL commands are typed against the bridge.
const callSql = invoke as unknown as <C extends keyof SqlCommands>(
  name: C,
  args: SqlCommands[C]['args'],
) => Promise<SqlCommands[C]['result']>;

// The bridge rejects with a bare string; storage callers get an Error with that message.
async function call<C extends keyof SqlCommands>(
  name: C,
  args: SqlCommands[C]['args'],
): Promise<SqlCommands[C]['result']> {
  try {
    return await callSql(name, args);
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

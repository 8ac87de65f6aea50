// A stand-in for the desktop bridge whose SQL facility runs real SQLite
// (sql.js). Like the shell it binds `$1`, `$2`, … from the values list, returns
// rows as column → value maps and rejects with one message string.
import initSqlJs, { type Database, type SqlJsStatic } from 'sql.js';

let engine: Promise<SqlJsStatic> | undefined;

export async function newSqliteDatabase(): Promise<Database> {
  engine ??= initSqlJs();
  return new (await engine).Database();
}

export interface BridgeCall {
  name: string;
  args: Record<string, unknown>;
}

export interface SqlBridge {
  invoke(name: string, args: unknown): Promise<unknown>;
  /** Every call in order, SQL or not. */
  calls: BridgeCall[];
  /** Return a message to reject a call with it instead of running it. */
  fail?: ((call: BridgeCall) => string | undefined) | undefined;
}

function run(db: Database, query: string, values: unknown[], wantRows: boolean): Record<string, unknown>[] {
  const highest = Math.max(0, ...[...query.matchAll(/\$(\d+)/g)].map((m) => Number(m[1])));
  if (highest !== values.length) {
    throw new Error(`placeholders ($1…$${highest}) do not match ${values.length} values`);
  }
  // SQLite numbers `?NNN` parameters; sql.js binds an array to 1, 2, … in order.
  const statement = db.prepare(query.replace(/\$(\d+)/g, '?$1'));
  try {
    statement.bind(values as (string | number | null)[]);
    const rows: Record<string, unknown>[] = [];
    while (statement.step()) if (wantRows) rows.push(statement.getAsObject());
    return rows;
  } finally {
    statement.free();
  }
}

// Like the host: one transaction, all or nothing, "statement N: " before the failure.
function runBatch(db: Database, statements: { query: string; values?: unknown[] }[]): [number, number][] {
  db.exec('BEGIN IMMEDIATE');
  const answers: [number, number][] = [];
  try {
    statements.forEach((statement, index) => {
      try {
        run(db, statement.query, statement.values ?? [], false);
      } catch (err) {
        throw new Error(`statement ${index + 1}: ${err instanceof Error ? err.message : String(err)}`, { cause: err });
      }
      answers.push([db.getRowsModified(), 0]);
    });
    db.exec('COMMIT');
    return answers;
  } catch (err) {
    db.exec('ROLLBACK');
    throw err;
  }
}

/** A bridge over `db`; `sql.load` of any name hands out a handle to it. */
export function sqlBridge(db: Database): SqlBridge {
  const handle = 'sqlite:hoshido.db#1';
  const bridge: SqlBridge = {
    calls: [],
    async invoke(name, rawArgs) {
      const args = rawArgs as Record<string, unknown>;
      const call = { name, args };
      bridge.calls.push(call);
      const failure = bridge.fail?.(call);
      if (failure !== undefined) throw failure;
      try {
        switch (name) {
          case 'sql.load':
            return handle;
          case 'sql.execute':
          case 'sql.select': {
            if (args['db'] !== handle) throw new Error(`unknown connection ${String(args['db'])}`);
            const rows = run(db, args['query'] as string, args['values'] as unknown[], name === 'sql.select');
            return name === 'sql.select' ? rows : [db.getRowsModified(), 0];
          }
          case 'sql.batch': {
            if (args['db'] !== handle) throw new Error(`unknown connection ${String(args['db'])}`);
            return runBatch(db, args['statements'] as { query: string; values?: unknown[] }[]);
          }
          default:
            throw new Error(`command ${name} not found`);
        }
      } catch (err) {
        throw err instanceof Error ? err.message : String(err);
      }
    },
  };
  return bridge;
}

/** Statements the page sent, with their values. */
export function sqlStatements(bridge: SqlBridge): { query: string; values: unknown[] }[] {
  return bridge.calls
    .filter((c) => c.name === 'sql.execute' || c.name === 'sql.select')
    .map((c) => ({ query: c.args['query'] as string, values: c.args['values'] as unknown[] }));
}

/** Runs a query directly on the database (for setting up and checking). */
export function rows(
  db: Database,
  query: string,
  values: (string | number | null)[] = [],
): Record<string, unknown>[] {
  const statement = db.prepare(query);
  try {
    statement.bind(values);
    const result: Record<string, unknown>[] = [];
    while (statement.step()) result.push(statement.getAsObject());
    return result;
  } finally {
    statement.free();
  }
}

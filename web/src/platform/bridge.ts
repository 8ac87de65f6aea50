// The desktop bridge. Inside the desktop shell the host installs one object on
// the page's global object; its presence is the desktop test everywhere.
// Every call resolves with the result or rejects with exactly one string.

type NoArgs = Record<string, never>;

/** A value bound to a positional placeholder ($1, $2, …); booleans bind as 1 and 0. */
export type SqlValue = string | number | boolean | null;
/** One row: column name → value (TEXT as text, INTEGER and REAL as numbers, BLOB as bytes). */
export type SqlRow = Record<string, string | number | null | number[]>;
interface SqlStatementArgs {
  /** The handle `sql.load` answered with. */
  db: string;
  query: string;
  values: SqlValue[];
}

/** One statement of a batch; `values` bind to $1, $2, … as in `sql.execute`. */
export interface SqlBatchStatement {
  query: string;
  values?: SqlValue[];
}

export interface FileFilter {
  name: string;
  /** Without the dot. */
  extensions: string[];
}

export interface SaveDialogOptions {
  /** The suggested file name (a folder may precede it). */
  defaultPath?: string;
  filters?: FileFilter[];
}

/** A newer release the updater found; `handle` names it in later calls. */
export interface UpdateOffer {
  version: string;
  /** The release notes, null when the manifest has none. */
  body: string | null;
  handle: number;
}

/** One event of a download, in the order the host emitted it. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** Host commands and shell facilities, with their argument and result types. */
/** How one print ended; "busy" when another print was still running. */
export type PrintOutcome = 'finished' | 'failed' | 'cancelled' | 'busy';

export interface BridgeCommands {
  /** The decrypted text of resources/texts.enc. */
  load_text_vault: { args: NoArgs; result: string };
  /** Creates or overwrites `path` with the UTF-8 bytes of `contents`. */
  save_text_file: { args: { path: string; contents: string }; result: null };
  /** Opens "sqlite:hoshido.db" in the configuration folder; answers the handle. */
  'sql.load': { args: { db: string }; result: string };
  /** Answers [rows affected, last insert id]. */
  'sql.execute': { args: SqlStatementArgs; result: [number, number] };
  'sql.select': { args: SqlStatementArgs; result: SqlRow[] };
  /**
   * Runs the statements in one transaction: all are stored or none. Answers
   * [rows affected, last insert id] per statement; rejects with "statement N: "
   * and the first failure's message (N counts from 1).
   */
  'sql.batch': { args: { db: string; statements: SqlBatchStatement[] }; result: [number, number][] };
  /** Closes one connection, or every one without `db`; true when one was open. */
  'sql.close': { args: { db?: string }; result: boolean };
  /** The chosen absolute path, or null when the user cancelled. */
  'dialog.save': { args: { options: SaveDialogOptions }; result: string | null };
  'window.setTitle': { args: { label: 'main'; value: string }; result: null };
  'app.version': { args: NoArgs; result: string };
  'app.name': { args: NoArgs; result: string };
  'app.identifier': { args: NoArgs; result: string };
  /** Prints through the system print dialog; answers once the print has ended (busy while another runs). */
  'webview.print': { args: NoArgs; result: PrintOutcome };
  /** Null when the manifest's version is not newer than the running one; rejects when the check fails. */
  'updater.check': { args: NoArgs; result: UpdateOffer | null };
  /** Downloads, verifies and installs the offer; answers once it is installed. */
  'updater.downloadAndInstall': { args: { handle: number }; result: null };
  /** The download events emitted since the last call for this handle. */
  'updater.events': { args: { handle: number }; result: DownloadEvent[] };
  /** Ends the process and starts the installed program again. */
  'process.restart': { args: NoArgs; result: null };
}

export type BridgeCommand = keyof BridgeCommands;

interface BridgeObject {
  invoke(name: string, args: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    __HOSHIDO__?: BridgeObject;
  }
}

function bridgeObject(): BridgeObject | undefined {
  return typeof window === 'undefined' ? undefined : window.__HOSHIDO__;
}

/** True exactly when the page runs inside the desktop shell. */
export function isDesktop(): boolean {
  return bridgeObject() !== undefined;
}

/** Calls the host; rejects with one message string (never an Error object). */
export async function invoke<C extends BridgeCommand>(
  name: C,
  args: BridgeCommands[C]['args'],
): Promise<BridgeCommands[C]['result']> {
  const bridge = bridgeObject();
  if (!bridge) throw 'デスクトップアプリの外では利用できません';
  try {
    return (await bridge.invoke(name, args)) as BridgeCommands[C]['result'];
  } catch (err) {
    throw typeof err === 'string' ? err : err instanceof Error ? err.message : String(err);
  }
}

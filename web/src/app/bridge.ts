// The desktop bridge. Inside the desktop shell the host installs one object on
// the page's global object; its presence is the desktop test everywhere.
// Every call resolves with the result or rejects with exactly one string.

/** Host commands and shell facilities, with their argument and result types. */
export interface BridgeCommands {
  load_text_vault: { args: Record<string, never>; result: string };
  save_text_file: { args: { path: string; contents: string }; result: null };
  'app.version': { args: Record<string, never>; result: string };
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

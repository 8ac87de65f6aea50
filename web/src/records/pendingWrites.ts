// Writes the page still owes to storage: edits held back while the user types,
// and writes sent but not yet answered. The host asks for them all before the
// window closes or the program ends (`window.__hoshidoFlush`).

type Flusher = () => void;

const flushers = new Set<Flusher>();
const inFlight = new Set<Promise<unknown>>();

/** Registers a held-back edit's "write now"; returns its removal. */
export function onFlush(flush: Flusher): () => void {
  flushers.add(flush);
  return () => flushers.delete(flush);
}

/** Counts a write as pending until it settles; hands the same promise back. */
export function trackWrite<T>(write: Promise<T>): Promise<T> {
  inFlight.add(write);
  const settle = () => inFlight.delete(write);
  write.then(settle, settle);
  return write;
}

/** Sends every held-back edit and resolves once every write has been answered. */
export async function flushPendingWrites(): Promise<void> {
  for (const flush of [...flushers]) flush();
  while (inFlight.size > 0) await Promise.allSettled([...inFlight]);
}

declare global {
  interface Window {
    __hoshidoFlush?: () => Promise<void>;
  }
}

/** Lets the host ask for the pending writes before it closes. */
export function exposeFlush(): void {
  window.__hoshidoFlush = flushPendingWrites;
}

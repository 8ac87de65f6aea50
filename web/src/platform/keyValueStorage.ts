// The web view's key-value storage, or a storage that remembers nothing when
// the page may not use it (private mode, a blocked origin).
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

const forgetful: KeyValueStorage = {
  getItem: () => null,
  setItem: () => undefined,
};

let chosen: KeyValueStorage | undefined;

/** The page's storage, probed once per page load. */
export function pageStorage(): KeyValueStorage {
  chosen ??= probeStorage();
  return chosen;
}

function probeStorage(): KeyValueStorage {
  try {
    const storage = globalThis.localStorage;
    if (!storage) return forgetful;
    const probe = '__hoshido_probe__';
    storage.setItem(probe, probe);
    storage.removeItem(probe);
    return storage;
  } catch {
    return forgetful;
  }
}

/** In-memory storage for tests and previews. */
export function memoryStorage(initial: Record<string, string> = {}): KeyValueStorage & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (key) => data.get(key) ?? null,
    setItem: (key, value) => void data.set(key, value),
  };
}

// Work that can wait for the page to be idle.

/**
 * Runs `run` when the page is idle, at the latest after `latestMs`; where the
 * engine has no idle callbacks, after `fallbackMs`. Returns the cancel.
 */
export function whenIdle(run: () => void, latestMs: number, fallbackMs: number): () => void {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(run, { timeout: latestMs });
    return () => cancelIdleCallback(id);
  }
  const id = setTimeout(run, fallbackMs);
  return () => clearTimeout(id);
}

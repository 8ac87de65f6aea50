/** A random version-4 UUID, or null where the page has no source for one. */
export function randomUuid(): string | null {
  const c = globalThis.crypto;
  return c && typeof c.randomUUID === 'function' ? c.randomUUID() : null;
}

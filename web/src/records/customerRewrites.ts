// A client's chart file (カルテ): passages rewritten for this client alone and
// sections of their own, kept in the record's `interpretationOverrides`.
// Three key families share the map:
//   <section id>                  the whole text of an interpretation section
//   fortune:<module id>           the whole text of an overall-diagnosis module
//   customsec:<target>:<id>       JSON {"t": title, "c": content, "at": ms}
import type { CustomerRecord } from './customer';

export type CornerTarget = 'kantei' | 'sogo';

export const sectionRewriteKey = (sectionId: string): string => sectionId;
export const fortuneRewriteKey = (moduleId: string): string => `fortune:${moduleId}`;
export const cornerKey = (target: CornerTarget, sectionId: string): string =>
  `customsec:${target}:${sectionId}`;

// Trimming as the page does everywhere: the ideographic space counts as blank.
const isBlank = (text: string): boolean => text.replace(/^[\s\u3000]+|[\s\u3000]+$/g, '') === '';

/** The stored text of one key, or undefined. */
export function clientRewrite(record: CustomerRecord | undefined, key: string): string | undefined {
  const value = record?.interpretationOverrides?.[key];
  return typeof value === 'string' && value !== '' ? value : undefined;
}

/** The record with `key` set to `text`; blank text removes the key, and an empty map is dropped. */
export function withClientRewrite(record: CustomerRecord, key: string, text: string): CustomerRecord {
  const overrides = { ...(record.interpretationOverrides ?? {}) };
  if (isBlank(text)) delete overrides[key];
  else overrides[key] = text;
  const next: CustomerRecord = { ...record };
  if (Object.keys(overrides).length > 0) next.interpretationOverrides = overrides;
  else delete next.interpretationOverrides;
  return next;
}

export interface ClientCorner {
  /** The whole override key, for rewriting or removing the corner. */
  key: string;
  sectionId: string;
  title: string;
  content: string;
  /** Creation instant in milliseconds; 0 when the stored entry has none. */
  at: number;
}

/** The client's own corners for a target, oldest first; unreadable entries are skipped. */
export function clientCorners(record: CustomerRecord | undefined, target: CornerTarget): ClientCorner[] {
  const prefix = `customsec:${target}:`;
  const corners: ClientCorner[] = [];
  for (const [key, value] of Object.entries(record?.interpretationOverrides ?? {})) {
    if (!key.startsWith(prefix)) continue;
    const sectionId = key.slice(prefix.length);
    if (sectionId === '') continue;
    const corner = readCorner(value);
    if (corner) corners.push({ key, sectionId, ...corner });
  }
  // Array sort is stable: corners with the same instant keep their stored order.
  return corners.sort((a, b) => a.at - b.at);
}

function readCorner(value: unknown): Pick<ClientCorner, 'title' | 'content' | 'at'> | undefined {
  if (typeof value !== 'string') return undefined;
  let parsed: unknown;
  try {
    parsed = JSON.parse(value);
  } catch {
    return undefined;
  }
  if (typeof parsed !== 'object' || parsed === null) return undefined;
  const { t, c, at } = parsed as { t?: unknown; c?: unknown; at?: unknown };
  if (typeof t !== 'string' || typeof c !== 'string') return undefined;
  return { title: t, content: c, at: typeof at === 'number' && Number.isFinite(at) ? at : 0 };
}

/** The record with a corner stored (or replaced) under its target and section id. */
export function withClientCorner(
  record: CustomerRecord,
  target: CornerTarget,
  sectionId: string,
  corner: { title: string; content: string; at: number },
): CustomerRecord {
  const json = JSON.stringify({ t: corner.title, c: corner.content, at: corner.at });
  return withClientRewrite(record, cornerKey(target, sectionId), json);
}

/** The record without that corner. */
export function withoutClientCorner(record: CustomerRecord, target: CornerTarget, sectionId: string): CustomerRecord {
  return withClientRewrite(record, cornerKey(target, sectionId), '');
}

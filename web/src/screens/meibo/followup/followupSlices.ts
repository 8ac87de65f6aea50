// The turning points of the whole register, asked of the core a slice of
// clients at a time so that no task holds the page for long: each slice's
// size follows the time the last one took. The core sorts each slice; the
// slices are gathered by date and kind, which keeps the core's order across
// slices (date, kind, then register order) without sorting the rows again.
import { call } from '../../../core/core';
import type { FollowupAnswer, FollowupClient, FollowupKind, FollowupRequest, FollowupRow } from '../../../core/practiceRecords';

/** Time one slice aims at, well under the 50 ms of a long task. */
const SLICE_BUDGET_MS = 20;
const FIRST_SLICE = 50;

export type FollowupWindow = Omit<FollowupRequest, 'clients'>;

export interface FollowupList {
  kinds: FollowupAnswer['kinds'];
  rows: FollowupRow[];
  skipped: FollowupAnswer['skipped'];
  /** The first error of the core, for a window it refuses. */
  error: string | null;
}

export interface SliceOptions {
  onProgress?(done: number, total: number): void;
  /** True once the answer is no longer wanted: the work stops at the next slice. */
  cancelled?(): boolean;
  /** Lets the page run between slices. */
  yieldToPage?(): Promise<void>;
  /** A fixed number of clients per slice instead of the timed one. */
  sliceSize?: number;
}

/** A macrotask without the timers' clamping (setTimeout waits ≥ 4 ms once nested). */
export function yieldToPage(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

/** The client fields the core reads. */
export function followupClient(r: FollowupClient): FollowupClient {
  const c: FollowupClient = { id: r.id, name: r.name, birthday: r.birthday, gender: r.gender };
  if (r.birthtime) c.birthtime = r.birthtime;
  if (r.kanteiDates) c.kanteiDates = r.kanteiDates;
  if (r.nextAppointment) c.nextAppointment = r.nextAppointment;
  return c;
}

/** Every row of the clients in the window; null when cancelled. */
export async function followupInSlices(
  clients: readonly FollowupClient[],
  window: FollowupWindow,
  options: SliceOptions = {},
): Promise<FollowupList | null> {
  const pause = options.yieldToPage ?? yieldToPage;
  const buckets = new Map<string, FollowupRow[]>();
  let kinds: FollowupAnswer['kinds'] = [];
  const skipped: FollowupAnswer['skipped'] = [];
  let size = options.sliceSize ?? FIRST_SLICE;
  let done = 0;
  do {
    if (options.cancelled?.()) return null;
    const started = performance.now();
    const slice = clients.slice(done, done + size).map(followupClient);
    const answer = call('followup', { ...window, clients: slice });
    if (!answer.ok) return { kinds, rows: [], skipped, error: answer.error };
    kinds = answer.value.kinds;
    const rank = new Map<FollowupKind, number>(kinds.map((k, i) => [k.id, i]));
    for (const row of answer.value.rows) {
      const key = `${row.date}|${rank.get(row.kind)}`;
      const bucket = buckets.get(key);
      if (bucket) bucket.push(row);
      else buckets.set(key, [row]);
    }
    skipped.push(...answer.value.skipped);
    done += slice.length;
    options.onProgress?.(done, clients.length);
    const took = performance.now() - started;
    if (options.sliceSize === undefined) {
      size = Math.max(10, Math.min(2000, Math.round((size * SLICE_BUDGET_MS) / Math.max(took, 1))));
    }
    if (done < clients.length) await pause();
  } while (done < clients.length);
  // "YYYY-MM|k" sorts before "YYYY-MM-DD|k": a month's own events come before its days, as in the core.
  const keys = [...buckets.keys()].sort((a, b) => {
    const [da, ka] = a.split('|');
    const [db, kb] = b.split('|');
    return da! < db! ? -1 : da! > db! ? 1 : Number(ka) - Number(kb);
  });
  return { kinds, rows: keys.flatMap((k) => buckets.get(k)!), skipped, error: null };
}

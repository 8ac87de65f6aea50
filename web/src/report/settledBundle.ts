// The chart the hidden report shows. Rebuilding all the leaves takes longer
// than a keystroke's frame, so the report takes up a new chart only once the
// chart has stayed the same for a moment, or at once when printing asks for it.
import { startTransition, useEffect, useState } from 'react';

/** How long the chart must stay the same before the report follows it. */
export const SETTLE_MS = 600;

const catchUpListeners = new Set<() => void>();

/** Makes the report show the current chart now (call inside `flushSync` to have it rendered on return). */
export function catchUpReport(): void {
  for (const listener of catchUpListeners) listener();
}

/** `current`, once it has stayed the same for SETTLE_MS or `catchUpReport` was called. */
export function useSettledValue<T>(current: T): T {
  const [settled, setSettled] = useState(current);
  useEffect(() => {
    if (Object.is(settled, current)) return;
    const catchUp = () => setSettled(current);
    catchUpListeners.add(catchUp);
    const timer = setTimeout(() => startTransition(catchUp), SETTLE_MS);
    return () => {
      catchUpListeners.delete(catchUp);
      clearTimeout(timer);
    };
  }, [current, settled]);
  return settled;
}

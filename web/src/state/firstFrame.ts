import { useEffect, useState } from 'react';

let pageFirstFrameShown = false;

/**
 * False until the page's first frame with the screen is on screen, then true
 * (and true at once for everything mounted later): what no one needs in that
 * frame (the print-only report, the memo button, the cards below the pillars)
 * is drawn after it, so the chart appears sooner.
 */
export function useFirstFrameShown(): boolean {
  const [shown, setShown] = useState(pageFirstFrameShown);
  useEffect(() => {
    if (shown) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    // A task queued from the frame's animation callback runs once that frame has painted.
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => {
        pageFirstFrameShown = true;
        setShown(true);
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [shown]);
  return shown;
}

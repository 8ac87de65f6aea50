// The visible height of a scrolling area, followed as it resizes: the
// register's long tables draw only the rows that height shows.
import { useLayoutEffect, useState, type RefObject } from 'react';

export function useAreaHeight(area: RefObject<HTMLElement | null>, initialHeight: number): number {
  const [height, setHeight] = useState(initialHeight);
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return undefined;
    const observer = new ResizeObserver(() => setHeight(element.clientHeight || initialHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [area, initialHeight]);
  return height;
}

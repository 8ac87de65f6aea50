// How strongly a tally point is drawn: the size of the point decides the chip.
export type PointStrength = 'strong' | 'high' | 'middle' | 'faint';

export function pointStrength(points: number): PointStrength {
  if (points >= 11) return 'strong';
  if (points >= 9) return 'high';
  if (points >= 5) return 'middle';
  return 'faint';
}

export const POINT_CHIP_CLASSES: Record<PointStrength, string> = {
  strong: 'bg-indigo-600 text-white font-bold',
  high: 'bg-indigo-100 text-indigo-800 dark:bg-indigo-900/60 dark:text-indigo-200',
  middle: 'bg-stone-100 text-stone-700 dark:bg-stone-800 dark:text-stone-200',
  faint: 'text-stone-400 dark:text-stone-500',
};

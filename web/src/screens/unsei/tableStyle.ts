// The look shared by the fortune tables.
export const table = 'w-full min-w-[640px] border-collapse text-sm';
export const headCell =
  'border-b border-stone-200 px-2 py-2 text-left text-xs font-bold whitespace-nowrap text-stone-500 dark:border-stone-700 dark:text-stone-400';
export const cell = 'border-b border-stone-100 px-2 py-1.5 align-middle dark:border-stone-800';
export const voidRow = 'bg-rose-50 dark:bg-rose-950/40';
export const currentRow = 'bg-indigo-50 dark:bg-indigo-950/50';

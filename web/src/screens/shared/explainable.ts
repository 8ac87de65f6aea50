// A figure of the chart that opens its derivation: by a click, or by Enter
// when focused.
import type { KeyboardEvent, MouseEvent } from 'react';
import { derivationStore } from '../../state/derivationStore';

export const explainableClass =
  'cursor-pointer rounded-md outline-none hover:ring-2 hover:ring-indigo-300 focus-visible:ring-2 focus-visible:ring-indigo-500 dark:hover:ring-indigo-700 dark:focus-visible:ring-indigo-400';

/** Props that make an element open the derivation of `figure`. */
export function explainable(figure: string) {
  return {
    'data-figure': figure,
    role: 'button',
    tabIndex: 0,
    'aria-haspopup': 'dialog' as const,
    title: '算出の根拠を表示',
    onClick: (e: MouseEvent<HTMLElement>) => derivationStore.getState().open(figure, e.currentTarget),
    onKeyDown: (e: KeyboardEvent<HTMLElement>) => {
      if (e.key !== 'Enter') return;
      e.preventDefault();
      derivationStore.getState().open(figure, e.currentTarget);
    },
  };
}

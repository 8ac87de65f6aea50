// A radio group drawn as cards: a round marker, the label, a description and
// an optional sample; the current choice is highlighted.
import type { KeyboardEvent } from 'react';

export interface Choice<T extends string> {
  id: T;
  label: string;
  description: string;
  sample?: string;
}

interface Props<T extends string> {
  label: string;
  choices: readonly Choice<T>[];
  current: string;
  onChoose(id: T): void;
}

const STEPS: Record<string, number> = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 };

export function ChoiceCards<T extends string>({ label, choices, current, onChoose }: Props<T>) {
  const focusable = choices.some((c) => c.id === current) ? current : choices[0]?.id;
  // As in any radio group: Tab reaches the chosen card, the arrow keys choose the next one.
  const step = (event: KeyboardEvent<HTMLButtonElement>, index: number) => {
    const by = STEPS[event.key];
    if (by === undefined) return;
    event.preventDefault();
    const next = (index + by + choices.length) % choices.length;
    const target = choices[next];
    if (!target) return;
    onChoose(target.id);
    (event.currentTarget.parentElement?.children[next] as HTMLElement | undefined)?.focus();
  };
  return (
    <div role="radiogroup" aria-label={label} className="grid gap-3 md:grid-cols-3">
      {choices.map((choice, index) => {
        const chosen = choice.id === current;
        return (
          <button
            key={choice.id}
            type="button"
            role="radio"
            aria-checked={chosen}
            tabIndex={choice.id === focusable ? 0 : -1}
            data-choice={choice.id}
            onClick={() => onChoose(choice.id)}
            onKeyDown={(e) => step(e, index)}
            className={`flex flex-col gap-2 rounded-xl p-4 text-left ring-1 transition ${
              chosen
                ? 'bg-indigo-50 ring-2 ring-indigo-500 dark:bg-indigo-950/60 dark:ring-indigo-400'
                : 'ring-stone-200 hover:bg-stone-50 dark:ring-stone-700 dark:hover:bg-stone-900'
            }`}
          >
            <span className="flex items-center gap-2 text-sm font-bold">
              <span
                aria-hidden="true"
                className={`flex h-4 w-4 shrink-0 items-center justify-center rounded-full ring-2 ${
                  chosen ? 'ring-indigo-500 dark:ring-indigo-400' : 'ring-stone-300 dark:ring-stone-600'
                }`}
              >
                {chosen && <span className="h-2 w-2 rounded-full bg-indigo-500 dark:bg-indigo-400" />}
              </span>
              {choice.label}
            </span>
            <span className="text-xs leading-relaxed text-stone-600 dark:text-stone-400">{choice.description}</span>
            {choice.sample !== undefined && (
              <span className="rounded-lg bg-stone-50 px-3 py-2 font-serif text-xs leading-relaxed text-stone-700 dark:bg-stone-900 dark:text-stone-300">
                {choice.sample}
              </span>
            )}
          </button>
        );
      })}
    </div>
  );
}

import { useRef, useState, type FocusEvent, type MouseEvent } from 'react';
import { clampNote, valueOnBlur, valueWhileTyping } from './numericField';

interface Props {
  id?: string;
  label?: string;
  value: number;
  min: number;
  max: number;
  placeholder?: string;
  disabled?: boolean;
  className?: string;
  onCommit(value: number): void;
}

/** A one-line numeric box that commits every in-range value as it is typed. */
export function NumericField({
  id,
  label,
  value,
  min,
  max,
  placeholder,
  disabled,
  className,
  onCommit,
}: Props) {
  const [focused, setFocused] = useState(false);
  const [pending, setPending] = useState<string | null>(null);
  // Why the value shown differs from what was typed, while that value stands.
  const [clamped, setClamped] = useState<{ value: number; note: string } | null>(null);
  // A click that focuses the field ends with a mouse-up, which in WebKit puts
  // the caret where the pointer is and drops the selection made on focus.
  const focusingClick = useRef(false);
  // On a busy page the first keys typed after a click can be handled before
  // the click's mouse-up: selecting then would let the next key replace them.
  const typedSinceFocus = useRef(false);

  const onFocus = (e: FocusEvent<HTMLInputElement>) => {
    setFocused(true);
    setPending(null);
    typedSinceFocus.current = false;
    e.currentTarget.select();
  };
  const onMouseDown = (e: MouseEvent<HTMLInputElement>) => {
    focusingClick.current = document.activeElement !== e.currentTarget;
  };
  const onMouseUp = (e: MouseEvent<HTMLInputElement>) => {
    if (!focusingClick.current) return;
    focusingClick.current = false;
    e.preventDefault();
    // A press held back for keys still on their way has not focused the field yet.
    if (!typedSinceFocus.current && document.activeElement === e.currentTarget) e.currentTarget.select();
  };
  const onBlur = () => {
    setFocused(false);
    if (pending === null) return;
    const next = valueOnBlur(pending, min, max);
    const note = clampNote(pending, min, max);
    setClamped(note === null ? null : { value: next, note });
    setPending(null);
    if (next !== value) onCommit(next);
  };

  return (
    <span className="relative block">
      <input
        id={id}
        aria-label={label}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        enterKeyHint="done"
        placeholder={placeholder}
        disabled={disabled}
        className={className}
        value={focused && pending !== null ? pending : String(value)}
        onFocus={onFocus}
        onMouseDown={onMouseDown}
        onMouseUp={onMouseUp}
        onBlur={onBlur}
        onChange={(e) => {
          const text = e.currentTarget.value;
          typedSinceFocus.current = true;
          setPending(text);
          const next = valueWhileTyping(text, min, max);
          if (next !== null) onCommit(next);
        }}
      />
      {/* Drawn over the gap below the field, so showing it moves nothing. */}
      {clamped !== null && clamped.value === value && (
        <span
          role="status"
          className="pointer-events-none absolute top-full left-0 z-10 mt-0.5 rounded bg-amber-50 px-1 text-[11px] leading-[14px] whitespace-nowrap text-amber-800 dark:bg-amber-950 dark:text-amber-300"
        >
          {clamped.note}
        </span>
      )}
    </span>
  );
}

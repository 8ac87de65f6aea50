import { useRef, useState, type FocusEvent, type MouseEvent } from 'react';
import { valueOnBlur, valueWhileTyping } from './numericField';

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
export function NumericField({ id, label, value, min, max, placeholder, disabled, className, onCommit }: Props) {
  const [focused, setFocused] = useState(false);
  const [pending, setPending] = useState<string | null>(null);
  // A click that focuses the field ends with a mouse-up, which in WebKit puts
  // the caret where the pointer is and drops the selection made on focus.
  const focusingClick = useRef(false);

  const onFocus = (e: FocusEvent<HTMLInputElement>) => {
    setFocused(true);
    setPending(null);
    e.currentTarget.select();
  };
  const onMouseDown = (e: MouseEvent<HTMLInputElement>) => {
    focusingClick.current = document.activeElement !== e.currentTarget;
  };
  const onMouseUp = (e: MouseEvent<HTMLInputElement>) => {
    if (!focusingClick.current) return;
    focusingClick.current = false;
    e.preventDefault();
    e.currentTarget.select();
  };
  const onBlur = () => {
    setFocused(false);
    if (pending === null) return;
    const next = valueOnBlur(pending, min, max);
    setPending(null);
    if (next !== value) onCommit(next);
  };

  return (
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
        setPending(text);
        const next = valueWhileTyping(text, min, max);
        if (next !== null) onCommit(next);
      }}
    />
  );
}

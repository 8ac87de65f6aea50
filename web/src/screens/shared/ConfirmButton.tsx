import { useEffect, useRef, useState } from 'react';

interface Props {
  label: string;
  confirmLabel?: string;
  onConfirm(): void;
  disabled?: boolean;
  timeoutMs?: number;
  className?: string;
}

/** Destructive actions take two presses: the first arms, the second runs. */
export function ConfirmButton({
  label,
  confirmLabel = '本当に実行？（もう一度押す）',
  onConfirm,
  disabled = false,
  timeoutMs = 4000,
  className = '',
}: Props) {
  const [armed, setArmed] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  useEffect(() => () => clearTimeout(timer.current), []);

  const press = () => {
    if (disabled) return;
    if (!armed) {
      setArmed(true);
      timer.current = setTimeout(() => setArmed(false), timeoutMs);
      return;
    }
    clearTimeout(timer.current);
    setArmed(false);
    onConfirm();
  };

  return (
    <button
      type="button"
      disabled={disabled}
      onClick={press}
      className={
        armed
          ? `rounded-lg bg-rose-600 px-3 py-1.5 text-xs font-bold text-white ${className}`
          : `rounded-lg px-3 py-1.5 text-xs font-bold text-rose-600 ring-1 ring-rose-300 hover:bg-rose-50 disabled:opacity-40 dark:hover:bg-rose-950 ${className}`
      }
    >
      {armed ? confirmLabel : label}
    </button>
  );
}

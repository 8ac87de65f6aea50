// A client memo being edited: shown as typed, written a moment after the last
// keystroke, and at once when the field is left, the field goes away (its row
// scrolled out of the table) or the host asks for pending writes before closing.
import { useCallback, useEffect, useRef, useState } from 'react';
import { customerById, meiboStore } from '../../records/meiboStore';
import { onFlush } from '../../records/pendingWrites';
import { saveMemo } from './customerActions';

export const MEMO_SAVE_DELAY_MS = 400;

export interface MemoDraft {
  text: string;
  change(text: string): void;
  /** Writes a held-back edit now. */
  leave(): void;
}

export function useMemoDraft(id: string, stored: string): MemoDraft {
  const [draft, setDraft] = useState<string | null>(null);
  const unsaved = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout>>(undefined);

  const write = useCallback(() => {
    clearTimeout(timer.current);
    const text = unsaved.current;
    unsaved.current = null;
    if (text !== null && customerById(meiboStore.getState().records, id)?.memo !== text) void saveMemo(id, text);
  }, [id]);

  useEffect(() => {
    const off = onFlush(write);
    return () => {
      off();
      write();
    };
  }, [write]);

  // The draft gives way once the register holds exactly it and nothing newer is
  // held back. Dropping it on any change of the stored memo would show an
  // earlier write's answer while a later one is on its way, and keys typed
  // then would edit that older text.
  useEffect(() => {
    if (unsaved.current === null && draft === stored) setDraft(null);
  }, [draft, stored]);

  const change = useCallback(
    (text: string) => {
      setDraft(text);
      unsaved.current = text;
      clearTimeout(timer.current);
      timer.current = setTimeout(write, MEMO_SAVE_DELAY_MS);
    },
    [write],
  );

  return { text: draft ?? stored, change, leave: write };
}

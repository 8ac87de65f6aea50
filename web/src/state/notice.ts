// The transient notice: one text at a time, shown for 4.5 s from its own start.
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';

export const NOTICE_MS = 4500;

interface NoticeState {
  text: string | null;
}

export const noticeStore = createStore<NoticeState>()(() => ({ text: null }));
let timer: ReturnType<typeof setTimeout> | undefined;

export function flash(text: string): void {
  if (timer !== undefined) clearTimeout(timer);
  noticeStore.setState({ text });
  timer = setTimeout(() => {
    timer = undefined;
    noticeStore.setState({ text: null });
  }, NOTICE_MS);
}

export function useNotice(): string | null {
  return useStore(noticeStore, (s) => s.text);
}

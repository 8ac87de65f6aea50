// The compatibility report being printed: while a payload is set, the shell
// shows only the report.
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { CompatibilityResult, Meishiki } from '../../core/records';
import type { PrintoutTexts } from './aishoModel';

export interface AishoPrintPayload {
  selfMeishiki: Meishiki;
  partnerMeishiki: Meishiki;
  total: CompatibilityResult;
  customTexts: PrintoutTexts;
  layoutId: string;
  originalDocTitle: string;
}

interface AishoPrintState {
  payload: AishoPrintPayload | null;
  setPayload(payload: AishoPrintPayload | null): void;
}

export const aishoPrintStore = createStore<AishoPrintState>()((set) => ({
  payload: null,
  setPayload: (payload) => set({ payload }),
}));

export function useAishoPrintPayload(): AishoPrintPayload | null {
  return useStore(aishoPrintStore, (s) => s.payload);
}

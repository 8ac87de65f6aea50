import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { ChartInput } from '../../core/records';
import type { AishoPrintPayload } from '../aisho/printAisho';
import type { TabId } from '../tabs';

export type { TabId } from '../tabs';

export interface TabState {
  activeTab: TabId;
  pendingPartner: ChartInput | null;
  aishoPrintPayload: AishoPrintPayload | null;
  setTab(tab: TabId): void;
  sendPartnerToAisho(partner: ChartInput): void;
  clearPendingPartner(): void;
  setAishoPrintPayload(payload: AishoPrintPayload | null): void;
}

export const tabStore = createStore<TabState>()((set) => ({
  activeTab: 'meishiki',
  pendingPartner: null,
  aishoPrintPayload: null,
  setTab: (activeTab) => set({ activeTab }),
  sendPartnerToAisho: (pendingPartner) => set({ pendingPartner, activeTab: 'aisho' }),
  clearPendingPartner: () => set({ pendingPartner: null }),
  setAishoPrintPayload: (aishoPrintPayload) => set({ aishoPrintPayload }),
}));

export function useTabs<T>(selector: (state: TabState) => T): T {
  return useStore(tabStore, selector);
}

// Which tab the appraisal screen shows, and the partner handed to the
// compatibility tab. The ids are declared here, in display order; the shell's
// tab table is checked against them when it compiles.
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { ChartBundle, ChartInput } from '../core/records';

export const TAB_IDS = [
  'meishiki',
  'unsei',
  'uchuban',
  'zukai',
  'graph',
  'aisho',
  'koyomi',
  'kakei',
  'meibo',
  'settings',
] as const;

export type TabId = (typeof TAB_IDS)[number];

/** What a chart tab receives: the current bundle (the shell shows a placeholder without one). */
export interface ChartTabProps {
  bundle: ChartBundle;
}

export interface TabState {
  activeTab: TabId;
  pendingPartner: ChartInput | null;
  setTab(tab: TabId): void;
  sendPartnerToAisho(partner: ChartInput): void;
  clearPendingPartner(): void;
}

export const tabStore = createStore<TabState>()((set) => ({
  activeTab: 'meishiki',
  pendingPartner: null,
  setTab: (activeTab) => set({ activeTab }),
  sendPartnerToAisho: (pendingPartner) => set({ pendingPartner, activeTab: 'aisho' }),
  clearPendingPartner: () => set({ pendingPartner: null }),
}));

export function useTabs<T>(selector: (state: TabState) => T): T {
  return useStore(tabStore, selector);
}

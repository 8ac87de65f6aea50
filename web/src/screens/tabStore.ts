import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';
import type { ChartInput } from '../core/records';

export const TABS = [
  { id: 'meishiki', label: '命式' },
  { id: 'unsei', label: '運勢' },
  { id: 'uchuban', label: '宇宙盤' },
  { id: 'zukai', label: '図解' },
  { id: 'graph', label: 'グラフ' },
  { id: 'aisho', label: '相性診断' },
  { id: 'koyomi', label: '暦' },
  { id: 'kakei', label: '家系' },
  { id: 'meibo', label: '名簿' },
  { id: 'settings', label: '設定' },
] as const;
export type TabId = (typeof TABS)[number]['id'];

export interface TabState {
  activeTab: TabId;
  pendingPartner: ChartInput | null;
  aishoPrintPayload: unknown;
  setTab(tab: TabId): void;
  sendPartnerToAisho(partner: ChartInput): void;
  clearPendingPartner(): void;
  setAishoPrintPayload(payload: unknown): void;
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

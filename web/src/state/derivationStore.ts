// Which figure's derivation the side panel shows, and the element that asked
// for it (focus returns there when the panel closes).
import { createStore } from 'zustand/vanilla';
import { useStore } from 'zustand';

export interface DerivationState {
  figure: string | null;
  opener: HTMLElement | null;
  open(figure: string, opener?: HTMLElement | null): void;
  close(): void;
}

export const derivationStore = createStore<DerivationState>()((set, get) => ({
  figure: null,
  opener: null,
  open: (figure, opener = null) => set({ figure, opener }),
  close: () => {
    const { opener } = get();
    set({ figure: null, opener: null });
    if (opener?.isConnected) opener.focus();
  },
}));

export function useDerivation<T>(selector: (state: DerivationState) => T): T {
  return useStore(derivationStore, selector);
}

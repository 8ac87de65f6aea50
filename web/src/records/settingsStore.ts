// The page-wide settings store: loaded and merged with the defaults before the
// first screen, saved after every change as {"state": …, "version": 0}.
import { now } from '../platform/clock';
import { createStore, type StoreApi } from 'zustand/vanilla';
import { useStore } from 'zustand';
import { pageStorage, type KeyValueStorage } from '../platform/keyValueStorage';
import {
  FORTUNE_MODULE_IDS,
  PDF_THEMES,
  PRINT_PAGES,
  PRINT_SECTIONS,
  type AgeDisplayMode,
  type AishoLayoutId,
  type CustomSectionTarget,
  type FortuneModuleId,
  type PdfThemeId,
  type PrintPageId,
  type PrintSectionId,
} from './settingsTables';
import { randomUuid } from './uuid';

export const SETTINGS_KEY = 'hoshido-fortune-v1';

export interface CustomSection {
  id: string;
  target: CustomSectionTarget;
  title: string;
  content: string;
  isEnabled: boolean;
}

/** The persisted fields, in the order they are saved. */
export interface PersistedSettings {
  outputSettings: Record<string, boolean>;
  customTexts: Record<string, string[]>;
  pdfTheme: string;
  appTheme: string;
  appZoom: number;
  printPages: Record<string, boolean>;
  printSections: Record<string, boolean>;
  aishoLayoutId: string;
  ageDisplayMode: AgeDisplayMode | string;
  labelOverrides: Record<string, string>;
  customSections: CustomSection[];
}

export interface SettingsActions {
  setOutputEnabled(moduleId: FortuneModuleId, enabled: boolean): void;
  setAllOutputs(enabled: boolean): void;
  resetCustomText(moduleId: FortuneModuleId): void;
  setPrintPageEnabled(pageId: PrintPageId, enabled: boolean): void;
  setPrintSectionEnabled(sectionId: PrintSectionId, enabled: boolean): void;
  setPdfTheme(themeId: PdfThemeId): void;
  setAppTheme(theme: 'dark' | 'light'): void;
  setAppZoom(zoom: number): void;
  setAishoLayoutId(layoutId: AishoLayoutId): void;
  setAgeDisplayMode(mode: AgeDisplayMode): void;
  setLabelOverride(key: string, text: string): void;
  resetLabelOverrides(): void;
  addCustomSection(target: CustomSectionTarget, title: string, content: string): string;
  updateCustomSection(id: string, changes: Partial<CustomSection>): void;
  removeCustomSection(id: string): void;
  toggleCustomSection(id: string, enabled: boolean): void;
  /** Replaces whole fields (a restored backup); the others keep their values. */
  replaceFields(fields: Partial<PersistedSettings>): void;
}

export type SettingsState = PersistedSettings & SettingsActions;

const allTrue = (ids: readonly string[]) => Object.fromEntries(ids.map((id) => [id, true]));

export function defaultSettings(): PersistedSettings {
  return {
    outputSettings: allTrue(FORTUNE_MODULE_IDS),
    customTexts: {},
    pdfTheme: 'default',
    appTheme: 'dark',
    appZoom: 1,
    printPages: Object.fromEntries(PRINT_PAGES.map((p) => [p.id, p.defaultOn])),
    printSections: allTrue(PRINT_SECTIONS.map((s) => s.id)),
    aishoLayoutId: 'normal',
    ageDisplayMode: 'man-nenrei',
    labelOverrides: {},
    customSections: [],
  };
}

/** One decimal, halves upwards, within 0.8–1.6. */
export function clampZoom(value: number): number {
  if (!Number.isFinite(value)) return 1;
  // toFixed first: 1.15 * 10 is 11.499999999999998 in binary floating point.
  const tenths = Math.floor(Number((value * 10).toFixed(6)) + 0.5);
  return Math.min(1.6, Math.max(0.8, tenths / 10));
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** Merges a stored state (anything) with the defaults. */
export function mergeStoredSettings(stored: unknown): PersistedSettings {
  const defaults = defaultSettings();
  const state = isRecord(stored) ? stored : {};
  const overlay = (field: 'outputSettings' | 'printPages' | 'printSections') => ({
    ...defaults[field],
    ...(isRecord(state[field]) ? (state[field] as Record<string, boolean>) : {}),
  });
  const taken = <K extends keyof PersistedSettings>(field: K): PersistedSettings[K] =>
    field in state && state[field] !== undefined ? (state[field] as PersistedSettings[K]) : defaults[field];
  return {
    outputSettings: overlay('outputSettings'),
    customTexts: taken('customTexts'),
    pdfTheme: taken('pdfTheme'),
    appTheme: taken('appTheme'),
    appZoom: clampZoom(typeof state.appZoom === 'number' ? state.appZoom : 1),
    printPages: overlay('printPages'),
    printSections: overlay('printSections'),
    aishoLayoutId: taken('aishoLayoutId'),
    ageDisplayMode: taken('ageDisplayMode'),
    labelOverrides: taken('labelOverrides'),
    customSections: taken('customSections'),
  };
}

function readStored(storage: KeyValueStorage): unknown {
  try {
    const text = storage.getItem(SETTINGS_KEY);
    if (text === null) return undefined;
    const parsed: unknown = JSON.parse(text);
    return isRecord(parsed) ? parsed.state : undefined;
  } catch {
    return undefined; // not JSON: defaults stay in force until the next change overwrites it
  }
}

export function persistedOf(state: PersistedSettings): PersistedSettings {
  return {
    outputSettings: state.outputSettings,
    customTexts: state.customTexts,
    pdfTheme: state.pdfTheme,
    appTheme: state.appTheme,
    appZoom: state.appZoom,
    printPages: state.printPages,
    printSections: state.printSections,
    aishoLayoutId: state.aishoLayoutId,
    ageDisplayMode: state.ageDisplayMode,
    labelOverrides: state.labelOverrides,
    customSections: state.customSections,
  };
}

function save(storage: KeyValueStorage, state: PersistedSettings) {
  try {
    storage.setItem(SETTINGS_KEY, JSON.stringify({ state: persistedOf(state), version: 0 }));
  } catch {
    // a storage that refuses writes: the page keeps working with what it has
  }
}

export function createSettingsStore(storage: KeyValueStorage): StoreApi<SettingsState> {
  const store = createStore<SettingsState>()((set, get) => {
    const change = (patch: Partial<PersistedSettings>) => {
      set(patch);
      save(storage, get());
    };
    const updateSections = (fn: (sections: CustomSection[]) => CustomSection[]) =>
      change({ customSections: fn(get().customSections) });
    return {
      ...mergeStoredSettings(readStored(storage)),
      setOutputEnabled: (moduleId, enabled) =>
        change({ outputSettings: { ...get().outputSettings, [moduleId]: enabled } }),
      setAllOutputs: (enabled) =>
        change({ outputSettings: Object.fromEntries(FORTUNE_MODULE_IDS.map((id) => [id, enabled])) }),
      resetCustomText: (moduleId) => {
        const { [moduleId]: _removed, ...rest } = get().customTexts;
        change({ customTexts: rest });
      },
      setPrintPageEnabled: (pageId, enabled) => change({ printPages: { ...get().printPages, [pageId]: enabled } }),
      setPrintSectionEnabled: (sectionId, enabled) =>
        change({ printSections: { ...get().printSections, [sectionId]: enabled } }),
      setPdfTheme: (themeId) => change({ pdfTheme: themeId }),
      setAppTheme: (theme) => change({ appTheme: theme }),
      setAppZoom: (zoom) => change({ appZoom: clampZoom(zoom) }),
      setAishoLayoutId: (layoutId) => change({ aishoLayoutId: layoutId }),
      setAgeDisplayMode: (mode) => change({ ageDisplayMode: mode }),
      setLabelOverride: (key, text) => {
        const trimmed = text.trim();
        const { [key]: _old, ...rest } = get().labelOverrides;
        change({ labelOverrides: trimmed === '' ? rest : { ...get().labelOverrides, [key]: trimmed } });
      },
      resetLabelOverrides: () => change({ labelOverrides: {} }),
      addCustomSection: (target, title, content) => {
        const id = randomUuid() ?? fallbackSectionId();
        updateSections((sections) => [...sections, { id, target, title: title.trim(), content, isEnabled: true }]);
        return id;
      },
      updateCustomSection: (id, changes) =>
        updateSections((sections) => sections.map((s) => (s.id === id ? { ...s, ...changes, id } : s))),
      removeCustomSection: (id) => updateSections((sections) => sections.filter((s) => s.id !== id)),
      toggleCustomSection: (id, enabled) =>
        updateSections((sections) => sections.map((s) => (s.id === id ? { ...s, isEnabled: enabled } : s))),
      replaceFields: (fields) => change(fields),
    };
  });
  save(storage, store.getState()); // the merged state is written back at once
  return store;
}

function fallbackSectionId(): string {
  const random = Array.from({ length: 6 }, () => Math.floor(Math.random() * 36).toString(36)).join('');
  return `cs-${now().toString(36)}-${random}`;
}

// ---- reading helpers used by the screens and the report ----

export function enabledSections(state: PersistedSettings, target: CustomSectionTarget): CustomSection[] {
  return state.customSections.filter((s) => s.target === target && s.isEnabled);
}

export function shownModules(state: PersistedSettings): FortuneModuleId[] {
  return FORTUNE_MODULE_IDS.filter((id) => state.outputSettings[id] === true);
}

export function hasTemplate(state: Pick<PersistedSettings, 'customTexts'>, moduleId: FortuneModuleId): boolean {
  return (state.customTexts[moduleId] ?? []).some((line) => line.trim() !== '');
}

export function effectiveReportTheme(state: PersistedSettings): PdfThemeId {
  return PDF_THEMES.find((t) => t.id === state.pdfTheme)?.id ?? 'default';
}

// ---- the page's store ----

export const settingsStore = createSettingsStore(pageStorage());

export function useSettings<T>(selector: (state: SettingsState) => T): T {
  return useStore(settingsStore, selector);
}

import { describe, expect, it } from 'vitest';
import { memoryStorage } from '../platform/keyValueStorage';
import { clampZoom, createSettingsStore, defaultSettings, SETTINGS_KEY, shownModules } from './settingsStore';
import { loadTone, TONE_KEY } from './tone';

const stored = (state: unknown) => memoryStorage({ [SETTINGS_KEY]: JSON.stringify({ state, version: 0 }) });
const savedState = (storage: ReturnType<typeof memoryStorage>) => JSON.parse(storage.data.get(SETTINGS_KEY)!);

describe('settings store', () => {
  it('starts from the defaults and writes them back at once in the stored form', () => {
    const storage = memoryStorage();
    createSettingsStore(storage);
    expect(savedState(storage)).toEqual({ state: defaultSettings(), version: 0 });
    expect(Object.keys(savedState(storage).state)).toEqual([
      'outputSettings', 'customTexts', 'pdfTheme', 'appTheme', 'appZoom', 'printPages',
      'printSections', 'aishoLayoutId', 'ageDisplayMode', 'labelOverrides', 'customSections',
    ]);
  });

  it('overlays stored maps on the defaults and keeps other stored values unchecked', () => {
    const store = createSettingsStore(stored({ printPages: { koyomi: true }, appTheme: 'sepia', appZoom: 1.64 }));
    const s = store.getState();
    expect(s.printPages).toEqual({ energy: true, zukai: true, unsei: false, hyakunen: false, koyomi: true, konkyo: false });
    expect(s.appTheme).toBe('sepia');
    expect(s.appZoom).toBe(1.6);
  });

  it('a corrupt stored text gives the defaults and is replaced on the next change', () => {
    const storage = memoryStorage({ [SETTINGS_KEY]: '{not json' });
    const store = createSettingsStore(storage);
    expect(store.getState().appTheme).toBe('dark');
    store.getState().setAppTheme('light');
    expect(savedState(storage).state.appTheme).toBe('light');
  });

  it('stored false outputs win over the defaults after a reload', () => {
    const storage = memoryStorage();
    createSettingsStore(storage).getState().setAllOutputs(false);
    expect(shownModules(createSettingsStore(storage).getState())).toEqual([]);
  });

  it.each([
    [1.64, 1.6], [0.75, 0.8], [1.25, 1.3], [1.15, 1.2], [1 + 0.1 + 0.1, 1.2], [0.3, 0.8], [Number.NaN, 1],
  ])('clamps zoom %f to %f', (given, expected) => {
    expect(clampZoom(given)).toBe(expected);
  });

  it('label overrides are trimmed, and blank text removes the key', () => {
    const store = createSettingsStore(memoryStorage());
    store.getState().setLabelOverride('nikkan', '  日主 ');
    expect(store.getState().labelOverrides).toEqual({ nikkan: '日主' });
    store.getState().setLabelOverride('nikkan', '   ');
    expect(store.getState().labelOverrides).toEqual({});
  });

  it('custom sections: added enabled with a trimmed title; the id never changes', () => {
    const store = createSettingsStore(memoryStorage());
    const id = store.getState().addCustomSection('kantei', '  開運アドバイス ', '一行目\n二行目');
    expect(id).toMatch(/^[0-9a-f-]{36}$/);
    store.getState().updateCustomSection(id, { id: 'other', title: '新題' });
    expect(store.getState().customSections).toEqual([
      { id, target: 'kantei', title: '新題', content: '一行目\n二行目', isEnabled: true },
    ]);
    store.getState().toggleCustomSection(id, false);
    expect(store.getState().customSections[0]?.isEnabled).toBe(false);
    store.getState().removeCustomSection(id);
    expect(store.getState().customSections).toEqual([]);
  });
});

describe('tone storage', () => {
  it.each([
    ['assertive', 'assertive'], ['gentle', 'gentle'], ['standard', 'standard'], ['ASSERTIVE', 'standard'], ['', 'standard'],
  ])('stored %j loads as %s', (value, tone) => {
    expect(loadTone(memoryStorage({ [TONE_KEY]: value }))).toBe(tone);
  });

  it('an unreadable storage gives standard', () => {
    expect(loadTone({ getItem: () => { throw new Error('denied'); }, setItem: () => undefined })).toBe('standard');
  });
});

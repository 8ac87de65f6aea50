// The writing tone lives under a key of its own, as its bare id.
import type { KeyValueStorage } from '../platform/keyValueStorage';
import { toneIds } from '../core/core';
import type { Tone } from './settingsTables';

export const TONE_KEY = 'hoshido_interpretation_tone';

export function loadTone(storage: KeyValueStorage): Tone {
  try {
    const stored = storage.getItem(TONE_KEY);
    return toneIds().find((id) => id === stored) ?? 'standard';
  } catch {
    return 'standard';
  }
}

export function saveTone(storage: KeyValueStorage, tone: Tone): void {
  try {
    storage.setItem(TONE_KEY, tone);
  } catch {
    // tone storage failures are ignored; the tone still applies to this page
  }
}

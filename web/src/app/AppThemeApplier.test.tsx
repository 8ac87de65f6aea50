// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { afterAll, describe, expect, it } from 'vitest';
import { defaultSettings, settingsStore } from '../records/settingsStore';
import { AppThemeApplier } from './AppThemeApplier';

afterAll(() => {
  cleanup();
  settingsStore.setState(defaultSettings());
});

describe('theme and zoom on the root element', () => {
  render(<AppThemeApplier />);
  const root = document.documentElement;
  it.each([
    // theme, zoom asked, dark class, --app-zoom
    ['light', 1.25, false, '1.3'],
    ['dark', 0.5, true, '0.8'],
    ['light', 1.64, false, '1.6'],
    ['dark', 1, true, '1'],
  ] as const)('%s at %s', (theme, zoom, dark, shown) => {
    act(() => {
      settingsStore.getState().setAppTheme(theme);
      settingsStore.getState().setAppZoom(zoom);
    });
    expect(root.classList.contains('dark')).toBe(dark);
    expect(root.style.getPropertyValue('--app-zoom')).toBe(shown);
  });
});

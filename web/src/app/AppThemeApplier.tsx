import { useEffect } from 'react';
import { useSettings } from '../records/settingsStore';

/** Applies the screen theme and zoom to the root element; draws nothing. */
export function AppThemeApplier() {
  const appTheme = useSettings((s) => s.appTheme);
  const appZoom = useSettings((s) => s.appZoom);
  useEffect(() => {
    document.documentElement.classList.toggle('dark', appTheme === 'dark');
  }, [appTheme]);
  useEffect(() => {
    document.documentElement.style.setProperty('--app-zoom', String(appZoom));
  }, [appZoom]);
  return null;
}

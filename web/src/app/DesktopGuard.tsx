import { useEffect } from 'react';
import { isDesktop } from '../platform/bridge';

const EDITABLE = 'input, textarea, select, [contenteditable=""], [contenteditable="true"]';

/** The context menu stays available inside form fields only. */
export function allowsContextMenu(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(EDITABLE) !== null;
}

/** Developer-tool shortcuts that the desktop program swallows. */
export function isBlockedShortcut(e: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey'>): boolean {
  if (e.key === 'F12') return true;
  if (!(e.ctrlKey || e.metaKey)) return false;
  const key = e.key.toUpperCase();
  if (e.shiftKey && (key === 'I' || key === 'J' || key === 'C')) return true;
  return key === 'U';
}

/** Desktop-only behaviours: no text selection chrome, no context menu, no devtools keys. */
export function DesktopGuard() {
  useEffect(() => {
    if (!isDesktop()) return;
    document.documentElement.classList.add('desktop-native');
    const onContextMenu = (e: MouseEvent) => {
      if (!allowsContextMenu(e.target)) e.preventDefault();
    };
    const onKeyDown = (e: KeyboardEvent) => {
      if (isBlockedShortcut(e)) e.preventDefault();
    };
    document.addEventListener('contextmenu', onContextMenu);
    document.addEventListener('keydown', onKeyDown);
    return () => {
      document.removeEventListener('contextmenu', onContextMenu);
      document.removeEventListener('keydown', onKeyDown);
    };
  }, []);
  return null;
}

import { describe, expect, it } from 'vitest';
import { routeOf } from './routes';
import { isBlockedShortcut } from './DesktopGuard';

describe('routes', () => {
  it.each([
    ['/', 'home'], ['/index.html', 'home'], ['/kantei', 'kantei'], ['/kantei/', 'kantei'],
    ['/kantei.html', 'kantei'], ['/settings', 'notFound'], ['/404.html', 'notFound'],
  ])('%s → %s', (path, route) => expect(routeOf(path)).toBe(route));
});

describe('desktop guard shortcuts', () => {
  const key = (k: string, mods: Partial<{ ctrlKey: boolean; metaKey: boolean; shiftKey: boolean }> = {}) =>
    isBlockedShortcut({ key: k, ctrlKey: false, metaKey: false, shiftKey: false, ...mods });
  it.each([
    ['F12', {}, true],
    ['i', { ctrlKey: true, shiftKey: true }, true],
    ['I', { metaKey: true, shiftKey: true }, true],
    ['J', { ctrlKey: true, shiftKey: true }, true],
    ['c', { metaKey: true, shiftKey: true }, true],
    ['u', { ctrlKey: true }, true],
    ['I', { shiftKey: true }, false],
    ['c', { ctrlKey: true }, false],
    ['a', {}, false],
  ] as const)('%s %o blocked: %s', (k, mods, blocked) => expect(key(k, mods)).toBe(blocked));
});

// Shared set-up of the settings screen's component tests: the real text
// bundle installed in the real core, and the page-wide settings back at their
// defaults before each test.
import { resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { cleanup } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { installTextBundle } from '../../../core/core';
import { defaultSettings, settingsStore } from '../../../records/settingsStore';

let installed = false;

export function withSettingsScreen(): void {
  beforeAll(async () => {
    if (installed) return;
    // The content merge script is plain JavaScript outside the page. Tests run
    // from web/; under jsdom the module URL is not a file URL.
    const merge = pathToFileURL(resolve(process.cwd(), '../tools/content/bundle.mjs')).href;
    const { loadBundle } = (await import(/* @vite-ignore */ merge)) as { loadBundle: (dir: string) => unknown };
    const bundle = loadBundle(resolve(process.cwd(), '../content'));
    expect(installTextBundle(JSON.stringify(bundle))).toEqual({ ok: true });
    installed = true;
  });
  beforeEach(() => settingsStore.setState(defaultSettings()));
  afterEach(cleanup);
}

import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const root = import.meta.dirname;

// The WebAssembly core is built by CMake (preset "wasm") before the page.
const wasmDir = resolve(root, '../build/wasm/bin');

// The document itself starts fetching and compiling the WebAssembly core, so
// the module is ready by the time the page's script has been read and runs
// (see earlyCoreModule in src/core/core.ts).
const startCoreEarly: Plugin = {
  name: 'hoshido-start-core-early',
  transformIndexHtml: {
    order: 'post',
    handler(_html, ctx) {
      const file = Object.keys(ctx.bundle ?? {}).find((f) => /^assets\/hoshido-core-[^/]*\.wasm$/.test(f));
      if (!file) return [];
      const url = JSON.stringify(`/${file}`);
      return [
        {
          tag: 'script',
          children: `window.hoshidoCoreModule = WebAssembly.compileStreaming(fetch(${url}, { credentials: 'same-origin' }));`,
          injectTo: 'head-prepend' as const,
        },
      ];
    },
  },
};

// The three pages share one document (the route is read from the location):
// kantei.html and 404.html are written as copies of the built index.html.
const routePages: Plugin = {
  name: 'hoshido-route-pages',
  enforce: 'post',
  generateBundle(_options, bundle) {
    const index = bundle['index.html'];
    if (index?.type !== 'asset') throw new Error('index.html is missing from the build');
    for (const fileName of ['kantei.html', '404.html']) this.emitFile({ type: 'asset', fileName, source: index.source });
  },
};

// The support e-mail address shown on the settings screen is a build setting.
const supportEmail = process.env.HOSHIDO_SUPPORT_EMAIL || 'support@hoshido.app';
if (!/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(supportEmail)) {
  throw new Error(`HOSHIDO_SUPPORT_EMAIL is not an e-mail address: ${supportEmail}`);
}

export default defineConfig({
  define: { __HOSHIDO_SUPPORT_EMAIL__: JSON.stringify(supportEmail) },
  plugins: [react(), tailwindcss(), startCoreEarly, routePages],
  resolve: {
    alias: { '@core-wasm': resolve(wasmDir, 'hoshido-core.mjs') },
  },
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    rollupOptions: {
      input: { index: resolve(root, 'index.html') },
    },
  },
  server: { fs: { allow: [root, wasmDir] } },
  test: {
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setupCore.ts'],
  },
});

import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import type { Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const root = import.meta.dirname;

// The self-hosted faces keep the family names the style sheets ask for.
const fontFamilyNames: Plugin = {
  name: 'hoshido-font-family-names',
  transform(code, id) {
    if (!id.includes('@fontsource-variable/noto-s')) return undefined;
    return code.replaceAll("'Noto Sans JP Variable'", "'Noto Sans JP'").replaceAll("'Noto Serif JP Variable'", "'Noto Serif JP'");
  },
};
// The WebAssembly core is built by CMake (preset "wasm") before the page.
const wasmDir = resolve(root, '../build/wasm/bin');

// Two subsets are preloaded: the kana subset of each family, needed by every
// screen's first line of Japanese.
const preloadKana: Plugin = {
  name: 'hoshido-preload-kana',
  transformIndexHtml: {
    order: 'post',
    handler(_html, ctx) {
      const files = Object.keys(ctx.bundle ?? {}).filter((f) =>
        /noto-(sans|serif)-jp-119-wght-normal[^/]*\.woff2$/.test(f),
      );
      return files.map((file) => ({
        tag: 'link',
        attrs: { rel: 'preload', as: 'font', type: 'font/woff2', crossorigin: '', href: `/${file}` },
        injectTo: 'head' as const,
      }));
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
  plugins: [fontFamilyNames, react(), tailwindcss(), preloadKana, routePages],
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

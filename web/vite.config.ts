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

export default defineConfig({
  plugins: [fontFamilyNames, react(), tailwindcss()],
  resolve: {
    alias: { '@core-wasm': resolve(wasmDir, 'hoshido-core.mjs') },
  },
  build: {
    target: 'es2022',
    assetsInlineLimit: 0,
    rollupOptions: {
      input: {
        index: resolve(root, 'index.html'),
        kantei: resolve(root, 'kantei.html'),
        notFound: resolve(root, '404.html'),
      },
    },
  },
  server: { fs: { allow: [root, wasmDir] } },
  test: {
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
    setupFiles: ['src/test/setupCore.ts'],
  },
});

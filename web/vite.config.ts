import { resolve } from 'node:path';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

const root = import.meta.dirname;
// The WebAssembly core is built by CMake (preset "wasm") before the page.
const wasmDir = resolve(root, '../build/wasm/bin');

export default defineConfig({
  plugins: [react(), tailwindcss()],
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
  },
});

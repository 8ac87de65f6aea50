import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadCore } from '../core/core';
import { settingsStore } from '../records/settingsStore';
import { RootLayout } from './RootLayout';
import { RouteView, routeOf } from './routes';
import './fonts';
import './styles.css';

const root = document.getElementById('root');
if (root) {
  // Settings are read (and merged) before the first screen; the core loads
  // once, and every screen then calls it synchronously.
  void settingsStore.getState();
  void loadCore().then(() => {
    createRoot(root).render(
      <StrictMode>
        <RootLayout>
          <RouteView route={routeOf(window.location.pathname)} />
        </RootLayout>
      </StrictMode>,
    );
  });
}

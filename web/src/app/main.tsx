import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { settingsStore } from '../records/settingsStore';
import { RootLayout } from './RootLayout';
import { RouteView, routeOf } from './routes';
import './fonts';
import './styles.css';

const root = document.getElementById('root');
if (root) {
  // Settings are read (and merged) before the first screen. The text-data
  // gate loads the core once; every screen behind it calls it synchronously.
  void settingsStore.getState();
  createRoot(root).render(
    <StrictMode>
      <RootLayout>
        <RouteView route={routeOf(window.location.pathname)} />
      </RootLayout>
    </StrictMode>,
  );
}

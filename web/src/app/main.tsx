import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { settingsStore } from '../records/settingsStore';
import { exposeFlush } from '../records/pendingWrites';
import { prepareStorage } from '../records/storage';
import { loadTextVault, startupMark } from '../texts/textVault';
import { RootLayout } from './RootLayout';
import { RouteView, routeOf } from './routes';
import { loadProgramFaces } from './fonts';
import './styles.css';

startupMark('script-running');
const root = document.getElementById('root');
if (root) {
  // Settings are read (and merged) before the first screen. The text-data
  // gate loads the core once; every screen behind it calls it synchronously.
  void settingsStore.getState();
  // The core and the text data start loading before the first render.
  void loadTextVault();
  loadProgramFaces();
  // So is the register's database; the register itself is read behind the first screen.
  prepareStorage();
  exposeFlush();
  createRoot(root).render(
    <StrictMode>
      <RootLayout>
        <RouteView route={routeOf(window.location.pathname)} />
      </RootLayout>
    </StrictMode>,
  );
}

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { loadCore } from '../core/core';
import './styles.css';

const root = document.getElementById('root');
if (root) {
  // The core loads once, before the first render; every screen then calls it synchronously.
  void loadCore().then(() => {
    createRoot(root).render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
  });
}

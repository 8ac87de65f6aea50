// Page-side probe shared by the typing benchmarks of Chromium and the desktop
// window: from a digit's keydown in a field to the end of the frame that shows
// the page's answer to it (see redrawProbe.mjs for both ends).
import { figures, observeRedraw } from './redrawProbe.mjs';

/** Installs the probe; `selector` names the field typed into. */
export const installTypingProbe = `
  const field = document.querySelector(arguments[0]);
  const probe = (window.__typingProbe = { samples: [], pending: null });
  window.addEventListener('keydown', (e) => { if (e.target === field && /^[0-9]$/.test(e.key)) probe.pending = performance.now(); }, true);
  ${observeRedraw}
`;

/** The digits typed, one per keystroke: consecutive ones differ, so each changes the chart. */
export const typedDigit = (i) => String(1 + (i % 9));

export const summary = (label, samples) => `${figures(`${label}: keystroke → new chart painted`, samples)} (target p95 ≤ 16 ms)`;

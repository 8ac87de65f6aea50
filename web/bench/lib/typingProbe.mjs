// Page-side probe shared by the typing benchmarks of Chromium and the desktop
// window: from a digit's keydown in a field (the event's own time stamp) to the
// end of the frame that shows the page's answer to it. The frame is over once
// a message posted from its animation-frame callback is delivered, which
// happens after style, layout and paint of that frame.

/** Installs the probe; `selector` names the field typed into. */
export const installTypingProbe = `
  const field = document.querySelector(arguments[0]);
  const probe = (window.__typingProbe = { samples: [], pending: null });
  field.addEventListener('keydown', (e) => { if (/^[0-9]$/.test(e.key)) probe.pending = e.timeStamp; }, true);
  const done = new MessageChannel();
  done.port1.onmessage = (e) => probe.samples.push(performance.now() - e.data);
  new MutationObserver(() => {
    const t0 = probe.pending;
    if (t0 === null) return;
    probe.pending = null;
    requestAnimationFrame(() => done.port2.postMessage(t0));
  }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
`;

/** The digits typed, one per keystroke: consecutive ones differ, so each changes the chart. */
export const typedDigit = (i) => String(1 + (i % 9));

export function summary(label, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `${label}: keystroke → new chart painted, ${sorted.length} keystrokes: median ${at(0.5).toFixed(2)} ms, p95 ${at(0.95).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms (target p95 ≤ 16 ms)`;
}

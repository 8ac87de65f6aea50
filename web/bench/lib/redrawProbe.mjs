// Page-side probes shared by the benchmarks of Chromium and the desktop
// window: from an input event to the end of the frame that shows the page's
// answer to it. The frame is over once a message posted from its
// animation-frame callback is delivered, which happens after style, layout
// and paint of that frame. The start is the page's clock when the event
// reaches the first listener: WebKitGTK stamps events on another clock (its
// `timeStamp` runs over 100 ms ahead of `performance.now()`), so the event's
// own stamp would shorten every sample there.

/**
 * Script text: after `probe.pending` has been set to the time an event arrived,
 * the first change of the document ends a sample at the end of its frame.
 * Expects `probe` ({ samples, pending }) in scope.
 */
export const observeRedraw = `
  const done = new MessageChannel();
  done.port1.onmessage = (e) => probe.samples.push(performance.now() - e.data);
  new MutationObserver(() => {
    const t0 = probe.pending;
    if (t0 === null) return;
    probe.pending = null;
    requestAnimationFrame(() => done.port2.postMessage(t0));
  }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
`;

/** Installs `window.__clickProbe`: a click, or Enter or Space on a focused button → its redraw painted. */
export const installClickProbe = `
  const probe = (window.__clickProbe = { samples: [], pending: null });
  window.addEventListener('click', () => { probe.pending = performance.now(); }, true);
  window.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') probe.pending = performance.now(); }, true);
  ${observeRedraw}
`;

/** Installs `window.__frameProbe`: the interval of each animation frame, until `stop()`. */
export const installFrameProbe = `
  const frames = (window.__frameProbe = { intervals: [], running: true, stop() { this.running = false; } });
  let last = null;
  const tick = (t) => {
    if (last !== null) frames.intervals.push(t - last);
    last = t;
    if (frames.running) requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
`;

export function percentile(samples, q) {
  const sorted = [...samples].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

/** One line: count, median, 95th percentile and maximum, in ms. */
export function figures(label, samples) {
  return `${label}, ${samples.length} samples: median ${percentile(samples, 0.5).toFixed(2)} ms, p95 ${percentile(samples, 0.95).toFixed(2)} ms, max ${Math.max(...samples).toFixed(2)} ms`;
}

/** Frame intervals while scrolling: how many exceed one and a half frames of 60 Hz (a dropped frame). */
export function frameFigures(label, intervals) {
  const dropped = intervals.filter((t) => t > 25).length;
  return `${figures(label, intervals)}; ${dropped} of ${intervals.length} frames longer than 25 ms`;
}

#pragma once
// Benchmark probe shared by the program and the bare comparison window: posts
// the wall-clock instant (ms since the epoch) of the page's first paint.
namespace hoshido::host {

inline constexpr const char* kFirstPaintHandler = "hoshidoFirstPaint";

inline constexpr const char* kFirstPaintProbeJs = R"JS((() => {
  const post = (t) => window.webkit.messageHandlers.hoshidoFirstPaint.postMessage(t);
  let sent = false;
  const report = (t) => { if (!sent) { sent = true; post(performance.timeOrigin + t); } };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.name === 'first-paint' || e.name === 'first-contentful-paint') report(e.startTime);
    }).observe({ type: 'paint', buffered: true });
  } catch (_) {}
  // WebKitGTK lists no paint entries yet: then the frame after the parsed
  // document has been rendered.
  const fallback = () => requestAnimationFrame(() => requestAnimationFrame(() => report(performance.now())));
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', fallback); else fallback();
})();)JS";

}  // namespace hoshido::host

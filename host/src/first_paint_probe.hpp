#pragma once
// Benchmark probe shared by the program and the bare comparison window. The
// page posts one line per event, printed as is on standard output:
//   first-paint-epoch-ms T   the page's first paint (wall clock, ms since the epoch)
//   chart-paint-epoch-ms T   the end of the first frame that shows a chart
//   startup-marks {…}        the page's own start-up marks, ms since navigation start
#include <webkit/webkit.h>

#include <cstdio>
#include <memory>

namespace hoshido::host {

inline constexpr const char* kFirstPaintHandler = "hoshidoFirstPaint";

inline constexpr const char* kFirstPaintProbeJs = R"JS((() => {
  const post = (line) => window.webkit.messageHandlers.hoshidoFirstPaint.postMessage(line);
  let sent = false;
  const report = (t) => { if (!sent) { sent = true; post('first-paint-epoch-ms ' + (performance.timeOrigin + t).toFixed(3)); } };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.name === 'first-paint' || e.name === 'first-contentful-paint') report(e.startTime);
    }).observe({ type: 'paint', buffered: true });
  } catch (_) {}
  // WebKitGTK lists no paint entries yet: then the frame after the parsed
  // document has been rendered.
  const fallback = () => requestAnimationFrame(() => requestAnimationFrame(() => report(performance.now())));
  // A frame is over once a message posted from its animation-frame callback
  // is delivered (style, layout and paint have run by then).
  const chartPainted = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      const now = performance.now();
      post('chart-paint-epoch-ms ' + (performance.timeOrigin + now).toFixed(3));
      const marks = {};
      const nav = performance.getEntriesByType('navigation')[0];
      if (nav) for (const k of ['responseEnd', 'domInteractive', 'domContentLoadedEventEnd', 'loadEventEnd']) marks[k] = nav[k];
      for (const m of performance.getEntriesByType('mark')) marks[m.name] = m.startTime;
      marks.chartPainted = now;
      post('startup-marks ' + JSON.stringify(marks));
    };
    requestAnimationFrame(() => channel.port2.postMessage(0));
  };
  const watchForChart = () => {
    const seen = () => document.querySelector('[data-testid="figure-節年"]') !== null;
    if (seen()) return chartPainted();
    const observer = new MutationObserver(() => { if (seen()) { observer.disconnect(); chartPainted(); } });
    observer.observe(document.documentElement, { childList: true, subtree: true });
  };
  const start = () => { fallback(); watchForChart(); };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start); else start();
})();)JS";

/** Prints one line the probe posted. */
inline void printProbeLine(WebKitUserContentManager*, JSCValue* value, gpointer) {
  std::unique_ptr<char, decltype(&g_free)> line(jsc_value_to_string(value), g_free);
  std::printf("%s\n", line.get());
  std::fflush(stdout);
}

}  // namespace hoshido::host

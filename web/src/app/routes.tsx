import { createElement, lazy, Suspense, type ComponentType } from 'react';
import { startupMark } from '../texts/textVault';

// The appraisal screen is the largest part of the page and its own chunk, so
// that the loading line paints early. The chunk is fetched and evaluated at
// once, while the core compiles and the text data is read; by the time the
// texts are installed it is there and renders without a suspended round.
let loadedScreen: ComponentType | null = null;
const appraisalScreen = import('../screens/shell/AppraisalScreen').then((m) => {
  loadedScreen = m.AppraisalScreen;
  startupMark('screen-chunk-loaded');
  return { default: m.AppraisalScreen };
});
const LazyAppraisalScreen = lazy(() => appraisalScreen);

function AppraisalScreen() {
  return loadedScreen ? createElement(loadedScreen) : <LazyAppraisalScreen />;
}

export type Route = 'home' | 'kantei' | 'notFound';

export function routeOf(pathname: string): Route {
  const path = pathname.length > 1 && pathname.endsWith('/') ? pathname.slice(0, -1) : pathname;
  if (path === '' || path === '/' || path === '/index.html' || path === '/index') return 'home';
  if (path === '/kantei' || path === '/kantei.html') return 'kantei';
  return 'notFound';
}

export function LoadingStars() {
  return (
    <div className="flex min-h-screen flex-col items-center justify-center gap-3 bg-stone-900 text-stone-100">
      <span className="animate-pulse text-4xl text-amber-400">✦</span>
      <p className="text-xs font-bold tracking-[0.4em]">HOSHIDO</p>
      <p className="font-serif text-sm text-stone-300">星を読み込んでいます…</p>
    </div>
  );
}

export function NotFound() {
  return (
    <div className="flex min-h-screen items-center justify-center font-sans text-sm">
      404: This page could not be found.
    </div>
  );
}

export function RouteView({ route }: { route: Route }) {
  switch (route) {
    case 'home':
      return (
        <Suspense fallback={<LoadingStars />}>
          <AppraisalScreen />
        </Suspense>
      );
    case 'kantei':
      return (
        <Suspense fallback={null}>
          <AppraisalScreen />
        </Suspense>
      );
    case 'notFound':
      return <NotFound />;
  }
}

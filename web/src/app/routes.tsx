import { lazy, Suspense } from 'react';

// The appraisal screen is the largest part of the page: loaded on demand.
const AppraisalScreen = lazy(() =>
  import('../screens/shell/AppraisalScreen').then((m) => ({ default: m.AppraisalScreen })),
);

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

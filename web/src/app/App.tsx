import { useEffect, useState } from 'react';
import { dayPillar } from '../core/core';
import { invoke, isDesktop } from './bridge';

/** Start-up view: a day pillar computed by the core and the host's version. */
export function App() {
  const pillar = dayPillar(2000, 1, 1);
  const [version, setVersion] = useState<string>(isDesktop() ? '…' : 'ブラウザ');

  useEffect(() => {
    if (!isDesktop()) return;
    invoke('app.version', {}).then(setVersion, (message: string) => setVersion(`エラー: ${message}`));
  }, []);

  return (
    <main className="flex min-h-screen flex-col items-center justify-center gap-4 bg-stone-900 text-stone-100">
      <p className="text-sm tracking-[0.3em] font-bold">HOSHIDO</p>
      <p className="font-serif text-6xl" data-testid="day-pillar">
        {pillar.label}
      </p>
      <p className="text-sm text-stone-400">2000-01-01 の日柱</p>
      <p className="text-xs text-stone-500" data-testid="app-version">
        {version}
      </p>
    </main>
  );
}

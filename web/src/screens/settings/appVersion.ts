// The running program's version, asked of the shell once per page.
import { useEffect, useState } from 'react';
import { invoke, isDesktop } from '../../platform/bridge';

let asked: Promise<string | null> | undefined;

/** The version text, or null outside the desktop shell or when the shell cannot tell. */
export function getAppVersion(): Promise<string | null> {
  asked ??= isDesktop()
    ? invoke('app.version', {}).then(
        (v) => (typeof v === 'string' && v !== '' ? v : null),
        () => null,
      )
    : Promise.resolve(null);
  return asked;
}

/** undefined while the answer is on its way. */
export function useAppVersion(): string | null | undefined {
  const [version, setVersion] = useState<string | null | undefined>(undefined);
  useEffect(() => {
    let live = true;
    void getAppVersion().then((v) => live && setVersion(v));
    return () => {
      live = false;
    };
  }, []);
  return version;
}

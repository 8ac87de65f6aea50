import { afterEach, describe, expect, it, vi } from 'vitest';
import type { DownloadEvent } from '../../platform/bridge';
import { checkForUpdate, getAppVersion, progressTracker } from './updates';
import { useUpdateCard } from './updateCardStore';
import { updateTexts } from './updateTexts';

const started = (contentLength: number | null): DownloadEvent => ({ event: 'Started', data: { contentLength } });
const chunk = (chunkLength: number): DownloadEvent => ({ event: 'Progress', data: { chunkLength } });
const finished: DownloadEvent = { event: 'Finished' };

/** A stand-in updater: answers the check, then hands out `events` while installing. */
function fakeUpdater(opts: { offer?: unknown; checkFails?: boolean; events?: DownloadEvent[]; installError?: string }) {
  const calls: string[] = [];
  let queue: DownloadEvent[] = [];
  const bridge = {
    invoke: async (name: string) => {
      calls.push(name);
      switch (name) {
        case 'app.version':
          return '0.1.0';
        case 'updater.check':
          if (opts.checkFails) throw 'network down';
          return opts.offer ?? null;
        case 'updater.downloadAndInstall':
          queue = [...(opts.events ?? [])];
          await new Promise((r) => setTimeout(r, 20));
          if (opts.installError !== undefined) throw opts.installError;
          return null;
        case 'updater.events': {
          const out = queue;
          queue = [];
          return out;
        }
        default:
          throw `unexpected ${name}`;
      }
    },
  };
  vi.stubGlobal('window', { __HOSHIDO__: bridge });
  return calls;
}

afterEach(() => {
  vi.unstubAllGlobals();
  useUpdateCard.setState({ phase: 'idle', offer: null, percent: null, error: null, appVersion: null });
});

describe('progress of a download', () => {
  it.each([
    ['a known total in chunks of 995 and 5', [started(1000), chunk(995), chunk(5), finished], [0, 99, 99, 100]],
    ['no total', [started(null), chunk(10), chunk(10), finished], [null, null, null, 100]],
    ['halfway', [started(200), chunk(100), finished], [0, 50, 100]],
  ])('%s', (_name, events, expected) => {
    const track = progressTracker();
    expect(events.map(track)).toEqual(expected);
  });
});

describe('checkForUpdate', () => {
  it('is unsupported outside the desktop shell, and the version unknown', async () => {
    vi.stubGlobal('window', {});
    expect(await checkForUpdate()).toEqual({ status: 'unsupported' });
    expect(await getAppVersion()).toBeNull();
  });

  it.each([
    ['no newer release', {}, 'latest'],
    ['a failed check', { checkFails: true }, 'offline'],
  ])('%s', async (_name, opts, status) => {
    fakeUpdater(opts);
    expect(await checkForUpdate()).toEqual({ status });
  });

  it('offers a newer release with its notes (empty without) and installs it with progress', async () => {
    fakeUpdater({ offer: { version: '0.2.0', body: null, handle: 1 }, events: [started(1000), chunk(995), chunk(5), finished] });
    const result = await checkForUpdate();
    expect(result).toMatchObject({ status: 'available', version: '0.2.0', notes: '' });
    if (result.status !== 'available') return;
    const seen: (number | null)[] = [];
    await result.install((p) => seen.push(p));
    expect(seen).toEqual([0, 99, 99, 100]);
  });

  it('an install failure rejects with the host message', async () => {
    fakeUpdater({ offer: { version: '0.2.0', body: 'x', handle: 1 }, events: [started(null)], installError: '署名が一致しません' });
    const result = await checkForUpdate();
    if (result.status !== 'available') throw new Error('no offer');
    await expect(result.install(() => {})).rejects.toBe('署名が一致しません');
  });
});

describe('the settings card state', () => {
  it('goes from check to offer to download to ready', async () => {
    fakeUpdater({ offer: { version: '0.2.0', body: 'a\nb\nc\nd', handle: 7 }, events: [started(100), chunk(100), finished] });
    const card = useUpdateCard.getState();
    await card.loadVersion();
    expect(useUpdateCard.getState().appVersion).toBe('0.1.0');
    await card.check();
    expect(useUpdateCard.getState()).toMatchObject({ phase: 'available', offer: { version: '0.2.0', notes: 'a\nb\nc\nd' } });
    await useUpdateCard.getState().install();
    expect(useUpdateCard.getState()).toMatchObject({ phase: 'ready', percent: 100 });
  });

  it.each([
    ['the host message', '署名が一致しません', '署名が一致しません'],
    ['the fallback text when the failure says nothing', '', updateTexts.downloadFailed],
  ])('an install failure shows %s', async (_name, installError, shown) => {
    fakeUpdater({ offer: { version: '0.2.0', body: null, handle: 7 }, installError });
    await useUpdateCard.getState().check();
    await useUpdateCard.getState().install();
    expect(useUpdateCard.getState()).toMatchObject({ phase: 'error', error: shown });
  });

  it('starts no second check while one runs, and reports offline and latest', async () => {
    const calls = fakeUpdater({ checkFails: true });
    await Promise.all([useUpdateCard.getState().check(), useUpdateCard.getState().check()]);
    expect(calls.filter((c) => c === 'updater.check')).toHaveLength(1);
    expect(useUpdateCard.getState().phase).toBe('offline');
    fakeUpdater({});
    await useUpdateCard.getState().check();
    expect(useUpdateCard.getState().phase).toBe('latest');
  });
});

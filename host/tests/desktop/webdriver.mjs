// Drives the real desktop program through WebKitWebDriver (W3C WebDriver over
// loopback HTTP). Run inside one X display and one D-Bus session with the host.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

// HOSHIDO_BINARY points the tests at another build tree's program.
export const hoshidoBinary =
  process.env.HOSHIDO_BINARY || fileURLToPath(new URL('../../../build/bin/hoshido', import.meta.url));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Starts WebKitWebDriver and a session on the desktop program. The program
 * keeps its data (database, key-value storage, object store) in `dataRoot`,
 * a fresh temp folder unless given; `args` are extra program arguments
 * (test seams such as --print-to=…); `binary` runs another copy of the program.
 * Tests draw the window with GTK's cairo renderer, the steadiest under Xvfb;
 * benchmarks pass `gtkRenderer: null` to time what GTK picks for a user.
 */
export async function startDesktop({
  env = {},
  args = [],
  dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-desktop-')),
  binary = hoshidoBinary,
  gtkRenderer = 'cairo',
} = {}) {
  return driverSession({
    env: { ...(gtkRenderer === null ? {} : { GSK_RENDERER: gtkRenderer }), HOSHIDO_DATA_HOME: dataRoot, ...env },
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } } },
    dataRoot,
  });
}

/**
 * A session on a program that is already running with automation, reached
 * through the inspector address it was started with (`programTarget`): a
 * program that restarted itself outlives the session that started it.
 */
export function attachDesktop(target) {
  return driverSession({ driverArgs: [`--target=${target}`], capabilities: {} });
}

/** The inspector address ("IP:PORT") the program with this process id listens on. */
export function programTarget(pid) {
  const variable = readFileSync(`/proc/${pid}/environ`, 'utf8')
    .split('\0')
    .find((entry) => entry.startsWith('WEBKIT_INSPECTOR_SERVER='));
  if (!variable) throw new Error(`process ${pid} has no inspector address`);
  return variable.slice('WEBKIT_INSPECTOR_SERVER='.length);
}

async function driverSession({ driverArgs = [], env = {}, capabilities, dataRoot }) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1', ...driverArgs], {
    env: { ...process.env, ...env },
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverLog = '';
  driver.stderr.on('data', (d) => (driverLog += d));
  const base = `http://127.0.0.1:${port}`;

  async function call(method, path, body) {
    const res = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await res.json();
    if (json.value && json.value.error) throw new Error(`${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  for (let i = 0; ; ++i) {
    try {
      await fetch(base + '/status');
      break;
    } catch (err) {
      if (i > 100) throw new Error(`WebKitWebDriver did not start: ${driverLog || err}`);
      await sleep(100);
    }
  }
  let session;
  try {
    session = await call('POST', '/session', { capabilities });
  } catch (err) {
    driver.kill();
    throw err;
  }
  const sid = session.sessionId;

  const desktop = {
    dataRoot,
    /** Runs a script in the page and returns its value (promises are awaited). */
    execute: (script, args = []) => call('POST', `/session/${sid}/execute/async`, {
      script: `const done = arguments[arguments.length - 1];
               Promise.resolve((async (...a) => { ${script} })(...Array.from(arguments).slice(0, -1)))
                 .then((v) => done({ ok: v }), (e) => done({ err: String(e) }));`,
      args,
    }).then((r) => {
      if (r && 'err' in r) throw new Error(r.err);
      return r?.ok;
    }),
    url: () => call('GET', `/session/${sid}/url`),
    title: () => call('GET', `/session/${sid}/title`),
    windowRect: () => call('GET', `/session/${sid}/window/rect`),
    screenshot: () => call('GET', `/session/${sid}/screenshot`),
    /** Asks the program to close its window, as its close button does. */
    closeWindow: () => call('DELETE', `/session/${sid}/window`),
    /** The process id of the program the driver started (none for an attached session). */
    programPid: () =>
      readdirSync(`/proc/${driver.pid}/task`)
        .flatMap((task) => readFileSync(`/proc/${driver.pid}/task/${task}/children`, 'utf8').split(' '))
        .map(Number)
        .find((pid) => pid > 0) ?? null,
    /** Polls the page until `script` returns a truthy value. */
    async waitFor(script, { timeout = 20000 } = {}, args = []) {
      const end = Date.now() + timeout;
      for (;;) {
        const value = await desktop.execute(script, args);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for: ${script}`);
        await sleep(100);
      }
    },
    async close() {
      try {
        await call('DELETE', `/session/${sid}`);
      } catch {
        // the window may already be gone
      }
      driver.kill();
    },
  };
  return desktop;
}

/**
 * Merges `settings` into the page's stored settings and reloads the page,
 * resolving once the new document answers `ready` (by default: it shows its
 * chart). The old document answers until the reload replaces it, and a poll
 * that lands while it unloads fails with "no such frame": such polls are retried.
 */
export async function reloadWithSettings(
  desktop,
  settings,
  ready = `return document.querySelector('[data-testid="figure-節年"]')?.textContent`,
) {
  await desktop.execute(
    `const stored = JSON.parse(localStorage.getItem('hoshido-fortune-v1') ?? '{"state":{}}');
     localStorage.setItem('hoshido-fortune-v1', JSON.stringify({ state: { ...stored.state, ...arguments[0] }, version: 0 }));
     window.__beforeReload = true;
     setTimeout(() => location.reload(), 0);`,
    [settings],
  );
  const end = Date.now() + 60000;
  for (;;) {
    const value = await desktop
      .execute(`if (window.__beforeReload) return false; ${ready}`)
      .catch((err) => {
        if (Date.now() > end) throw err;
        return false;
      });
    if (value) return value;
    if (Date.now() > end) throw new Error(`the reloaded page did not answer: ${ready}`);
    await sleep(100);
  }
}

// Real pointer and key events for the desktop window: xdotool sends them
// through the X server (XTEST), as a person's mouse and keyboard would, so
// focus, selection and caret behave as they do for users.
import { execFileSync } from 'node:child_process';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();

/**
 * Finds the program's window and how page coordinates map onto it: the
 * pointer is moved to a known spot of the window and the page reports where
 * it saw it.
 */
export async function realInput(desktop) {
  let windowId = '';
  for (let i = 0; i < 100 && !windowId; i++) {
    try {
      windowId = xdotool('search', '--onlyvisible', '--name', '^HOSHIDO').split('\n')[0];
    } catch {
      await sleep(100); // not mapped yet
    }
  }
  if (!windowId) throw new Error('no HOSHIDO window');
  // No window manager runs under Xvfb: give the window the keyboard directly.
  xdotool('windowfocus', '--sync', windowId);

  await desktop.execute(`window.__pointerSeen = null;
    window.__mouseUps = 0;
    document.addEventListener('mousemove', (e) => { window.__pointerSeen = [e.clientX, e.clientY]; });
    document.addEventListener('mouseup', () => { window.__mouseUps += 1; }, true);`);
  const probe = [300, 300];
  let seen = null;
  for (let i = 0; i < 20 && !seen; i++) {
    xdotool('mousemove', '--window', windowId, String(probe[0] + i), String(probe[1]));
    await sleep(50);
    seen = await desktop.execute('return window.__pointerSeen;');
  }
  if (!seen) throw new Error('the page saw no pointer movement');
  const offset = [probe[0] + 19 - seen[0], probe[1] - seen[1]];
  // The last probe may have been an earlier i; settle the offset on one more move.
  xdotool('mousemove', '--window', windowId, String(probe[0]), String(probe[1]));
  await sleep(50);
  const last = await desktop.execute('return window.__pointerSeen;');
  offset[0] = probe[0] - last[0];
  offset[1] = probe[1] - last[1];

  const input = {
    /** Clicks the middle of the first element matching `selector`. */
    async click(selector) {
      // Panels drawn a frame later, or sized only once scrolled into view, can
      // still move the element: aim once it stays put in the viewport across
      // two frames.
      const centre = await desktop.execute(
        `const el = document.querySelector(arguments[0]);
         el.scrollIntoView({ block: 'center' });
         const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
         let last = '';
         for (let look = 0; look < 30; look++) {
           let r = el.getBoundingClientRect();
           if (r.top + r.height / 2 < 0 || r.top + r.height / 2 > innerHeight) {
             el.scrollIntoView({ block: 'center' });
             r = el.getBoundingClientRect();
           }
           const at = [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
           if (at.join() === last) return at;
           last = at.join();
           await frames();
         }
         return last.split(',').map(Number);`,
        [selector],
      );
      const ups = await desktop.execute('return window.__mouseUps;');
      xdotool('mousemove', '--window', windowId, String(centre[0] + offset[0]), String(centre[1] + offset[1]));
      await sleep(30);
      xdotool('click', '1');
      // Mouse and key events take different paths into the web view: let the
      // click land before anything is typed, as it does for a person.
      await desktop.waitFor('return window.__mouseUps > arguments[0];', { timeout: 3000 }, [ups]);
    },
    /** Types text as key presses into whatever has the keyboard focus. */
    async type(text) {
      xdotool('type', '--delay', '30', text);
      await sleep(50);
    },
    /** Presses named keys (xdotool key names such as Tab or Return). */
    async key(...names) {
      xdotool('key', '--delay', '30', ...names);
      await sleep(50);
    },
  };
  // The first click into a window that has just got the keyboard settles
  // GTK's own focus; a click on the page's footer does no harm.
  await input.click('footer');
  await sleep(200);
  return input;
}

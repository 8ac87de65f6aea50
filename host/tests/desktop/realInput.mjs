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
    document.addEventListener('mouseup', () => { window.__mouseUps += 1; }, true);
    document.addEventListener('mousedown', (e) => {
      const target = document.querySelector('[data-click-target]');
      if (!target) return;
      window.__downOnTarget = target.contains(e.target);
      const r = target.getBoundingClientRect();
      window.__downMiss = \`at \${e.clientX},\${e.clientY} on <\${e.target.localName}>, the element now at \${Math.round(r.left)},\${Math.round(r.top)}\`;
    }, true);`);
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

  /**
   * Where to click the element: its middle once that stays put in the
   * viewport across two frames with the page's fonts loaded (panels drawn a
   * frame later, or sized only once scrolled into view, can still move it),
   * and whether the element itself is what a click there meets.
   */
  const aim = (selector) =>
    desktop.execute(
      `const el = document.querySelector(arguments[0]);
       el.setAttribute('data-click-target', '');
       el.scrollIntoView({ block: 'center' });
       await document.fonts.ready;
       const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
       const meets = ([x, y]) => el.contains(document.elementFromPoint(x, y));
       let last = '';
       for (let look = 0; look < 30; look++) {
         let r = el.getBoundingClientRect();
         if (r.top + r.height / 2 < 0 || r.top + r.height / 2 > innerHeight) {
           el.scrollIntoView({ block: 'center' });
           r = el.getBoundingClientRect();
         }
         const at = [Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2)];
         if (at.join() === last && meets(at)) return { at, hit: true };
         last = at.join();
         await frames();
       }
       const at = last.split(',').map(Number);
       return { at, hit: meets(at) };`,
      [selector],
    );

  const input = {
    /**
     * Clicks the middle of the first element matching `selector`. A click that
     * lands beside it (the page moved between aiming and clicking, say when a
     * font arrives late on a loaded machine) is aimed and made again.
     */
    async click(selector) {
      for (let attempt = 1; ; attempt++) {
        const { at, hit } = await aim(selector);
        const ups = await desktop.execute('window.__downOnTarget = null; return window.__mouseUps;');
        xdotool('mousemove', '--window', windowId, String(at[0] + offset[0]), String(at[1] + offset[1]));
        await sleep(30);
        xdotool('click', '1');
        // Mouse and key events take different paths into the web view: let the
        // click land before anything is typed, as it does for a person.
        await desktop.waitFor('return window.__mouseUps > arguments[0];', { timeout: 20000 }, [ups]);
        const landed = await desktop.execute(
          `document.querySelectorAll('[data-click-target]').forEach((x) => x.removeAttribute('data-click-target'));
           return window.__downOnTarget;`,
        );
        if (landed !== false || !hit || attempt === 3) return;
        const miss = await desktop.execute('return window.__downMiss;');
        process.stderr.write(`realInput: the click meant for ${selector} landed ${miss} (aimed at ${at}); aiming again\n`);
      }
    },
    /** Turns the mouse wheel over the element's middle: positive notches scroll down. */
    async wheel(selector, notches) {
      const { at } = await aim(selector);
      await desktop.execute(`document.querySelectorAll('[data-click-target]').forEach((x) => x.removeAttribute('data-click-target'));`);
      xdotool('mousemove', '--window', windowId, String(at[0] + offset[0]), String(at[1] + offset[1]));
      await sleep(30);
      xdotool('click', '--repeat', String(Math.abs(notches)), '--delay', '30', notches > 0 ? '5' : '4');
      await sleep(50);
    },
    /**
     * The window spot of an element's middle, for presses made later without
     * asking the page again (a busy page answers only once it has caught up).
     */
    async spot(selector) {
      const { at } = await aim(selector);
      await desktop.execute(`document.querySelectorAll('[data-click-target]').forEach((x) => x.removeAttribute('data-click-target'));`);
      return [at[0] + offset[0], at[1] + offset[1]];
    },
    /** A press held down for `holdMs` at a window spot, as a hand makes it; waits for nothing. */
    async pressAt([x, y], holdMs = 80) {
      xdotool('mousemove', '--window', windowId, String(x), String(y));
      await sleep(20);
      xdotool('mousedown', '1');
      await sleep(holdMs);
      xdotool('mouseup', '1');
    },
    /** Types text with `delayMs` between keys; waits for nothing. */
    typeAtPace(text, delayMs) {
      xdotool('type', '--delay', String(delayMs), text);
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

#!/usr/bin/env node
// Typing benchmark in the real desktop window: real key events through the X
// server (select-all, then one digit into the day field) → the frame that
// shows the new chart; once as the page starts, once more with the school
// comparison card open (two more charts per keystroke). Needs a display and a
// D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/typing.mjs
// web/bench/typing.mjs measures the same in Chromium.
import { startDesktop } from '../tests/desktop/webdriver.mjs';
import { repaintFloor } from './repaintFloor.mjs';
import { realInput } from '../tests/desktop/realInput.mjs';
import { installTypingProbe, summary, typedDigit } from '../../web/bench/lib/typingProbe.mjs';

const ROUNDS = Number(process.env.TYPING_ROUNDS ?? 200);

// GTK's own renderer, as a user's window gets it (the tests pin cairo).
const desktop = await startDesktop({ gtkRenderer: null });
try {
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  const input = await realInput(desktop);
  await desktop.execute(installTypingProbe, ['#kantei-day']);
  // One digit sequence across both runs, so every keystroke changes the day.
  let typed = 0;
  const run = async (label) => {
    await desktop.execute('window.__typingProbe.samples = [];');
    await input.click('#kantei-day');
    for (let i = 0; i < ROUNDS; i++) {
      await input.key('ctrl+a', typedDigit(typed++));
      await desktop.waitFor('return window.__typingProbe.samples.length > arguments[0];', { timeout: 5000 }, [i]);
    }
    console.log(summary(label, await desktop.execute('return window.__typingProbe.samples;')));
  };
  await run('typing (desktop window)');
  await input.click('button[aria-controls="school-comparison-body"]');
  await desktop.waitFor(`return document.querySelector('[data-testid="school-comparison-summary"]');`);
  await run('typing (desktop window, school comparison open)');
  console.log(`  ${await repaintFloor(desktop)}`);
} finally {
  await desktop.close();
}

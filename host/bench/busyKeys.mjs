#!/usr/bin/env node
// Keys lost or misplaced in the real desktop window while two busy processes
// load both cores: 500 keystrokes at 8 keys per second across the name, year,
// month and day fields, each field reached by a held press, the next field
// clicked right after the last key. Prints the keys typed and how many of
// them the fields do not show where they were typed. Needs a display and a
// D-Bus session:
//   xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- node host/bench/busyKeys.mjs
import { spawn } from 'node:child_process';
import { startDesktop } from '../tests/desktop/webdriver.mjs';
import { realInput } from '../tests/desktop/realInput.mjs';

const KEYSTROKES = Number(process.env.BUSY_KEYSTROKES ?? 500);
const KEY_GAP_MS = 125; // 8 keys per second
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const FIELDS = ['#kantei-name', '#kantei-year', '#kantei-month', '#kantei-day'];
const NAMES = ['Yamada', 'Suzuki', 'Tanaka', 'Watanabe', 'Ito', 'Nakamura', 'Kobayashi', 'Kato'];

/** Characters of `typed` that `shown` lacks, position by position, plus any extra ones. */
const missed = (typed, shown) => {
  let same = 0;
  while (same < typed.length && typed[same] === shown[same]) same++;
  return Math.max(typed.length, shown.length) - same;
};

const desktop = await startDesktop({ gtkRenderer: null });
const load = spawn('stress-ng', ['--cpu', '2', '--timeout', '1800s', '--quiet'], { stdio: 'ignore' });
try {
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  const input = await realInput(desktop);
  const spots = {};
  for (const s of [...FIELDS, 'h1']) spots[s] = await input.spot(s);
  await sleep(1000);
  let typedKeys = 0;
  let lost = 0;
  for (let round = 0; typedKeys < KEYSTROKES; round++) {
    const texts = [NAMES[round % NAMES.length], String(1900 + ((round * 37) % 160)), String(1 + (round % 12)), String(1 + ((round * 7) % 28))];
    for (const [i, selector] of FIELDS.entries()) {
      await input.pressAt(spots[selector], 80);
      await sleep(150);
      input.typeAtPace(texts[i], KEY_GAP_MS);
      typedKeys += texts[i].length;
    }
    await input.pressAt(spots.h1, 80);
    const shown = await desktop
      .waitFor(
        `return document.activeElement === document.body && arguments[0].map((s) => document.querySelector(s).value);`,
        { timeout: 60000 },
        [FIELDS],
      );
    lost += texts.reduce((n, t, i) => n + missed(t, shown[i]), 0);
    // The name field starts each round empty.
    await input.pressAt(spots['#kantei-name'], 80);
    await input.key('ctrl+a', 'BackSpace');
  }
  console.log(`busy machine (two workers on both cores): ${typedKeys} keystrokes at 8 keys/s, ${lost} lost or misplaced`);
} finally {
  const ended = new Promise((r) => load.once('exit', r));
  process.kill(load.pid, 'SIGTERM');
  await ended;
  await desktop.close();
}

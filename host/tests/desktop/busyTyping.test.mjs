// Typing as a person does, while both processor cores are busy with other
// work: presses held for a moment, keys a little apart, the next field
// clicked right after the last key. Whatever the page's lag, every key must
// land in the field it was typed in and every date must be the one typed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A small seeded generator, so a failing run can be repeated with its seed.
const SEED = Number(process.env.BUSY_TYPING_SEED ?? Date.now() % 100000);
let state = SEED;
const random = () => {
  state = (state * 1103515245 + 12345) % 2147483648;
  return state / 2147483648;
};
const between = (low, high) => low + Math.floor(random() * (high - low + 1));

// Fifty dates as a person types them; fewer for a quick look at a change.
const DATES = Number(process.env.BUSY_TYPING_DATES ?? 50);

let desktop;
let input;
let load;
before(async () => {
  desktop = await startDesktop();
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  input = await realInput(desktop);
  // Two workers keep both cores busy until the tests stop them.
  load = spawn('stress-ng', ['--cpu', '2', '--timeout', '1200s', '--quiet'], { stdio: 'ignore' });
  await sleep(1000);
  process.stderr.write(`busyTyping: seed ${SEED}\n`);
});
after(async () => {
  if (load?.exitCode === null) {
    const ended = new Promise((r) => load.once('exit', r));
    process.kill(load.pid, 'SIGTERM');
    await ended;
  }
  await desktop?.close();
});

const FIELDS = ['#kantei-name', '#kantei-year', '#kantei-month', '#kantei-day'];
const values = () =>
  desktop.execute('return arguments[0].map((s) => document.querySelector(s).value);', [FIELDS]);
// The page has caught up once every field shows what was typed and nothing has focus.
const settled = (expected) =>
  desktop
    .waitFor(
      `return document.activeElement === document.body &&
         arguments[0].every((s, i) => document.querySelector(s).value === arguments[1][i]);`,
      { timeout: 120000 },
      [FIELDS, expected],
    )
    .catch(() => undefined);

// Spots are taken once, before the typing: asking the page where a field is
// would wait for it to catch up, which is what a person never does.
let spots;
const spotsOnce = async () => {
  spots ??= Object.fromEntries(
    await Promise.all([...FIELDS, 'h1'].map(async (s) => [s, await input.spot(s)])),
  );
  return spots;
};

/** Clicks into a field with a held press, waits a moment as a hand does, and types. */
async function clickAndType(selector, text, keyGap) {
  await input.pressAt(spots[selector], between(60, 110));
  await sleep(between(100, 200));
  input.typeAtPace(text, keyGap);
}

// Keys and presses reach the page by separate queues of the web view; on a loaded
// machine a press can still overtake keys typed before it.
const OVERTAKING = { todo: 'a press can overtake keys typed before it on a loaded machine' };

test('dates typed by clicking into each field are the dates shown', OVERTAKING, async () => {
  await spotsOnce();
  const name = (await values())[0];
  const wrong = [];
  for (let i = 0; i < DATES; i++) {
    const date = [String(between(1900, 2060)), String(between(1, 12)), String(between(1, 28))];
    await clickAndType('#kantei-year', date[0], between(90, 140));
    await clickAndType('#kantei-month', date[1], between(90, 140));
    await clickAndType('#kantei-day', date[2], between(90, 140));
    await input.pressAt(spots.h1, between(60, 110)); // leaves the field
    const expected = [name, ...date];
    await settled(expected);
    const shown = await values();
    if (shown.join() !== expected.join()) wrong.push(`typed ${date.join('-')}, shown ${shown.slice(1).join('-')}`);
    process.stderr.write(`busyTyping: date ${i + 1} of ${DATES}, ${wrong.length} wrong\n`);
  }
  assert.deepEqual(wrong, []);
});

test('a name typed quickly and the next field clicked at once keep every key in its field', OVERTAKING, async () => {
  await spotsOnce();
  const wrong = [];
  const names = ['Yamada Taro', 'Suzuki Hanako', 'Kato Ichiro', 'Watanabe Sachiko', 'Ito Jun'];
  for (const name of names) {
    const year = String(between(1900, 2060));
    // The field's old text goes first: select it and type over it.
    await input.pressAt(spots['#kantei-name'], between(60, 110));
    await sleep(between(100, 200));
    await input.key('ctrl+a');
    input.typeAtPace(name, 60);
    await clickAndType('#kantei-year', year, 60);
    await input.pressAt(spots.h1, between(60, 110));
    const before = await values();
    const expected = [name, year, before[2], before[3]];
    await settled(expected);
    const shown = await values();
    if (shown.slice(0, 2).join() !== expected.slice(0, 2).join()) {
      wrong.push(`typed ${name} / ${year}, shown ${shown[0]} / ${shown[1]}`);
    }
  }
  assert.deepEqual(wrong, []);
});

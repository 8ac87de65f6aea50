// Numeric fields of the input form, used with a real mouse and keyboard: a
// click into a field selects its value, so typing replaces it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

let desktop;
let input;
before(async () => {
  desktop = await startDesktop();
  await desktop.waitFor(`return document.querySelector('#kantei-year')`);
  input = await realInput(desktop);
});
after(async () => {
  await desktop?.close();
});

const value = (selector) => desktop.execute('return document.querySelector(arguments[0]).value;', [selector]);
const chartYear = () =>
  desktop.execute(`return document.querySelector('[data-testid="figure-節年"]')?.textContent ?? null;`);

test('clicking into a field and typing replaces its value', async () => {
  const cases = [
    // field, typed, the field's text after leaving it
    ['#kantei-year', '1985', '1985'],
    ['#kantei-month', '2', '2'],
    ['#kantei-day', '10', '10'],
    ['#kantei-year', '1984', '1984'],
  ];
  // Key events reach the page a little later than xdotool returns: wait for
  // the field to show what was typed (or anything else, after a while).
  const settled = (selector, expected) =>
    desktop
      .waitFor(`return document.querySelector(arguments[0]).value === arguments[1];`, { timeout: 20000 }, [selector, expected])
      .catch(() => undefined);
  for (const [selector, typed, shown] of cases) {
    await input.click(selector);
    await input.type(typed);
    await settled(selector, typed);
    assert.equal(await value(selector), typed, `${selector} while typing ${typed}`);
    await input.click('footer'); // leave the field as a person would, by clicking elsewhere
    await desktop.waitFor(`return document.activeElement !== document.querySelector(arguments[0]);`, {}, [selector]);
    assert.equal(await value(selector), shown, `${selector} after typing ${typed}`);
  }
  assert.equal(await chartYear(), '1984年・甲子年生まれ');
});

test('tabbing into a field selects it too', async () => {
  await input.click('#kantei-month');
  await input.key('Tab');
  await input.type('15');
  await input.click('footer');
  await desktop.waitFor(`return document.querySelector('#kantei-day').value === '15';`, { timeout: 3000 });
});

test('a second click into a focused field places the caret instead of selecting', async () => {
  await input.click('#kantei-day');
  await new Promise((r) => setTimeout(r, 700)); // not a double click
  await input.click('#kantei-day');
  const selection = await desktop.execute(
    `const f = document.querySelector('#kantei-day'); return [f.selectionStart, f.selectionEnd];`,
  );
  assert.equal(selection[0], selection[1]);
  await input.click('footer');
});

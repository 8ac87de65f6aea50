// The screen with a real mouse and keyboard: a clamped number says so beside
// its field, controls stay under the pointer when pressed twice at one spot,
// the compatibility partner outlives its tab, and the tab list moves with
// the arrow keys.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

let desktop;
let input;
before(async () => {
  desktop = await startDesktop();
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')`, { timeout: 60000 });
  input = await realInput(desktop);
});
after(async () => {
  await desktop?.close();
});

const TAB = (label) => `[role="tablist"][aria-label="鑑定結果の切り替え"] [role="tab"]:nth-child(${
  ['命式', '運勢', '宇宙盤', '図解', 'グラフ', '相性診断', '暦', '家系', '名簿', '設定'].indexOf(label) + 1
})`;
const selectedTab = () => desktop.execute(`return document.querySelector('[role="tab"][aria-selected="true"]').textContent;`);
const focusedTab = () => desktop.execute(`return document.activeElement.getAttribute('role') === 'tab' ? document.activeElement.textContent : null;`);
const value = (selector) => desktop.execute('return document.querySelector(arguments[0]).value;', [selector]);
/** Leaves whatever field has focus, as a person does by clicking beside it. */
const leaveField = async () => {
  await input.click('h1');
  await desktop.waitFor('return document.activeElement === document.body;');
};
/** Presses one window spot `times` times, each once the page has answered the press before. */
async function pressRepeatedly(spot, times, answered) {
  for (let i = 1; i <= times; i++) {
    await input.pressAt(spot);
    await desktop.waitFor(answered, { timeout: 10000 }, [i]);
  }
}

test('a number clamped on leaving its field is noted beside it while it stands', async () => {
  const cases = [
    // field, typed, shown after leaving
    ['#kantei-year', '19855', '2068'],
    ['#kantei-month', '13', '12'],
    ['#kantei-day', '0', '1'],
    ['input[aria-label="時"]', '24', '23'],
    ['input[aria-label="分"]', '75', '59'],
  ];
  const note = (selector) =>
    desktop.execute(
      `const n = document.querySelector(arguments[0]).parentElement.querySelector('[role="status"]');
       return n && n.getClientRects().length > 0 ? n.textContent : null;`,
      [selector],
    );
  for (const [selector, typed, shown] of cases) {
    await input.click(selector);
    await input.type(typed);
    await leaveField();
    assert.equal(await value(selector), shown, selector);
    assert.equal(await note(selector), `${shown} に補正しました（入力: ${typed}）`, selector);
  }
  // A value typed in range replaces the clamped one, and its note goes.
  await input.click('#kantei-year');
  await input.type('1990');
  await leaveField();
  assert.equal(await note('#kantei-year'), null);
  assert.equal(await note('#kantei-month'), '12 に補正しました（入力: 13）');
});

test('controls pressed twice at one spot are pressed twice', async () => {
  // The month arrows: "今月へ" appearing after the first press moves nothing.
  await input.click(TAB('暦'));
  await desktop.waitFor(`return document.querySelector('[data-testid="shown-month"]');`);
  const monthIndex = `const [y, m] = document.querySelector('[data-testid="shown-month"]').textContent.match(/\\d+/g).map(Number);
    return y * 12 + m - 1;`;
  const start = await desktop.execute(monthIndex);
  const next = await input.spot('button[aria-label="次の月"]');
  await pressRepeatedly(next, 2, `return (() => { ${monthIndex} })() === ${start} + arguments[0];`);
  const previous = await input.spot('button[aria-label="前の月"]');
  await pressRepeatedly(previous, 3, `return (() => { ${monthIndex} })() === ${start} + 2 - arguments[0];`);

  // The zoom buttons keep their place at every zoom.
  const zoomShown = `document.querySelector('button[aria-label="ズームを100%に戻す"]').textContent`;
  const larger = await input.spot('button[aria-label="画面を拡大"]');
  await pressRepeatedly(larger, 6, `return (${zoomShown}) === \`\${100 + 10 * arguments[0]}%\`;`);
  const smaller = await input.spot('button[aria-label="画面を縮小"]');
  await pressRepeatedly(smaller, 8, `return (${zoomShown}) === \`\${160 - 10 * arguments[0]}%\`;`);
  await input.click('button[aria-label="ズームを100%に戻す"]');
  await desktop.waitFor(`return (${zoomShown}) === '100%';`);
});

test('the compatibility partner is kept when the tab is left and opened again', async () => {
  await input.click(TAB('相性診断'));
  await desktop.waitFor(`return document.querySelector('#aisho-name');`);
  await input.click('#aisho-name');
  await input.key('ctrl+a');
  await input.type('Sato');
  await input.click('#aisho-year');
  await input.type('1980');
  await leaveField();
  await input.click(TAB('命式'));
  await desktop.waitFor(`return !document.querySelector('#aisho-name');`);
  await input.click(TAB('相性診断'));
  await desktop.waitFor(`return document.querySelector('#aisho-name');`);
  assert.deepEqual([await value('#aisho-name'), await value('#aisho-year')], ['Sato', '1980']);
});

test('the tab list is one Tab stop and the arrow keys choose the tab', async () => {
  await input.click(TAB('命式'));
  const steps = [
    // key, tab selected and focused after it
    ['Right', '運勢'],
    ['End', '設定'],
    ['Right', '命式'],
    ['Left', '設定'],
    ['Home', '命式'],
  ];
  for (const [key, expected] of steps) {
    await input.key(key);
    await desktop.waitFor(`return document.activeElement.textContent === arguments[0];`, { timeout: 10000 }, [expected]);
    assert.deepEqual([await selectedTab(), await focusedTab()], [expected, expected], `after ${key}`);
  }
  await input.key('Tab');
  await desktop.waitFor(`return document.activeElement.getAttribute('role') !== 'tab';`);
  await input.key('shift+Tab');
  await desktop.waitFor(`return document.activeElement.getAttribute('role') === 'tab';`);
  assert.equal(await focusedTab(), '命式');
});

// Browser benchmark: keystrokes into the day field (Chromium's own key events,
// select-all then one digit) → the frame that shows the new chart, with the
// real text bundle installed; once as the page starts, once more with the
// school comparison card open. Run by scripts/bench; never part of the tests.
// host/bench/typing.mjs measures the same in the desktop window.
import { loadBundle } from '../../tools/content/bundle.mjs';
import { installTestBridge, launchBrowser, serveDist } from '../e2e/harness.mjs';
import { figures } from './lib/redrawProbe.mjs';
import { installTypingProbe, summary, typedDigit } from './lib/typingProbe.mjs';

const ROUNDS = Number(process.env.TYPING_ROUNDS ?? 200);
const bundleText = JSON.stringify(loadBundle(new URL('../../content', import.meta.url).pathname));

const server = await serveDist();
const browser = await launchBrowser();
try {
  const context = await browser.newContext();
  await installTestBridge(context, { answers: { load_text_vault: bundleText } });
  const page = await context.newPage();
  await page.goto(server.url + '/kantei');
  await page.getByTestId('figure-節年').waitFor();
  await page.evaluate(`(function () { ${installTypingProbe} }).call(null, '#kantei-day')`);
  // One digit sequence across both runs, so every keystroke changes the day.
  let typed = 0;
  const run = async (label) => {
    await page.evaluate(() => void (window.__typingProbe.samples = []));
    await page.click('#kantei-day');
    for (let i = 0; i < ROUNDS; i++) {
      await page.keyboard.press('Control+A');
      await page.keyboard.press(typedDigit(typed++));
      await page.waitForFunction((n) => window.__typingProbe.samples.length > n, i);
    }
    console.log(summary(label, await page.evaluate(() => window.__typingProbe.samples)));
  };
  await run('typing (Chromium)');
  await page.click('button[aria-controls="school-comparison-body"]');
  await page.getByTestId('school-comparison-summary').waitFor();
  await run('typing (Chromium, school comparison open)');
  // The browser's own floor: the same keystrokes into a field on a blank page
  // whose only answer is one line of text.
  await page.setContent('<input id="field"><p id="echo"></p><script>field.oninput = () => { echo.textContent = field.value; };</script>');
  await page.evaluate(`(function () { ${installTypingProbe} }).call(null, '#field')`);
  await page.click('#field');
  for (let i = 0; i < ROUNDS; i++) {
    await page.keyboard.press('Control+A');
    await page.keyboard.press(typedDigit(i));
    await page.waitForFunction((n) => window.__typingProbe.samples.length > n, i);
  }
  const floor = await page.evaluate(() => window.__typingProbe.samples);
  console.log(`  ${figures('blank page with one field (the browser’s floor), keystroke → echo painted', floor)}`);
} finally {
  await browser.close();
  await server.close();
}

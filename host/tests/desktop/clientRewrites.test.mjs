// Per-client rewrites and client corners with a real mouse and keyboard: they
// are stored on the bound client's record, survive a restart, stay with that
// client, and rewriting is no longer offered once the client is deleted.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startDesktop } from './webdriver.mjs';
import { realInput } from './realInput.mjs';

const dataRoot = mkdtempSync(join(tmpdir(), 'hoshido-rewrites-'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let desktop;
after(async () => {
  await desktop?.close();
});

const cardOf = (name) => `[data-customer-id]:has(input[aria-label="登録名"][value="${name}"])`;
const section = '[data-section="tenchusatsu"]';
// Key events reach the page a little after xdotool returns: wait for the
// field to hold what was typed before pressing a button that reads it.
const arrived = (selector, text) =>
  desktop.waitFor(`return document.querySelector(arguments[0])?.value.includes(arguments[1]);`, { timeout: 5000 }, [selector, text]);
const sectionText = () => desktop.execute(`return document.querySelector('${section}').textContent;`);

async function open() {
  desktop = await startDesktop({ dataRoot });
  await desktop.waitFor(`return document.querySelector('[data-testid="figure-節年"]')?.textContent`);
  return realInput(desktop);
}

async function registerAndOpen(input, name) {
  await input.click('input[aria-label="登録名"]');
  await input.type(name);
  await arrived('input[aria-label="登録名"]', name);
  await desktop.execute(`[...document.querySelectorAll('button')].find((b) => b.textContent.includes('この命式を名簿に登録')).scrollIntoView({ block: 'center' });`);
  await input.click('button.bg-indigo-600.px-3');
  await desktop.waitFor(`return document.querySelector(arguments[0]);`, {}, [cardOf(name)]);
  await input.click(`${cardOf(name)} button.rounded-lg`);
  await desktop.waitFor(`return document.querySelector('${section} .rewrite-controls button');`);
}

test('a rewrite and a corner of one client survive a restart and stay with that client', async () => {
  let input = await open();
  await registerAndOpen(input, 'Client A');

  await input.click(`${section} h3`); // the pointer over the section shows its controls
  await input.click(`${section} .rewrite-controls button`);
  await input.click(`${section} textarea`);
  await input.key('ctrl+a');
  await input.type('Rewritten first line');
  await input.key('Return', 'Return');
  await input.type('third line');
  await arrived(`${section} textarea`, 'third line');
  await input.click(`${section} button.bg-indigo-600`);
  await desktop.waitFor(`return document.querySelector('${section}').textContent.includes('Rewritten first line');`);
  assert.match(await sectionText(), /この顧客専用/);

  await input.click('[data-corners="kantei"] summary');
  await input.click('[data-corners="kantei"] input');
  await input.type('My corner');
  await arrived('[data-corners="kantei"] input', 'My corner');
  await input.click('[data-corners="kantei"] textarea');
  await input.type('corner body');
  await arrived('[data-corners="kantei"] textarea', 'corner body');
  await input.click('[data-corners="kantei"] details button');
  await desktop.waitFor(`return document.querySelector('[data-corners="kantei"]').textContent.includes('corner body');`);
  await desktop.close();

  input = await open();
  await desktop.waitFor(`return document.querySelector(arguments[0]);`, {}, [cardOf('Client A')]);
  await input.click(`${cardOf('Client A')} button.rounded-lg`);
  await desktop.waitFor(`return document.querySelector('${section}').textContent.includes('Rewritten first line');`);
  assert.match(await sectionText(), /third line/);
  assert.match(await desktop.execute(`return document.querySelector('[data-corners="kantei"]').textContent;`), /My corner.*corner body/);

  await registerAndOpen(input, 'Client B');
  assert.doesNotMatch(await sectionText(), /Rewritten first line|この顧客専用/);
  assert.doesNotMatch(await desktop.execute(`return document.querySelector('[data-corners="kantei"]')?.textContent ?? '';`), /My corner/);

  await input.click(`${cardOf('Client A')} button.rounded-lg`);
  await desktop.waitFor(`return document.querySelector('${section}').textContent.includes('Rewritten first line');`);
  await input.click(`${cardOf('Client A')} button[aria-label="Client A を削除"]`);
  await input.click(`${cardOf('Client A')} button[aria-label="Client A を削除"]`);
  await desktop.waitFor(`return !document.querySelector(arguments[0]);`, {}, [cardOf('Client A')]);
  await sleep(200);
  assert.equal(await desktop.execute(`return document.querySelector('${section} .rewrite-controls').textContent;`), '✎ 名簿の顧客を開くと編集できます');
  assert.doesNotMatch(await sectionText(), /Rewritten first line/);
});

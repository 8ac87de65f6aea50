// Shared checks of the overall-diagnosis module texts (labels and paragraphs).
import assert from 'node:assert/strict';

export const TONES = ['assertive', 'gentle'];

// Written targets are 8–24 characters for a label and 150–250 for a paragraph;
// the bounds leave some slack around them.
export const LABEL_LEN = [6, 28];
export const PARAGRAPH_LEN = [120, 300];
export const VARIANT_PARAGRAPHS = [2, 3];
export const FALLBACK_PARAGRAPHS = 2;

export const len = (s) => [...s].length;

export function checkLabel(label, where, key) {
  assert.equal(typeof label, 'string', `${where}: label must be a string`);
  assert.equal(label, label.trim(), `${where}: label has surrounding blanks`);
  assert.notEqual(label, '', `${where}: empty label`);
  assert.notEqual(label, key, `${where}: label only repeats the select key`);
  assert.ok(
    len(label) >= LABEL_LEN[0] && len(label) <= LABEL_LEN[1],
    `${where}: label length ${len(label)} outside ${LABEL_LEN.join('–')}`,
  );
  assert.doesNotMatch(label, /[\n{}A-Za-z*#]/, `${where}: label holds markup, placeholders or Latin letters`);
}

/**
 * Paragraph count within [min, max] and each paragraph's form. `key`, when
 * given, may not open a paragraph as "key:"; `endsSentence` asks for a
 * sentence-final character at the end.
 */
export function checkParagraphs(paragraphs, [min, max], where, { key, endsSentence = false } = {}) {
  assert.ok(Array.isArray(paragraphs), `${where}: paragraphs must be a list`);
  assert.ok(
    paragraphs.length >= min && paragraphs.length <= max,
    `${where}: ${paragraphs.length} paragraphs, expected ${min}–${max}`,
  );
  paragraphs.forEach((p, i) => {
    const at = `${where}[${i}]`;
    assert.equal(typeof p, 'string', `${at}: not a string`);
    assert.equal(p, p.trim(), `${at}: surrounding blanks`);
    assert.ok(
      len(p) >= PARAGRAPH_LEN[0] && len(p) <= PARAGRAPH_LEN[1],
      `${at}: length ${len(p)} outside ${PARAGRAPH_LEN.join('–')}`,
    );
    assert.doesNotMatch(p, /[\n{}A-Za-z*#]/, `${at}: markup, placeholders or Latin letters`);
    assert.doesNotMatch(p, /[,.!?:;()]/, `${at}: half-width punctuation`);
    if (key) assert.ok(!p.startsWith(`${key}：`) && !p.startsWith(`${key}:`), `${at}: starts with "${key}:"`);
    if (endsSentence) assert.match(p, /[。」）]$/, `${at}: does not end a sentence`);
  });
}

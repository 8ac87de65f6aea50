import { describe, expect, it, vi } from 'vitest';
import { createDictionaryStore, type DictionaryStorage } from './dictionaryStore';
import type { TextMap } from './storageBackend';

/** A dictionary kept in memory; `failWith` makes the next calls reject with it. */
function memoryTexts(initial: TextMap = {}) {
  const stored: TextMap = { ...initial };
  const texts = {
    stored,
    failWith: undefined as unknown,
    getAllTexts: vi.fn(async () => {
      if (texts.failWith !== undefined) throw texts.failWith;
      return { ...stored };
    }),
    putText: vi.fn(async (id: string, paragraphs: readonly string[]) => {
      if (texts.failWith !== undefined) throw texts.failWith;
      stored[id] = [...paragraphs];
    }),
    deleteText: vi.fn(async (id: string) => {
      if (texts.failWith !== undefined) throw texts.failWith;
      delete stored[id];
    }),
  } satisfies DictionaryStorage & Record<string, unknown>;
  return texts;
}

function setup(initial?: TextMap) {
  const texts = memoryTexts(initial);
  const handed: TextMap[] = [];
  const store = createDictionaryStore(texts, () => (overrides) => handed.push(overrides));
  return { texts, handed, store, state: () => store.getState() };
}

describe('load', () => {
  it('reads once, goes ready and hands a non-empty dictionary over', async () => {
    const { texts, handed, store, state } = setup({ 'a.1': ['本文'] });
    const seen: string[] = [];
    store.subscribe((s) => seen.push(s.status));
    await Promise.all([state().load(), state().load()]);
    await state().load();
    expect(seen).toEqual(['loading', 'ready']);
    expect(texts.getAllTexts).toHaveBeenCalledTimes(1);
    expect(state().overrides).toEqual({ 'a.1': ['本文'] });
    expect(handed).toEqual([{ 'a.1': ['本文'] }]);
  });

  it('does not hand over an empty dictionary', async () => {
    const { handed, state } = setup();
    await state().load();
    expect(state().status).toBe('ready');
    expect(handed).toEqual([]);
  });

  it('shows the failure and tries again on the next load', async () => {
    const { texts, state } = setup({ a: ['x'] });
    texts.failWith = new Error('no such table: custom_texts');
    await state().load();
    expect(state()).toMatchObject({ status: 'error', error: 'no such table: custom_texts', overrides: {} });
    texts.failWith = undefined;
    await state().load();
    expect(state()).toMatchObject({ status: 'ready', error: null, overrides: { a: ['x'] } });
  });
});

describe('saveText and resetText', () => {
  it('write through and hand the whole map over', async () => {
    const { texts, handed, state } = setup({ a: ['一'] });
    await state().load();
    const paragraphs = ['新'];
    await state().saveText('b', paragraphs);
    paragraphs.push('後');
    await state().resetText('a');
    expect(texts.stored).toEqual({ b: ['新'] });
    expect(state().overrides).toEqual({ b: ['新'] });
    expect(handed).toEqual([{ a: ['一'] }, { a: ['一'], b: ['新'] }, { b: ['新'] }]);
  });

  it.each([
    ['an Error', new Error('database is locked'), 'database is locked'],
    ['a host message', 'ディスクがいっぱいです', 'ディスクがいっぱいです'],
    ['nothing usable', new Error(''), '辞書の操作中にエラーが発生しました'],
    ['null', null, '辞書の操作中にエラーが発生しました'],
  ])('keep the dictionary when storage fails with %s', async (_, failure, message) => {
    const { texts, handed, state } = setup({ a: ['一'] });
    await state().load();
    texts.failWith = failure;
    await state().saveText('a', ['変更']);
    expect(state().error).toBe(message);
    await state().resetText('a');
    expect(state()).toMatchObject({ error: message, status: 'ready', overrides: { a: ['一'] } });
    expect(handed).toHaveLength(1);

    texts.failWith = undefined;
    await state().saveText('a', ['変更']);
    expect(state().error).toBeNull();
  });
});

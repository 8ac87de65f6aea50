import { IDBFactory } from 'fake-indexeddb';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CustomerRecord } from './customer';
import { objectStoreBackend as backend } from './objectStoreBackend';

const record = (id: string, createdAt: number): CustomerRecord => ({
  id,
  name: '客',
  birthday: '2001-02-03',
  gender: 'male',
  createdAt,
  nikkan: '丁',
  kakuryoku: ['天将格'],
  kanteiDates: [],
  memo: '',
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('with an object store', () => {
  beforeEach(() => {
    vi.stubGlobal('indexedDB', new IDBFactory());
  });

  it('creates "hoshido" version 2 with its stores and indexes', async () => {
    await backend.getAllTexts();
    const db = await new Promise<IDBDatabase>((resolve) => {
      const request = indexedDB.open('hoshido');
      request.onsuccess = () => resolve(request.result);
    });
    expect(db.version).toBe(2);
    expect([...db.objectStoreNames]).toEqual(['custom_texts', 'customers']);
    const customers = db.transaction('customers').objectStore('customers');
    expect(customers.keyPath).toBe('id');
    expect(
      [...customers.indexNames].map((n) => [n, customers.index(n).keyPath, customers.index(n).unique]),
    ).toEqual([
      ['createdAt', 'createdAt', false],
      ['nikkan', 'nikkan', false],
    ]);
    db.close();
  });

  it('stores, replaces, lists in key order and deletes', async () => {
    await backend.putCustomer(record('b', 1));
    await backend.putCustomer(record('a', 2));
    await backend.putCustomer({ ...record('b', 9), birthtime: '12:00' });
    await backend.deleteCustomer('missing');
    expect(await backend.getAllCustomers()).toEqual([
      record('a', 2),
      { ...record('b', 9), birthtime: '12:00' },
    ]);
    await backend.deleteCustomer('a');
    expect((await backend.getAllCustomers()).map((r) => r.id)).toEqual(['b']);

    const paragraphs = ['一', '二'];
    await backend.putText('p', paragraphs);
    paragraphs.push('後から');
    await backend.putText('q', ['三']);
    await backend.deleteText('q');
    expect(await backend.getAllTexts()).toEqual({ p: ['一', '二'] });
  });

  it('puts several records in one write: all of them, or none when one cannot be stored', async () => {
    await backend.putCustomer(record('a', 1));
    await backend.putCustomers([{ ...record('a', 5), memo: '上書き' }, record('b', 2)]);
    expect(await backend.getAllCustomers()).toEqual([{ ...record('a', 5), memo: '上書き' }, record('b', 2)]);
    await expect(
      backend.putCustomers([record('c', 3), { ...record('d', 4), memo: (() => 0) as unknown as string }]),
    ).rejects.toThrow();
    expect((await backend.getAllCustomers()).map((r) => r.id)).toEqual(['a', 'b']);
  });

  it('closes its connection after every operation', async () => {
    await backend.putCustomer(record('a', 1));
    await backend.getAllTexts();
    await expect(
      backend.putCustomer({ ...record('a', 1), memo: (() => 0) as unknown as string }),
    ).rejects.toThrow();
    const blocked = vi.fn();
    await new Promise<void>((resolve, reject) => {
      const request = indexedDB.deleteDatabase('hoshido');
      request.onblocked = blocked;
      request.onsuccess = () => resolve();
      request.onerror = () => reject(new Error('delete failed'));
    });
    expect(blocked).not.toHaveBeenCalled();
  });
});

it('reports a missing object store', async () => {
  vi.stubGlobal('indexedDB', undefined);
  await expect(backend.getAllCustomers()).rejects.toThrow(
    'IndexedDB はこの環境では利用できません（ブラウザで実行してください）',
  );
});

// A facility whose opening or transactions fail without saying why.
function silentFacility(failOpen: boolean): IDBFactory {
  const later = (fn: () => void) => setTimeout(fn, 0);
  const db = {
    objectStoreNames: { contains: () => true },
    close: vi.fn(),
    transaction() {
      const tx: Record<string, unknown> = {
        error: null,
        addEventListener() {},
        objectStore: () => ({ get: () => ({}), getAll: () => ({}), put: () => ({}), delete: () => ({}) }),
      };
      later(() => (tx['onabort'] as () => void)());
      return tx;
    },
  };
  return {
    open() {
      const request: Record<string, unknown> = { error: null, result: db };
      later(() => (request[failOpen ? 'onerror' : 'onsuccess'] as () => void)());
      return request;
    },
  } as unknown as IDBFactory;
}

it('names the failed opening when the facility gives no error', async () => {
  vi.stubGlobal('indexedDB', silentFacility(true));
  await expect(backend.getAllTexts()).rejects.toThrow('IndexedDB を開けませんでした');
});

it.each([
  ['getAllCustomers', () => backend.getAllCustomers(), '読み込みに失敗しました'],
  ['putCustomer', () => backend.putCustomer(record('a', 1)), '保存に失敗しました'],
  ['putCustomers', () => backend.putCustomers([record('a', 1)]), '保存に失敗しました'],
  ['deleteCustomer', () => backend.deleteCustomer('a'), '削除に失敗しました'],
  ['getAllTexts', () => backend.getAllTexts(), '辞書の読み込みに失敗しました'],
  ['putText', () => backend.putText('a', []), '辞書の保存に失敗しました'],
  ['deleteText', () => backend.deleteText('a'), '辞書の削除に失敗しました'],
])('%s without an error of its own fails with "%s"', async (_, operation, message) => {
  vi.stubGlobal('indexedDB', silentFacility(false));
  await expect(operation()).rejects.toThrow(message);
});

// Generated clients for the register benchmarks: varied names (kanji, kana,
// Latin), births, times, consultation dates and memos. `tags` gives each the
// cached tags of a school, as after the background upgrade; without it they
// carry only the default school's day stem, as records written before the
// tag cache existed.
export function generatedClients(count, { tags } = {}) {
  const names = ['山田', '佐藤', 'Suzuki', 'たかはし', 'タナカ', '伊藤', 'watanabe', '中村'];
  const stems = '甲乙丙丁戊己庚辛壬癸';
  const pad = (n) => String(n).padStart(2, '0');
  return Array.from({ length: count }, (_, i) => {
    const nikkan = tags ? stems[i % 10] : '甲';
    const kakuryoku = tags && i % 4 === 0 ? ['一気格'] : [];
    return {
      id: `bench-${i}`,
      name: `${names[i % names.length]} ${i}`,
      birthday: `${1930 + (i % 80)}-${pad(1 + (i % 12))}-${pad(1 + ((i * 7) % 28))}`,
      birthtime: i % 3 === 0 ? undefined : `${pad(i % 24)}:${pad((i * 13) % 60)}`,
      gender: i % 2 ? 'male' : 'female',
      createdAt: 1_600_000_000_000 + i * 60_000,
      nikkan,
      kakuryoku,
      ...(tags ? { cachedTags: { [tags]: { nikkan, kakuryoku } } } : {}),
      kanteiDates: [`20${10 + (i % 15)}-${pad(1 + (i % 12))}-${pad(1 + (i % 28))}`],
      memo: i % 5 === 0 ? `転職の相談 ${i}` : '',
    };
  });
}

// Writes clients into the page's object store, as the register keeps them
// outside the desktop program; the page must be of the app's origin.
export async function seedObjectStore(page, clients) {
  await page.evaluate(async (clients) => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open('hoshido', 2);
      open.onupgradeneeded = () => {
        const store = open.result.createObjectStore('customers', { keyPath: 'id' });
        store.createIndex('createdAt', 'createdAt');
        store.createIndex('nikkan', 'nikkan');
        open.result.createObjectStore('custom_texts', { keyPath: 'id' });
      };
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    const tx = db.transaction('customers', 'readwrite');
    for (const client of clients) tx.objectStore('customers').put(client);
    await new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  }, clients);
}

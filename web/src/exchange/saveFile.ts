// Saving a text file: the native dialog and the host's writer inside the
// desktop shell, a download in a plain browser.
import { invoke, isDesktop } from '../platform/bridge';
import { todayInJapan } from '../platform/clock';

const BYTE_ORDER_MARK = '\uFEFF';
const DOWNLOAD_URL_LIFETIME_MS = 5000;

/** True when written (or handed over as a download), false when the user cancelled; rejects with the host's message. */
export async function saveFileAs(
  suggestedName: string,
  text: string,
  filterLabel: string,
  extension: string,
): Promise<boolean> {
  if (!isDesktop()) {
    download(suggestedName, text);
    return true;
  }
  const path = await invoke('dialog.save', {
    options: { defaultPath: suggestedName, filters: [{ name: filterLabel, extensions: [extension] }] },
  });
  if (path === null || path === undefined) return false;
  await invoke('save_text_file', { path, contents: text });
  return true;
}

/** A CSV file: the byte-order mark in front, so spreadsheets read it as UTF-8. */
export function saveCsvFile(suggestedName: string, text: string): Promise<boolean> {
  return saveFileAs(suggestedName, BYTE_ORDER_MARK + text, 'CSVファイル', 'csv');
}

function download(name: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFETIME_MS);
}

/** YYYYMMDD of today, for suggested file names. */
export function fileDateStamp(): string {
  const { year, month, day } = todayInJapan();
  return `${year}${String(month).padStart(2, '0')}${String(day).padStart(2, '0')}`;
}

/** A file's bytes as UTF-8 text, or null when they are not UTF-8 (a legacy encoding, for example). */
export function decodeUtf8(bytes: ArrayBuffer | Uint8Array): string | null {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return null;
  }
}

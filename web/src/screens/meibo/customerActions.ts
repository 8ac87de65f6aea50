// What the two register views do with a client: open it as the person
// appraised, hand it to the compatibility screen, register the chart on screen.
import type { CustomerRecord } from '../../records/customer';
import { newCustomerRecord, recordToInput, registerName, todayText } from '../../records/customerRecords';
import { meiboStore } from '../../records/meiboStore';
import { appraisalStore } from '../../state/appraisalStore';
import { tabStore } from '../../state/tabStore';

/** Binds the appraisal to the client and shows its chart. */
export function openCustomer(record: CustomerRecord): void {
  appraisalStore().getState().setInput(recordToInput(record), record.id);
  tabStore.getState().setTab('meishiki');
}

/** Hands the client's birth data to the compatibility screen as the partner. */
export function sendPartner(record: CustomerRecord): void {
  tabStore.getState().sendPartnerToAisho(recordToInput(record));
}

/** Registers the chart on screen under the box's name; false when there is no chart. */
export async function registerChart(boxText: string): Promise<boolean> {
  const { bundle, input } = appraisalStore().getState();
  if (bundle === null) return false;
  await meiboStore.getState().save(newCustomerRecord(bundle.meishiki, registerName(boxText, input.name)));
  return true;
}

/** Consultation history edits, each saved at once. */
export const addConsultation = (id: string) =>
  meiboStore.getState().update(id, (r) => ({ ...r, kanteiDates: [...r.kanteiDates, todayText()] }));

/**
 * A cleared date field changes nothing: the field goes back to the stored
 * date (an empty date field would be drawn as today's date in grey). A
 * consultation is taken away with its own button.
 */
export const changeConsultation = async (id: string, at: number, date: string) => {
  if (date === '') return;
  await meiboStore.getState().update(id, (r) =>
    at < r.kanteiDates.length ? { ...r, kanteiDates: r.kanteiDates.with(at, date) } : r,
  );
};

export const removeConsultation = (id: string, at: number) =>
  meiboStore.getState().update(id, (r) =>
    r.kanteiDates.length > 1 ? { ...r, kanteiDates: r.kanteiDates.filter((_, i) => i !== at) } : r,
  );

export const saveMemo = (id: string, memo: string) => meiboStore.getState().update(id, (r) => ({ ...r, memo }));

export const saveName = (id: string, name: string) => meiboStore.getState().update(id, (r) => ({ ...r, name }));

// One formatter for every row: toLocaleDateString builds a new one per call,
// which cost a tenth of each keystroke in the table.
const japaneseShortDate = new Intl.DateTimeFormat('ja-JP', { timeZone: 'Asia/Tokyo' });

/** ja-JP short date of an instant (2024/5/3), in Japan's time. */
export const shortDate = (ms: number): string =>
  Number.isNaN(new Date(ms).getTime()) ? 'Invalid Date' : japaneseShortDate.format(ms);

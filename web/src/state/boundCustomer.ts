// The customer the appraisal is bound to, as a live record of the register, and
// the writes of its chart file (rewrites, corners) through the register store.
import { customerById, meiboStore, useMeibo } from '../records/meiboStore';
import type { CustomerRecord } from '../records/customer';
import { useAppraisal } from './appraisalStore';
import {
  clientCorners,
  clientRewrite,
  withClientCorner,
  withClientRewrite,
  withoutClientCorner,
  type ClientCorner,
  type CornerTarget,
} from '../records/customerRewrites';

export type { CornerTarget } from '../records/customerRewrites';

/** The bound customer's record; undefined when nothing is bound or the record is gone. */
export function useBoundCustomer(): CustomerRecord | undefined {
  const id = useAppraisal((s) => s.activeCustomerId);
  return useMeibo((s) => customerById(s.records, id));
}

export type ClientCornerView = Pick<ClientCorner, 'sectionId' | 'title' | 'content' | 'at'>;

export const rewriteOf = clientRewrite;
export const cornersOf = clientCorners;

const change = (record: CustomerRecord, edit: (r: CustomerRecord) => CustomerRecord) =>
  void meiboStore.getState().update(record.id, edit);

/** Stores the text as typed; a blank text removes the rewrite. */
export const saveRewrite = (record: CustomerRecord, key: string, text: string) =>
  change(record, (r) => withClientRewrite(r, key, text));

export const saveCorner = (record: CustomerRecord, target: CornerTarget, corner: ClientCornerView) =>
  change(record, (r) => withClientCorner(r, target, corner.sectionId, corner));

export const deleteCorner = (record: CustomerRecord, target: CornerTarget, sectionId: string) =>
  change(record, (r) => withoutClientCorner(r, target, sectionId));

/** The panels need the bound customer's record: the register loads once per page. */
export function loadCustomers(): void {
  void meiboStore.getState().load();
}

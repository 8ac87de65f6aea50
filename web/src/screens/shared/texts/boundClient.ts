// The client bound to the screen, as the text panels, corners and the report
// see it, and the writes of its chart file through the register.
import { meiboStore } from '../../../records/meiboStore';
import type { CustomerRecord } from '../../../records/customer';
import {
  clientCorners,
  clientRewrite,
  withClientCorner,
  withClientRewrite,
  withoutClientCorner,
  type ClientCorner,
  type CornerTarget,
} from '../../../records/customerRewrites';

export { useBoundClient as useBoundRecord } from '../../meibo/boundClient';
export type { CornerTarget } from '../../../records/customerRewrites';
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

/** The panels need the bound client's record: the register loads once per page. */
export function loadRegister(): void {
  void meiboStore.getState().load();
}

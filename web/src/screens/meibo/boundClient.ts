// The client the appraisal is bound to, as a live record of the register.
import type { CustomerRecord } from '../../records/customer';
import { useMeibo } from '../../records/meiboStore';
import { useAppraisal } from '../shell/appraisalStore';

/** The bound client's record; undefined when nothing is bound or the record is gone. */
export function useBoundClient(): CustomerRecord | undefined {
  const id = useAppraisal((s) => s.activeCustomerId);
  return useMeibo((s) => (id === null ? undefined : s.records.find((r) => r.id === id)));
}

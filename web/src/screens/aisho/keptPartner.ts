// The partner of the compatibility tab outlives the tab: leaving it, binding
// or unbinding a client and coming back shows the partner last entered, for as
// long as the program runs.
import type { ChartInput } from '../../core/records';
import { INITIAL_PARTNER } from './aishoModel';

let partner: ChartInput = INITIAL_PARTNER;

export const keptPartner = (): ChartInput => partner;

export function keepPartner(next: ChartInput): void {
  partner = next;
}

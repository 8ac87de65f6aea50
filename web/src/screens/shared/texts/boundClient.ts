// The client bound to the screen, as the text panels and corners see it: the
// record when it is loaded, and the writes of its chart file through the register.
import type { CustomerRecord } from '../../../records/customer';

export type CornerTarget = 'kantei' | 'sogo';

export interface ClientCornerView {
  sectionId: string;
  title: string;
  content: string;
  at: number;
}

// Until the register store is in place no client is ever bound.
export function useBoundRecord(): CustomerRecord | undefined {
  return undefined;
}

export function rewriteOf(_record: CustomerRecord | undefined, _key: string): string | undefined {
  return undefined;
}

export function saveRewrite(_record: CustomerRecord, _key: string, _text: string): void {}

export function cornersOf(_record: CustomerRecord | undefined, _target: CornerTarget): ClientCornerView[] {
  return [];
}

export function saveCorner(_record: CustomerRecord, _target: CornerTarget, _corner: ClientCornerView): void {}

export function deleteCorner(_record: CustomerRecord, _target: CornerTarget, _sectionId: string): void {}

export function loadRegister(): void {}

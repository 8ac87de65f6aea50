// The table's exchange buttons and their notices (filled in with the CSV and
// backup functions).
import type { ReactNode } from 'react';

export function RegisterExchange({ children }: { children(buttons: ReactNode, messages: ReactNode): ReactNode }) {
  return <>{children(null, null)}</>;
}

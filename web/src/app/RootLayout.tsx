import type { ReactNode } from 'react';
import { AppThemeApplier } from './AppThemeApplier';
import { DesktopGuard } from './DesktopGuard';
import { PwaRegister } from './PwaRegister';
import { UpdateChecker } from './UpdateChecker';
import { TextVaultGate } from '../texts/TextVaultGate';

/** Page-wide components in their fixed order, then the gated route. */
export function RootLayout({ children }: { children: ReactNode }) {
  return (
    <>
      <PwaRegister />
      <DesktopGuard />
      <AppThemeApplier />
      <UpdateChecker />
      <TextVaultGate>{children}</TextVaultGate>
    </>
  );
}

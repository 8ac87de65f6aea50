import { BackupCard } from './BackupCard';
import { Card } from '../shared/Card';

export function BackupSettingsCard() {
  return (
    <Card heading="バックアップと復元">
      <BackupCard />
    </Card>
  );
}

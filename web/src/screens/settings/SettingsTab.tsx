import { Card } from '../shared/Card';

export function SettingsTab() {
  return <Card heading="設定">{null}</Card>;
}

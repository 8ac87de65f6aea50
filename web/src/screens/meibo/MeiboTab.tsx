import { Card } from '../shared/Card';

export function MeiboTab() {
  return <Card heading="顧客名簿（一覧表）">{null}</Card>;
}

import { useEffect, useRef, useState } from 'react';
import { now } from '../../platform/clock';
import { Card } from '../shared/Card';
import { useUpdateCard } from '../../state/update/updateCardStore';
import { diagnosticText } from './diagnosticText';
import { SUPPORT_EMAIL } from './supportAddress';

type Copied = 'address' | 'diagnostics' | null;
const COPIED_MS = 2000;

const button =
  'rounded-lg px-3 py-1.5 text-xs font-bold ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800';

export function SupportCard() {
  const version = useUpdateCard((s) => s.appVersion);
  const loadVersion = useUpdateCard((s) => s.loadVersion);
  useEffect(() => void loadVersion(), [loadVersion]);
  const [copied, setCopied] = useState<Copied>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async (which: Exclude<Copied, null>, text: string) => {
    try {
      await navigator.clipboard.writeText(text);
    } catch {
      return; // no clipboard: nothing to confirm
    }
    clearTimeout(timer.current);
    setCopied(which);
    timer.current = setTimeout(() => setCopied(null), COPIED_MS);
  };
  const diagnostics = () =>
    diagnosticText({ version, userAgent: navigator.userAgent || null, at: new Date(now()) });

  return (
    <Card heading="サポート・お問い合わせ">
      <p className="text-xs leading-relaxed text-stone-600 dark:text-stone-400">
        {'不具合のご報告やご要望は、下記のサポート窓口までメールでお寄せください。' +
          '「診断情報をコピー」で取得した内容をメール本文に貼り付けていただくと、原因の特定がスムーズになります。' +
          '診断情報にはアプリのバージョンと動作環境だけが含まれ、鑑定データやお客様の個人情報は一切含まれません。'}
      </p>
      <div className="mt-3 flex flex-wrap items-center gap-2">
        <span
          data-testid="support-email"
          className="select-all rounded-lg bg-stone-50 px-3 py-1.5 font-mono text-sm ring-1 ring-stone-200 [-webkit-user-select:all] dark:bg-stone-900 dark:ring-stone-700"
        >
          {SUPPORT_EMAIL}
        </span>
        <button type="button" className={button} onClick={() => void copy('address', SUPPORT_EMAIL)}>
          {copied === 'address' ? 'コピーしました ✓' : 'アドレスをコピー'}
        </button>
        <button type="button" className={button} onClick={() => void copy('diagnostics', diagnostics())}>
          {copied === 'diagnostics' ? 'コピーしました ✓' : '診断情報をコピー'}
        </button>
      </div>
      <p className="mt-3 text-xs text-stone-500 dark:text-stone-400">{`バージョン: ${version ?? '—'}`}</p>
    </Card>
  );
}

import { useEffect } from 'react';
import { dictionaryHandOver } from './dictionaryWiring';
import { useTerms } from '../records/terms';
import { Card } from './Card';
import { Header } from './Header';
import { InputForm } from './InputForm';
import { Notice } from './Notice';
import { PrivateMemo } from './PrivateMemo';
import { TabBar } from './TabBar';
import { flash } from './notice';
import { useAppraisal } from './appraisalStore';
import { useTabs, type TabId } from './tabStore';
import { PillarPanel } from './panels/PillarPanel';
import type { ChartBundle } from '../core/records';

/** The whole working surface: header, input, register, tabs and the chosen tab. */
export function AppraisalScreen() {
  const error = useAppraisal((s) => s.error);
  const bundle = useAppraisal((s) => s.bundle);
  const activeTab = useTabs((s) => s.activeTab);
  const aishoPrintPayload = useTabs((s) => s.aishoPrintPayload);

  useEffect(dictionaryHandOver, []);

  if (aishoPrintPayload !== null) return null;

  return (
    <div className="min-h-screen bg-stone-100 text-stone-900 dark:bg-stone-900 dark:text-stone-100">
      <Notice />
      <div className="mx-auto flex max-w-[64rem] flex-col gap-5 px-4 pb-16">
        <Header onPrint={() => (bundle ? window.print() : flash('命式がありません'))} />
        <Card heading="鑑定情報の入力">
          <InputForm />
          {error !== null && (
            <p role="alert" className="mt-4 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300">
              {error}
            </p>
          )}
        </Card>
        {activeTab !== 'meibo' && <Card heading="顧客名簿（登録リスト）">{null}</Card>}
        <TabBar />
        <TabContent tab={activeTab} bundle={bundle} />
        <footer className="py-4 text-center text-xs text-stone-500">
          高尾学派（標準）・節入り分単位判定 ／ 暦データ 1897–2068
        </footer>
      </div>
      <PrivateMemo />
    </div>
  );
}

function TabContent({ tab, bundle }: { tab: TabId; bundle: ChartBundle | null }) {
  const { term } = useTerms();
  if (tab === 'settings') return <Card heading="設定">{null}</Card>;
  if (tab === 'meibo') return <Card heading="顧客名簿（一覧表）">{null}</Card>;
  if (bundle === null) {
    return (
      <Card>
        <p className="py-8 text-center text-sm text-stone-500">入力内容を確認してください。</p>
      </Card>
    );
  }
  switch (tab) {
    case 'meishiki':
      return (
        <>
          <Card heading={`${term('insen')}（三柱と${term('zokan')}）`}>
            <PillarPanel meishiki={bundle.meishiki} />
          </Card>
          <Card heading={`${term('shugoshin')}・${term('imigami')}（調候法）`}>
            <p className="text-center text-xs text-stone-500">
              日干と生まれ月（月支）から導く調候守護神。命式・後天運でこの干が巡るとき運気が整うとされます。
            </p>
          </Card>
          <Card heading={term('kakukyoku')}>
            <h3 className="text-xs font-bold tracking-[0.2em] text-stone-500">{`${term('yosen')}（${term('jintaiSeizu')}）`}</h3>
          </Card>
          <Card heading="鑑定文">{null}</Card>
          <Card heading="総合診断（鑑定スタジオ連動）" aside={<span className="text-xs text-stone-500">出力項目は「設定」タブで選択</span>}>
            {null}
          </Card>
        </>
      );
    case 'unsei':
      return <Card heading="運勢（大運・年運・月運・日運）">{null}</Card>;
    case 'uchuban':
      return <Card heading={term('uchuban')}>{null}</Card>;
    case 'zukai':
      return <Card heading="図解（相剋比和図・立体陰占図）">{null}</Card>;
    case 'graph':
      return (
        <Card heading="数理法エネルギー（五行の点数化）">
          <p className="text-xs text-stone-500">
            命式中の6つの干（天干3・選出蔵干3）を三支それぞれと掛け合わせた 十二大従星のエネルギー点数（高尾学派標準表）を五行別に集計しています。
          </p>
        </Card>
      );
    case 'aisho':
      return <Card heading="宇宙盤 相性診断（2人の行動領域の重なり）">{null}</Card>;
    case 'koyomi':
      return <Card heading="暦カレンダー（月運・日運）">{null}</Card>;
    case 'kakei':
      return <Card heading="家系（六親法・十二親干法）">{null}</Card>;
  }
}

import { useEffect, useLayoutEffect } from 'react';
import { startupMark } from '../../texts/textVault';
import { AishoReportView } from '../aisho/AishoReport';
import { useAishoPrintPayload } from '../aisho/aishoPrintStore';
import { dictionaryHandOver } from '../../state/dictionaryWiring';
import { meiboStore } from '../../records/meiboStore';
import { QuickCustomerList } from '../meibo/QuickCustomerList';
import { Card } from '../shared/Card';
import { Header } from './Header';
import { InputForm } from '../input/InputForm';
import { Notice } from './Notice';
import { useFirstFrameShown } from '../../state/firstFrame';
import { PrivateMemo } from './PrivateMemo';
import { usePrintShortcut } from './printShortcut';
import { TabBar } from './TabBar';
import { useAppraisal } from '../../state/appraisalStore';
import { useTabs, type TabId } from '../../state/tabStore';
import { TABS } from './tabs';
import type { ChartBundle } from '../../core/records';
import { calendarRange } from '../../core/core';
import { PrintReport } from '../../report/PrintReport';
import { printReport } from '../../report/printAction';
import { DerivationPanel } from '../derivation/DerivationPanel';

/** The whole working surface: header, input, register, tabs and the chosen tab. */
export function AppraisalScreen() {
  const error = useAppraisal((s) => s.error);
  const bundle = useAppraisal((s) => s.bundle);
  const activeTab = useTabs((s) => s.activeTab);
  const aishoPrintPayload = useAishoPrintPayload();
  const firstFrameShown = useFirstFrameShown();

  useEffect(dictionaryHandOver, []);
  useLayoutEffect(() => startupMark('screen-committed'), []);
  useEffect(() => void meiboStore.getState().load(), []);
  usePrintShortcut();

  if (aishoPrintPayload !== null) {
    return (
      <div className="screen-zoom">
        <AishoReportView payload={aishoPrintPayload} />
      </div>
    );
  }

  return (
    <>
      <div className="min-h-screen bg-stone-100 text-stone-900 dark:bg-stone-900 dark:text-stone-100">
        {/* The header keeps its size at every zoom, so the zoom buttons stay under the pointer. */}
        <div className="mx-auto max-w-[64rem] px-4">
          <Header onPrint={() => void printReport()} />
        </div>
        <div className="screen-zoom">
          <Notice />
          <div className="mx-auto flex max-w-[64rem] flex-col gap-5 px-4 pt-1 pb-16">
            <Card heading="鑑定情報の入力">
              <InputForm />
              {error !== null && (
                <p
                  role="alert"
                  className="mt-4 rounded-lg bg-rose-50 px-3 py-2 text-sm text-rose-700 dark:bg-rose-950 dark:text-rose-300"
                >
                  {error}
                </p>
              )}
            </Card>
            {activeTab !== 'meibo' && (
              <Card heading="顧客名簿（登録リスト）">
                <QuickCustomerList />
              </Card>
            )}
            <TabBar />
            <TabContent tab={activeTab} bundle={bundle} />
            <footer className="py-4 text-center text-xs text-stone-500">
              高尾学派（標準）・節入り分単位判定 ／ 暦データ {calendarRange().firstYear}–
              {calendarRange().lastYear}
            </footer>
          </div>
          {firstFrameShown && <PrivateMemo />}
          <DerivationPanel />
        </div>
      </div>
      {firstFrameShown && <PrintReport />}
    </>
  );
}

function TabContent({ tab, bundle }: { tab: TabId; bundle: ChartBundle | null }) {
  const entry = TABS.find((t) => t.id === tab) ?? TABS[0];
  if (!entry.needsChart) return <entry.Content />;
  if (bundle === null) {
    return (
      <Card>
        <p className="py-8 text-center text-sm text-stone-500">入力内容を確認してください。</p>
      </Card>
    );
  }
  return <entry.Content bundle={bundle} />;
}

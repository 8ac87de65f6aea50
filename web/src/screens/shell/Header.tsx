import { PDF_THEMES } from '../../records/settingsTables';
import { settingsStore, useSettings } from '../../records/settingsStore';
import { useAppraisal } from '../../state/appraisalStore';

const roundButton =
  'flex h-8 min-w-8 items-center justify-center rounded-full px-2 text-sm ring-1 ring-stone-300 hover:bg-stone-100 dark:ring-stone-700 dark:hover:bg-stone-800';

export function Header({ onPrint }: { onPrint(): void }) {
  const zoom = useSettings((s) => s.appZoom);
  const appTheme = useSettings((s) => s.appTheme);
  const pdfTheme = useSettings((s) => s.pdfTheme);
  const hasChart = useAppraisal((s) => s.bundle !== null);
  const s = settingsStore.getState();
  const dark = appTheme === 'dark';
  const themeName = dark ? 'ライトモードに切り替え' : 'ダークモードに切り替え';

  return (
    <header className="flex flex-wrap items-start justify-between gap-4 py-6">
      <div>
        <p className="text-xs font-bold tracking-[0.3em] text-indigo-600 dark:text-indigo-400">HOSHIDO</p>
        <h1 className="font-serif text-2xl font-bold">算命学 命式鑑定</h1>
        <p className="mt-1 text-sm text-stone-500 dark:text-stone-400">
          生年月日を入力すると、陰占・陽占・大運・宇宙盤を即時に算出します。
        </p>
      </div>
      <div className="flex flex-col items-end gap-2">
        <div className="flex items-center gap-2">
          <button
            type="button"
            className={roundButton}
            title="画面を縮小"
            aria-label="画面を縮小"
            onClick={() => s.setAppZoom(zoom - 0.1)}
          >
            −
          </button>
          {/* One width for every percentage, so the buttons beside it never move. */}
          <button
            type="button"
            className={`${roundButton} w-14 tabular-nums`}
            title="ズームを100%に戻す"
            aria-label="ズームを100%に戻す"
            onClick={() => s.setAppZoom(1)}
          >
            {`${Math.round(zoom * 100)}%`}
          </button>
          <button
            type="button"
            className={roundButton}
            title="画面を拡大"
            aria-label="画面を拡大"
            onClick={() => s.setAppZoom(zoom + 0.1)}
          >
            ＋
          </button>
          <button
            type="button"
            className={roundButton}
            title={themeName}
            aria-label={themeName}
            onClick={() => s.setAppTheme(dark ? 'light' : 'dark')}
          >
            {dark ? '☀' : '☾'}
          </button>
          <span className="ml-2 text-xs text-stone-500">PDFテーマ</span>
          {PDF_THEMES.map((theme) => {
            const current = theme.id === pdfTheme;
            return (
              <button
                key={theme.id}
                type="button"
                title={theme.label}
                aria-label={theme.label}
                aria-pressed={current}
                onClick={() => s.setPdfTheme(theme.id)}
                style={{ backgroundColor: theme.swatch }}
                className={`h-6 w-6 rounded-full ${current ? 'scale-110 ring-2 ring-amber-400 ring-offset-2 ring-offset-white dark:ring-offset-stone-900' : ''}`}
              />
            );
          })}
        </div>
        <button
          type="button"
          disabled={!hasChart}
          onClick={onPrint}
          className="flex items-center gap-2 rounded-lg bg-indigo-600 px-4 py-2 text-sm font-bold text-white hover:bg-indigo-500 disabled:cursor-not-allowed disabled:opacity-40"
        >
          <span aria-hidden="true">🖨</span>PDF鑑定書を出力
        </button>
      </div>
    </header>
  );
}

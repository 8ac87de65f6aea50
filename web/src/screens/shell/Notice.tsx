import { useNotice } from '../../state/notice';

export function Notice() {
  const text = useNotice();
  if (text === null) return null;
  return (
    <div
      role="status"
      className="fixed bottom-6 left-1/2 z-50 max-w-md -translate-x-1/2 rounded-xl bg-stone-900/95 px-5 py-3 text-sm whitespace-pre-line text-stone-100 shadow-lg print:hidden"
    >
      {text}
    </div>
  );
}

// Installed by the host at document start in its own pages only. Defines the
// bridge object whose presence tells the page it runs in the desktop shell,
// and routes the page's print function to the host.
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.hoshido;
  if (!handler || window.__HOSHIDO__) return;
  // The host replaces this with a token of the run; every message starts with
  // it, so the host can tell this page from any other frame.
  const token = '__HOSHIDO_CALLER_TOKEN__';
  const post = handler.postMessage.bind(handler);
  const asMessage = (err) =>
    typeof err === 'string' ? err : err && typeof err.message === 'string' ? err.message : String(err);
  const invoke = (name, args) =>
    post(token + JSON.stringify({ name: String(name), args: args === undefined ? {} : args })).then(
      (reply) => {
        // A host that answered nothing is an error, never a silent undefined.
        if (typeof reply !== 'string') throw 'ホストから応答がありませんでした';
        return JSON.parse(reply);
      },
      (err) => {
        throw asMessage(err);
      },
    );
  Object.defineProperty(window, '__HOSHIDO__', {
    value: Object.freeze({ invoke }),
    writable: false,
    configurable: false,
  });
  // The system print dialog opens once this call has returned.
  window.print = function print() {
    invoke('webview.print', {}).catch((err) => console.warn('[print]', err));
  };
})();

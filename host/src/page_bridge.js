// Installed by the host at document start in its own pages only. Defines the
// bridge object whose presence tells the page it runs in the desktop shell.
(() => {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const handler = handlers && handlers.hoshido;
  if (!handler || window.__HOSHIDO__) return;
  const asMessage = (err) =>
    typeof err === 'string' ? err : err && typeof err.message === 'string' ? err.message : String(err);
  const invoke = (name, args) =>
    handler.postMessage(JSON.stringify({ name: String(name), args: args === undefined ? {} : args })).then(
      (reply) => {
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
})();

// The annotator page's root. The toolbar, dialogs and editor mount here.
export function App() {
  const desktop = typeof window.__SHELL_INTERNALS__ !== 'undefined';
  return (
    <main class="sa-app" data-mode={desktop ? 'desktop' : 'browser'}>
      <h1>Markleaf</h1>
    </main>
  );
}

// The shortcut hint under the import buttons, with boxed key caps.
export function KeyCap({ children }: { children: string }) {
  return <kbd class="sa-key">{children}</kbd>;
}

export function ImportHint({ desktop }: { desktop: boolean }) {
  return desktop ? (
    <div class="sa-hint">
      capture, or paste with <KeyCap>Ctrl</KeyCap> + <KeyCap>V</KeyCap>
    </div>
  ) : (
    <div class="sa-hint">
      or press <KeyCap>Ctrl</KeyCap>/<KeyCap>⌘</KeyCap> + <KeyCap>V</KeyCap>
    </div>
  );
}

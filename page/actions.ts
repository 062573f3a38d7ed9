// The toolbar's buttons call these; the import, export and preview code
// provide them. A missing action does nothing, which is also what each of
// them does while no editor exists yet.
export interface PageActions {
  capture?: () => void | Promise<void>;
  paste?: () => void | Promise<void>;
  // Browser mode's "Open image…": the file the user picked.
  openImage?: (file: File) => void | Promise<void>;
  saveOrDownload?: () => void | Promise<void>;
  copyToClipboard?: () => void | Promise<void>;
  preview?: () => void | Promise<void>;
  editDrawing?: () => void | Promise<void>;
}

export function run(action: (() => void | Promise<void>) | undefined): void {
  if (action) void action();
}

// Page-side helpers for the import and export tests: an editor in place,
// PNGs made on a canvas, synthetic pastes, and shapes read from the editor.

// Waits for the page and makes sure an editor is live (the test build puts
// one in place when nothing has mounted it).
export async function readyEditor(page) {
  await page.locator('.sa-toolbar').waitFor();
  await page.evaluate(() => window.__markleafTest.ensureEditor());
}

// Dispatches a paste of a w x h PNG (filled with `color`) on the window.
export function pastePng(page, w, h, color = '#ff0000') {
  return page.evaluate(
    async ([w, h, color]) => {
      const canvas = document.createElement('canvas');
      canvas.width = w;
      canvas.height = h;
      const context = canvas.getContext('2d');
      context.fillStyle = color;
      context.fillRect(0, 0, w, h);
      const blob = await new Promise((ok) => canvas.toBlob(ok, 'image/png'));
      const data = new DataTransfer();
      data.items.add(new File([blob], 'shot.png', { type: 'image/png' }));
      const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
      document.body.dispatchEvent(event);
      return event.defaultPrevented;
    },
    [w, h, color],
  );
}

export function editorCall(page, method, args = {}) {
  return page.evaluate(([method, args]) => window.__markleafTest.editor().call(method, args), [method, args]);
}

// Resolves once the frame has the given width (the import has finished).
export function waitForFrameWidth(page, w) {
  return page.waitForFunction(
    (w) => window.__markleafTest.editor()?.getShape('shape:screenshot-frame')?.props.w === w,
    w,
  );
}

// Waits until the camera has held still for three looks in a row (the
// framing animation after an import has ended).
export async function waitForRestingCamera(page) {
  let last = '';
  for (let stable = 0; stable < 3; ) {
    await page.waitForTimeout(150);
    const camera = JSON.stringify(await editorCall(page, 'getCamera'));
    stable = camera === last ? stable + 1 : 0;
    last = camera;
  }
}

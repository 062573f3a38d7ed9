import { test } from 'node:test';
import assert from 'node:assert/strict';
import { build } from 'esbuild';
import { fileURLToPath } from 'node:url';

import { launchBrowser } from '../lib/browser.mjs';
import { startPageServer } from '../lib/server.mjs';

// The TypeScript API of the core, bundled for the browser as the page would.
async function bundleApi() {
  const result = await build({
    entryPoints: [fileURLToPath(new URL('../../../editor/web/index.ts', import.meta.url))],
    bundle: true,
    format: 'esm',
    target: 'es2022',
    write: false,
    logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

test('the page drives the penvas core through its TypeScript API', async () => {
  const server = await startPageServer({ '/penvas-api.js': { type: 'text/javascript', body: await bundleApi() } });
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(`${server.url}/index.html`);
    const result = await page.evaluate(async () => {
      const { loadPenvas, createBrowserHost } = await import('/penvas-api.js');
      const core = await loadPenvas('/penvas.js');
      const editor = core.createEditor(createBrowserHost());
      const flushes = [];
      editor.subscribe((change) => flushes.push(change));
      editor.setStyleForNextShapes('penvas:color', 'orange');
      editor.markHistoryStoppingPoint('create');
      editor.createShapes([{ id: 'shape:frame', type: 'frame', x: 0, y: 0, props: { w: 400, h: 300 } }]);
      editor.createShapes([
        { id: 'shape:box', type: 'geo', x: 40, y: 50 },
        { type: 'draw', x: 500, y: 10 },
      ]);
      const box = editor.getShape('shape:box');
      const bounds = editor.getShapePageBounds('shape:box');
      const created = editor.getCurrentPageShapeIds().length;
      const canUndoAfterCreate = editor.canUndo();
      const snapshot = editor.getSnapshot();
      editor.undo();
      const afterUndo = editor.getCurrentPageShapeIds().length;
      const canRedo = editor.canRedo();
      let error = '';
      const codes = [];
      try {
        editor.createShapes([{ type: 'geo', props: { w: -1 } }]);
      } catch (e) {
        error = e.message;
        codes.push(e.code);
      }
      for (const [method, args] of [['getShape', { id: 7 }], ['teleport', {}]]) {
        try {
          editor.call(method, args);
        } catch (e) {
          codes.push(e.code);
        }
      }
      const copy = core.createEditor(createBrowserHost(), { snapshot });
      // Records and keys come in no particular order; compare them sorted.
      const canon = (v) =>
        Array.isArray(v)
          ? v.map(canon)
          : v && typeof v === 'object'
            ? Object.fromEntries(Object.keys(v).sort().map((k) => [k, canon(v[k])]))
            : v;
      const roundTrip = JSON.stringify(canon(copy.getSnapshot())) === JSON.stringify(canon(snapshot));
      const userId = editor.getUserPreferences().id;
      return {
        version: core.version,
        parent: box.parentId,
        color: box.props.color,
        x: box.x,
        bounds,
        created,
        canUndoAfterCreate,
        afterUndo,
        canRedo,
        error,
        codes,
        roundTrip,
        copyShapes: copy.getCurrentPageShapeIds().length,
        flushedAdds: flushes.flatMap((f) => Object.keys(f.changes.added)).filter((id) => id.startsWith('shape:')).length,
        userId: typeof userId,
        storedPreferences: localStorage.getItem('PENVAS_USER_DATA_v3') !== null,
      };
    });
    assert.equal(result.version, '0.1.4');
    assert.equal(result.parent, 'shape:frame', 'a box created over the frame becomes its child');
    assert.equal(result.color, 'orange');
    assert.equal(result.x, 40);
    assert.deepEqual(result.bounds, { x: 40, y: 50, w: 100, h: 100 });
    assert.equal(result.created, 3);
    assert.equal(result.canUndoAfterCreate, true);
    assert.equal(result.afterUndo, 0);
    assert.equal(result.canRedo, true);
    assert.equal(result.error, 'At shape(type = geo).props.w: Expected a non-zero positive number, got -1');
    assert.deepEqual(result.codes, ['invalid-record', 'invalid-arguments', 'unknown-method']);
    assert.equal(result.roundTrip, true);
    assert.equal(result.copyShapes, 3);
    assert.equal(result.flushedAdds, 3);
    assert.equal(result.userId, 'string');
    assert.equal(result.storedPreferences, true);
  } finally {
    await browser.close();
    await server.close();
  }
});

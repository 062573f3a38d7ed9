// File > Open Image… (Ctrl+O): the system's chooser, then the image framed
// as `markleaf FILE` frames it.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makeHome, startApp, until } from '../lib/desktop.mjs';
import { makePng } from '../lib/png-make.mjs';

const key = (id, ...steps) => {
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  for (const step of steps)
    execFileSync('xdotool', step.key ? ['key', '--clearmodifiers', step.key] : ['type', '--delay', '20', step.text]);
};

const findWindow = (title) =>
  until(`the "${title}" panel`, () => {
    try {
      return execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' }).trim();
    } catch {
      return null;
    }
  });

test('Ctrl+O opens the chooser and the chosen image is framed with its dimensions', { skip: 'the path chosen in the panel is not framed yet (open: Open image in the app)' }, async () => {
  const home = makeHome();
  const file = join(home, 'picked.png');
  writeFileSync(file, makePng(480, 270, () => [20, 160, 90]));
  const app = await startApp(home);
  try {
    const main = await app.windowId();
    key(main, { key: 'ctrl+o' });
    key(await findWindow('Open Image'), { key: 'ctrl+l' }, { text: file }, { key: 'Return' });
    await until('the image framed', () =>
      app.exec('return document.querySelector(".sa-dims")?.textContent === "480 × 270 px"'),
    );
    const frame = await app.exec(
      'return window.__markleafTest?.editor()?.getShape("shape:screenshot-frame")?.props ?? null',
    );
    if (frame) assert.deepEqual([frame.w, frame.h], [480, 270]);
    assert.equal(await app.quit(), 0);
  } finally {
    await app.close();
  }
});

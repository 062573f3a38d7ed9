// A capture tool for the real app that hands over a prepared screenshot, and
// reading the pixels of the files the app writes.
import { execFileSync } from 'node:child_process';
import { chmodSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { makePng } from './png-make.mjs';

// Writes `colourAt(x, y)` as a w × h PNG into `home` and a tool that copies
// it to the path it is given. Returns the tool's path.
export function stubCaptureTool(home, w, h, colourAt) {
  const tool = join(home, 'capture-tool');
  writeFileSync(tool, '#!/bin/sh\ncp "$HOME/shot.png" "$1"\n');
  chmodSync(tool, 0o755);
  writeFileSync(join(home, 'shot.png'), makePng(w, h, colourAt));
  return tool;
}

// The colour of a pixel of an image file, as [r, g, b].
export function filePixel(file, x, y) {
  const out = execFileSync('convert', [file, '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'], { encoding: 'utf8' });
  const match = /\((\d+(?:\.\d+)?),(\d+(?:\.\d+)?),(\d+(?:\.\d+)?)/.exec(out.split('\n')[1]);
  return match.slice(1, 4).map((v) => Math.round(Number(v)));
}

export const nearColour = (actual, expected, tolerance = 24) => actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);

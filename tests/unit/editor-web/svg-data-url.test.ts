import { test } from 'node:test';
import assert from 'node:assert/strict';

import { svgDataUrl } from '../../../editor/web/export/rasterise';

test('an SVG data URL decodes back to the exact document and leaves base64 runs as they are', () => {
  const image = 'iVBORw0KGgo+/AAAA=='.repeat(4);
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg"><style>@font-face{src:url('a.woff2')} .x{fill:#ff0000}</style>` +
    `<text>100% — naïve 👉 &amp; "q" 'a' ? [b] {c}\n\t</text><image href="data:image/png;base64,${image}"/></svg>`;
  const url = svgDataUrl(svg);
  const body = url.slice('data:image/svg+xml;charset=utf-8,'.length);
  assert.equal(decodeURIComponent(body), svg);
  assert.ok(body.includes(image), 'the embedded image is not re-encoded');
  assert.doesNotMatch(body, /[#"<>\s{}\u0080-\uffff]|%(?![0-9A-F]{2})/, 'nothing a URL parser would cut or change');
});

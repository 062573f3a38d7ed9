// Stroke points in the draw shape's stored form, for tests that create
// strokes through the editor rather than by drawing.

// Encodes stroke points as the draw shape stores them: the first point as
// three float32, every further one as three float16 differences.
export function encodePoints(points) {
  const toHalf = (value) => {
    const f32 = new Float32Array([value]);
    const bits = new Uint32Array(f32.buffer)[0];
    const sign = (bits >>> 16) & 0x8000;
    const exp = ((bits >>> 23) & 0xff) - 127 + 15;
    const mantissa = bits & 0x7fffff;
    if (value === 0) return sign;
    if (exp <= 0) return sign;
    return sign | (exp << 10) | (mantissa >>> 13);
  };
  const bytes = Buffer.alloc(12 + (points.length - 1) * 6);
  bytes.writeFloatLE(points[0].x, 0);
  bytes.writeFloatLE(points[0].y, 4);
  bytes.writeFloatLE(0.5, 8);
  for (let k = 1; k < points.length; k += 1) {
    const at = 12 + (k - 1) * 6;
    bytes.writeUInt16LE(toHalf(points[k].x - points[k - 1].x), at);
    bytes.writeUInt16LE(toHalf(points[k].y - points[k - 1].y), at + 2);
    bytes.writeUInt16LE(0, at + 4);
  }
  return bytes.toString('base64');
}


// The benchmarks' drawing: 50 wavy xl strokes in a 10 × 5 grid over a
// 3840×2160 screenshot, children of its frame.
export function benchStrokes(count = 50) {
  const wave = encodePoints(Array.from({ length: 120 }, (_, i) => ({ x: i * 2.5, y: 60 * Math.sin(i / 10) })));
  return Array.from({ length: count }, (_, k) => ({
    id: `shape:bench-${k}`,
    type: 'draw',
    x: 100 + (k % 10) * 350,
    y: 100 + Math.floor(k / 10) * 400,
    parentId: 'shape:screenshot-frame',
    props: { color: 'orange', size: 'xl', isComplete: true, segments: [{ type: 'free', path: wave }] },
  }));
}

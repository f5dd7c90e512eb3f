// The browser game's image decoder, a Web Worker: the game posts a painting's JPEG bytes and
// gets its RGBA pixels back (rows top first, not premultiplied), so the page's main thread
// never runs the decode. With `mipmaps` it also builds the mipmap chain the renderer would
// otherwise build at upload: rows bottom first, each level the rounded mean of the four texels
// above it, the same as the engine's own chain. Every buffer is transferred, not copied.
'use strict';

const missing =
  typeof OffscreenCanvas === 'undefined'
    ? 'no OffscreenCanvas in the decode worker'
    : typeof createImageBitmap === 'undefined'
      ? 'no createImageBitmap in the decode worker'
      : '';

function mipmapChain(width, height, topDown) {
  const row = width * 4;
  let above = new Uint8Array(topDown.length);
  for (let y = 0; y < height; y++)
    above.set(topDown.subarray(y * row, (y + 1) * row), (height - 1 - y) * row);
  const levels = [];
  let w = width;
  let h = height;
  while (w > 1 || h > 1) {
    const nw = Math.max(1, w >> 1);
    const nh = Math.max(1, h >> 1);
    const below = new Uint8Array(nw * nh * 4);
    for (let y = 0; y < nh; y++) {
      // An odd size folds its last row or column into the last texel.
      const r0 = Math.min(2 * y, h - 1) * w * 4;
      const r1 = Math.min(2 * y + 1, h - 1) * w * 4;
      for (let x = 0; x < nw; x++) {
        const c0 = Math.min(2 * x, w - 1) * 4;
        const c1 = Math.min(2 * x + 1, w - 1) * 4;
        const o = (y * nw + x) * 4;
        for (let k = 0; k < 4; k++)
          below[o + k] =
            (above[r0 + c0 + k] + above[r0 + c1 + k] + above[r1 + c0 + k] + above[r1 + c1 + k] + 2) >> 2;
      }
    }
    levels.push({ width: nw, height: nh, rgba: below.buffer });
    above = below;
    w = nw;
    h = nh;
  }
  return levels;
}

self.onmessage = async (event) => {
  const message = event.data || {};
  const ticket = message.ticket;
  if (typeof ticket !== 'number') return;
  if (missing) {
    self.postMessage({ ticket, unsupported: missing });
    return;
  }
  const start = performance.now();
  try {
    const bitmap = await createImageBitmap(new Blob([message.bytes]), {
      premultiplyAlpha: 'none',
      colorSpaceConversion: 'none',
    });
    const width = bitmap.width;
    const height = bitmap.height;
    const canvas = new OffscreenCanvas(width, height);
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) {
      bitmap.close();
      self.postMessage({ ticket, unsupported: 'no 2D canvas in the decode worker' });
      return;
    }
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const pixels = context.getImageData(0, 0, width, height).data;
    const transfer = [pixels.buffer];
    let levels;
    if (message.mipmaps) {
      levels = mipmapChain(width, height, pixels);
      for (const level of levels) transfer.push(level.rgba);
    }
    const ms = performance.now() - start;
    self.postMessage({ ticket, width, height, pixels: pixels.buffer, levels, ms }, transfer);
  } catch (e) {
    self.postMessage({ ticket, error: String((e && e.message) || e) });
  }
};

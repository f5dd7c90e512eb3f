// The browser game in headless Chromium at a phone's size: it loads and draws the first level,
// a finger drags a column, a hidden page pauses its sound and saves, progress survives a
// reload, and a desktop window gets the phone-shaped column. Prints the compressed download size and the time to the first frame.
// FRESCO_WEB_SITE names the built site (default build-web/site), CHROMIUM the browser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startServer } from '../../web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const SITE = resolve(ROOT, process.env.FRESCO_WEB_SITE || 'build-web/site');
const SCREENSHOT = resolve(SITE, '..', 'screenshot.png');
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let server;
let browser;
let base;

before(async () => {
  assert.ok(existsSync(resolve(SITE, 'index.html')), `no web build at ${SITE} (scripts/web-build)`);
  server = await startServer(SITE, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
});

after(async () => {
  await browser?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
});

// A page whose console lines are kept, and which fails the test on a script error.
async function openPage(context, query = '') {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => errors.push(e.message));
  page.lines = lines;
  page.errors = errors;
  await page.goto(base + query);
  await page.waitForFunction(() => window.fresco && window.fresco.firstFrameMs !== undefined, null, { timeout: 60_000 });
  return page;
}

async function waitForLine(page, pattern, timeout = 60_000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const line = page.lines.find((l) => pattern.test(l));
    if (line) return line;
    await page.waitForTimeout(100);
  }
  assert.fail(`no console line like ${pattern}; last lines:\n${page.lines.slice(-15).join('\n')}`);
}

// Distinct colours in the page's picture, read back from a screenshot.
async function distinctColours(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const ctx = canvas.getContext('2d');
    ctx.drawImage(image, 0, 0);
    const pixels = ctx.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  }, png);
}

// One finger pressed at `from`, moved to `to` in steps and lifted, as the phone reports it.
async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(...from) });
  for (let i = 1; i <= steps; ++i) {
    const x = from[0] + ((to[0] - from[0]) * i) / steps;
    const y = from[1] + ((to[1] - from[1]) * i) / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await page.waitForTimeout(30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('a phone loads the level, draws it, a dragged column moves, hiding pauses', async () => {
  const context = await browser.newContext(PHONE);
  const responses = [];
  context.on('response', (r) => responses.push(r));
  const page = await openPage(context, '?scene=main3d');

  // Every file of the game arrives compressed.
  for (const name of ['fresco.js', 'fresco.wasm', 'fresco.data']) {
    const r = responses.find((x) => x.url().endsWith('/' + name));
    assert.ok(r, `${name} was not fetched`);
    assert.match((await r.allHeaders())['content-encoding'] || '', /^(br|gzip)$/, name);
  }
  const timing = await page.evaluate(() => {
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return { bytes: entries.reduce((sum, e) => sum + (e.encodedBodySize || 0), 0), firstFrame: window.fresco.firstFrameMs };
  });
  console.log(`web: download ${(timing.bytes / 1048576).toFixed(2)} MiB compressed; first frame drawn ${Math.round(timing.firstFrame)} ms after page load`);

  // The canvas fills the phone's screen at its pixel density.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height };
  });
  assert.deepEqual(canvas, { w: 390, h: 844, pw: 780, ph: 1688 });

  // The level flies in; then the room, the easel and the picture's tiles are on screen.
  await waitForLine(page, /^level ready: /, 60_000);
  assert.ok((await distinctColours(page)) > 200, 'the page shows hardly any colours');
  assert.equal(await page.evaluate(() => window.Module._fresco_level_moves()), 0);

  // The first level is 3 columns by 4 rows, the board spanning about x 43-347, y 160-700.
  const row = 362;
  for (let attempt = 0; attempt < 3; ++attempt) {
    await drag(page, [94, row], [296, row]);
    await page.waitForTimeout(800);
    if ((await page.evaluate(() => window.Module._fresco_level_moves())) > 0) break;
  }
  assert.equal(await page.evaluate(() => window.Module._fresco_level_moves()), 1);
  await waitForLine(page, /^Analytics churn: Churn:Level_1:1-4/, 5_000);
  // The first touch started the sound.
  assert.equal(await page.evaluate(() => window.AL && window.AL.currentCtx.audioCtx.state), 'running');
  await page.screenshot({ path: SCREENSHOT });

  // Hiding the page (another app, the lock screen) pauses the sound and sends the data folder
  // to IndexedDB; showing it again resumes the sound.
  const setHidden = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  const flushes = await page.evaluate(() => window.fresco.storage.flushes);
  await setHidden(true);
  await page.waitForFunction(() => window.AL.currentCtx.audioCtx.state === 'suspended', null, { timeout: 5_000 });
  await page.waitForFunction((n) => window.fresco.storage.flushes > n, flushes, { timeout: 5_000 });
  await setHidden(false);
  await page.waitForFunction(() => window.AL.currentCtx.audioCtx.state === 'running', null, { timeout: 5_000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a second finger reaches the game as a finger of its own', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, '?scene=main3d');
  await waitForLine(page, /^level ready: /, 60_000);
  // The drag of test one, with a second finger put down on the easel once it has begun: two
  // fingers are a scroll to the game, so no column may move.
  const cdp = await context.newCDPSession(page);
  const first = (x) => ({ x, y: 362, id: 1 });
  const second = { x: 200, y: 780, id: 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first(94)] });
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first(94), second] });
  for (let i = 1; i <= 12; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [first(94 + (202 * i) / 12), second] });
    await page.waitForTimeout(30);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(800);
  assert.equal(await page.evaluate(() => window.Module._fresco_level_moves()), 0);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('links open in a new tab, and only web and mail addresses', async () => {
  const context = await browser.newContext(PHONE);
  // Nothing leaves the machine: an opened page gets a stand-in answer.
  await context.route((url) => url.hostname !== '127.0.0.1', (route) =>
    route.fulfill({ status: 200, contentType: 'text/plain', body: 'elsewhere' }));
  const page = await openPage(context, '?scene=main3d');
  const open = (url) => page.evaluate((u) => window.Module.ccall('fresco_open_url', 'number', ['string'], [u]), url);
  const popup = context.waitForEvent('page');
  assert.equal(await open('https://www.example.com/fresco/privacy'), 1);
  assert.equal((await popup).url(), 'https://www.example.com/fresco/privacy');
  for (const refused of ['javascript:alert(1)', 'file:///etc/passwd', 'data:text/html,x', 'https://a.example/\nb'])
    assert.equal(await open(refused), 0, JSON.stringify(refused));
  assert.equal(context.pages().length, 2);
  await waitForLine(page, /open url refused: javascript:alert\(1\)/, 1_000);
  await context.close();
});

test('a photo chosen in the file picker is played; a file that is not a picture is refused', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, '?scene=gallery');
  await page.setInputFiles('#photo-input', { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('just text') });
  await waitForLine(page, /^warning: photo notes\.txt refused: photo\.notimage/, 10_000);
  const jpeg = readFileSync(resolve(ROOT, 'assets/gfx/cheatphoto/photo_sunset.jpg'));
  await page.setInputFiles('#photo-input', { name: 'sunset.jpg', mimeType: 'image/jpeg', buffer: jpeg });
  await waitForLine(page, /^photo sunset\.jpg: 720x1280, played as the next level/, 10_000);
  await waitForLine(page, /^scene loaded: main3d/, 20_000);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a reload keeps the progress in IndexedDB', async () => {
  // The bot restores the first picture through the touch path, as a player would.
  const context = await browser.newContext(PHONE);
  let page = await openPage(context, '?scene=main3d&autoplay');
  await waitForLine(page, /^scene loaded: main3d/);
  assert.equal(page.lines.some((l) => /^loading savedata from/.test(l)), false);
  // How many pictures of the first collection are done, as the save file says (no attribute
  // while none is).
  const progress = () =>
    page.evaluate(() => {
      const element = /<collection [^>]*id="impressionists"[^>]*>/.exec(window.fresco.readSaved('savedata') || '');
      const done = element && / progress="(\d+)"/.exec(element[0]);
      return element ? Number(done ? done[1] : 0) : null;
    });

  await waitForLine(page, /^autoplay: level 1 restored/, 90_000);
  let done = 0;
  for (let i = 0; i < 300 && (done = await progress()) < 1; ++i) await page.waitForTimeout(100);
  assert.ok(done >= 1, `progress ${done}`);
  // The save is on its way to IndexedDB; wait until it has landed, then leave.
  await page.waitForFunction(() => !window.fresco.storage.busy && window.fresco.storage.flushes > 0, null, { timeout: 10_000 });
  await page.close();

  // A returning player: the game reads its save back. (The bot may have gone on to the next
  // picture meanwhile; what was flushed is at least the first one.)
  page = await openPage(context, '?scene=main3d');
  await waitForLine(page, /^loading savedata from: \/persistent\/savedata/);
  assert.ok((await progress()) >= 1);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a bare address starts a new player on the consent screen with its painting', async () => {
  const context = await browser.newContext(PHONE);
  const page = await openPage(context, '');
  await waitForLine(page, /^scene loaded: gdpr/, 30_000);
  // The screen's painting is a package of its own, in before the game starts.
  assert.equal(await page.evaluate(() => window.frescoPackageStates.consent), 'ready');
  assert.ok(await page.evaluate(() => window.FS.analyzePath('/assets/gfx/jpg/hokusai_wave.jpg').exists));
  assert.ok(!page.lines.some((l) => /resource not found/.test(l)), page.lines.filter((l) => /not found/.test(l)).join('\n'));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a browser without WebGL2 keeps the loading screen and says why', async () => {
  const bare = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-webgl', '--disable-3d-apis', ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  });
  try {
    const page = await openPage(await bare.newContext(PHONE), '?scene=main3d');
    await waitForLine(page, /the renderer could not use the WebGL context/, 5_000);
    assert.match(await page.textContent('#status'), /needs WebGL 2/);
    assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('done')), false);
    assert.deepEqual(page.errors, []);
  } finally {
    await bare.close();
  }
});

test('a desktop window shows the game in a 540x960 column that the mouse plays', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const page = await openPage(context, '?scene=main3d');
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.x, w: r.width, h: r.height };
  });
  assert.deepEqual(box, { x: 370, w: 540, h: 960 });

  // The mouse is one finger: the left button drags the first column over the third.
  await waitForLine(page, /^level ready: /, 60_000);
  const [from, to, y] = [370 + 540 * 0.2, 370 + 540 * 0.8, 960 * 0.43];
  await page.mouse.move(from, y);
  await page.mouse.down();
  for (let i = 1; i <= 12; ++i) {
    await page.mouse.move(from + ((to - from) * i) / 12, y);
    await page.waitForTimeout(30);
  }
  await page.mouse.up();
  await page.waitForFunction(() => window.Module._fresco_level_moves() === 1, null, { timeout: 5_000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('on a phone network the level comes from a small first package, and the next visit starts offline', async () => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  // What the server sends, counted as it goes out (the page's and the service worker's), and
  // which files it was asked for.
  let sent = 0;
  let asked = [];
  const count = (req, res) => {
    asked.push(new URL(req.url, 'http://x').pathname);
    res.on('finish', () => (sent += Number(res.getHeader('content-length') || 0)));
  };
  server.on('request', count);
  try {
    // 9 Mbit/s down, 20 ms round trip.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: 20, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8,
    });
    // The floor first: one painting on a WebGL2 canvas, over the same network.
    await page.goto(base + 'floor/');
    await page.waitForFunction(() => window.floorFirstFrameMs !== undefined, null, { timeout: 60_000 });
    const floor = await page.evaluate(() => window.floorFirstFrameMs);
    const floorBytes = sent;
    sent = 0;
    asked = [];
    await page.goto(base + '?scene=main3d');
    await page.waitForFunction(() => window.fresco && window.fresco.firstFrameMs !== undefined, null, { timeout: 60_000 });
    // What the page fetched before its first frame, from its own timing entries (the server's
    // count goes on while this test looks).
    const before = await page.evaluate(() => {
      const end = window.fresco.firstFrameMs;
      const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
        .filter((e) => e.startTime < end);
      return {
        files: entries.map((e) => new URL(e.name).pathname),
        bytes: entries.reduce((sum, e) => sum + (e.transferSize || e.encodedBodySize || 0), 0),
      };
    });
    const bytesBefore = before.bytes;
    const askedBefore = before.files;
    const firstFrame = await page.evaluate(() => window.fresco.firstFrameMs);
    console.log(`web, 9 Mbit/s and 20 ms: first frame ${Math.round(firstFrame)} ms after page load ` +
      `(${(firstFrame / floor).toFixed(1)}x the floor's ${Math.round(floor)} ms), ` +
      `${(bytesBefore / 1048576).toFixed(2)} MiB (${Math.round(bytesBefore / 1000)} kB) sent before it ` +
      `(the floor: ${(floorBytes / 1048576).toFixed(2)} MiB)`);
    // The first frame came from the page, the engine and the first package alone.
    assert.deepEqual([...new Set(askedBefore)].sort(), ['/', '/fresco.data', '/fresco.js', '/fresco.wasm']);
    // Then the first level's collection (asked for by the level), the gallery's art and the
    // rest follow into the game's files.
    const wanted = ['paintings-impressionists', 'gallery', 'rest'];
    await page.waitForFunction((w) => w.every((n) => ['ready', 'failed'].includes(window.frescoPackageStates[n])),
      wanted, { timeout: 120_000 });
    for (const name of wanted)
      assert.equal(await page.evaluate((n) => window.frescoPackageStates[n], name), 'ready', name);
    for (const file of ['/assets/gfx/jpg/cassatt_summertime.jpg', '/assets/gamegfx/gallery_wall_01.png', '/assets/sfx/LevelComplete.wav'])
      assert.ok(await page.evaluate((f) => window.FS.analyzePath(f).exists, file), `${file} did not arrive`);
    await waitForLine(page, /^package arrived: paintings-impressionists \(3 files\)/, 5_000);
    assert.ok(!asked.some((f) => /paintings-(?!impressionists)/.test(f)), 'a collection nobody asked for was fetched');
    // The service worker keeps everything that was loaded; the next visit needs no network.
    const kept = async () => page.evaluate(async (w) => {
      const r = await navigator.serviceWorker.getRegistration();
      if (!(r && r.active && navigator.serviceWorker.controller)) return false;
      const keys = (await (await caches.open('fresco-v2')).keys()).map((k) => new URL(k.url).pathname);
      return ['/fresco.wasm', '/fresco.data', '/packages.json', ...w.map((n) => `/${n}.data`)].every((f) => keys.includes(f));
    }, wanted);
    for (const end = Date.now() + 60_000; !(await kept()); await page.waitForTimeout(250))
      assert.ok(Date.now() < end, 'the service worker did not keep the game\'s files');
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await context.setOffline(true);
    const sentOnline = sent;
    page.lines = [];
    await page.reload();
    await page.waitForFunction(() => window.fresco && window.fresco.firstFrameMs !== undefined, null, { timeout: 60_000 });
    console.log(`web, second visit offline: first frame ${Math.round(await page.evaluate(() => window.fresco.firstFrameMs))} ms after page load`);
    await waitForLine(page, /^level ready: /, 60_000);
    assert.equal(sent, sentOnline, 'the offline visit reached the server');
    // A collection never fetched cannot come offline: its level says it needs the network.
    await page.goto(base + '?scene=main3d&picture=gfx/hokusai_wave');
    await waitForLine(page, /^warning: package failed: paintings-ukiyoe/, 30_000);
    await waitForLine(page, /^level: waiting for the painting gfx\/hokusai_wave/, 5_000);
    assert.equal(sent, sentOnline, 'the offline visit reached the server');
  } finally {
    server.off('request', count);
    await context.close();
  }
});

test('a collection held back shows the level loading, then its painting once it arrives', async () => {
  const context = await browser.newContext(PHONE);
  let release;
  const held = new Promise((done) => (release = done));
  await context.route(/paintings-impressionists\.data$/, async (route) => {
    await held;
    await route.continue();
  });
  const page = await context.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(base + '?scene=main3d&picture=gfx/bazille_ramparts');
  await waitForLine(page, /^level: waiting for the painting gfx\/bazille_ramparts/, 60_000);
  await page.waitForTimeout(1500);
  assert.equal(await page.evaluate(() => window.frescoPackageStates['paintings-impressionists']), 'loading');
  assert.ok(!page.lines.some((l) => /^level ready: /.test(l)), 'the level flew in without its painting');
  await page.screenshot({ path: resolve(SITE, '..', 'screenshot-loading.png') });
  release();
  await waitForLine(page, /^level: the painting gfx\/bazille_ramparts arrived/, 30_000);
  await waitForLine(page, /^level ready: /, 60_000);
  assert.ok(!page.lines.some((l) => /placeholder is shown/.test(l)), 'the placeholder was played');
  assert.ok((await distinctColours(page)) > 200, 'the page shows hardly any colours');
  await page.screenshot({ path: resolve(SITE, '..', 'screenshot-arrived.png') });
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A new player's first painting is decoded while the start-up screens pass: in the Web Worker
// (decode-worker.js) when the browser has one, on the main thread after one log line when the
// worker cannot be had, and a worker's answer whose sizes do not match the image is refused
// rather than read. Prints each run's main-thread and total time per painting.
test('paintings decode in a Web Worker, and the game carries on without it or past a bad answer', async () => {
  const BAD_WORKER = `self.onmessage = (e) => self.postMessage({ ticket: e.data.ticket, width: 1, height: 1,
    pixels: new ArrayBuffer(4 * 99999), levels: [], ms: 0 });`;
  const cases = [
    { name: 'worker', route: null },
    { name: 'no worker', route: (r) => r.fulfill({ status: 404, body: 'gone' }) },
    { name: 'bad answer', route: (r) => r.fulfill({ status: 200, contentType: 'text/javascript', body: BAD_WORKER }) },
  ];
  for (const c of cases) {
    const context = await browser.newContext(PHONE);
    if (c.route) await context.route('**/decode-worker.js', c.route);
    const asked = [];
    context.on('request', (r) => asked.push(r.url()));
    const page = await openPage(context);
    await page.waitForFunction(() => window.fresco.decode && window.fresco.decode.decoded.length > 0, null, { timeout: 60_000 });
    const [decoded] = await page.evaluate(() => window.fresco.decode.decoded);
    assert.match(decoded.name, /^gfx\/jpg\/.*\.jpg$/, c.name);
    assert.ok(asked.some((u) => u.endsWith('/decode-worker.js')), `${c.name}: the worker script was asked for`);
    const fallback = page.lines.filter((l) => /^warning: image decode: .*; images decode on the main thread$/.test(l));
    if (c.name === 'worker') {
      assert.equal(decoded.worker, true);
      assert.equal(decoded.error, '');
      assert.equal(fallback.length, 0);
      await waitForLine(page, /^painting decoded: gfx\/.*: [\d.]+ ms main thread, \d+ ms total$/, 5_000);
    } else if (c.name === 'no worker') {
      assert.equal(decoded.worker, false);
      assert.equal(decoded.error, '');
      assert.equal(fallback.length, 1, 'one line for the fallback');
      await waitForLine(page, /^painting decoded: gfx\/.*\(on the main thread\)$/, 5_000);
    } else {
      assert.equal(decoded.worker, true);
      assert.match(decoded.error, /the decode worker answered 1x1 with 399996 bytes for a \d+x\d+ image; refused/);
      // The game plays on.
      const frames = await page.evaluate(() => window.fresco.frames);
      await page.waitForFunction((n) => window.fresco.frames > n + 10, frames, { timeout: 10_000 });
    }
    assert.deepEqual(page.errors, [], c.name);
    console.log(`web: painting decoded (${c.name}): ${decoded.mainMs.toFixed(1)} ms main thread, ${Math.round(decoded.totalMs)} ms total`);
    await context.close();
  }
});

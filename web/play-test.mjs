// Plays the web build in headless Chromium with touch events only, the way a phone would:
// load, accept the privacy panel, open a level from the menu, aim with a drag (the aim line is
// checked on the pixels), shoot, teleport to the flying arrow, and reload to see the saves kept.
//   node web/play-test.mjs BUILD_DIR [--screens DIR]
// Prints one line per check, the game loop's frame time, and "play: N passed, M failed".
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const buildDir = args[0] || 'build/web';
const screensAt = args.indexOf('--screens');
const screensDir = screensAt >= 0 ? args[screensAt + 1] : '';
const browserPath = process.env.BLINKBOW_CHROMIUM || '/usr/bin/chromium';

const results = [];
function check(name, ok, detail = '') {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function probe(page) {
  return page.evaluate(() => {
    if (typeof Module === 'undefined' || !Module.calledRun || !Module._blinkbow_probe) return null;
    try {
      return JSON.parse(Module.ccall('blinkbow_probe', 'string', [], []));
    } catch (e) {
      return null;
    }
  });
}

async function waitFor(page, what, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const p = await probe(page);
    if (p && what(p)) return p;
    if (Date.now() > end) return p;
    await sleep(100);
  }
}

async function tap(page, [x, y]) {
  await page.touchscreen.touchStart(x, y);
  await sleep(50);
  await page.touchscreen.touchEnd();
}

// Pixels (RGBA) of the page as the compositor shows it: a WebGL canvas keeps no pixels to read
// back once a frame is presented, so a screenshot is decoded by the page itself.
async function pixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { w: c.width, h: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png);
}

function changed(a, b) {
  if (!a || !b || a.w !== b.w || a.h !== b.h) return -1;
  let n = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    const d = Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
    if (d > 60) n++;
  }
  return n;
}

function settingsText(page) {
  return page.evaluate(() => {
    try {
      return new TextDecoder().decode(FS.readFile('/data/settings.json'));
    } catch (e) {
      return '';
    }
  });
}

async function main() {
  const server = await serve(buildDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/blinkbow.html`;
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'blinkbow-chromium-'));
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'];
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: browserPath, headless: 'shell', userDataDir, args: flags,
    defaultViewport: { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1, isLandscape: true },
  });
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(url, { waitUntil: 'load' });

    let p = await waitFor(page, (s) => s.scene, 60);
    check('the page loads and the game runs', !!(p && p.scene), p ? `scene ${p.scene}` : 'no answer from the game');
    p = await waitFor(page, (s) => s.accept, 30);
    if (!check('the privacy panel shows', !!(p && p.accept))) return;
    await sleep(800);  // the panel slides in
    p = await probe(page);
    await tap(page, p.accept);
    // A new player goes from the panel straight into the first (tutorial) level; one with
    // progress sees the menu first.
    p = await waitFor(page, (s) => !s.accept && (s.play || (s.level && s.player)), 30);
    if (!check('a tap accepts the privacy panel', !!(p && !p.accept && (p.play || p.level)), p ? `scene ${p.scene}` : '')) return;
    const audio = await page.evaluate(() => Module.audioState());
    check('sound starts on the first touch', audio === 'running', `audio ${audio}`);
    if (p.play) {
      await sleep(800);  // the menu fades in
      await tap(page, (await probe(page)).play);
      p = await waitFor(page, (s) => s.level && s.player, 30);
    }
    if (!check('a level loads', !!(p && p.level && p.player), p ? `scene ${p.scene}` : '')) return;
    await sleep(1500);  // figures settle, the camera finds the player

    const before = await pixels(page);
    await sleep(200);
    const still = await pixels(page);
    const noise = changed(before, still);
    const vw = 844, vh = 390;
    const press = [vw * 0.5, vh * 0.58];
    await page.touchscreen.touchStart(press[0], press[1]);
    for (let i = 1; i <= 6; i++) {
      await page.touchscreen.touchMove(press[0] + i * 12, press[1] - i * 10);
      await sleep(30);
    }
    await sleep(300);
    const aiming = await pixels(page);
    const drawn = changed(still, aiming);
    check('a touch drag shows the aim line', drawn > Math.max(400, noise * 3), `${drawn} pixels changed (still: ${noise})`);
    if (screensDir) await page.screenshot({ path: path.join(screensDir, 'web-aim.png') });
    const startWorld = (await probe(page)).world;
    await page.touchscreen.touchEnd();
    p = await waitFor(page, (s) => s.arrows > 0, 3);
    if (!check('the release shoots an arrow', !!(p && p.arrows > 0), p ? `${p.arrows} flying` : '')) return;
    await sleep(250);
    await tap(page, [vw * 0.5, vh * 0.5]);
    p = await waitFor(page, (s) => s.world && Math.hypot(s.world[0] - startWorld[0], s.world[1] - startWorld[1]) > 1.0, 3);
    const moved = p && p.world ? Math.hypot(p.world[0] - startWorld[0], p.world[1] - startWorld[1]) : 0;
    check('a tap while the arrow flies teleports the player', moved > 1.0, `moved ${moved.toFixed(2)} m`);

    await sleep(1500);
    p = await waitFor(page, (s) => s.back, 10);
    if (p && p.back) {
      await tap(page, p.back);
      p = await waitFor(page, (s) => s.play, 30);
    }
    if (!check('the back button leads to the menu, which shows', !!(p && p.play), p ? `scene ${p.scene}` : '')) return;
    await sleep(800);  // the menu fades in
    await tap(page, (await probe(page)).play);
    p = await waitFor(page, (s) => s.level && s.player, 30);
    check('Play loads a level', !!(p && p.level && p.player), p ? `scene ${p.scene}` : '');
    await sleep(1000);

    const stats = await page.evaluate(() => Module.ccall('blinkbow_frame_stats', 'string', [], []));
    const [frames, mean, p99, max] = stats.split(' ').map(Number);
    console.log(`web: frame time over ${frames} frames: mean ${mean.toFixed(2)} ms, p99 ${p99.toFixed(2)} ms, max ${max.toFixed(2)} ms`);

    // Saves: wait for the copy to IndexedDB, then reload.
    await page.evaluate(() => Module.ccall('blinkbow_web_persist', null, [], []));
    await page.waitForFunction(() => Module.blinkbowSaves > 0 && !Module.blinkbowSyncing, { timeout: 10000 }).catch(() => {});
    const saved = await settingsText(page);
    await page.reload({ waitUntil: 'load' });
    p = await waitFor(page, (s) => s.accept || s.play || (s.level && s.player), 60);
    const kept = await settingsText(page);
    let keysKept = false;
    try {
      const a = JSON.parse(saved), b = JSON.parse(kept);
      keysKept = Object.keys(a).length > 0 && Object.keys(a).every((k) => k in b);
    } catch (e) {
      keysKept = false;
    }
    if (!keysKept) console.log(`web: settings before the reload: ${saved}\nweb: after: ${kept}`);
    check('a reload keeps the stored progress', !!(p && !p.accept && (p.play || p.level) && keysKept),
      p ? `after reload: ${p.accept ? 'the privacy panel again' : 'no privacy panel, scene ' + p.scene}, ${kept.length} bytes of settings` : 'no game');
    // A phone turned either way at twice the pixel density: the game takes the page's new size.
    for (const [name, w, h] of [['web-portrait.png', 390, 844], ['web-landscape.png', 844, 390]]) {
      await page.setViewport({ width: w, height: h, isMobile: true, hasTouch: true, deviceScaleFactor: 2, isLandscape: w > h });
      p = await waitFor(page, (s) => s.pixels && s.pixels[0] === w * 2 && s.pixels[1] === h * 2, 5);
      check(`the game follows the page to ${w}x${h} points`, !!(p && p.pixels[0] === w * 2 && p.pixels[1] === h * 2),
        p ? `${p.pixels[0]}x${p.pixels[1]} pixels` : '');
      await sleep(1000);
      const hint = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
      check(`the turn-sideways hint is ${w < h ? 'shown' : 'hidden'} at ${w}x${h}`, (hint !== 'none') === (w < h), `display ${hint}`);
      if (screensDir) await page.screenshot({ path: path.join(screensDir, name) });
    }
  } finally {
    if (errors.length) console.log('web: page errors:\n  ' + errors.slice(0, 10).join('\n  '));
    await browser.close();
    server.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (e) {
  check('the play test ran to its end', false, String(e && e.stack || e));
}
const passed = results.filter(Boolean).length;
console.log(`play: ${passed} passed, ${results.length - passed} failed`);
process.exit(results.length - passed === 0 && passed > 0 ? 0 : 1);

// The browser build played in the system's Chromium (headless, software WebGL):
// the page reaches the title screen; taps walk title -> story -> level -> game
// and fire real shots; a level's last frame matches the native headless
// screenshot of the same level and clock; what a level saved survives a reload
// and a browser restart, and coins won or a prop used survive a reload made
// the moment they change; leaving from the exit question shows an end page
// that plays again; a lost WebGL context comes back; frames that change
// nothing issue no draws (the GPU process's CPU over idle play is a figure);
// and no page or console errors on the way. Prints "N passed, N failed"; exits 1 on a failure.
//
//   node web_test.js --web DIR --native BIN --assets DIR [--chromium PATH] [--shots DIR]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');
const { serve } = require('./static_server');
const { gpuMark, gpuProcessTicks } = require('./gpu_process');

const kClock = 1700000000;
const kLevelFrames = 240;
// Design points of the buttons (origin bottom left, 540 x 960).
const kRewardBack = [460, 70], kTitleStart = [402, 521], kStory1 = [270, 507], kLevel1 = [122, 650];
const kBombProp = [220, 40];
const kExitYes = [331, 495], kWinShot = [270, 900];
const kAimUp = [270, 620];
// Software WebGL, and nothing of the browser's own traffic or first-run pages.
const kChromiumArgs = ['--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run'];

function options() {
  const o = { chromium: '/usr/bin/chromium', shots: '' };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) o[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['web', 'native', 'assets'])
    if (!o[k]) throw new Error(`web_test: --${k} is required`);
  return o;
}

const problems = [];  // page errors and console errors from every page
const logLines = [];

function watch(page, label) {
  page.on('pageerror', (e) => problems.push(`${label}: page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push(`${label}: console error: ${m.text()}`);
    if (m.type() === 'log') logLines.push(m.text());
  });
  page.on('requestfailed', (r) => problems.push(`${label}: request failed: ${r.url()}`));
}

async function launch(opts, userDataDir) {
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: opts.chromium,
    headless: true,
    viewport: { width: 540, height: 960 },
    deviceScaleFactor: 1,
    hasTouch: true,
    args: kChromiumArgs,
  });
  await context.addInitScript(installPixelReader);
  return context;
}

async function waitForEvent(page, code, timeout = 30000) {
  await page.waitForFunction((c) => window.Module && Module.baEvents &&
      Module.baEvents.some((e) => e.code === c), code, { timeout });
  return page.evaluate((c) => Module.baEvents.find((e) => e.code === c), code);
}

async function eventCount(page, code) {
  return page.evaluate((c) => (window.Module && Module.baEvents ? Module.baEvents.filter((e) => e.code === c).length : 0), code);
}

// Design point to page pixels through the canvas's place on the page.
async function toPage(page, [x, y]) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + x * box.width / 540, box.y + (960 - y) * box.height / 960];
}

async function touchTap(page, point) {
  const [x, y] = await toPage(page, point);
  await page.touchscreen.tap(x, y);
}

// Taps until the screen the tap leads to reports itself: a button still sliding
// or bouncing in takes its tap only once it has arrived.
// `first`, when given, is tapped ahead of each try (the back button of a board
// that may still be sliding in over the screen).
async function tapUntilEvent(page, point, code, first = null) {
  const before = await eventCount(page, code);
  for (let i = 0; i < 6; ++i) {
    if (first) {
      await touchTap(page, first);
      await page.waitForTimeout(300);
    }
    await touchTap(page, point);
    try {
      await page.waitForFunction(([c, n]) => Module.baEvents.filter((e) => e.code === c).length > n,
          [code, before], { timeout: 1500 });
      return;
    } catch (e) {
      // not yet: tap again
    }
  }
  throw new Error(`tapping (${point}) never led to event ${code}`);
}

// A shot as a mouse player fires it: press above the launcher, drag, let go.
async function mouseShot(page, point) {
  const [x, y] = await toPage(page, point);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + 4, y - 4, { steps: 3 });
  await page.mouse.up();
}

async function state(page) {
  return page.evaluate(() => Module.baState());
}

async function waitUntil(fn, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out: ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The page as a phone sends an app to the background and back: the document
// hides (another tab, a locked screen) and shows again.
async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Repeats `act` (a shot, a tap) until the page reloads itself, which it does in
// the very task in which the state first passes `test` (the body of a function
// of the state s, made from `value`): no IndexedDB sync started by that change
// can have finished by then.
async function actUntilReloaded(page, test, value, act, pauseMs) {
  const loaded = page.waitForEvent('load', { timeout: 30000 });
  await page.evaluate((body) => {
    const passes = new Function('s', body);
    const timer = setInterval(() => {
      if (passes(Module.baState())) {
        clearInterval(timer);
        window.location.reload();
      }
    }, 0);
  }, test(value));
  let reloaded = false;
  loaded.then(() => { reloaded = true; }, () => {});
  const end = Date.now() + 25000;
  while (!reloaded && Date.now() < end) {
    await act().catch(() => {});
    await page.waitForTimeout(pauseMs);
  }
  await loaded;
}

async function storageSettled(page) {
  return page.evaluate(() => Module.baStorage.settled() && Module.baStorage.syncs > 0);
}

// Installed in every page of the test: the pixels of a PNG the page can load,
// on a 2-D canvas that can also take other pixels back out as a PNG.
function expect(cond, what) {
  if (!cond) throw new Error(what);
}

// Every file the game keeps in its writable directory (IndexedDB), path to a
// digest of its bytes: settings, both progress files and the user database.
async function savedFiles(page) {
  return page.evaluate(() => {
    const out = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const p = dir + '/' + name;
        if (FS.isDir(FS.stat(p).mode)) { walk(p); continue; }
        const bytes = FS.readFile(p);
        let h = 2166136261;
        for (let i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
        out[p] = `${bytes.length}:${h.toString(16)}`;
      }
    };
    walk(Module.baStorage.dir);
    return out;
  });
}

function sameFiles(before, after, when) {
  for (const name of ['UserDefault.xml', 'storyConfig.xml', 'levelConfig.xml', 'UserData.db']) {
    expect(Object.keys(before).some((p) => p.endsWith('/' + name)), `${name} was never saved`);
  }
  for (const [p, digest] of Object.entries(before)) {
    expect(after[p] === digest, `${when}: ${p} is ${after[p] || 'gone'}, was ${digest}`);
  }
}

function installPixelReader() {
  window.__pngPixels = async (url) => {
    const img = new Image();
    img.src = url;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    return { canvas, g, width: img.width, height: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
  };
}

// Mean and share of strongly differing pixels between the page's last frame
// (frames=N) and a PNG the page can fetch; the frame comes back as a PNG data URL.
async function compareWithPng(page, pngUrl) {
  return page.evaluate(async (url) => {
    const want = await window.__pngPixels(url);
    const f = Module.baLastFrame;
    const out = { width: f.width, height: f.height, pngWidth: want.width, pngHeight: want.height };
    if (f.width !== want.width || f.height !== want.height) return out;
    let sum = 0, strong = 0;
    for (let i = 0; i < want.data.length; i += 4) {
      const d = Math.max(Math.abs(want.data[i] - f.rgba[i]), Math.abs(want.data[i + 1] - f.rgba[i + 1]),
          Math.abs(want.data[i + 2] - f.rgba[i + 2]));
      sum += d;
      if (d > 40) ++strong;
    }
    const pixels = want.data.length / 4;
    out.mean = sum / pixels;
    out.strong = strong / pixels;
    want.g.putImageData(new ImageData(new Uint8ClampedArray(f.rgba), f.width, f.height), 0, 0);
    out.png = want.canvas.toDataURL('image/png');
    return out;
  }, pngUrl);
}

// How many distinct colours a page screenshot has: a blank or one-colour canvas has a handful.
async function colourCount(page, png) {
  return page.evaluate(async (b64) => {
    const { data } = await window.__pngPixels('data:image/png;base64,' + b64);
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 7) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  }, png.toString('base64'));
}

async function main() {
  const opts = options();
  const shots = opts.shots || fs.mkdtempSync(path.join(os.tmpdir(), 'bubble-ark-web-shots-'));
  fs.mkdirSync(shots, { recursive: true });
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'bubble-ark-web-'));
  const nativePng = path.join(shots, 'native_level.png');
  execFileSync(opts.native, ['--headless', '--scene', 'game', '--story', '1', '--level', '1', '--clock',
    String(kClock), '--frames', String(kLevelFrames), '--screenshot', nativePng, '--assets', opts.assets,
    '--data-dir', path.join(work, 'native-data'), '--no-audio'], { stdio: 'ignore' });

  const server = await serve(opts.web, { '/__native_level.png': nativePng });
  const profile = path.join(work, 'profile');
  let browser = await launch(opts, profile);
  const results = [];
  const figures = {};
  async function check(name, fn) {
    try {
      await fn();
      results.push([name, null]);
      console.log(`ok - ${name}`);
    } catch (e) {
      results.push([name, e]);
      console.log(`FAIL - ${name}: ${e.message}`);
    }
  }
  const page = browser.pages()[0] || await browser.newPage();
  watch(page, 'play');

  await check('the page loads, shows its loading bar and reaches the title screen', async () => {
    const start = Date.now();
    await page.goto(server.url);
    expect(await page.locator('#loading-bar').count() === 1, 'no loading bar');
    const title = await waitForEvent(page, 1, 40000);
    figures.loadToTitleMs = Math.round(title.time);
    figures.loadToFirstFrameMs = Math.round(await page.evaluate(() => Module.baFirstFrame));
    figures.wallToTitleMs = Date.now() - start;
    const logo = await page.evaluate(() => Module.baEvents[0]);
    expect(logo.code === 0 && logo.text === 'Logo', `the first event is ${JSON.stringify(logo)}, not the logo`);
    expect(await page.locator('#loading.done').count() === 1, 'the loading bar is still up');
    await page.waitForTimeout(1500);
    const png = await page.screenshot({ path: path.join(shots, 'web_title.png') });
    const colours = await colourCount(page, png);
    expect(colours > 200, `the title screen has only ${colours} colours`);
  });

  await check('taps walk title, story and level selection into the game and fire real shots; a hidden page pauses', async () => {
    // A first visit brings the day's reward board; its back button closes it.
    await tapUntilEvent(page, kTitleStart, 2, kRewardBack);
    await tapUntilEvent(page, kStory1, 3);
    await tapUntilEvent(page, kLevel1, 4);
    const begin = await waitUntil(async () => {
      const s = await state(page);
      return s.game && s.game.shotsLeft > 0 && s.game;
    }, 10000, 'the level to start');
    const shotsAtStart = begin.shotsLeft;
    // The ready and go signs come first; a shot counts once play has begun.
    for (let i = 0; i < 2; ++i) {
      await waitUntil(async () => {
        await mouseShot(page, kAimUp);
        await page.waitForTimeout(700);
        return (await state(page)).game.shotsLeft === shotsAtStart - i - 1;
      }, 15000, `shot ${i + 1} to be fired`);
    }
    const audio = await page.evaluate(() => Module.baAudio && Module.baAudio.state());
    figures.audio = audio;
    expect(audio && audio.unlocked, 'the first tap did not start the sound');
    expect(audio.failed === 0, `${audio.failed} sound files did not decode`);
    // The game's sounds are ogg and mp3 files; Chromium must decode both.
    expect(audio.decoded.some((f) => f.endsWith('.ogg')), `no ogg decoded (${audio.decoded})`);
    expect(audio.decoded.some((f) => f.endsWith('.mp3')), `no mp3 decoded (${audio.decoded})`);
    expect(audio.musicStarted, 'the level music did not start');
    await page.screenshot({ path: path.join(shots, 'web_play.png') });
    // Hidden, the game stops and its music pauses; shown again, both go on.
    await setPageHidden(page, true);
    await waitUntil(() => page.evaluate(() => !Module.baAudio.state().musicRunning), 3000, 'the music to pause');
    await setPageHidden(page, false);
    await waitUntil(() => page.evaluate(() => Module.baAudio.state().musicRunning), 3000, 'the music to resume');
    await waitUntil(async () => {
      await mouseShot(page, kAimUp);
      await page.waitForTimeout(700);
      return (await state(page)).game.shotsLeft === shotsAtStart - 3;
    }, 15000, 'a shot after the page came back');
    // Escape is the back key: the pause dialog opens.
    await page.keyboard.press('Escape');
    await waitForEvent(page, 5, 5000);
    await page.keyboard.press('Escape');
    await page.waitForTimeout(300);
  });

  await check('a prop used in a level is saved; it, the settings and both progress files survive a reload and a browser restart', async () => {
    // From the pause dialog's back press we are on the way to level selection.
    await waitUntil(async () => (await eventCount(page, 3)) > 1, 10000, 'level selection');
    await tapUntilEvent(page, kLevel1, 4);
    const before = (await state(page)).counters.bomb;
    expect(before >= 1, `no bomb prop to use (${before})`);
    await waitUntil(async () => {
      await touchTap(page, kBombProp);
      await page.waitForTimeout(400);
      return (await state(page)).counters.bomb === before - 1;
    }, 15000, 'the bomb prop to load');
    await mouseShot(page, kAimUp);
    await page.waitForTimeout(1000);
    await setPageHidden(page, true);
    await waitUntil(() => storageSettled(page), 10000, 'the save to reach IndexedDB');
    expect(logLines.some((l) => l.includes('database save data')), 'the background trip saved no user data');
    const saved = await savedFiles(page);

    await page.reload();
    await waitForEvent(page, 1, 40000);
    let after = (await state(page)).counters.bomb;
    expect(after === before - 1, `after a reload the bomb count is ${after}, not ${before - 1}`);
    sameFiles(saved, await savedFiles(page), 'after a reload');

    await browser.close();
    browser = await launch(opts, profile);
    const again = browser.pages()[0] || await browser.newPage();
    watch(again, 'restart');
    await again.goto(server.url);
    await waitForEvent(again, 1, 40000);
    after = (await state(again)).counters.bomb;
    expect(after === before - 1, `after a browser restart the bomb count is ${after}, not ${before - 1}`);
    sameFiles(saved, await savedFiles(again), 'after a browser restart');
  });

  await check('coins won and a prop used survive a reload made the moment they change', async () => {
    const p = await browser.newPage();
    watch(p, 'reload');
    // The shipped first level has been copied to the data directory by now;
    // its copy is replaced by a board one shot wins (the copy's record still
    // matches the shipped file, so the game plays the copy).
    const fixture = fs.readFileSync(path.join(__dirname, '..', 'fixtures', 'levels', 'flow_win.xml'), 'utf8');
    await p.goto(`${server.url}?scene=game&story=1&level=1&audio=0`);
    await waitForEvent(p, 4, 40000);
    const shipped = await p.evaluate((xml) => {
      const copy = Module.FS.readFile('/data/Forest_1.xml', { encoding: 'utf8' });
      Module.FS.writeFile('/data/Forest_1.xml', xml);
      Module.baStorage.sync();
      return copy;
    }, fixture);
    await waitUntil(() => storageSettled(p), 10000, 'the level copy to reach IndexedDB');
    // From the logo, as a player comes: the logo reads the user database.
    await p.goto(`${server.url}?audio=0`);
    await waitForEvent(p, 1, 40000);
    await tapUntilEvent(p, kTitleStart, 2, kRewardBack);
    await tapUntilEvent(p, kStory1, 3);
    await tapUntilEvent(p, kLevel1, 4);
    await p.waitForTimeout(3000);  // the ready and go signs
    const wrong = [];
    try {
      const coins = (await state(p)).counters.coins;
      await actUntilReloaded(p, (n) => `return s.counters.coins > ${n};`, coins, () => mouseShot(p, kWinShot), 700);
      await waitForEvent(p, 1, 40000);
      const after = (await state(p)).counters.coins;
      figures.reloadAfterWin = { before: coins, after };
      if (!(after > coins)) wrong.push(`coins before the win ${coins}, after an immediate reload ${after}`);
    } finally {
      // The shipped level's copy back, for the checks after this one.
      await p.evaluate((xml) => { Module.FS.writeFile('/data/Forest_1.xml', xml); Module.baStorage.sync(); }, shipped);
      await waitUntil(() => storageSettled(p), 10000, 'the shipped level copy back');
    }

    // A prop: the bomb taken from the bar, the page reloaded the moment its count drops.
    await p.goto(`${server.url}?audio=0`);
    await waitForEvent(p, 1, 40000);
    await tapUntilEvent(p, kTitleStart, 2, kRewardBack);
    await tapUntilEvent(p, kStory1, 3);
    await tapUntilEvent(p, kLevel1, 4);
    await p.waitForTimeout(3000);
    const bombs = (await state(p)).counters.bomb;
    expect(bombs >= 1, `no bomb prop to use (${bombs})`);
    await actUntilReloaded(p, (n) => `return s.counters.bomb < ${n};`, bombs, () => touchTap(p, kBombProp), 400);
    await waitForEvent(p, 1, 40000);
    const left = (await state(p)).counters.bomb;
    figures.reloadAfterProp = { before: bombs, after: left };
    if (left !== bombs - 1) wrong.push(`bombs before ${bombs}, after an immediate reload ${left}`);
    await p.close();
    expect(wrong.length === 0, wrong.join('; '));
  });

  await check('yes on the exit question leaves a page that says so and plays again', async () => {
    const p = await browser.newPage();
    watch(p, 'exit');
    await p.goto(`${server.url}?scene=title&audio=0`);
    await waitForEvent(p, 1, 40000);
    await waitUntil(async () => {
      await touchTap(p, kRewardBack);
      await p.waitForTimeout(300);
      await p.keyboard.press('Escape');
      await p.waitForTimeout(600);
      await touchTap(p, kExitYes);
      await p.waitForTimeout(600);
      return p.locator('#ended.shown').count();
    }, 20000, 'the end page');
    const text = await p.locator('#ended-text').textContent();
    expect(/left the game/.test(text), `the end page says "${text}"`);
    await p.screenshot({ path: path.join(shots, 'web_ended.png') });
    await p.click('#play-again');
    await p.waitForEvent('load', { timeout: 40000 });
    await waitForEvent(p, 1, 40000);
    expect(await p.locator('#ended.shown').count() === 0, 'the end page is still up after playing again');
    await p.close();
  });

  await check('a level frame matches the native headless screenshot of the same level and clock', async () => {
    const p = await browser.newPage();
    watch(p, 'screenshot');
    await p.goto(`${server.url}?scene=game&story=1&level=1&clock=${kClock}&frames=${kLevelFrames}&audio=0`);
    await p.waitForFunction(() => window.Module && Module.baLastFrame, null, { timeout: 60000 });
    const cmp = await compareWithPng(p, '/__native_level.png');
    expect(cmp.png, `frame ${cmp.width}x${cmp.height}, native ${cmp.pngWidth}x${cmp.pngHeight}`);
    fs.writeFileSync(path.join(shots, 'web_level.png'), Buffer.from(cmp.png.split(',')[1], 'base64'));
    figures.levelFrameMeanDiff = Number(cmp.mean.toFixed(3));
    figures.levelFrameStrongDiffShare = Number(cmp.strong.toFixed(5));
    // Two rasterisers (the browser's and the native software GL) differ by a
    // level or two at edges; a missing sprite or a wrong board is far more.
    expect(cmp.mean < 2 && cmp.strong < 0.005,
        `mean difference ${cmp.mean.toFixed(2)}, ${(cmp.strong * 100).toFixed(2)} % strongly different pixels`);
    await p.close();
  });

  await check('a lost WebGL context comes back through the reload path and the game draws on', async () => {
    const p = await browser.newPage();
    watch(p, 'context');
    await p.goto(`${server.url}?scene=game&story=1&level=1&audio=0`);
    await waitForEvent(p, 4, 40000);
    await p.waitForTimeout(1000);
    await p.evaluate(() => {
      const ext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      window.__loseContext = ext;
      ext.loseContext();
    });
    await waitUntil(() => p.evaluate(() => document.getElementById('canvas').getContext('webgl').isContextLost()),
        5000, 'the context to be lost');
    await p.evaluate(() => window.__loseContext.restoreContext());
    await waitUntil(async () => logLines.some((l) => l.includes('the WebGL context is back')), 5000,
        'the context to come back');
    await p.waitForTimeout(1000);
    const png = await p.screenshot({ path: path.join(shots, 'web_context_restored.png') });
    const colours = await colourCount(p, png);
    expect(colours > 200, `after the restore the canvas has only ${colours} colours`);
    await p.close();
  });

  await check('the page address picks the first scene; bad options are logged and skipped', async () => {
    const p = await browser.newPage();
    watch(p, 'address');
    const cases = [
      // query, first event, level the game opens (or null), log lines wanted
      ['?scene=level&story=2&audio=0', 3, null, []],
      ['?scene=game&story=1&level=2&audio=0', 4, 2, []],
      ['?scene=%67ame&level=3&audio=0', 4, 3, []],
      ['?story=0&level=x&frames=-1&bogus=1&audio=0', 0, null,
        ['web: story wants', 'web: level wants', 'web: frames wants', 'web: unknown option "bogus"']],
    ];
    for (const [query, code, level, lines] of cases) {
      const from = logLines.length;
      await p.goto(server.url + query);
      const first = await waitUntil(() => p.evaluate(() => window.Module && Module.baEvents && Module.baEvents[0]),
          30000, `a first event for ${query}`);
      expect(first.code === code, `${query} opened event ${first.code}, not ${code}`);
      if (level !== null) {
        // The scene's event comes as it starts; its state is readable a frame or so
        // later, which on a loaded machine can be after this first look.
        const game = await waitUntil(async () => { const g = (await state(p)).game; return g && g.progress ? g : null; },
            10000, `the game's state for ${query}`).catch(() => null);
        expect(game && game.progress.level === level, `${query} opened level ${game && game.progress.level}`);
      }
      const seen = logLines.slice(from);
      for (const want of lines)
        expect(seen.some((l) => l.includes(want)), `${query}: no log line "${want}"`);
      if (!lines.length)
        expect(!seen.some((l) => l.includes('bubble-ark: web: ') && l.includes('wants')), `${query}: a complaint`);
    }
    await p.close();
  });

  await check('in a wide window on a dense screen the canvas keeps its shape and taps land where drawn', async () => {
    const wide = await chromium.launch({ executablePath: opts.chromium, headless: true, args: kChromiumArgs });
    const p = await (await wide.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 2,
      hasTouch: true })).newPage();
    watch(p, 'wide');
    await p.goto(`${server.url}?scene=title&audio=0`);
    await waitForEvent(p, 1, 40000);
    const box = await p.locator('#canvas').boundingBox();
    const buffer = await p.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
    expect(buffer[1] === 1440 && Math.abs(buffer[0] - 810) <= 1, `the drawing buffer is ${buffer}, not 810x1440`);
    expect(Math.abs(box.height - 720) < 1 && Math.abs(box.width / box.height - 540 / 960) < 0.01,
        `the canvas is ${box.width}x${box.height} in a 1280x720 window`);
    expect(Math.abs(box.x + box.width / 2 - 640) < 1, 'the canvas is not centred');
    await p.screenshot({ path: path.join(shots, 'web_wide_title.png') });
    await tapUntilEvent(p, kTitleStart, 2, kRewardBack);
    await wide.close();
  });

  await check('frames that change nothing draw nothing; a selection screen at rest fills only around its turning sun', async () => {
    const mark = gpuMark();
    const own = await chromium.launch({ executablePath: opts.chromium, headless: true, args: [...kChromiumArgs, mark] });
    const p = await (await own.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 })).newPage();
    watch(p, 'rest');
    const counts = () => p.evaluate(() => ({ draws: Module.baDraws || 0, drawn: Module.baDrawnFrames || 0,
      frames: Module.baFrames || 0, idleDraws: Module.baDrawsInUndrawnFrames || 0, filled: Module.baFilled || 0 }));
    const over = async (ms) => {
      const a = await counts();
      await p.waitForTimeout(ms);
      const b = await counts();
      return { draws: b.draws - a.draws, drawn: b.drawn - a.drawn, frames: b.frames - a.frames,
        idleDraws: b.idleDraws - a.idleDraws, filled: b.filled - a.filled };
    };
    // Story and level selection at rest: only the sun turns (10 degrees a second),
    // so each frame fills the pixels around it, not the whole screen again.
    for (const [query, code] of [['?scene=story&story=1&audio=0', 2], ['?scene=level&story=1&audio=0', 3]]) {
      await p.goto(server.url + query);
      await waitForEvent(p, code, 40000);
      await p.waitForTimeout(3000);  // the screen's entrance is over
      const rest = await over(2000);
      const whole = await p.evaluate(() => Module.baWholeFill);
      const share = rest.frames && whole ? rest.filled / rest.frames / whole : 1;
      const name = query.split('&')[0];
      figures[`atRest ${name}`] = { drawsPerFrame: Number((rest.draws / Math.max(1, rest.frames)).toFixed(2)),
        fillPerFrameOfAWholeFrame: Number(share.toFixed(3)) };
      expect(rest.frames > 0 && share < 0.6, `${query}: each frame at rest fills ${(share * 100).toFixed(0)} % of a whole frame`);
      expect(rest.idleDraws === 0, `${query}: ${rest.idleDraws} draws in frames that changed nothing`);
    }
    // Idle play: frames the board and its bubbles leave as they were issue no GL call.
    await p.goto(`${server.url}?scene=game&story=1&level=1&audio=0`);
    await waitForEvent(p, 4, 40000);
    await p.waitForTimeout(5000);
    const gpu = gpuProcessTicks(mark);
    const idle = await over(10000);
    const ticks = gpuProcessTicks(mark) - gpu;
    figures.idlePlayIn10s = idle;
    figures.gpuProcessCpuSecondsIn10sIdle = gpu >= 0 ? Number((ticks / 100).toFixed(2)) : 'n/a';
    expect(idle.frames > idle.drawn && idle.idleDraws === 0,
        `${idle.drawn} of ${idle.frames} frames drawn, ${idle.idleDraws} draws in frames that changed nothing`);
    await own.close();
  });

  await check('no page errors and no console errors', async () => {
    expect(problems.length === 0, problems.join('; '));
  });

  await browser.close();
  await server.close();
  for (const f of ['bubble-ark.wasm', 'bubble-ark.js', 'bubble-ark.data'])
    figures[f] = fs.statSync(path.join(opts.web, f)).size;
  console.log(`web figures: ${JSON.stringify(figures)}`);
  console.log(`web screenshots in ${shots}`);
  const failed = results.filter((r) => r[1]).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.log(`web_test: ${e.stack || e}`);
  console.log('0 passed, 1 failed');
  process.exit(1);
});

// Plays the web build (build-web/site, from scripts/web) in headless Chromium as a person
// would: it waits for the title, clicks start, opens every box, clicks a candy, waits for the
// opponent's turn, opens the pause panel, switches the language, plays the match out to the
// end screen, hides the tab (the sound must stop), reloads to see the language kept, and taps
// into a match with a finger. It reads where things are from the page's
// probe (app/WebProbe.h) and acts only with the mouse at those screen points. A thing on the
// table is clicked as a person clicks it: once the view has stopped moving and the thing stays
// where it shows, and only when the game shows the pointer over it. Each step leaves a
// screenshot in the output folder; any console error, page error or blank screenshot fails. A
// failure prints the whole probe and the test's recent actions and leaves failure.png.
//
//   node tests/web/play.mjs SITE_DIR OUT_DIR
// Chromium is the one on PATH, or SUGARDUEL_CHROMIUM. To try other machines' pace:
// SUGARDUEL_WEB_TEST_SIZE=WxH (the window; smaller draws faster) and
// SUGARDUEL_WEB_TEST_THROTTLE=N (the page's CPU N times slower).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node play.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// --- a static server of the site on a free port -------------------------------------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  const file = path.resolve(site, '.' + (name === '/' ? '/index.html' : name));
  if (!file.startsWith(path.resolve(site)) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': fs.statSync(file).size });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const address = `http://127.0.0.1:${server.address().port}/`;

// --- the browser --------------------------------------------------------------------------
function findChromium() {
  if (process.env.SUGARDUEL_CHROMIUM) return process.env.SUGARDUEL_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}
const executablePath = findChromium();
if (!executablePath) {
  console.log('browser test: skipped: no chromium on PATH (set SUGARDUEL_CHROMIUM)');
  server.close();
  process.exit(0);
}
const browser = await chromium.launch({
  executablePath,
  headless: true,
  // This machine's closed network refuses Chromium's own connections; WebGL on the CPU.
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const [width, height] = (process.env.SUGARDUEL_WEB_TEST_SIZE || '1280x720').split('x').map(Number);
const context = await browser.newContext({ viewport: { width, height }, hasTouch: true });
const page = await context.newPage();
if (process.env.SUGARDUEL_WEB_TEST_THROTTLE) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: Number(process.env.SUGARDUEL_WEB_TEST_THROTTLE) });
}
const problems = [];
page.on('console', (message) => {
  if (message.type() === 'error') problems.push('console error: ' + message.text());
});
page.on('pageerror', (error) => problems.push('page error: ' + error.message));

let step = 0;
// The test's recent actions, told with a failure.
const recent = [];
function note(line) {
  recent.push(line);
  if (recent.length > 12) recent.shift();
}
function fail(why) {
  throw new Error(why);
}
function checkProblems(where) {
  if (problems.length) fail(`${where}: ${problems.join('; ')}`);
}

// --- what the screen shows ----------------------------------------------------------------
// The share of the screenshot's pixels that have its commonest colour (1: one flat colour).
function flatShare(png) {
  let at = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4, 0: 1, 4: 2 }[body[9]];
      if (body[8] !== 8 || body[12] !== 0) fail('screenshot: an unexpected PNG layout');
    } else if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  const counts = new Map();
  let most = 0;
  for (let i = 0; i < pixels.length; i += channels * 7) {
    const key = pixels.readUIntBE(i, 3);
    const n = (counts.get(key) || 0) + 1;
    counts.set(key, n);
    most = Math.max(most, n);
  }
  return most / Math.ceil(pixels.length / (channels * 7));
}

let lastShot = null;
async function shot(name) {
  step += 1;
  const file = path.join(out, `${String(step).padStart(2, '0')}-${name}.png`);
  const png = await page.screenshot({ path: file });
  const flat = flatShare(png);
  if (flat > 0.97) fail(`${file} is blank (${(flat * 100).toFixed(1)}% one colour)`);
  // The game's frame and its rate since the last picture: how fast this machine runs it.
  const frame = (await probe()).frame;
  let pace = '';
  if (frame !== undefined && lastShot && lastShot.frame !== undefined && frame > lastShot.frame)
    pace = ` (frame ${frame}, ${((frame - lastShot.frame) / ((Date.now() - lastShot.at) / 1000)).toFixed(1)} fps)`;
  lastShot = { frame, at: Date.now() };
  console.log(`browser test: ${path.basename(file)}${pace}`);
  checkProblems(name);
}

async function probe() {
  return page.evaluate(() =>
    window.Module && Module.calledRun && Module._sugarduel_probe ? JSON.parse(Module.UTF8ToString(Module._sugarduel_probe())) : {});
}

// How long a wait may take: `seconds` of the game's own clock (the frames' time, which runs
// slower than the wall's on a slow machine), and at most three times as long on the wall, so a
// page that draws next to nothing fails too. Before the game runs, the wall's seconds.
function deadline(seconds) {
  const wall = Date.now();
  let clock;
  return (seen) => {
    if (seen.clock === undefined) return Date.now() - wall > seconds * 1000 * (clock === undefined ? 1 : 3);
    if (clock === undefined || seen.clock < clock) clock = seen.clock;
    return seen.clock - clock > seconds || Date.now() - wall > seconds * 1000 * 3;
  };
}

// Waits until the probe satisfies `test`; the game runs at its own pace.
async function waitFor(what, test, seconds = 60) {
  const late = deadline(seconds);
  for (;;) {
    const seen = await probe();
    if (test(seen)) return seen;
    checkProblems(`waiting for ${what}`);
    if (late(seen)) fail(`no ${what} within ${seconds} s of the game's clock (last seen: ${JSON.stringify(seen)})`);
    await page.waitForTimeout(100);
  }
}

// Real time passes for as many frames as the game draws; each part of a click gets its own.
async function waitFrames(count, seconds = 60) {
  const from = (await probe()).frame;
  if (from === undefined) return;
  const until = Date.now() + seconds * 1000;
  while ((await probe()).frame < from + count) {
    if (Date.now() > until) fail(`the game drew fewer than ${count} frames in ${seconds} s`);
    await page.waitForTimeout(15);
  }
}

// A person moves there first, so the game sees the hover before the press.
async function pointAt([x, y]) {
  await page.mouse.move(x, y, { steps: 4 });
  await waitFrames(3);
  return probe();
}

async function press() {
  await page.mouse.down();
  await waitFrames(3);
  await page.mouse.up();
  await waitFrames(2);
}

async function click(point) {
  const seen = await pointAt(point);
  note(`frame ${seen.frame}: clicked at ${JSON.stringify(point)}`);
  await press();
}

function samePoints(a, b) {
  return a.length === b.length && a.every((p, i) => Math.hypot(p[0] - b[i][0], p[1] - b[i][1]) < 0.5);
}

// A person clicks a thing on the table once the picture has stopped moving: the view has come
// to its place (it glides from one to the next, and on a fast machine a probe read early in
// the glide puts everything well off where it ends) and the things' points stay put over a
// few frames.
async function waitForStill(what, test, pointsOf, seconds = 60) {
  let before = null;
  return waitFor(what, (s) => {
    if (!test(s) || s.cameraMoving) {
      before = null;
      return false;
    }
    if (!before || !samePoints(pointsOf(before), pointsOf(s))) {
      before = s;
      return false;
    }
    return s.frame >= before.frame + 3;
  }, seconds);
}

// Points at the `index`th of a kind of thing ('box', 'candy', 'offer') and presses if the game
// shows the pointer over one of that kind (`exactly`: over that one).
async function clickThing(kind, point, index, exactly = false) {
  const seen = await pointAt(point);
  const over = seen.pointer && seen.pointer.over;
  note(`frame ${seen.frame}: pointed at ${kind} ${index} at ${JSON.stringify(point)}: over ${JSON.stringify(over)}`);
  if (!over || over.kind !== kind || (exactly && over.index !== index)) return { pressed: false, seen };
  await press();
  return { pressed: true, seen };
}

function control(seen, test) {
  return (seen.controls || []).find(test);
}

// The test's own choices come from a seeded generator, so a run is repeatable.
let seed = 12345;
function random() {
  seed = (seed + 0x6d2b79f5) | 0;
  let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}

const States = { SetUp: 0, PlayersTurn: 1, EnemysTurn: 2, OfferItems: 3 };

// Plays what is in front of the player once, when the picture stands still: a box, a candy,
// an offered item. A thing whose point shows something else (a candy behind another or behind
// an item) is left for another try, as a person looks for a part that shows. True if it acted.
async function playOnce(seen) {
  if (seen.scene !== 'MainScene' || seen.timeScale === 0 || seen.cameraMoving) return false;
  let kind = null, points = null, index = 0;
  if (seen.state === States.SetUp && seen.boxes.length) {
    [kind, points] = ['box', (s) => s.boxes];
  } else if (seen.state === States.PlayersTurn && !seen.animating && seen.candiesResting && seen.candies.length) {
    [kind, points, index] = ['candy', (s) => s.candies, Math.floor(random() * seen.candies.length)];
  } else if (seen.state === States.OfferItems && seen.offers.length) {
    [kind, points] = ['offer', (s) => s.offers];
  } else {
    return false;
  }
  await waitFrames(3);
  const again = await probe();
  if (again.state !== seen.state || again.cameraMoving || again.animating || !samePoints(points(seen), points(again))) return false;
  await clickThing(kind, points(again)[index], index);
  return true;
}

try {
  await page.goto(address + '?arg=--seed&arg=3');
  let seen = await waitFor('title', (s) => s.scene === 'TitleScene' && (s.controls || []).length > 0, 120);
  await page.waitForTimeout(1500); // the title's entrance
  await shot('title');

  // The title's start control: the game's own text on it.
  seen = await probe();
  const start = control(seen, (c) => c.text === '开始游戏');
  if (!start) fail(`no start control on the title: ${JSON.stringify(seen.controls)}`);
  await click(start.at);
  seen = await waitFor('the match with its boxes', (s) => s.scene === 'MainScene' && s.state === States.SetUp && s.boxes.length > 0);
  await page.waitForTimeout(1000);
  await shot('match');

  // Every box, one by one, at its point on the screen.
  const boxes = seen.boxes.length;
  for (let opened = 0; opened < boxes; opened++) {
    seen = await waitForStill('a box to open', (s) => s.state !== States.SetUp || s.boxes.length > 0, (s) => s.boxes);
    if (seen.state !== States.SetUp) break;
    const before = seen.boxes.length;
    const box = await clickThing('box', seen.boxes[0], 0, true);
    if (!box.pressed) fail(`the pointer at box 0 is not over it (${JSON.stringify(box.seen)})`);
    seen = await waitFor('the box to open', (s) => s.state !== States.SetUp || s.boxes.length < before, 20);
  }
  seen = await waitForStill('the candies to come to rest in a still view',
    (s) => s.state === States.PlayersTurn && s.candiesResting && !s.animating && s.candies.length > 0, (s) => s.candies);
  await shot('boxes-open');

  // The first candy shows whole in this deal: the pointer at its middle must reach it.
  const candies = seen.candies.length;
  const first = await clickThing('candy', seen.candies[0], 0, true);
  if (!first.pressed) fail(`the pointer at candy 0 is not over it (${JSON.stringify(first.seen)})`);
  seen = await waitFor('the candy to be swallowed', (s) => s.animating || s.candies.length < candies, 20);
  await shot('candy-taken');
  seen = await waitFor("the opponent's turn", (s) => s.state === States.EnemysTurn, 60);
  await page.waitForTimeout(500);
  await shot('opponent-turn');

  // The pause panel behind the gear, and the language switch in it.
  seen = await waitFor('the pause control', (s) => control(s, (c) => /set|gear|pause/i.test(c.name)));
  await click(control(seen, (c) => /set|gear|pause/i.test(c.name)).at);
  seen = await waitFor('the pause panel', (s) => s.timeScale === 0);
  await page.waitForTimeout(300);
  await shot('pause-panel');
  const language = control(seen, (c) => /lang/i.test(c.name) || c.text === 'English');
  if (!language) fail(`no language control in the pause panel: ${JSON.stringify(seen.controls)}`);
  await click(language.at);
  seen = await waitFor('English', (s) => s.lang === 'en', 10);
  await page.waitForTimeout(300);
  await shot('english');
  const resume = control(seen, (c) => /resume|continue|close|back/i.test(c.name));
  if (!resume) fail(`no way back to the match in the pause panel: ${JSON.stringify(seen.controls)}`);
  await click(resume.at);
  await waitFor('the match going on', (s) => s.timeScale > 0, 10);

  // The match played out by clicks, to the end screen.
  const late = deadline(15 * 60);
  for (;;) {
    seen = await probe();
    if (seen.scene === 'EndScene') break;
    checkProblems('playing the match');
    if (late(seen)) fail(`the match did not end within 15 minutes of the game's clock (last seen: ${JSON.stringify(seen)})`);
    if (!(await playOnce(seen))) await page.waitForTimeout(250);
  }
  await page.waitForTimeout(2000);
  await shot('end-screen');

  // A hidden tab is silent: the page suspends the sound when the browser says the tab is
  // hidden, and brings it back with the tab (the browser's own event, as a tab switch sends it).
  const setHidden = (hidden) =>
    page.evaluate((value) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const before = await audioState();
  if (before === 'none') fail('the game opened no sound');
  await setHidden(true);
  await page.waitForTimeout(500);
  if ((await audioState()) !== 'suspended') fail(`with the tab hidden the sound is '${await audioState()}', not suspended`);
  await setHidden(false);
  await page.waitForTimeout(500);
  if ((await audioState()) !== before) fail(`with the tab back the sound is '${await audioState()}', not '${before}' as before`);

  // The language survives a reload: the settings live in the browser.
  await page.reload();
  seen = await waitFor('title after the reload', (s) => s.scene === 'TitleScene' && (s.controls || []).length > 0, 120);
  if (seen.lang !== 'en') fail(`after the reload the language is '${seen.lang}', not 'en'`);
  // The title's texts take the stored language as the scene starts.
  seen = await waitFor('the start control in English', (s) => {
    const again = control(s, (c) => c.name === start.name);
    return again && again.text !== start.text;
  }, 10);
  const startAgain = control(seen, (c) => c.name === start.name);
  await page.waitForTimeout(1500);
  await shot('title-english');

  // A finger plays too: a tap on the start control opens the match.
  const touch = await context.newCDPSession(page);
  const [tx, ty] = startAgain.at;
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: tx, y: ty }] });
  await waitFrames(3);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor('the match after a tap', (s) => s.scene === 'MainScene' && s.boxes && s.boxes.length > 0, 60);
  await page.waitForTimeout(1000);
  await shot('tapped-into-match');
  checkProblems('the end');
  console.log('browser test: passed');
} catch (error) {
  try {
    await page.screenshot({ path: path.join(out, 'failure.png') });
  } catch {}
  console.error('browser test: FAILED: ' + error.message);
  if (recent.length) console.error('browser test: its last actions:\n  ' + recent.join('\n  '));
  console.error(`browser test: the screen at the failure: ${path.join(out, 'failure.png')}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}

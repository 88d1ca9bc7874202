// Plays the web build (build-web/site, from scripts/web) in headless Chromium as a person
// would: it waits for the title, clicks start, opens every box, clicks a candy, waits for the
// opponent's turn, opens the pause panel, switches the language, plays the match out to the
// end screen, hides the tab (the sound must stop), reloads to see the language kept, and taps
// into a match with a finger. It reads where things are from the page's
// probe (app/WebProbe.h) and acts only with the mouse at those screen points. Each step leaves
// a screenshot in the output folder; any console error, page error or blank screenshot fails.
//
//   node tests/web/play.mjs SITE_DIR OUT_DIR
// Chromium is the one on PATH, or SUGARDUEL_CHROMIUM.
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
const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
const page = await context.newPage();
const problems = [];
page.on('console', (message) => {
  if (message.type() === 'error') problems.push('console error: ' + message.text());
});
page.on('pageerror', (error) => problems.push('page error: ' + error.message));

let step = 0;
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

async function shot(name) {
  step += 1;
  const file = path.join(out, `${String(step).padStart(2, '0')}-${name}.png`);
  const png = await page.screenshot({ path: file });
  const flat = flatShare(png);
  if (flat > 0.97) fail(`${file} is blank (${(flat * 100).toFixed(1)}% one colour)`);
  console.log(`browser test: ${path.basename(file)}`);
  checkProblems(name);
}

async function probe() {
  return page.evaluate(() =>
    window.Module && Module.calledRun && Module._sugarduel_probe ? JSON.parse(Module.UTF8ToString(Module._sugarduel_probe())) : {});
}

// Waits (in real time; the game runs at its own pace) until the probe satisfies `test`.
async function waitFor(what, test, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const seen = await probe();
    if (test(seen)) return seen;
    checkProblems(`waiting for ${what}`);
    if (Date.now() > until) fail(`no ${what} within ${seconds} s (last seen: ${JSON.stringify(seen).slice(0, 400)})`);
    await page.waitForTimeout(100);
  }
}

// Real time passes for as many frames as the game draws; each part of a click gets its own.
async function waitFrames(count) {
  const from = (await probe()).frame;
  if (from === undefined) return;
  while ((await probe()).frame < from + count) await page.waitForTimeout(15);
}

async function click([x, y]) {
  // A person moves there first, so the game sees the hover before the press.
  await page.mouse.move(x, y, { steps: 4 });
  await waitFrames(3);
  await page.mouse.down();
  await waitFrames(3);
  await page.mouse.up();
  await waitFrames(2);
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

// Plays what is in front of the player once: a box, a candy, an offered item. True if it acted.
async function playOnce(seen) {
  if (seen.scene !== 'MainScene' || seen.timeScale === 0) return false;
  if (seen.state === States.SetUp && seen.boxes.length) {
    await click(seen.boxes[0]);
    return true;
  }
  if (seen.state === States.PlayersTurn && !seen.animating && seen.candiesResting && seen.candies.length) {
    await click(seen.candies[Math.floor(random() * seen.candies.length)]);
    return true;
  }
  if (seen.state === States.OfferItems && seen.offers.length) {
    await click(seen.offers[0]);
    return true;
  }
  return false;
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
    seen = await waitFor('a box to open', (s) => s.state !== States.SetUp || s.boxes.length > 0);
    if (seen.state !== States.SetUp) break;
    const before = seen.boxes.length;
    await click(seen.boxes[0]);
    seen = await waitFor('the box to open', (s) => s.state !== States.SetUp || s.boxes.length < before, 20);
  }
  seen = await waitFor('the candies to come to rest', (s) => s.state === States.PlayersTurn && s.candiesResting && !s.animating && s.candies.length > 0);
  await shot('boxes-open');

  const candies = seen.candies.length;
  await click(seen.candies[0]);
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
  const until = Date.now() + 15 * 60 * 1000;
  for (;;) {
    seen = await probe();
    if (seen.scene === 'EndScene') break;
    checkProblems('playing the match');
    if (Date.now() > until) fail(`the match did not end within 15 minutes (${JSON.stringify(seen).slice(0, 300)})`);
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
  process.exitCode = 1;
} finally {
  await browser.close();
  server.close();
}

// Measures the web build in headless Chromium (WebGL on the CPU, SwiftShader): the download
// (the page's files) and the frames a second at 1280x720 on the title and in a match, counted
// from the game's own frame counter over 10 s each.
//
//   scripts/web-test once (it installs playwright-core into build-web/browser-test), then
//   cp bench/web/frame-rate.mjs build-web/browser-test/ && node build-web/browser-test/frame-rate.mjs build-web/site
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const site = path.resolve(process.argv[2] || 'build-web/site');
let bytes = 0;
for (const name of fs.readdirSync(site)) bytes += fs.statSync(path.join(site, name)).size;
console.log(`download: ${(bytes / 1048576).toFixed(1)} MiB in all (${fs.readdirSync(site).map((n) => `${n} ${(fs.statSync(path.join(site, n)).size / 1048576).toFixed(2)}`).join(', ')})`);

const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://localhost').pathname;
  const file = path.resolve(site, '.' + (name === '/' ? '/index.html' : name));
  if (!file.startsWith(site) || !fs.existsSync(file)) return response.writeHead(404), response.end();
  response.writeHead(200, { 'Content-Length': fs.statSync(file).size, 'Content-Type': file.endsWith('.wasm') ? 'application/wasm' : file.endsWith('.html') ? 'text/html' : 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const executablePath = process.env.SUGARDUEL_CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
const browser = await chromium.launch({ executablePath, headless: true,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'] });
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
const probe = () => page.evaluate(() => (window.Module && Module.calledRun ? JSON.parse(Module.UTF8ToString(Module._sugarduel_probe())) : {}));
async function until(test) {
  for (;;) {
    const seen = await probe();
    if (test(seen)) return seen;
    await page.waitForTimeout(100);
  }
}
async function rate(what) {
  const start = await probe();
  const t0 = Date.now();
  await page.waitForTimeout(10000);
  const end = await probe();
  console.log(`${what}: ${((end.frame - start.frame) / ((Date.now() - t0) / 1000)).toFixed(1)} frames a second`);
}
const loadStart = Date.now();
await page.goto(`http://127.0.0.1:${server.address().port}/?arg=--seed&arg=3`);
let seen = await until((s) => s.scene === 'TitleScene' && (s.controls || []).length);
console.log(`from the address to the title: ${((Date.now() - loadStart) / 1000).toFixed(1)} s`);
await rate('title');
const [x, y] = seen.controls.find((c) => c.text === '开始游戏').at;
await page.mouse.move(x, y);
await page.waitForTimeout(300);
await page.mouse.down();
await page.waitForTimeout(300);
await page.mouse.up();
await until((s) => s.scene === 'MainScene' && s.boxes && s.boxes.length);
await rate('match (the table with its boxes)');
await browser.close();
server.close();

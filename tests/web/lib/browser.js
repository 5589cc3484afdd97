// Starts the system Chromium headless through puppeteer-core and opens the game's page in it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.ZINTARO_CHROMIUM || '/usr/bin/chromium';
// The served site; scripts/web-test.sh sets both.
export const baseUrl = process.env.ZINTARO_WEB_URL || 'http://127.0.0.1:8080/';
export const siteDir = process.env.ZINTARO_WEB_SITE || 'build-web/site';

const chromiumArgs = [
  '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist', '--no-first-run', '--no-default-browser-check',
];

// A phone held upright, and a laptop-sized window; both send touches.
export const viewports = {
  phone: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  desktop: { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true },
};

// Launches Chromium with a profile of its own (or the given one, to start it again on the same
// storage). Resolves to { browser, profile, close() }.
export async function launch(profile = mkdtempSync(join(tmpdir(), 'zintaro-chromium-'))) {
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: chromiumArgs,
    protocolTimeout: 60_000,
  });
  return {
    browser,
    profile,
    async close({ keepProfile = false } = {}) {
      await browser.close().catch(() => {});
      if (!keepProfile) rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Whether the browser starts at all: the only reason to skip the browser tests.
export async function browserStartFailure() {
  try {
    const session = await launch();
    await session.close();
    return null;
  } catch (error) {
    return String(error.message || error).split('\n')[0];
  }
}

// Opens the page with a query string (e.g. "?scene=gameplay&seed=3") and waits until the game has
// drawn its first frame with its store synced. Console errors and page errors are collected in
// page.problems.
export async function openGame(context, { query = '', viewport = viewports.desktop, url = baseUrl } = {}) {
  const page = await context.newPage();
  page.problems = [];
  page.logLines = [];
  page.on('console', (message) => {
    page.logLines.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') page.problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => page.problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    page.problems.push(`request failed: ${request.url()} (${request.failure()?.errorText})`);
  });
  await page.setViewport(viewport);
  await page.goto(new URL(query, url).href, { waitUntil: 'load' });
  await waitForGame(page);
  return page;
}

export async function waitForGame(page, timeout = 30_000) {
  try {
    await page.waitForFunction(() => window.zintaro && window.zintaro.ready === true, { timeout, polling: 50 });
  } catch (error) {
    throw new Error(`the game did not start within ${timeout} ms; page log:\n  ${page.logLines.join('\n  ')}`);
  }
}

// Runs until the game has run `count` more frames.
export async function waitFrames(page, count) {
  const target = (await page.evaluate(() => window.zintaro.frames())) + count;
  await page.waitForFunction((n) => window.zintaro.frames() >= n, { timeout: 30_000, polling: 'raf' }, target);
}

// The game's dump record, as the headless runner writes it to its trace.
export async function dump(page) {
  return JSON.parse(await page.evaluate(() => window.zintaro.dump()));
}

// A touch on the canvas at fractions of its width and height.
export async function touchCanvas(page, fx, fy) {
  const box = await page.$eval('canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
}

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Serves the site on a port of its own, so that a test can take the network away by stopping it.
export async function serveSite(dir = siteDir) {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', dir],
    { stdio: 'ignore' });
  const url = `http://127.0.0.1:${port}/`;
  const exited = new Promise((r) => server.once('exit', r));
  const running = () => server.exitCode === null && server.signalCode === null;
  for (let tries = 0; ; tries++) {
    try {
      if ((await fetch(url)).ok) break;
    } catch {
      // not listening yet
    }
    if (tries > 100 || !running()) throw new Error(`could not serve ${dir} on ${url}`);
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    url,
    async stop() {
      if (running()) server.kill();
      await exited;
    },
  };
}

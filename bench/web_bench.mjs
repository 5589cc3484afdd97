// Measures the browser version in headless Chromium: the compressed bytes the page loads, the time
// from navigation to the first drawn frame, and the frame time of a seeded run; or takes a screenshot.
//
//   node bench/web_bench.mjs [--site DIR] [--runs N]
//   node bench/web_bench.mjs --screenshot FILE [--size WxH] [--scale N] [--query '?scene=gameplay&seed=1'] [--wait-ms N]
//
// The site (default build-web/site) is served on a free loopback port for the measurement.
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, serveSite, touchCanvas, viewports, waitFrames } from '../tests/web/lib/browser.js';

function options(argv) {
  const o = { site: 'build-web/site', runs: 5, size: '390x844', scale: 3, query: '?scene=gameplay&seed=1', waitMs: 500 };
  for (let i = 0; i < argv.length; i++) {
    const value = () => {
      if (i + 1 >= argv.length) throw new Error(`${argv[i]} needs a value`);
      return argv[++i];
    };
    switch (argv[i]) {
      case '--site': o.site = value(); break;
      case '--runs': o.runs = Number(value()); break;
      case '--screenshot': o.screenshot = value(); break;
      case '--size': o.size = value(); break;
      case '--scale': o.scale = Number(value()); break;
      case '--query': o.query = value(); break;
      case '--wait-ms': o.waitMs = Number(value()); break;
      default: throw new Error(`unknown option ${argv[i]}`);
    }
  }
  if (!/^\d+x\d+$/.test(o.size)) throw new Error(`--size takes WxH, not ${o.size}`);
  return o;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];
const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

async function open(context, url, viewport = viewports.desktop) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zintaro && window.zintaro.ready === true, { timeout: 60_000, polling: 20 });
  return page;
}

const sized = (name, bytes) => ({ name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length });

// Every file a first visit fetches, as served and gzipped, and what the browser fetches beside the
// page (the service worker, the manifest and its icons). The server sends the site's files as they are.
async function transferSizes(browser, url, siteDir) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const names = new Set();
  page.on('response', (response) => {
    const address = new URL(response.url());
    if (address.origin === new URL(url).origin) names.add(address.pathname.replace(/^\//, '') || 'index.html');
  });
  await page.setViewport(viewports.desktop);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.zintaro && window.zintaro.ready === true, { timeout: 60_000, polling: 20 });
  await page.evaluate(() => navigator.serviceWorker?.ready.then(() => true));
  await context.close();
  for (const name of ['sw.js', 'manifest.webmanifest', ...readdirSync(join(siteDir, 'icons')).map((f) => `icons/${f}`)]) {
    names.add(name);
  }
  return [...names].map((name) => sized(name, readFileSync(join(siteDir, name))));
}

async function firstFrameTimes(browser, url, runs) {
  const cold = [];
  const warm = [];
  for (let i = 0; i < runs; i++) {
    // A new context has no cache: every byte comes from the server.
    const context = await browser.createBrowserContext();
    let page = await open(context, url);
    cold.push(await page.evaluate(() => window.zintaroFirstFrameMs));
    await page.evaluate(() => navigator.serviceWorker?.ready.then(() => true));
    await page.close();
    // The same context again: the service worker's cache serves the build.
    page = await open(context, url);
    warm.push(await page.evaluate(() => window.zintaroFirstFrameMs));
    await context.close();
  }
  return { cold, warm };
}

// Animation frame intervals of a seeded run from its first touch, before the first obstacle ends it.
async function runFrameTimes(browser, url, viewport, milliseconds = 2500) {
  const context = await browser.createBrowserContext();
  const page = await open(context, url, viewport);
  await waitFrames(page, 30);
  await page.evaluate(() => {
    window.benchStamps = [];
    const stamp = (t) => {
      window.benchStamps.push([t, window.zintaro.frames()]);
      requestAnimationFrame(stamp);
    };
    requestAnimationFrame(stamp);
  });
  await touchCanvas(page, 0.8, 0.6);
  await new Promise((r) => setTimeout(r, milliseconds));
  const stamps = await page.evaluate(() => window.benchStamps);
  await context.close();
  const intervals = stamps.slice(1).map(([t], i) => t - stamps[i][0]);
  const seconds = (stamps.at(-1)[0] - stamps[0][0]) / 1000;
  return { intervals, gameFramesPerSecond: (stamps.at(-1)[1] - stamps[0][1]) / seconds };
}

async function screenshot(browser, url, o) {
  const [width, height] = o.size.split('x').map(Number);
  const viewport = { width, height, deviceScaleFactor: o.scale, isMobile: width < height, hasTouch: true };
  const page = await open(browser.defaultBrowserContext(), url, viewport);
  await new Promise((r) => setTimeout(r, o.waitMs));
  writeFileSync(o.screenshot, await page.screenshot({ type: 'png' }));
  console.log(`web bench: wrote ${o.screenshot} (${width}x${height} at scale ${o.scale}, ${url})`);
}

const o = options(process.argv.slice(2));
const site = await serveSite(o.site);
const session = await launch();
try {
  if (o.screenshot) {
    await screenshot(session.browser, new URL(o.query, site.url).href, o);
  } else {
    const files = await transferSizes(session.browser, site.url, o.site);
    console.log('files of a first visit (as served, gzip -9):');
    for (const f of files) console.log(`  ${f.name.padEnd(36)} ${kib(f.raw).padStart(9)} ${kib(f.gzip).padStart(9)}`);
    const total = files.reduce((sum, f) => sum + f.gzip, 0);
    console.log(`transfer size (gzip): ${(total / 1048576).toFixed(2)} MB in ${files.length} files (aim: at most 4 MB)`);

    const { cold, warm } = await firstFrameTimes(session.browser, site.url, o.runs);
    const ms = (list) => list.map((t) => t.toFixed(0)).join(' ');
    console.log(`first frame, first visit: median ${median(cold).toFixed(0)} ms of ${o.runs} (${ms(cold)}; aim: under 2000 ms)`);
    console.log(`first frame, from the service worker's cache: median ${median(warm).toFixed(0)} ms (${ms(warm)})`);

    const runUrl = new URL('?scene=gameplay&seed=1', site.url).href;
    for (const [name, viewport] of Object.entries(viewports)) {
      const { intervals, gameFramesPerSecond } = await runFrameTimes(session.browser, runUrl, viewport);
      console.log(`run frame time at ${viewport.width}x${viewport.height} x${viewport.deviceScaleFactor} (${name}): median ` +
        `${median(intervals).toFixed(1)} ms, 90th percentile ${quantile(intervals, 0.9).toFixed(1)} ms over ` +
        `${intervals.length} frames; the game ran ${gameFramesPerSecond.toFixed(1)} frames/s`);
    }
  }
} finally {
  await session.close();
  await site.stop();
}

// The browser version against a real zintaro-server that serves it: a run played by touch is verified,
// ranked and stands on the board beside a desktop player's; a run ended offline waits in IndexedDB
// through a reload and is sent, once, when the network returns.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  browserStartFailure, dump, freePort, launch, openGame, serveSite, siteDir, touchCanvas, viewports, waitForGame,
} from './lib/browser.js';
import { playRun } from './lib/game.js';
import { call, gameProgram, missingProgram, startServer } from './lib/service.js';

const shotsDir = process.env.ZINTARO_WEB_SHOTS;
const failure = await browserStartFailure();
const missing = missingProgram();
const skip = failure ? 'Chromium cannot start' : missing ? `no ${missing} (build the desktop version first)` : false;
if (skip && process.env.CI === 'true') throw new Error(`the online browser tests cannot run: ${skip}`);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's online status, as its dump shows it (undefined without a service).
const onlineStatus = async (page) =>
  (await dump(page)).objects.find((o) => 'OnlineStatus' in o.components)?.components.OnlineStatus;

async function statusUntil(page, holds, what, timeout = 60_000, meanwhile = async () => {}) {
  let last;
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100)) {
    await meanwhile();
    last = await onlineStatus(page);
    if (last && holds(last)) return last;
  }
  throw new Error(`${what}: not within ${timeout} ms; status ${JSON.stringify(last)}; page log:\n  ` +
                  page.logLines.join('\n  '));
}

// The note the game shows once before it sends anything: the player goes on. False while it is not open.
async function readTheNotice(page) {
  const notice = (await dump(page)).objects.find((o) => 'OnlineNotice' in o.components);
  return !!notice?.components.OnlineNotice.open && page.evaluate(() => window.zintaro.press('noticeContinueButton'));
}

// The copy of the data folder to IndexedDB that a write started has ended.
async function storedInIndexedDb(page) {
  await page.waitForFunction(() => !window.Module.zintaroSync || !window.Module.zintaroSync.busy,
    { timeout: 10_000, polling: 20 });
}

// A file of the page's data folder, as text.
const dataFile = (page, name) => page.evaluate((n) => new TextDecoder().decode(FS.readFile('/data/' + n)), name);

// Dodges past the metres under which a lost run leads to the tutorial, then lets the next obstacle end
// the run (a run lost sooner is played again).
const kPastTheTutorial = 16;
async function loseARun(page) {
  for (let attempt = 1; ; attempt++) {
    let metres = 0;
    await playRun(page, {
      dodge: (s) => s.metres < kPastTheTutorial,
      done: (s) => {
        if (s.metres !== undefined) metres = s.metres;
        return !s.alive || s.scene !== 'gameplay';
      },
    });
    if (metres >= kPastTheTutorial) return metres;
    assert.ok(attempt < 3, `three runs were lost before ${kPastTheTutorial} m`);
    await page.goto(new URL('?scene=gameplay', page.url()).href, { waitUntil: 'load' });
    await waitForGame(page);
  }
}

// Opens the game served by `server`, waits until the service gave it run tokens and they are stored,
// then opens a run (which plays the seed of the first token).
// Played on a phone's screen at one pixel a point: three a point are too slow for the dodging to follow
// on a loaded machine's software rendering. The shots are taken at three.
const phoneToPlay = { ...viewports.phone, deviceScaleFactor: 1 };
async function openARun(context, server, viewport = phoneToPlay) {
  const page = await openGame(context, { url: server.url, viewport });
  await statusUntil(page, (s) => s.signedIn && s.runTokens >= 1, 'signed in with a run token', 60_000,
    () => readTheNotice(page));
  await storedInIndexedDb(page);
  await page.goto(new URL('?scene=gameplay', server.url).href, { waitUntil: 'load' });
  await waitForGame(page);
  return page;
}

// The desktop game, headless, on its own data folder: one run by one tap, sent to the same server.
async function desktopRun(server, folder) {
  const game = spawn(gameProgram, ['--headless', '--scene', 'inicio', '--data-dir', join(folder, 'desktop'),
    '--server', server.url, '--script', '-', '--trace', '-'], { stdio: ['pipe', 'pipe', 'ignore'] });
  let seen = '';
  game.stdout.on('data', (chunk) => { seen += chunk; });
  const status = () => {
    const dumps = seen.split('\n').filter((l) => l.includes('"ev":"dump"'));
    if (!dumps.length) return undefined;
    const d = JSON.parse(dumps[dumps.length - 1]);
    return d.objects.find((o) => 'OnlineStatus' in o.components)?.components.OnlineStatus;
  };
  const until = async (holds, what) => {
    for (const end = Date.now() + 60_000; Date.now() < end; await sleep(50)) {
      game.stdin.write('wait 5\ndump\n');
      await sleep(50);
      if (holds(status())) return status();
    }
    throw new Error(`the desktop game: ${what} did not happen; status ${JSON.stringify(status())}`);
  };
  try {
    // The note before anything is sent read; past the tutorial's redirect of short runs; one tap starts
    // the run, the defenders end it.
    game.stdin.write('set onlineNotice 1\nset tutorial 3\n');
    await until((s) => s?.runTokens >= 1, 'a run token');
    game.stdin.write('load gameplay\nwait 5\ntap 100 300\nwait 1500\n');
    return await until((s) => s?.lastRun === 'verified', 'a verified run');
  } finally {
    game.stdin.end('quit\n');
    await new Promise((r) => (game.exitCode === null ? game.once('exit', r) : r()));
  }
}

async function boardRows(context, server) {
  const page = await context.newPage();
  await page.setViewport(viewports.phone);
  await page.goto(new URL('/board', server.url).href);
  await page.waitForSelector('#entries li', { timeout: 20_000 });
  return {
    page,
    rows: await page.$$eval('#entries li', (items) => items.map((li) => ({
      name: li.querySelector('.name').textContent,
      metres: Number.parseInt(li.querySelector('.metres').textContent, 10),
      links: [...li.querySelectorAll('a')].map((a) => [a.textContent, new URL(a.href).pathname + new URL(a.href).search]),
    }))),
  };
}

describe('the browser version online', { skip }, () => {
  let folder, session;
  const servers = [];
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'zintaro-online-'));
    session = await launch();
  });
  after(async () => {
    for (const server of servers) await server.stop();
    await session?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  async function serve(name) {
    const server = await startServer(`sqlite:${join(folder, `${name}.db`)}`, ['--site', resolve(siteDir)]);
    servers.push(server);
    return server;
  }

  test('a run played on a phone-sized page is verified, ranked and stands on the board beside a desktop run',
    async () => {
      const server = await serve('board');
      const context = await session.browser.createBrowserContext();
      try {
        const page = await openARun(context, server);
        // The page talks to the service that served it, by itself.
        assert.ok(page.logLines.some((l) => l.includes(`online: the games service is ${server.url.replace(/\/$/, '')}`)),
          page.logLines.join('\n'));
        const metres = await loseARun(page);
        const ranked = await statusUntil(page, (s) => s.lastRun === 'verified', 'the run verified');
        assert.equal(ranked.rankToday, 1);
        assert.equal(ranked.queuedRuns, 0);
        assert.ok(ranked.lastMetres >= metres - 1, `verified ${ranked.lastMetres} m after a run seen at ${metres} m`);
        const line = (await dump(page)).objects.find((o) => o.name === 'lineaEnLinea')?.components.Label?.text;
        assert.equal(line, '#1 today');
        if (shotsDir) {
          mkdirSync(shotsDir, { recursive: true });
          await page.setViewport(viewports.phone);
          await sleep(500);
          await page.screenshot({ path: join(shotsDir, 'online-game-over-phone.png') });
        }
        const token = JSON.parse(await dataFile(page, 'online_install.json')).token;
        assert.equal((await call(server, '/v1/me/name', { method: 'PUT', token, body: '{"name":"Phone"}' })).status, 200);
        assert.deepEqual(page.problems, []);

        const desktop = await desktopRun(server, folder);
        const desktopToken = JSON.parse(readFileSync(join(folder, 'desktop', 'online_install.json'), 'utf8')).token;
        assert.equal((await call(server, '/v1/me/name', { method: 'PUT', token: desktopToken, body: '{"name":"Desktop"}' }))
          .status, 200);
        const { page: board, rows } = await boardRows(context, server);
        assert.equal(rows.length, 2, JSON.stringify(rows));
        const phone = rows.find((r) => r.name === 'Phone');
        assert.ok(phone, JSON.stringify(rows));
        assert.equal(phone.metres, ranked.lastMetres);
        assert.ok(rows.some((r) => r.name === 'Desktop' && r.metres === desktop.lastMetres), JSON.stringify(rows));
        if (shotsDir) await board.screenshot({ path: join(shotsDir, 'online-board-phone.png') });
        const runId = (await call(server, '/v1/boards/all')).json.entries.find((e) => e.name === 'Phone').run;
        assert.deepEqual(phone.links, [['Watch', `/?watch=${runId}`], ['Race', `/?race=${runId}`]]);

        // The Watch link opens the game served beside the board with that entry's run asked for.
        const watching = await openGame(context, { url: server.url, query: phone.links[0][1], viewport: phoneToPlay });
        await sleep(500);
        assert.ok(!watching.logLines.some((l) => /web: the address/.test(l) && !/options are left out/.test(l)),
          watching.logLines.join('\n'));
        // A build whose command line takes --watch plays that run again.
        if (!watching.logLines.some((l) => /options are left out/.test(l))) {
          const line = `online: watching the board's run ${runId}`;
          for (const end = Date.now() + 20_000; Date.now() < end && !watching.logLines.some((l) => l.includes(line));) {
            await sleep(100);
          }
          assert.ok(watching.logLines.some((l) => l.includes(line)), watching.logLines.join('\n'));
          assert.equal(await watching.evaluate(() => window.zintaro.scene()), 'gameplay');
        }
        assert.deepEqual(watching.problems, []);
      } finally {
        await context.close();
      }
    });

  test('a run ended offline waits through a reload and is sent once when the network returns', async () => {
    const server = await serve('offline');
    const context = await session.browser.createBrowserContext();
    try {
      const page = await openARun(context, server);
      // The page is served again from its service worker's copy while there is no network.
      await page.waitForFunction(() => navigator.serviceWorker?.controller, { timeout: 20_000 });
      await page.setOfflineMode(true);
      await loseARun(page);
      const queued = await statusUntil(page, (s) => s.queuedRuns === 1 && s.offline, 'the run queued offline', 30_000);
      assert.equal(queued.lastRun, 'queued');
      // The tab goes as soon as the run is queued: the copy to IndexedDB started with the queue's write.

      // Reloaded at the home menu (a run waiting for its first touch sends nothing, as any run under way).
      await page.goto(server.url, { waitUntil: 'load' });
      await waitForGame(page);
      // Still offline: the queue came back from IndexedDB and nothing was sent.
      assert.equal((await onlineStatus(page)).queuedRuns, 1);
      assert.equal((await call(server, '/v1/boards/all')).json.entries.length, 0);

      await page.setOfflineMode(false);
      const sent = await statusUntil(page, (s) => s.lastRun === 'verified' && s.queuedRuns === 0, 'the run verified');
      assert.equal(sent.rankAll, 1);
      await storedInIndexedDb(page);

      // Opened again, nothing is left to send and the board holds the run once.
      await page.reload({ waitUntil: 'load' });
      await waitForGame(page);
      await sleep(1500);
      assert.equal((await onlineStatus(page)).queuedRuns, 0);
      const board = (await call(server, '/v1/boards/all')).json.entries;
      assert.equal(board.length, 1, JSON.stringify(board));
      assert.equal(board[0].metres, sent.lastMetres);
      const runs = server.log();
      assert.ok(!/error/i.test(runs), runs);
    } finally {
      await context.close();
    }
  });

  test('a page served by another server has no games service unless its address names one', async () => {
    const server = await serve('named');
    const context = await session.browser.createBrowserContext();
    try {
      const elsewhere = await serveSite();
      servers.push(elsewhere);
      const plain = await openGame(context, { url: elsewhere.url, viewport: viewports.phone });
      await sleep(1000);
      assert.equal(await onlineStatus(plain), undefined, 'no service for a page served elsewhere');
      assert.ok(!plain.logLines.some((l) => l.includes('online:')), plain.logLines.join('\n'));
      await plain.close();
      // Named by the address, a service of another origin is the game's (this one refuses the origin).
      const named = await openGame(context,
        { url: elsewhere.url, query: `?server=${encodeURIComponent(server.url)}&race=x7&watch=5` });
      assert.ok(named.logLines.some((l) => l.includes("web: the address's race=\"x7\" is not an entry's number")),
        named.logLines.join('\n'));
      assert.ok(named.logLines.some((l) => l.includes(`online: the games service is ${server.url.replace(/\/$/, '')}`)),
        named.logLines.join('\n'));
    } finally {
      await context.close();
    }
  });

  test('a service that never answers is given up on at the timeout while the frames go on', async () => {
    // Lets the page's preflight through, then holds every call unanswered.
    const held = [];
    const silent = createServer((request, response) => {
      if (request.method === 'OPTIONS') {
        response.writeHead(204, { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Headers': '*',
          'Access-Control-Allow-Methods': '*' });
        response.end();
        return;
      }
      held.push(response);
    });
    const port = await freePort();
    await new Promise((r) => silent.listen(port, '127.0.0.1', r));
    const elsewhere = await serveSite();
    servers.push(elsewhere);
    const context = await session.browser.createBrowserContext();
    try {
      const page = await openGame(context,
        { url: elsewhere.url, query: `?server=${encodeURIComponent(`http://127.0.0.1:${port}`)}` });
      // The page's own frame times while the call is held: none waits for it.
      await page.evaluate(() => {
        window.frameGaps = [];
        let last = performance.now();
        const step = (now) => { window.frameGaps.push(now - last); last = now; requestAnimationFrame(step); };
        requestAnimationFrame(step);
      });
      const framesBefore = await page.evaluate(() => window.zintaro.frames());
      const line = `online: the games service cannot be reached (the request to http://127.0.0.1:${port}/v1/installs timed out)`;
      for (const end = Date.now() + 30_000; Date.now() < end && !page.logLines.some((l) => l.includes(line));) {
        await readTheNotice(page);
        await sleep(100);
      }
      assert.ok(page.logLines.some((l) => l.includes(line)), page.logLines.join('\n'));
      assert.ok(held.length >= 1, 'the call reached the silent service');
      const { frames, gaps } = await page.evaluate(() => ({ frames: window.zintaro.frames(), gaps: window.frameGaps }));
      assert.ok(frames - framesBefore > 60, `only ${frames - framesBefore} frames in the held call's 10 s`);
      gaps.sort((a, b) => a - b);
      console.log(`frame gaps while the call was held: ${gaps.length} frames, median ${gaps[gaps.length >> 1].toFixed(1)} ms, ` +
                  `p99 ${gaps[Math.floor(gaps.length * 0.99)].toFixed(1)} ms, longest ${gaps[gaps.length - 1].toFixed(1)} ms`);
    } finally {
      await context.close();
      for (const response of held) response.destroy();
      await new Promise((r) => silent.close(r));
    }
  });

  test("a display name is typed into the page's own text field and set on the service", async (t) => {
    const server = await serve('name');
    const context = await session.browser.createBrowserContext();
    try {
      const page = await openGame(context, { url: server.url, viewport: viewports.phone });
      if (!(await page.evaluate(() => typeof window.Module._zintaro_text_field === 'function'))) {
        t.skip('this build has no text field of the engine');
        return;
      }
      await statusUntil(page, (s) => s.signedIn, 'signed in', 60_000, () => readTheNotice(page));
      // The home's ranking opens the name entry the first time.
      assert.ok(await page.evaluate(() => window.zintaro.press('botonClasificacion')));
      await page.waitForFunction(() => document.getElementById('zintaro-text')?.style.display === 'block',
        { timeout: 10_000 });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'zintaro-text', 'the field has the focus');
      const typed = async () => (await dump(page)).objects.find((o) => 'NameEntry' in o.components)
        ?.components.NameEntry;
      await page.keyboard.type('Corre Anx');
      // Backspace edits the field, and is not the game's back key.
      await page.keyboard.press('Backspace');
      await page.keyboard.type('a');
      await sleep(300);
      assert.equal((await typed()).typed, 'Corre Ana');
      assert.equal(await page.evaluate(() => window.zintaro.scene()), 'inicio');
      // Its focus lost, a touch of the game gives it back (a phone's keyboard opens only then).
      await page.evaluate(() => document.activeElement.blur());
      await touchCanvas(page, 0.5, 0.03);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'zintaro-text', 'the focus is back');
      if (shotsDir) {
        mkdirSync(shotsDir, { recursive: true });
        await page.screenshot({ path: join(shotsDir, 'online-name-entry-phone.png') });
      }
      await page.keyboard.press('Enter');
      const token = JSON.parse(await dataFile(page, 'online_install.json')).token;
      for (const end = Date.now() + 20_000; Date.now() < end && (await typed()).outcome !== 'accepted';) await sleep(100);
      assert.equal((await typed()).outcome, 'accepted');
      assert.equal((await call(server, '/v1/me', { token })).json.name, 'Corre Ana');
      assert.equal(await page.$eval('#zintaro-text', (f) => f.style.display), 'none', 'the field goes with the entry');
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
});

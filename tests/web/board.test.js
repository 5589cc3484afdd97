// The service's board page in headless Chromium: a run played by the game, verified by the server's
// replay, stands on the page with its name, its distance and the links that watch and race it.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserStartFailure, launch, viewports } from './lib/browser.js';

// The desktop build beside the browser's: scripts/test.sh makes it first.
const buildDir = resolve(process.env.ZINTARO_BUILD_DIR || '../../build');
const serverProgram = join(buildDir, 'zintaro-server');
const gameProgram = join(buildDir, 'zintaro');
const shotsDir = process.env.ZINTARO_WEB_SHOTS;

const failure = await browserStartFailure();
const missing = [serverProgram, gameProgram].find((p) => !existsSync(p));
// In CI everything is installed and built, so nothing may be skipped there.
const skip = failure ? 'Chromium cannot start' : missing ? `no ${missing} (build the desktop version first)` : false;
if (skip && process.env.CI === 'true') throw new Error(`the board page's test cannot run: ${skip}`);

// Starts zintaro-server on a free loopback port; resolves to { url, stop() } once it serves.
function startServer(database, extra = []) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(serverProgram, ['--port', '0', '--database', database, '--workers', '2', ...extra],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error(`no server: ${seen}`)); }, 20_000);
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = seen.match(/serving (http:\/\/[^/\s]+\/)/);
      if (!m) return;
      clearTimeout(timer);
      resolvePromise({
        url: m[1],
        stop: () => new Promise((done) => { child.once('exit', done); child.kill('SIGTERM'); }),
      });
    });
    child.stderr.on('data', (chunk) => { seen += chunk; });
    child.once('exit', (code) => { clearTimeout(timer); reject(new Error(`the server ended (${code}): ${seen}`)); });
  });
}

async function call(server, path, { method = 'GET', body, token, headers = {} } = {}) {
  const answer = await fetch(new URL(path, server.url), {
    method,
    body,
    headers: { ...(token ? { Authorization: `Bearer ${token}` } : {}), ...headers },
  });
  const text = await answer.text();
  return { status: answer.status, json: text ? JSON.parse(text) : {} };
}

// The autopilot's run of the server's seed, left after some frames, as the game wrote it.
function recordRun(folder, seed) {
  const data = join(folder, 'game');
  execFileSync(gameProgram, ['--headless', '--scene', 'gameplay', '--seed', String(seed), '--autopilot',
    '--data-dir', data, '--frames', '900'], { stdio: 'ignore', timeout: 60_000 });
  const runs = readdirSync(join(data, 'runs')).filter((f) => f.endsWith('.zrun'));
  assert.equal(runs.length, 1, 'the game recorded one run');
  return readFileSync(join(data, 'runs', runs[0]));
}

describe('the board page', { skip }, () => {
  let folder, session, server;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'zintaro-board-'));
    session = await launch();
  });
  after(async () => {
    await server?.stop();
    await session?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test('a verified run stands on the board with its name, distance, Watch and Race', async () => {
    const database = `sqlite:${join(folder, 'board.db')}`;
    server = await startServer(database);
    const install = await call(server, '/v1/installs', { method: 'POST' });
    assert.equal(install.status, 201);
    const token = install.json.token;
    assert.equal((await call(server, '/v1/me/name', { method: 'PUT', token, body: '{"name":"Ana Lía"}' })).status, 200);
    const ticket = await call(server, '/v1/runs/start', { method: 'POST', token });
    assert.equal(ticket.status, 201);
    const bytes = recordRun(folder, ticket.json.seed);

    // The same database a day on, so that the run is not sent sooner than it lasted.
    await server.stop();
    server = await startServer(database, ['--clock-offset', '86400']);
    const sent = await call(server, '/v1/runs', {
      method: 'POST', token, body: bytes, headers: { 'Run-Token': ticket.json.run_token },
    });
    assert.equal(sent.status, 202, JSON.stringify(sent.json));
    let status;
    for (let i = 0; i < 600; ++i) {
      status = (await call(server, `/v1/runs/${sent.json.id}`, { token })).json;
      if (status.status !== 'queued' && status.status !== 'verifying') break;
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.equal(status.status, 'verified', JSON.stringify(status));

    const context = await session.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setViewport(viewports.phone);
      await page.goto(new URL('/board', server.url).href);
      await page.waitForSelector('#entries li', { timeout: 20_000 });
      const rows = await page.$$eval('#entries li', (items) => items.map((li) => ({
        name: li.querySelector('.name').textContent,
        metres: li.querySelector('.metres').textContent,
        links: [...li.querySelectorAll('a')].map((a) => [a.textContent, new URL(a.href).search]),
      })));
      assert.equal(rows.length, 1);
      assert.equal(rows[0].name, 'Ana Lía');
      assert.match(rows[0].metres, /^\d+ m$/);
      assert.ok(Number.parseInt(rows[0].metres, 10) > 0, 'the replay ran some metres');
      assert.deepEqual(rows[0].links.map(([text]) => text), ['Watch', 'Race']);
      assert.match(rows[0].links[0][1], /^\?watch=\d+$/);
      assert.match(rows[0].links[1][1], /^\?race=\d+$/);
      // One entry: no page more to ask for.
      assert.equal(await page.$eval('#more', (b) => getComputedStyle(b).display), 'none');
      // Readable on a phone: the page is no wider than the screen.
      const width = await page.evaluate(() => document.documentElement.scrollWidth);
      assert.ok(width <= viewports.phone.width, `the page is ${width} px wide on a ${viewports.phone.width} px phone`);
      if (shotsDir) {
        mkdirSync(shotsDir, { recursive: true });
        await page.screenshot({ path: join(shotsDir, 'board-phone.png') });
      }
    } finally {
      await context.close();
    }
  });
});

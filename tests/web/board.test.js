// The service's board page in headless Chromium: a run played by the game, verified by the server's
// replay, stands on the page with its name, its distance and the links that watch and race it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { browserStartFailure, launch, viewports } from './lib/browser.js';
import { call, gameProgram, missingProgram, startServer } from './lib/service.js';

const shotsDir = process.env.ZINTARO_WEB_SHOTS;

const failure = await browserStartFailure();
const missing = missingProgram();
// In CI everything is installed and built, so nothing may be skipped there.
const skip = failure ? 'Chromium cannot start' : missing ? `no ${missing} (build the desktop version first)` : false;
if (skip && process.env.CI === 'true') throw new Error(`the board page's test cannot run: ${skip}`);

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
        links: [...li.querySelectorAll('a')].map((a) => [a.textContent, new URL(a.href).pathname + new URL(a.href).search]),
      })));
      assert.equal(rows.length, 1);
      assert.equal(rows[0].name, 'Ana Lía');
      assert.match(rows[0].metres, /^\d+ m$/);
      assert.ok(Number.parseInt(rows[0].metres, 10) > 0, 'the replay ran some metres');
      assert.deepEqual(rows[0].links.map(([text]) => text), ['Watch', 'Race']);
      // They open the game at the site's root straight into watching or racing this entry's run.
      assert.deepEqual(rows[0].links.map(([, address]) => address), [`/?watch=${sent.json.id}`, `/?race=${sent.json.id}`]);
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

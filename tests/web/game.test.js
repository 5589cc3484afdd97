// The browser version in headless Chromium: start, pitch on screen, touch, stored record, offline start.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  browserStartFailure, dump, launch, openGame, serveSite, touchCanvas, viewports, waitForGame, waitFrames,
} from './lib/browser.js';
import { playRun, runState, runners } from './lib/game.js';
import { decodePng, shareOf } from './lib/png.js';

const failure = await browserStartFailure();
if (failure) console.log(`skipped: the browser tests, as Chromium cannot start (${failure})`);
const shotsDir = process.env.ZINTARO_WEB_SHOTS;

describe('browser version', { skip: failure ? 'Chromium cannot start' : false }, () => {
  let session;
  before(async () => { session = await launch(); });
  after(async () => { await session?.close(); });

  // Each test gets storage of its own.
  async function withContext(fn) {
    const context = await session.browser.createBrowserContext();
    try {
      return await fn(context);
    } finally {
      await context.close();
    }
  }

  test('the page starts the game without a console error', () => withContext(async (context) => {
    const page = await openGame(context);
    await waitFrames(page, 30);
    assert.ok((await page.evaluate(() => window.zintaro.scene())).length > 0, 'no scene is running');
    assert.deepEqual(page.problems, []);
  }));

  for (const [name, viewport] of Object.entries(viewports)) {
    test(`a run at ${viewport.width}x${viewport.height} shows the pitch and the score label`, () =>
      withContext(async (context) => {
        const page = await openGame(context, { query: '?scene=gameplay&seed=1', viewport });
        await waitFrames(page, 20);
        const png = await page.screenshot({ type: 'png' });
        if (shotsDir) {
          mkdirSync(shotsDir, { recursive: true });
          writeFileSync(join(shotsDir, `run-${name}.png`), png);
        }
        const image = decodePng(png);
        const green = (r, g, b) => g > r + 20 && g > b + 20;
        const white = (r, g, b) => r > 235 && g > 235 && b > 235;
        const lowerGreen = shareOf(image, { left: 0, right: 1, top: 0.5, bottom: 1 }, green);
        assert.ok(lowerGreen > 0.5, `only ${(lowerGreen * 100).toFixed(1)}% of the lower half is green`);
        // The distance label is white text over the sky at the top centre; the sky beside it has none.
        const label = shareOf(image, { left: 0.3, right: 0.7, top: 0, bottom: 0.2 }, white);
        const besideLabel = shareOf(image, { left: 0, right: 0.15, top: 0, bottom: 0.2 }, white);
        assert.ok(label > 0.01, `the score label is missing: ${(label * 100).toFixed(2)}% white at the top centre`);
        assert.ok(besideLabel < label / 5, 'the top corner is as white as the label area');
        assert.deepEqual(page.problems, []);
      }));

    test(`at ${viewport.width}x${viewport.height} a touch on a half moves the pair to that side`, () =>
      withContext(async (context) => {
        const page = await openGame(context, { query: '?scene=gameplay&seed=1', viewport });
        const lanesNow = async () => runners(await dump(page)).map((r) => r.lane);
        const start = await lanesNow();
        const moved = async (fx, expected) => {
          await touchCanvas(page, fx, 0.6);
          await page.waitForFunction(
            (want) => JSON.stringify(JSON.parse(window.zintaro.dump()).objects
              .filter((o) => 'Personaje' in o.components)
              .sort((a, b) => a.pos[0] - b.pos[0])
              .map((o) => o.components.Personaje.carrilActual)) === JSON.stringify(want),
            { timeout: 5_000, polling: 50 }, expected,
          ).catch(async () => assert.fail(`lanes ${JSON.stringify(await lanesNow())}, expected ${JSON.stringify(expected)}`));
        };
        // The pair starts on the outer lanes: a touch on the right brings the left runner to the middle
        // and one on the left takes it back.
        assert.deepEqual(start, [0, 2]);
        await moved(0.75, [1, 2]);
        await new Promise((r) => setTimeout(r, 100));
        await moved(0.25, [0, 2]);
        assert.deepEqual(page.problems, []);
      }));
  }

  test('after the first touch the sound of a run reaches the audio output of the page', () => withContext(async (context) => {
    const page = await openGame(context, { query: '?scene=gameplay&seed=1' });
    await waitFrames(page, 10);
    await touchCanvas(page, 0.5, 0.6);
    // SDL's output node hands each buffer of our mix to the page in currentOutputBuffer: the crowd and
    // the stadium loop under a run, so a buffer with sound in it must come.
    const peak = await page.waitForFunction(() => {
      const out = window.Module?.SDL2?.audio?.currentOutputBuffer;
      if (!out) return false;
      let loudest = 0;
      for (let c = 0; c < out.numberOfChannels; c++)
        for (const s of out.getChannelData(c)) loudest = Math.max(loudest, Math.abs(s));
      return loudest > 0.01 ? loudest : false;
    }, { timeout: 15_000, polling: 100 }).then((h) => h.jsonValue()).catch(async () => {
      const state = await page.evaluate(() => String(window.Module?.SDL2?.audioContext?.state));
      assert.fail(`no sound in the page's audio output (audio context: ${state}); page log:\n  ${page.logLines.join('\n  ')}`);
    });
    assert.ok(peak <= 1.0, `the mix reached ${peak}, past full scale`);
    assert.deepEqual(page.problems, []);
  }));

  test('the record of a lost run survives a reload and a killed browser', async () => {
    // Its own browser and profile, so it can be killed and started again on the same storage.
    const own = await launch();
    let profile = own.profile;
    try {
      const context = own.browser.defaultBrowserContext();
      const page = await openGame(context, { query: '?scene=gameplay&seed=13' });
      // Dodge until a few metres are run, then let the next obstacle end the run. Metres count only
      // after the first pace step: a run lost before it stores no record, and is played again. This
      // seed's first obstacles never ask for a move across two lanes, which a slow machine can miss.
      let metres = 0;
      let end;
      for (let attempt = 1; !(end?.settings.record > 0); attempt++) {
        if (attempt > 1) {
          assert.ok(attempt <= 3, 'three runs were lost before their first metre');
          await page.reload({ waitUntil: 'load' });
          await waitForGame(page);
        }
        metres = 0;
        end = await playRun(page, {
          dodge: (s) => s.metres < 3,
          done: (s) => {
            if (s.metres !== undefined) metres = s.metres;
            return s.settings.record > 0 || (!s.alive && metres === 0);
          },
        });
      }
      const record = end.settings.record;
      assert.ok(record >= metres && record < metres + 3, `stored record ${record} after a run seen at ${metres} m`);
      await new Promise((r) => setTimeout(r, 1000));

      await page.reload({ waitUntil: 'load' });
      await waitForGame(page);
      assert.equal((await dump(page)).settings.record, record, 'record after a reload');

      own.browser.process().kill('SIGKILL');
      await own.close({ keepProfile: true }).catch(() => {});
      const again = await launch(profile);
      try {
        const reopened = await openGame(again.browser.defaultBrowserContext(), { query: '?scene=gameplay&seed=13' });
        const state = runState(await dump(reopened));
        assert.equal(state.settings.record, record, 'record after the browser was killed');
        assert.deepEqual(reopened.problems, []);
      } finally {
        await again.close();
        profile = null;
      }
    } finally {
      if (profile) await own.close();
    }
  });

  test('with the CPU slowed down the run keeps its metres per real second', () => withContext(async (context) => {
    // Metres with their fraction: the run counts a metre each time its sub-metre counter runs out.
    const metresNow = (page) => page.evaluate(() => {
      const run = JSON.parse(window.zintaro.dump()).objects.find((o) => 'ControladorJuego' in o.components);
      const c = run.components.ControladorJuego;
      return c.puntos + (48 - Math.max(0, c.countDown)) / 48;
    });
    // Ten real seconds of the autopilot's run from its first metre, while the pace stays at one level.
    const metresPerSecond = async (throttle) => {
      // A phone's page, at one device pixel a CSS pixel so that the software GL's share stays small.
      const viewport = { ...viewports.phone, deviceScaleFactor: 1 };
      const page = await openGame(context, { query: '?scene=gameplay&seed=1&autopilot', viewport });
      // The page's animation frames, each of which draws at most one frame of the game, and in each some
      // work of the page's own that takes 5 to 10 ms at full speed, as a phone's browser has: slowed
      // down, it takes the time of a slow phone's frame.
      await page.evaluate(() => {
        const work = (n) => { let x = 0; for (let i = 0; i < n; i++) x += Math.sqrt(i); return x; };
        let n = 1e5;
        for (let took = 0; took < 5; n *= 2) { const t = performance.now(); work(n); took = performance.now() - t; }
        window.animationFrames = 0;
        const count = () => { window.animationFrames++; work(n); requestAnimationFrame(count); };
        requestAnimationFrame(count);
      });
      const devtools = await page.createCDPSession();
      await devtools.send('Emulation.setCPUThrottlingRate', { rate: throttle });
      await page.waitForFunction(() => {
        const run = JSON.parse(window.zintaro.dump()).objects.find((o) => 'ControladorJuego' in o.components);
        return run && run.components.ControladorJuego.puntos >= 1;
      }, { timeout: 60_000, polling: 100 });
      const sample = async () => ({
        at: performance.now(),
        metres: await metresNow(page),
        drawings: await page.evaluate(() => window.animationFrames),
        frames: await page.evaluate(() => window.zintaro.frames()),
      });
      const from = await sample();
      await new Promise((r) => setTimeout(r, 10_000));
      const to = await sample();
      await devtools.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      assert.deepEqual(page.problems, []);
      await page.close();
      const seconds = (to.at - from.at) / 1000;
      return {
        metres: (to.metres - from.metres) / seconds,
        drawings: (to.drawings - from.drawings) / seconds,
        worldFramesPerDrawing: (to.frames - from.frames) / (to.drawings - from.drawings),
      };
    };
    const quick = await metresPerSecond(1);
    const slowed = await metresPerSecond(6);
    console.log(`metres per real second: ${quick.metres.toFixed(3)} unthrottled, ${slowed.metres.toFixed(3)} with the CPU `
      + `6 times slower; animation frames per real second ${quick.drawings.toFixed(1)} and ${slowed.drawings.toFixed(1)}, `
      + `world frames per animation frame ${quick.worldFramesPerDrawing.toFixed(2)} and ${slowed.worldFramesPerDrawing.toFixed(2)}`);
    assert.ok(quick.metres > 1, `the run made ${quick.metres} metres a second`);
    // Else the slowed page would not show what it is for: its drawings came less than 48 times a second.
    assert.ok(slowed.worldFramesPerDrawing > 1.25,
      `the slowed page drew ${slowed.drawings.toFixed(1)} times a second, too often to need more world frames a drawing`);
    assert.ok(Math.abs(slowed.metres - quick.metres) <= 0.05 * quick.metres,
      `${slowed.metres.toFixed(3)} metres a second with the CPU slowed down against ${quick.metres.toFixed(3)}`);
  }));

  // Plays runs on the page until one stores a record (a run lost before its first metre stores none);
  // returns that record.
  async function playUntilRecord(page) {
    let metres = 0;
    let end;
    for (let attempt = 1; !(end?.settings.record > 0); attempt++) {
      if (attempt > 1) {
        assert.ok(attempt <= 3, 'three runs were lost before their first metre');
        await page.reload({ waitUntil: 'load' });
        await waitForGame(page);
      }
      metres = 0;
      end = await playRun(page, {
        dodge: (s) => s.metres < 3,
        done: (s) => {
          if (s.metres !== undefined) metres = s.metres;
          return s.settings.record > 0 || (!s.alive && metres === 0);
        },
      });
    }
    return end.settings.record;
  }

  // A run lost at once ends in a fall, or (a beginner's short run) in the tutorial.
  const lost = (s) => !s.alive || s.scene !== 'gameplay';

  // The run files the page's data folder holds, as read back from IndexedDB at its start.
  const storedRuns = (page) => page.evaluate(() => {
    try {
      return FS.readdir('/data/runs').filter((name) => name.endsWith('.zrun'));
    } catch {
      return [];
    }
  });

  test('of two tabs on one profile the second says it keeps nothing and never undoes the first\'s record', () =>
    withContext(async (context) => {
      const first = await openGame(context, { query: '?scene=gameplay&seed=13' });
      const second = await openGame(context, { query: '?scene=gameplay&seed=13' });
      assert.equal(await second.evaluate(() => window.Module.zintaroWriter), false);
      assert.ok(await second.$('#zintaro-other-tab'), 'the second tab does not say that it keeps nothing');
      assert.equal(await first.$('#zintaro-other-tab'), null);
      // A tab behind another gets no animation frames: each plays in front.
      await first.bringToFront();
      const record = await playUntilRecord(first);
      await new Promise((r) => setTimeout(r, 1000));
      // The second tab, which loaded before that record, loses a run of its own and stores its values.
      await second.bringToFront();
      await playRun(second, { dodge: () => false, done: lost });
      await new Promise((r) => setTimeout(r, 1500));
      await second.close();
      await first.close();
      const third = await openGame(context, { query: '?scene=gameplay&seed=13' });
      assert.equal((await dump(third)).settings.record, record, "the first tab's record");
      assert.ok((await storedRuns(third)).length >= 1, "the first tab's run recording");
      assert.deepEqual(first.problems, []);
      assert.deepEqual(second.problems, []);
    }));

  test('a run recording reaches the storage: a browser killed 3 s after the run keeps it', async () => {
    const own = await launch();
    let profile = own.profile;
    try {
      const page = await openGame(own.browser.defaultBrowserContext(), { query: '?scene=gameplay&seed=13' });
      await playUntilRecord(page);
      await new Promise((r) => setTimeout(r, 3000));
      own.browser.process().kill('SIGKILL');
      await own.close({ keepProfile: true }).catch(() => {});
      const again = await launch(profile);
      try {
        const reopened = await openGame(again.browser.defaultBrowserContext(), { query: '?scene=gameplay&seed=13' });
        const runs = await storedRuns(reopened);
        assert.ok(runs.length >= 1, `no run recording after the browser was killed (runs: ${JSON.stringify(runs)})`);
        assert.deepEqual(reopened.problems, []);
      } finally {
        await again.close();
        profile = null;
      }
    } finally {
      if (profile) await own.close();
    }
  });

  test('a full storage quota gives one line and loses nothing stored before', () => withContext(async (context) => {
    const page = await openGame(context, { query: '?scene=gameplay&seed=13' });
    const record = await playUntilRecord(page);
    await new Promise((r) => setTimeout(r, 1000));
    // From now on IndexedDB refuses every copy as a full quota does: the write fails and its whole
    // transaction is undone.
    await page.evaluateOnNewDocument(() => {
      IDBObjectStore.prototype.put = function refuse() {
        this.transaction.abort();
        throw new DOMException('the quota for this origin is exhausted', 'QuotaExceededError');
      };
    });
    page.problems.length = 0;
    // The start's writes, and a run's values and recording, cannot be copied any more.
    await page.reload({ waitUntil: 'load' });
    await waitForGame(page);
    await playRun(page, { dodge: () => false, done: lost });
    await new Promise((r) => setTimeout(r, 1500));
    const full = page.problems.filter((p) => /storage for this site is full/.test(p));
    assert.equal(full.length, 1, `lines about the full storage:\n  ${page.problems.join('\n  ')}`);
    assert.equal(page.problems.length, 1, page.problems.join('\n'));
    await page.close();
    const reopened = await openGame(context, { query: '?scene=gameplay&seed=13' });
    assert.equal((await dump(reopened)).settings.record, record, 'the record stored before the quota ran out');
    assert.ok((await storedRuns(reopened)).length >= 1, 'the run stored before the quota ran out');
  }));

  test('once its service worker is installed the game starts offline', () => withContext(async (context) => {
    const site = await serveSite();
    try {
      const page = await openGame(context, { url: site.url });
      await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
      await site.stop();
      await page.setOfflineMode(true);
      page.problems.length = 0;
      await page.reload({ waitUntil: 'load' });
      await waitForGame(page);
      await waitFrames(page, 10);
      assert.ok((await page.evaluate(() => window.zintaro.scene())).length > 0, 'no scene is running offline');
      assert.deepEqual(page.problems, []);
    } finally {
      await site.stop();
    }
  }));
});

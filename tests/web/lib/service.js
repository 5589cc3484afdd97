// Starts zintaro-server (the desktop build's) on a free loopback port for a test, and calls its API.
import { existsSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';

// The desktop build beside the browser's: scripts/test.sh makes it first.
export const buildDir = resolve(process.env.ZINTARO_BUILD_DIR || '../../build');
export const serverProgram = join(buildDir, 'zintaro-server');
export const gameProgram = join(buildDir, 'zintaro');
export const missingProgram = () => [serverProgram, gameProgram].find((p) => !existsSync(p));

// Resolves to { url, log(), stop() } once it serves; `extra` are more options (--site, --clock-offset).
export function startServer(database, extra = []) {
  return new Promise((resolvePromise, reject) => {
    const child = spawn(serverProgram, ['--port', '0', '--database', database, '--workers', '2', ...extra],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let seen = '';
    let started = false;
    const timer = setTimeout(() => { child.kill('SIGKILL'); reject(new Error(`no server: ${seen}`)); }, 20_000);
    const exited = new Promise((done) => child.once('exit', done));
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = seen.match(/serving (http:\/\/[^/\s]+\/)/);
      if (!m || started) return;
      started = true;
      clearTimeout(timer);
      resolvePromise({
        url: m[1],
        log: () => seen,
        stop: async () => {
          if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
          await exited;
        },
      });
    });
    child.stderr.on('data', (chunk) => { seen += chunk; });
    child.once('exit', (code) => {
      clearTimeout(timer);
      if (!started) reject(new Error(`the server ended (${code}): ${seen}`));
    });
  });
}

export async function call(server, path, { method = 'GET', body, token, headers = {} } = {}) {
  const answer = await fetch(new URL(path, server.url), {
    method,
    body,
    headers: { ...(token ? { Authorization: `Bearer ${token}` } : {}), ...headers },
  });
  const text = await answer.text();
  return { status: answer.status, json: text ? JSON.parse(text) : {} };
}

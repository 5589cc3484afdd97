// Reads the run's state from a dump record, and plays a run by touch: dodging or not.
import { touchCanvas } from './browser.js';

const component = (record, type) => {
  const o = record.objects.find((object) => type in object.components);
  return o ? o.components[type] : undefined;
};

// The two runners, left one first: their lane index and x position.
export function runners(record) {
  return record.objects
    .filter((o) => 'Personaje' in o.components)
    .map((o) => ({ name: o.name, lane: o.components.Personaje.carrilActual, x: o.pos[0], alive: o.components.Personaje.vivo }))
    .sort((a, b) => a.x - b.x);
}

export function runState(record) {
  const pair = component(record, 'ControladorPersonajes');
  const run = component(record, 'ControladorJuego');
  const lanes = [-1.5, 0, 1.5];
  // The nearest obstacle still ahead of the runners, by lane.
  const ahead = record.objects
    .filter((o) => o.tag === 'Enemigo' && o.active && o.pos[2] > 0.3)
    .sort((a, b) => a.pos[2] - b.pos[2]);
  const nearestLane = ahead.length
    ? lanes.reduce((best, x, i) => (Math.abs(x - ahead[0].pos[0]) < Math.abs(lanes[best] - ahead[0].pos[0]) ? i : best), 0)
    : undefined;
  return {
    scene: record.scene,
    freeLane: pair ? pair.ocupacion.indexOf(false) : undefined,
    metres: run ? run.puntos : undefined,
    alive: runners(record).every((r) => r.alive),
    nearestLane,
    settings: record.settings,
  };
}

// The same state, worked out in the page: only the few fields travel back.
const stateInPage = `(() => {
  const component = ${component};
  const runners = ${runners};
  return (${runState})(JSON.parse(window.zintaro.dump()));
})()`;
export const currentState = (page) => page.evaluate(stateInPage);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Plays the run by touch: keeps the free lane where the next obstacle comes while `dodge(state)`
// says so, and returns the first state for which `done(state)` holds. A touch on the right half
// moves the free lane one to the left, on the left half one to the right; the run waits for the
// first touch.
export async function playRun(page, { dodge, done, timeout = 90_000 }) {
  const end = Date.now() + timeout;
  let state = await currentState(page);
  const touchAndWait = async (fx) => {
    const before = state.freeLane;
    await touchCanvas(page, fx, 0.6);
    // The next touch counts only once the game has taken this one.
    for (const until = Date.now() + 1000; Date.now() < until;) {
      state = await currentState(page);
      if (state.freeLane !== before || !state.alive) break;
      await sleep(15);
    }
    await sleep(40);
  };
  await touchAndWait(0.8);
  while (Date.now() < end) {
    state = await currentState(page);
    if (done(state)) return state;
    if (state.alive && state.nearestLane !== undefined && state.freeLane >= 0 && dodge(state) &&
        state.nearestLane !== state.freeLane) {
      await touchAndWait(state.nearestLane < state.freeLane ? 0.8 : 0.2);
    } else {
      await sleep(20);
    }
  }
  throw new Error(`the run did not reach its end within ${timeout} ms; last state ${JSON.stringify(state)}`);
}

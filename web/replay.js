// The replay of a run's removal, without the page: what the program's own output fixes about
// it, step by step. The program lists its ring and then announces the fruits in the order they
// leave it; from those two alone the count it read follows (each step's fruit lies a known
// number of places after the last one taken, and only one count from 1 to 999 gives them all),
// and from the count each step's walk round the ring. Nothing here reads the visitor's answers.
// page.js draws the steps; web/test/replay_test.mjs checks them against the Linux program's
// runs. Published as one object, saladoriumReplay.
'use strict';

const saladoriumReplay = (() => {
  const largestCount = 999;

  const fruits = (n) => (n === 1 ? '1 fruit' : `${n} fruits`);
  // How many fruits are left, in words.
  const fruitsLeft = (n) => (n === 0 ? 'no fruit left' : `${fruits(n)} left`);

  // Where each announced fruit lies in the ring of the fruits still in it: for each step after
  // the first, the ring's size and how many places after the last fruit taken the step's fruit
  // is (1 for the next one). Null if `added` is not the fruits of `listed`, each once.
  function placesOf(listed, added) {
    // Each announced fruit once, and each a listed one: the listing then names each once too.
    if (listed.length < 2 || added.length !== listed.length ||
        !added.every((name) => listed.includes(name)) || new Set(added).size !== added.length) {
      return null;
    }
    const ring = listed.slice();
    let after = ring.indexOf(added[0]);  // where counting starts: the place of the fruit taken
    ring.splice(after, 1);
    const places = [];
    for (const name of added.slice(1)) {
      after %= ring.length;
      const at = ring.indexOf(name);
      places.push({ size: ring.length, place: ((at - after + ring.length) % ring.length) + 1 });
      ring.splice(at, 1);
      after = at;
    }
    return places;
  }

  // The count from 1 to 999 that takes the fruits of `listed` (the ring, in order) in the
  // order `added`, or null if none does.
  function countOf(listed, added) {
    const places = placesOf(listed, added);
    if (places === null) return null;
    for (let count = 1; count <= largestCount; ++count) {
      if (places.every(({ size, place }) => (count - place) % size === 0)) return count;
    }
    return null;
  }

  // The sentence that tells a step after the first.
  function told(step, count) {
    const walk = step.counted.map(({ name, number }) => `${name} ${number}`).join(', ');
    const rounds = step.rounds === 0 ? '' :
      `round the ${fruits(step.size)} ${step.rounds === 1 ? 'once' : `${step.rounds} times`} ` +
      `(${step.rounds * step.size}), then ${step.counted.length} more: `;
    return `Counting ${count} from the fruit after ${step.from}: ${rounds}${walk}. ` +
      `${step.chosen} goes into the salad; ${fruitsLeft(step.left)}.`;
  }

  // The replay of the run whose ring is `listed` and whose salad is `added`: the first fruit,
  // the count, and each step (the step's turn is its place in `steps`, plus one): the fruit
  // chosen, the fruit after which counting starts, the ring's size while counting, the whole
  // rounds gone round at once, the fruits counted after them with their numbers, the fruits
  // left, whether it is the last fruit, and the sentence that tells it. Null when the output
  // fixes no replay.
  function replayOf(listed, added) {
    const count = countOf(listed, added);
    if (count === null) return null;
    const ring = listed.slice();
    const steps = [];
    let after = ring.indexOf(added[0]);
    ring.splice(after, 1);
    steps.push({
      chosen: added[0], from: null, size: listed.length, rounds: 0, counted: [],
      left: ring.length, last: false,
      sentence: `${added[0]}, the fruit you named, goes into the salad first; ` +
        `${fruitsLeft(ring.length)}.`,
    });
    for (const chosen of added.slice(1)) {
      const size = ring.length;
      const from = steps[steps.length - 1].chosen;
      after %= size;
      if (size === 1) {
        steps.push({
          chosen, from, size, rounds: 0, counted: [], left: 0, last: true,
          sentence: `${chosen} is the only fruit left: it is the last fruit, and goes into the ` +
            `salad last; ${fruitsLeft(0)}.`,
        });
        break;
      }
      const rounds = Math.floor((count - 1) / size);
      const rest = count - rounds * size;
      const counted = [];
      for (let i = 0; i < rest; ++i) {
        counted.push({ name: ring[(after + i) % size], number: rounds * size + i + 1 });
      }
      const at = (after + rest - 1) % size;
      ring.splice(at, 1);
      after = at;
      const step = { chosen, from, size, rounds, counted, left: ring.length, last: false };
      step.sentence = told(step, count);
      steps.push(step);
    }
    return { first: added[0], count, steps };
  }

  // What the replay shows before its first step.
  function fullRingSentence(size) {
    return `The full ring of ${fruits(size)}, before any goes into the salad. Counting goes ` +
      'clockwise, in the order of the program\'s list.';
  }

  return Object.freeze({ countOf, replayOf, fullRingSentence, fruitsLeft });
})();

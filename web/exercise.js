// @ts-check
// The exercise on a run's ring, without the page: the learner finds, step by step, the fruit
// that goes into the salad next, and each pick is judged against the order that the program
// announced, with the count that replay.js reads back from the output. A wrong pick is told in
// one sentence that the run fixes (a fruit already in the salad, a count started at the fruit
// taken last, a wrong number of places); for a count longer than the fruits left, the learner
// may instead say how many places on the count ends after its whole rounds. page.js and
// exercise-page.js put it on the ring; web/test/exercise_test.mjs checks it against the Linux
// program's runs. Published as one object, saladoriumExercise.
'use strict';

const saladoriumExercise = (() => {
  // The exercise of the run whose ring is `listed` and whose replay (replay.js) is `replay`: the
  // run's first fruit is in the salad, the learner finds the rest. A plain record: the order
  // the program announced, the count, the fruits still in the ring in ring order, where the
  // count starts (the place in `ring` of the fruit after the one taken last), the turn to find
  // next (an index into `order`), whether this turn had a wrong pick, and what became of each
  // turn found, after a wrong pick, or shown.
  function startExercise(listed, replay) {
    const order = replay.steps.map((step) => step.chosen);
    const ring = listed.filter((name) => name !== order[0]);
    return {
      listed, order, count: replay.count, ring, start: listed.indexOf(order[0]) % ring.length,
      turn: 1, missed: false, found: [], foundLater: [], shown: [], prediction: undefined,
    };
  }

  const done = (exercise) => exercise.turn === exercise.order.length;
  const lastTaken = (exercise) => exercise.order[exercise.turn - 1];

  // Keeps `name` (null when the learner skips) as the learner's guess at the last fruit.
  function predict(exercise, name) {
    exercise.prediction = name;
  }

  // The whole rounds of the count over the fruits left, and the places on after them (1 to
  // the fruits left).
  function roundsOf(exercise) {
    const size = exercise.ring.length;
    const rounds = Math.floor((exercise.count - 1) / size);
    return { size, rounds, rest: exercise.count - rounds * size };
  }

  // How many places after the fruit taken last `name` lies among the fruits still in the ring
  // (1 for the next one), or 0 if it is in the salad.
  function placesOn(exercise, name) {
    const at = exercise.ring.indexOf(name);
    if (at < 0) return 0;
    return ((at - exercise.start + exercise.ring.length) % exercise.ring.length) + 1;
  }

  // The fruit `places` on after the fruit taken last (1 to the fruits left).
  const fruitOn = (exercise, places) =>
    exercise.ring[(exercise.start + places - 1) % exercise.ring.length];

  // What the count does on the ring as it stands, in words: the count itself, or its rounds
  // and the places after them, as the replay says it.
  function countInWords(exercise) {
    const { size, rounds, rest } = roundsOf(exercise);
    if (rounds === 0) return `the count is ${exercise.count}`;
    const times = rounds === 1 ? 'once' : `${rounds} times`;
    return `the count is ${exercise.count}: round the ${size} fruits ${times} ` +
      `(${rounds * size}), then ${rest} more`;
  }

  // Takes the turn's fruit into the salad, as found (at the first try or after a wrong pick)
  // or, when `shown`, as shown, and moves on to the next turn.
  function take(exercise, shown) {
    const name = exercise.order[exercise.turn];
    const at = exercise.ring.indexOf(name);
    if (shown) exercise.shown.push(name);
    else if (exercise.missed) exercise.foundLater.push(name);
    else exercise.found.push(name);
    exercise.ring.splice(at, 1);
    exercise.start = at % exercise.ring.length;
    exercise.turn += 1;
    exercise.missed = false;
  }

  // The learner's pick of `name` for this turn: right, it goes into the salad; wrong, it is not
  // taken and the verdict says why, in one sentence. The verdict's kind is 'right', 'taken' (a
  // fruit in the salad), 'start' (the count began at the fruit taken last, not after it) or
  // 'distance' (any other fruit in the ring).
  function pick(exercise, name) {
    if (done(exercise)) return null;
    const from = lastTaken(exercise);
    const places = placesOn(exercise, name);
    if (name === exercise.order[exercise.turn]) {
      take(exercise, false);
      return { kind: 'right', sentence: `Right: ${name}.` };
    }
    exercise.missed = true;
    if (places === 0) {
      return {
        kind: 'taken',
        sentence: `${name} is already in the salad: taken fruits are passed over.`,
      };
    }
    // Counting the fruit taken last as 1 ends one place short, the whole rounds aside (a count
    // of 1 has no such place: its remainder is -1).
    if (places === ((exercise.count - 2) % exercise.ring.length) + 1) {
      return {
        kind: 'start',
        sentence: `You counted from ${from}; counting starts at the fruit after the last one ` +
          `taken, ${fruitOn(exercise, 1)}.`,
      };
    }
    return {
      kind: 'distance',
      sentence: `${name} is ${places} on from ${from}; ${countInWords(exercise)}.`,
    };
  }

  // Whether this turn may be answered with the places on after the whole rounds: the count is
  // longer than the fruits left.
  const roundsAsked = (exercise) => !done(exercise) && roundsOf(exercise).rounds > 0;

  // The learner's answer `text` to "how many places on, after the whole rounds": right, the
  // turn's fruit goes into the salad; wrong, a verdict of kind 'distance'; not a number from 1
  // to the fruits left, a verdict of kind 'unread' that counts as no pick.
  function answerPlaces(exercise, text) {
    if (done(exercise)) return null;
    const { size, rest } = roundsOf(exercise);
    const places = /^\s*\d+\s*$/.test(text) ? Number(text) : NaN;
    if (!(places >= 1 && places <= size)) {
      return {
        kind: 'unread',
        sentence: `Say a whole number from 1 to ${size}: the places on after the whole rounds.`,
      };
    }
    const name = exercise.order[exercise.turn];
    if (places === rest) {
      take(exercise, false);
      return { kind: 'right', sentence: `Right: ${rest} on is ${name}.` };
    }
    exercise.missed = true;
    return {
      kind: 'distance',
      sentence: `${places} on from ${lastTaken(exercise)} is ${fruitOn(exercise, places)}; ` +
        `${countInWords(exercise)}.`,
    };
  }

  // "Show me": the turn's fruit goes into the salad as shown, not found. Returns its name.
  function showMe(exercise) {
    if (done(exercise)) return null;
    const name = exercise.order[exercise.turn];
    take(exercise, true);
    return name;
  }

  const ordinal = (n) => {
    const tens = n % 100;
    const suffix = tens >= 11 && tens <= 13 ? 'th' : ['th', 'st', 'nd', 'rd'][n % 10] ?? 'th';
    return `${n}${suffix}`;
  };

  // The name of `name`'s control on the ring: where it is, and in the ring how many places
  // after the fruit taken last.
  function fruitName(exercise, name) {
    const places = placesOn(exercise, name);
    if (places === 0) {
      const turn = exercise.order.indexOf(name) + 1;
      return `${name}, in the salad, ${ordinal(turn)}`;
    }
    return `${name}, in the ring, ${places} after ${lastTaken(exercise)}`;
  }

  // The end of the exercise: the turns after the first, how many were found at the first try
  // and after a wrong pick, which were shown, the last fruit and whether the learner guessed
  // it, and all that in words.
  function summaryOf(exercise) {
    const steps = exercise.order.length - 1;
    const last = exercise.order[exercise.order.length - 1];
    const { found, foundLater, shown, prediction } = exercise;
    const said = [`You found ${found.length} of the ${steps} fruits after the first at the ` +
      `first try${foundLater.length > 0 ? `, and ${foundLater.length} after a wrong pick` : ''}.`];
    said.push(shown.length === 0 ? 'None was shown.' :
      `${shown.length === 1 ? '1 was' : `${shown.length} were`} shown: ${shown.join(', ')}.`);
    if (!prediction) said.push(`You made no guess at the last fruit; it was ${last}.`);
    else if (prediction === last) said.push(`You guessed that ${last} would be last, and it was.`);
    else said.push(`You guessed that ${prediction} would be last; it was ${last}.`);
    return {
      steps, found: found.length, foundLater: foundLater.length, shown: shown.slice(),
      last, predicted: prediction === last,
      sentence: said.join(' '),
    };
  }

  return Object.freeze({
    startExercise, predict, pick, answerPlaces, roundsAsked, showMe, fruitName, placesOn, done,
    summaryOf,
  });
})();

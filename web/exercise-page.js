// @ts-check
// The exercise's DOM side. After a run (or from a link ending in /try), "Try it yourself" turns
// the ring into an exercise on that run: the replay closes, the program's announcements fold out
// of sight (the log's text stays as written), and the learner picks the next fruit for the
// salad, turn by turn; exercise.js judges each pick against the program's own order. The fruits
// are controls: Tab reaches the ring, arrow keys move round it, Enter picks. On demand, a table
// gives the last fruit for each count from 1 to 30, one fresh run of the program each. page.js
// passes its hooks and each replay offered or cleared as events on the document; nothing here
// adds to the window.
(() => {
  'use strict';

  const {
    startExercise, predict, pick, answerPlaces, roundsAsked, showMe, fruitName, done, summaryOf,
  } = saladoriumExercise;
  const { createAnswers, createRingReader, textOf, hashOf, linkOf } = saladoriumConversation;

  /** @type {ElementById} */
  const $ = (id) => document.getElementById(id);

  /** @type {PageHooks | null} */
  let page = null;  // page.js's hooks: start, loadProgram, goTo, stop, reopen, layOut
  /** @type {OfferedReplay | null} */
  let offered = null;  // the replay on the page: { listed, replay, places }
  /** @type {Exercise | null} */
  let exercise = null;  // the exercise under way, or null
  let focused = null;  // the fruit whose control Tab reaches
  let tryNext = false;  // whether the run under way opens as an exercise once it ends
  let table = null;  // the table being filled: { cancelled }

  // ---- The conversation, folded ----

  // Hides the program's lines after the last answer it read, from sight and from screen
  // readers, and shows a note with a button that unfolds them.
  function fold() {
    const echoes = $('log').querySelectorAll('.echo');
    if (echoes.length === 0) return;
    for (let piece = echoes[echoes.length - 1].nextSibling; piece !== null;
      piece = piece.nextSibling) {
      /** @type {HTMLElement} */ (piece).hidden = true;
    }
    $('folded').hidden = false;
  }

  function unfold() {
    for (const piece of $('log').children) /** @type {HTMLElement} */ (piece).hidden = false;
    $('folded').hidden = true;
  }

  // ---- The ring as controls ----

  const places = () => offered.places;
  const touch = window.matchMedia('(pointer: coarse)');
  // Units between the ring's rows, each fruit's target as high, as page.js lays them out; and
  // whether they are grown for a finger.
  let rows = 0;
  let tallRows = false;

  // Turns each fruit into a control that takes a pick, `focused` being the one Tab reaches
  // (roving tabindex); with `on` false, back into a drawing. With `tall`, on a touch screen,
  // the rows are laid out high enough for a finger.
  function controls(on, tall = false) {
    tallRows = on && tall && touch.matches;
    rows = page.layOut(tallRows);
    for (const [name, place] of places()) {
      if (on) {
        place.setAttribute('role', 'button');
        place.setAttribute('tabindex', name === focused ? '0' : '-1');
        if (place.querySelector('.hit') === null) {
          const dot = place.querySelector('.dot');
          const hit = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
          const x = Number(dot.getAttribute('cx'));
          const y = Number(dot.getAttribute('cy'));
          const right = place.querySelector('.name').getAttribute('text-anchor') === 'start';
          hit.setAttribute('class', 'hit');
          hit.setAttribute('x', String(right ? x - 16 : x - 134));
          hit.setAttribute('y', String(y - rows / 2));
          hit.setAttribute('width', '150');
          hit.setAttribute('height', String(rows));
          place.prepend(hit);
        }
      } else {
        place.removeAttribute('role');
        place.removeAttribute('tabindex');
        place.removeAttribute('aria-label');
        place.querySelector('.hit')?.remove();
        place.classList.remove('shown', 'wrong');
      }
    }
    $('ring-fruits').classList.toggle('picking', on);
  }

  // A phone turned mid-exercise: the rows are laid out anew for the ring's new width, the wrong
  // pick's cross kept.
  window.addEventListener('resize', () => {
    if (exercise === null || !tallRows || done(exercise)) return;
    const wrong = [...places()].find(([, place]) => place.classList.contains('wrong'));
    const before = rows;
    controls(true, true);
    if (rows !== before) draw({ wrong: wrong?.[0] ?? null });
  });

  // Moves the ring's focus to `name`.
  function focusFruit(name) {
    focused = name;
    for (const [other, place] of places()) {
      place.setAttribute('tabindex', other === name ? '0' : '-1');
    }
    places().get(name).focus();
  }

  $('ring-fruits').addEventListener('keydown', (event) => {
    if (exercise === null || !/** @type {Element} */ (event.target).closest('.fruit')) return;
    const names = offered.listed;
    const at = names.indexOf(/** @type {Element} */ (event.target).closest('.fruit').dataset.name);
    const moves = {
      ArrowDown: at + 1, ArrowRight: at + 1, ArrowUp: at - 1, ArrowLeft: at - 1,
      Home: 0, End: names.length - 1,
    };
    if (event.key in moves) {
      event.preventDefault();
      focusFruit(names[(moves[event.key] + names.length) % names.length]);
    } else if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      picked(names[at]);
    }
  });
  $('ring-fruits').addEventListener('click', (event) => {
    const place = /** @type {Element} */ (event.target).closest('.fruit');
    if (exercise === null || place === null) return;
    focused = place.dataset.name;
    picked(place.dataset.name);
  });

  // ---- Drawing the exercise ----

  // Draws the exercise: the ring as the replay draws it at the learner's turn (with `walk`, the
  // turn just taken walks fruit by fruit, unless motion is reduced); shown turns ringed apart,
  // `wrong` crossed; each control named by where its fruit is now; and the task.
  function draw({ walk = false, wrong = null } = {}) {
    page.goTo(exercise.turn, walk);
    for (const [name, place] of places()) {
      const shown = exercise.shown.includes(name);
      place.classList.toggle('shown', shown);
      place.classList.toggle('wrong', name === wrong);
      if (name === wrong) place.querySelector('.mark').textContent = '✗';
      place.setAttribute('aria-label', fruitName(exercise, name) + (shown ? ', shown' : ''));
    }
    $('ring-drawing').setAttribute('aria-label', 'The ring, to pick from: each fruit is a ' +
      'button named by where it is.');
    const left = exercise.order.length - exercise.turn;
    const from = exercise.order[exercise.turn - 1];
    $('task').textContent = done(exercise) ? 'The salad is made.' :
      `Turn ${exercise.turn + 1} of ${exercise.order.length}, ${left} ` +
      `${left === 1 ? 'fruit' : 'fruits'} left: which fruit goes into the salad next? Count ` +
      `${exercise.count} from the fruit after ${from}.`;
    $('places-form').hidden = !roundsAsked(exercise);
  }

  // ---- The exercise ----

  // Says `sentence` once in the polite live region.
  function say(sentence) {
    $('feedback').textContent = sentence;
  }

  // Opens the exercise on the offered replay: closes the replay, folds the conversation, makes
  // the ring controls, and first asks for a guess at the last fruit.
  function open() {
    if (offered === null) return;
    page.stop();
    exercise = startExercise(offered.listed, offered.replay);
    focused = offered.listed[(offered.listed.indexOf(exercise.order[0]) + 1) %
      offered.listed.length];
    $('replay').hidden = true;
    $('exercise').hidden = false;
    $('exercise-end').hidden = true;
    $('try-count').hidden = true;
    $('show-me').hidden = true;
    // A group, not an image, while its fruits are buttons.
    $('ring-drawing').setAttribute('role', 'group');
    $('ring-drawing').setAttribute('aria-label', 'The ring, to pick from: each fruit is a ' +
      'button named by where it is.');
    fold();
    controls(true);
    draw();
    say('');
    $('task').textContent = '';
    $('places-form').hidden = true;
    const guesses = $('guess-fruit');
    guesses.replaceChildren(...['', ...exercise.ring].map((name) => {
      const option = document.createElement('option');
      option.value = name;
      option.textContent = name === '' ? '(no guess)' : name;
      return option;
    }));
    $('guess').hidden = false;
    $('ring').scrollIntoView({ block: 'start' });
    guesses.focus({ preventScroll: true });
  }

  // Starts the picking, with the learner's guess at the last fruit (null if skipped).
  function begin(guess) {
    predict(exercise, guess);
    $('guess').hidden = true;
    controls(true, true);
    draw();
    say(guess === null ? 'No guess. Pick the fruit that goes into the salad next.' :
      `Your guess: ${guess}. Pick the fruit that goes into the salad next.`);
    // A ring grown for a finger starts at the screen's top, the feedback under it.
    if (tallRows) $('ring-drawing').scrollIntoView();
    focusFruit(focused);
  }

  $('guess').addEventListener('submit', (event) => {
    event.preventDefault();
    if (exercise !== null) begin($('guess-fruit').value || null);
  });
  $('guess-skip').addEventListener('click', () => {
    if (exercise !== null) begin(null);
  });

  // The learner picks `name`.
  function picked(name) {
    if (exercise === null || !$('guess').hidden || done(exercise)) return;
    answered(pick(exercise, name), name);
  }

  // Shows `verdict`: a turn taken is drawn with its walk and said with the step's sentence; a
  // wrong pick is crossed, said in one sentence, and Show me is offered.
  function answered(verdict, name = null) {
    if (verdict === null) return;
    if (verdict.kind === 'right') {
      const step = offered.replay.steps[exercise.turn - 1];
      $('show-me').hidden = true;
      draw({ walk: true });
      say(`${verdict.sentence} ${step.sentence}`);
      if (done(exercise)) finish();
      return;
    }
    if (verdict.kind !== 'unread') $('show-me').hidden = false;
    draw({ wrong: verdict.kind === 'unread' ? null : name });
    say(verdict.sentence);
  }

  $('show-me').addEventListener('click', () => {
    if (exercise === null || showMe(exercise) === null) return;
    $('show-me').hidden = true;
    draw({ walk: true });
    say(`Shown: ${offered.replay.steps[exercise.turn - 1].sentence}`);
    if (done(exercise)) finish();
    else focusFruit(focused);
  });

  $('places-form').addEventListener('submit', (event) => {
    event.preventDefault();
    if (exercise === null) return;
    const field = $('places-on');
    const verdict = answerPlaces(exercise, field.value);
    answered(verdict);
    if (verdict?.kind !== 'unread') field.value = '';
  });

  // Ends the exercise: shows the summary, Try again and Another count, and unfolds the
  // conversation.
  function finish() {
    const summary = summaryOf(exercise);
    $('summary').textContent = summary.sentence;
    $('exercise-end').hidden = false;
    $('places-form').hidden = true;
    unfold();
    say(`${$('feedback').textContent} ${summary.sentence}`);
    for (const place of places().values()) place.setAttribute('tabindex', '-1');
    $('try-again').focus();
  }

  // Leaves the exercise: the ring is a drawing again; with `toReplay`, the replay comes back.
  function close(toReplay) {
    if (exercise === null) return;
    page.stop();
    exercise = null;
    controls(false);
    unfold();
    $('ring-drawing').setAttribute('role', 'img');
    $('exercise').hidden = true;
    if (toReplay) page.reopen();
  }

  $('try').addEventListener('click', open);
  // "Watch the ring" leaves the exercise for the replay (page.js then focuses Play).
  $('watch').addEventListener('click', () => close(true));
  $('unfold').addEventListener('click', () => {
    unfold();
    $('log').closest('.screen').focus();
  });
  $('leave').addEventListener('click', () => {
    close(true);
    $('play').focus();
  });
  $('try-again').addEventListener('click', open);
  $('another-try').addEventListener('click', () => {
    $('try-first').textContent = offered.replay.first;
    $('try-count').hidden = false;
    $('try-count-field').focus();
  });
  // Reruns the program with the same first fruit and the typed count, sent as ordinary
  // answers; its replay, if any, opens as an exercise.
  $('try-count').addEventListener('submit', (event) => {
    event.preventDefault();
    if (offered === null) return;
    page.start([offered.replay.first, $('try-count-field').value]);
    tryNext = true;
  });

  // Copy link: puts the address that opens this exercise (first fruit, count, "try") in the
  // address bar and on the clipboard.
  $('try-link').addEventListener('click', async () => {
    const { first, count } = offered.replay;
    const link = `${window.location.href.split('#')[0]}#${hashOf(first, String(count), 'try')}`;
    window.history.replaceState(null, '', link);
    try {
      await navigator.clipboard.writeText(link);
      say(`Link copied: ${link}`);
    } catch {
      say(`The browser did not let the page copy; the link is ${link}`);
    }
  });

  // ---- The last fruit for each count ----

  // Runs a fresh instance of the program on the answers `first` and `count`; resolves to its
  // last fruit.
  async function lastFruitOf(create, first, count) {
    let last = null;
    const ring = createRingReader({
      fruit: () => {}, listed: () => {}, added: (name, isLast) => {
        if (isLast) last = name;
      },
    });
    const answers = createAnswers(() => {});
    answers.send(first, '\n');
    answers.send(String(count), '\n');
    answers.endInput();
    const program = await create({
      saladorium: {
        readByte: () => answers.read(),
        write: (stream, bytes) => ring.take(textOf(bytes)),
        end: () => {},
      },
    });
    await program.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true });
    return last;
  }

  // Fills the table, one fresh run per count, yielding to the event loop between runs so the
  // page stays responsive, and reports progress. A newer fill or a cleared replay cancels it.
  async function fillTable() {
    if (offered === null) return;
    if (table !== null) table.cancelled = true;
    const current = { cancelled: false };
    table = current;
    const { first, count: runCount } = offered.replay;
    const rows = $('table-rows');
    rows.replaceChildren();
    $('table-first').textContent = first;
    $('table').hidden = false;
    $('table-note').hidden = true;
    $('table-fill').disabled = true;
    const progress = $('table-progress');
    let create;
    try {
      create = await page.loadProgram();
    } catch {
      progress.textContent = 'The program could not be loaded.';
      $('table-fill').disabled = false;
      return;
    }
    for (let count = 1; count <= 30; ++count) {
      progress.textContent = `Running the program for count ${count} of 30…`;
      await new Promise((resolve) => setTimeout(resolve, 0));
      if (current.cancelled) return;
      const last = await lastFruitOf(create, first, count);
      if (current.cancelled) return;
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = count === runCount ? `${count} (this run)` : String(count);
      const cell = document.createElement('td');
      cell.textContent = last ?? '(none)';
      row.append(head, cell);
      if (count === runCount) row.className = 'this-run';
      rows.append(row);
    }
    progress.textContent = `Done: 30 runs of the program, from ${first}.`;
    $('table-note').hidden = false;
    $('table-fill').disabled = false;
    table = null;
  }

  $('table-fill').addEventListener('click', fillTable);

  // ---- The page's events ----

  // A link to an exercise (`#apple/3/try`): page.js runs the program on the link's two
  // answers, and the exercise opens on its replay once the run ends.
  const tryFromLink = () => {
    tryNext = linkOf(window.location.hash)?.exercise === true;
  };
  document.addEventListener('saladorium-page', (event) => {
    page = event.detail;
    tryFromLink();
  });
  window.addEventListener('hashchange', tryFromLink);
  document.addEventListener('saladorium-replay', (event) => {
    if (exercise !== null) return;
    offered = event.detail;
    $('try').hidden = false;
    $('last-fruits').hidden = false;
  });
  // A run started from the exercise or a link opens as an exercise once it ends (after the
  // page has focused Run again).
  document.addEventListener('saladorium-ended', () => {
    if (tryNext && offered !== null) open();
    tryNext = false;
  });
  document.addEventListener('saladorium-cleared', () => {
    close(false);
    offered = null;
    if (table !== null) table.cancelled = true;
    table = null;
    $('try').hidden = true;
    $('last-fruits').hidden = true;
    $('table').hidden = true;
    $('table-note').hidden = true;
    $('table-rows').replaceChildren();
    $('table-progress').textContent = '';
    $('table-fill').disabled = false;
  });
})();

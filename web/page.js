// The page: the program runs as soon as it has loaded. What it writes goes into the
// conversation, a log that screen readers announce, in a box that follows the output; the answer
// is typed in the browser's own text field after the question. Beside it the ring is drawn from
// the program's listing, and once the program has announced its salad, the ring replays the
// removal step by step (web/replay.js works the steps out of the output). When a run ends, the
// page says how in words, and offers a fresh run, the ring, and the run's transcript. The logic
// without the page is in conversation.js and replay.js. Everything here stays inside this
// function: the page adds no name to the window's.
(() => {
  'use strict';

  const { createAnswers, createRingReader, endInWords, pasteInto, questionIn, textOf } =
    saladoriumConversation;
  const { replayOf, fullRingSentence, fruitsLeft } = saladoriumReplay;

  const $ = (id) => document.getElementById(id);
  const log = $('log');
  const screen = $('screen');
  const field = $('answer');
  const form = $('answer-form');
  const notice = $('notice');
  const programFile = 'saladorium.js';

  // The page's one Trusted Types policy: it makes the program's script address, and nothing
  // else; no text ever becomes HTML or script.
  const policy = window.trustedTypes?.createPolicy('saladorium', {
    createScriptURL: (url) => {
      if (url !== programFile) throw new TypeError(`${url} is not the program's script`);
      return url;
    },
  });

  // The program's script, with its WebAssembly inside, so that the page works from a file too.
  // Loaded once and kept, so that later runs need nothing from the network; a failed load, or a
  // script that defines no program, is forgotten, so that Try again loads it anew.
  let programFactory = null;
  function loadProgram() {
    if (programFactory !== null) return programFactory;
    programFactory = new Promise((resolve, reject) => {
      const element = document.createElement('script');
      element.src = policy ? policy.createScriptURL(programFile) : programFile;
      const failed = () => {
        element.remove();
        reject(new Error(`cannot load ${programFile}`));
      };
      element.onload = () => {
        if (typeof window.create_saladorium === 'function') resolve(window.create_saladorium);
        else failed();
      };
      element.onerror = failed;
      document.body.appendChild(element);
    });
    programFactory.catch(() => {
      programFactory = null;
    });
    return programFactory;
  }

  // Why the program's script did not load, in words: over HTTP the server's answer is asked for
  // again; from a file, the file is missing.
  async function whyNotLoaded(file) {
    if (!/^https?:$/.test(location.protocol)) return `${file} is not beside this page.`;
    try {
      const response = await fetch(file, { method: 'HEAD', cache: 'no-store' });
      if (!response.ok) {
        return `the server answered ${response.status} ${response.statusText} for ${file}.`;
      }
      return `${file} came, but the browser could not run it.`;
    } catch {
      return 'the connection to the server failed.';
    }
  }

  // The kind of processor fault that a trap is, by number, as saladorium_fault_trapped takes
  // it: 0 invalid memory (a stack overflow among them), 2 arithmetic, 3 illegal instruction.
  function faultKindOf(trap) {
    if (/divide by zero|integer overflow|float unrepresentable/.test(trap.message)) return 2;
    if (/unreachable|signature mismatch/.test(trap.message)) return 3;
    return 0;
  }

  // Whether `error` is a processor fault of the program: a WebAssembly trap, or the abort that
  // the stack check makes of a stack overflow. Any other error is the page's own.
  function isProcessorFault(error) {
    if (!(error instanceof WebAssembly.RuntimeError)) return false;
    return !/^Aborted\(/.test(error.message) || /stack overflow/i.test(error.message);
  }

  // The run on the page now.
  let run = null;

  // Whether the visitor has scrolled the page since their last answer: the page then leaves
  // the answer field where the visitor put it.
  let scrolledAway = false;
  const scrollKeys = new Set(['PageUp', 'PageDown', 'Home', 'End', 'ArrowUp', 'ArrowDown', ' ']);
  for (const type of ['wheel', 'touchmove']) {
    window.addEventListener(type, () => {
      scrolledAway = true;
    }, { passive: true });
  }
  window.addEventListener('keydown', (event) => {
    const control = event.target instanceof Element &&
      event.target.closest('input, select, button, textarea') !== null;
    if (scrollKeys.has(event.key) && !control) scrolledAway = true;
  });

  // Whether `element` stands wholly on the screen.
  function onScreen(element) {
    const box = element.getBoundingClientRect();
    const height = window.visualViewport?.height ?? window.innerHeight;
    return box.top >= 0 && box.bottom <= height;
  }

  // Adds `text` to the conversation, as the program's output or (`kind` 'echo') as the answer
  // shown where it was typed, and keeps the answer field after it.
  function show(current, text, kind) {
    if (current.over || text === '') return;
    if (!current.settling) {
      // Whether the box showed the end of the conversation before this output: then it follows.
      current.follow = screen.scrollHeight - screen.scrollTop - screen.clientHeight < 8;
      current.settling = true;
      queueMicrotask(() => settle(current));
    }
    const piece = document.createElement('span');
    if (kind === 'echo') piece.className = 'echo';
    piece.textContent = text;
    log.append(piece);
    if (kind === 'output') {
      current.written += text;
      current.output += text;
      current.ring.take(text);
    } else {
      current.written = '';
    }
  }

  // Once the program has written what it writes at a time: the answer field is labelled by the
  // question, the box shows the end of the conversation, and the field is brought to the middle
  // of the screen if it is off it and the visitor has not scrolled away. Done once, not for each
  // write, as it makes the browser lay out the page.
  function settle(current) {
    current.settling = false;
    if (current.over) return;
    notice.hidden = true;
    field.setAttribute('aria-label', questionIn(current.written) || 'Your answer');
    if (current.follow) screen.scrollTop = screen.scrollHeight;
    if (!scrolledAway && !onScreen(field)) field.scrollIntoView({ block: 'center' });
  }

  // Shows the answer field and its buttons, or takes them away.
  function offerAnswers(offered) {
    for (const control of [field, $('end-input'), $('stop')]) control.disabled = !offered;
    $('controls').hidden = !offered;
  }

  // Ends `current` once, as `ending` says in words: the answer field and its buttons go, and
  // Run again, the ring (if it has a replay) and the transcript, which ends with the ending in
  // words, come.
  function finish(current, ending, status) {
    if (current.over) return;
    current.over = true;
    notice.hidden = true;
    offerAnswers(false);
    field.value = '';
    $('status').textContent = ending;
    const transcript = $('transcript');
    if (transcript.href) URL.revokeObjectURL(transcript.href);
    const conversation = log.textContent;
    const text = `${conversation}${conversation.endsWith('\n') ? '' : '\n'}${ending}\n`;
    transcript.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    $('watch').hidden = player.replay === null;
    $('ended').hidden = false;
    document.body.dataset.status = status === undefined ? 'page-error' : String(status);
    $('again').focus();
    tellExercise('ended');
  }

  // Stops the run as Ctrl-C stops a program at a console: the program is left waiting for its
  // input, and its instance is dropped.
  function stop(current) {
    if (current.over) return;
    show(current, '^C\n', 'echo');
    finish(current, endInWords(130), 130);
  }

  // Sends what the field holds: with a line end, or (Ctrl-D) without one; an empty field's
  // Ctrl-D is the end of input. The page follows the conversation again.
  function sendField(current, ending) {
    if (current.over) return;
    if (ending === '' && field.value === '') current.answers.endInput();
    else current.answers.send(field.value, ending);
    field.value = '';
    scrolledAway = false;
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (run !== null) sendField(run, '\n');
  });

  field.addEventListener('keydown', (event) => {
    if (run === null || event.isComposing || !event.ctrlKey || event.altKey || event.metaKey) {
      return;
    }
    const key = event.key.toLowerCase();
    if (key === 'd') {
      event.preventDefault();
      sendField(run, '');
    } else if (key === 'c' && field.selectionStart === field.selectionEnd &&
               String(document.getSelection()) === '') {
      event.preventDefault();
      stop(run);
    }
  });

  // Pasted lines are sent in turn, as a console takes pasted text; the rest stays in the field.
  field.addEventListener('paste', (event) => {
    const pasted = event.clipboardData.getData('text/plain');
    if (run === null || !/[\r\n]/.test(pasted)) return;
    event.preventDefault();
    const value = field.value;
    const { lines, rest, caret } = pasteInto(value.slice(0, field.selectionStart), pasted,
                                            value.slice(field.selectionEnd));
    for (const line of lines) run.answers.send(line, '\n');
    field.value = rest;
    field.setSelectionRange(caret, caret);
    scrolledAway = false;
  });

  $('end-input').addEventListener('click', () => {
    if (run !== null) sendField(run, '');
    field.focus();
  });
  $('stop').addEventListener('click', () => {
    if (run !== null) stop(run);
  });

  // ---- The ring ----

  const places = new Map();  // each fruit's place on the drawing, by name
  // The replay offered, its ring's size, the step drawn, whether it plays, its pending timers.
  const player = { replay: null, size: 0, step: 0, playing: false, timers: [] };

  // An SVG element `name` with `attributes`, holding `text` if it is given.
  function svgElement(name, attributes, text) {
    const made = document.createElementNS('http://www.w3.org/2000/svg', name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // The ring is drawn as a loop, clockwise from the top: down its right side, then up its left
  // side, each fruit a dot on the loop with its name outward, upright, so that every name can be
  // read at the size of the page's text. In the dot: its turn once taken, or its number while
  // the count walks over it; in the loop beside the last fruit's dot, "last".
  const rowHeight = 28;
  const top = 44;
  function fruitPlace(name, i, count) {
    const right = Math.ceil(count / 2);
    const onRight = i < right;
    const row = onRight ? i : count - 1 - i + (right - (count - right)) / 2;
    const x = onRight ? 210 : 150;
    const y = top + rowHeight * row;
    const place = svgElement('g', { class: 'fruit', 'data-name': name });
    place.append(svgElement('circle', { class: 'pointer', cx: x, cy: y, r: 17 }),
                 svgElement('circle', { class: 'dot', cx: x, cy: y, r: 13 }),
                 svgElement('rect', {
                   class: 'diamond', x: x - 11, y: y - 11, width: 22, height: 22,
                   transform: `rotate(45 ${x} ${y})`,
                 }),
                 svgElement('text', { class: 'turn', x, y }),
                 svgElement('text', {
                   class: 'mark', x: onRight ? x - 18 : x + 18, y,
                   'text-anchor': onRight ? 'end' : 'start',
                 }),
                 svgElement('text', {
                   class: 'name', x: onRight ? x + 20 : x - 20, y,
                   'text-anchor': onRight ? 'start' : 'end',
                 }, name));
    return place;
  }

  // Draws the ring afresh from what the program writes: the fruits of its listing, in ring
  // order; once the program has announced its salad, the replay of its removal.
  function createRing() {
    const drawing = $('ring-fruits');
    const fruits = [];
    const added = [];
    places.clear();
    drawing.replaceChildren();
    return createRingReader({
      fruit: (name) => fruits.push(name),
      listed: () => fruits.forEach((name, i) => {
        places.set(name, drawing.appendChild(fruitPlace(name, i, fruits.length)));
      }),
      added: (name, last) => {
        added.push(name);
        if (last) offerReplay(replayOf(fruits, added), fruits.length);
      },
    });
  }

  // ---- The replay ----

  const speeds = { slow: 4000, normal: 2000, fast: 800 };  // milliseconds a step
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const stepTold = $('step-told');

  // Tells the exercise (exercise-page.js) of the page's hooks, of a replay offered and of one
  // cleared, as events on the document: no name is added to the window's.
  const tellExercise = (type, detail) =>
    document.dispatchEvent(new CustomEvent(`saladorium-${type}`, { detail }));

  // Empties the replay: no steps, nothing offered.
  function clearReplay() {
    tellExercise('cleared');
    pause(false);
    player.replay = null;
    $('replay').hidden = true;
    $('facts').hidden = true;
    $('order').replaceChildren();
    $('ring-drawing').setAttribute('aria-label', 'The ring of the program\'s fruits, drawn ' +
      'clockwise from the top in the order of its list.');
  }

  // Offers `replay` of a ring of `size` fruits, from the full ring; nothing if the output fixed
  // no replay.
  function offerReplay(replay, size) {
    if (replay === null) return;
    player.replay = replay;
    player.size = size;
    $('fact-first').textContent = replay.first;
    $('fact-count').textContent = `${replay.count}, as the program read it`;
    $('another-first').textContent = replay.first;
    $('facts').hidden = false;
    $('replay').hidden = false;
    const last = replay.steps[replay.steps.length - 1].chosen;
    $('ring-drawing').setAttribute('aria-label', 'The ring of the program\'s fruits, drawn ' +
      `clockwise from the top in the order of its list. The last fruit was ${last}.`);
    drawStep(0, false);
    tellExercise('replay', { listed: [...places.keys()], replay, places });
  }

  // Draws the state after step `n` (0: the full ring), all at once: the fruits that the step
  // counted with their numbers, the fruits taken with their turns, the step's fruit
  // highlighted with the pointer on it; and says it, in the live region when `said`.
  function drawStep(n, said) {
    const { steps } = player.replay;
    player.step = n;
    for (const place of places.values()) {
      place.classList.remove('taken', 'chosen', 'counted', 'at', 'last');
      place.querySelector('.turn').textContent = '';
      place.querySelector('.mark').textContent = '';
    }
    const current = n > 0 ? steps[n - 1] : null;
    for (const { name, number } of current?.counted ?? []) mark(name, number);
    steps.slice(0, n).forEach((step, i) => {
      const place = places.get(step.chosen);
      place.classList.add('taken');
      place.querySelector('.turn').textContent = String(i + 1);
    });
    if (current !== null) {
      const place = places.get(current.chosen);
      place.classList.remove('counted');
      place.classList.add('chosen', 'at');
      if (current.last) {
        place.classList.add('last');
        place.querySelector('.mark').textContent = 'last';
      }
    }
    const order = $('order');
    order.replaceChildren(...steps.slice(0, n).map((step) => {
      const item = document.createElement('li');
      item.textContent = step.last ? `${step.chosen} (the last)` : step.chosen;
      return item;
    }));
    $('fruits-left').textContent = current === null ?
      `The full ring: ${player.size} fruits, before step 1 of ${steps.length}.` :
      `Step ${n} of ${steps.length}: ${fruitsLeft(current.left)}.`;
    tell(current === null ? fullRingSentence(player.size) : current.sentence, said);
    $('restart').disabled = n === 0;
    $('back').disabled = n === 0;
    $('step').disabled = n === steps.length;
  }

  // Marks `name` as counted with `number` in its dot, the pointer on it.
  function mark(name, number) {
    for (const place of places.values()) place.classList.remove('at');
    const place = places.get(name);
    place.classList.add('counted', 'at');
    place.querySelector('.turn').textContent = String(number);
  }

  // Shows `sentence`; a screen reader hears it when `said`, not while the replay plays.
  function tell(sentence, said) {
    stepTold.setAttribute('aria-live', said ? 'polite' : 'off');
    stepTold.textContent = sentence;
  }

  // The milliseconds that a step takes: the speed chosen, or the slow pace where the visitor
  // asks for less motion.
  const stepTime = () => (reducedMotion.matches ? speeds.slow : speeds[$('speed').value]);

  // Goes to step `n`: with the walk shown fruit by fruit when it moves forward by one and motion
  // is welcome, otherwise at once. Calls `done` when the step is drawn whole.
  function goTo(n, said, done = () => {}) {
    cancelTimers();
    const step = player.replay.steps[n - 1];
    if (n !== player.step + 1 || reducedMotion.matches || step.counted.length === 0) {
      drawStep(n, said);
      done();
      return;
    }
    drawStep(n - 1, false);
    tell(step.sentence, said);
    const walk = Math.min(350, (stepTime() * 0.6) / step.counted.length);
    step.counted.forEach(({ name, number }, i) => {
      player.timers.push(setTimeout(() => mark(name, number), walk * i));
    });
    player.timers.push(setTimeout(() => {
      drawStep(n, false);
      stepTold.setAttribute('aria-live', said ? 'polite' : 'off');
      done();
    }, walk * step.counted.length));
  }

  function cancelTimers() {
    for (const timer of player.timers) clearTimeout(timer);
    player.timers = [];
  }

  // Plays from the step after this one (from the full ring when at the end), a step at a time.
  function play() {
    if (player.step === player.replay.steps.length) drawStep(0, false);
    player.playing = true;
    $('play').textContent = 'Pause';
    $('play').setAttribute('aria-pressed', 'true');
    const next = () => {
      if (!player.playing) return;
      if (player.step === player.replay.steps.length) {
        pause(true);
        return;
      }
      const started = performance.now();
      goTo(player.step + 1, false, () => {
        const rest = Math.max(0, stepTime() - (performance.now() - started));
        player.timers.push(setTimeout(next, rest));
      });
    };
    next();
  }

  // Stops playing; the step where it stopped is drawn whole, and said when `said`.
  function pause(said) {
    if (!player.playing) return;
    player.playing = false;
    cancelTimers();
    $('play').textContent = 'Play';
    $('play').setAttribute('aria-pressed', 'false');
    if (player.replay !== null) drawStep(player.step, said);
  }

  $('restart').addEventListener('click', () => {
    pause(false);
    drawStep(0, true);
  });
  $('back').addEventListener('click', () => {
    pause(false);
    if (player.step > 0) drawStep(player.step - 1, true);
  });
  $('step').addEventListener('click', () => {
    pause(false);
    if (player.step < player.replay.steps.length) goTo(player.step + 1, true);
  });
  $('play').addEventListener('click', () => {
    if (player.playing) pause(true);
    else play();
  });
  for (const id of ['restart', 'back', 'step', 'play']) {
    $(id).addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
      event.preventDefault();
      $(event.key === 'ArrowLeft' ? 'back' : 'step').click();
    });
  }
  $('watch').addEventListener('click', () => {
    $('ring').scrollIntoView({ block: 'start' });
    $('play').focus({ preventScroll: true });
  });

  // Runs the program again with the first fruit of this salad and the count typed, both sent
  // as answers that the program reads as it reads any.
  $('another').addEventListener('submit', (event) => {
    event.preventDefault();
    if (player.replay === null) return;
    start([player.replay.first, $('another-count').value]);
  });

  // ---- Runs ----

  // What the page says when the program could not be loaded, with Try again; nothing if the
  // run has ended already (it was stopped while loading).
  async function failedToLoad(current) {
    const why = await whyNotLoaded(programFile);
    if (run !== current || current.over) return;
    current.over = true;
    notice.hidden = true;
    offerAnswers(false);
    $('failed-reason').textContent = `The program could not be loaded: ${why}`;
    $('failed').hidden = false;
    $('retry').focus();
  }

  // Ends `current` after `error` left the program's call: a processor fault goes to the
  // program's own fault handler, on a fresh stack; any other error is the page's own.
  function afterError(current, program, error) {
    if (current.over) return;
    if (!isProcessorFault(error)) {
      finish(current, `The page failed, not the program: ${error}. Run again to start afresh.`);
      return;
    }
    try {
      program.stackRestore(program._emscripten_stack_get_base());
      program._saladorium_fault_trapped(faultKindOf(error));
    } catch {
      // The handler ends the run by unwinding out of the call.
    }
    finish(current, endInWords(1, current.output), 1);
  }

  // Makes the page ready for a fresh run, and that run.
  function freshRun() {
    for (const part of ['ended', 'failed']) $(part).hidden = true;
    $('status').textContent = '';
    delete document.body.dataset.status;
    log.replaceChildren();
    notice.hidden = false;
    offerAnswers(true);
    field.value = '';
    field.setAttribute('aria-label', 'Your answer');
    clearReplay();
    const current = {
      over: false, written: '', output: '', settling: false, follow: true, ring: createRing(),
      answers: null,
    };
    current.answers = createAnswers((text) => show(current, text, 'echo'));
    scrolledAway = false;
    field.focus({ preventScroll: true });
    return current;
  }

  // Starts a fresh run, with `answers` sent ahead if they are given: loads the program if it is
  // not yet, makes an instance of it that reads the run's answers and writes into its
  // conversation, and calls its main until the run ends.
  async function start(answers = []) {
    const current = freshRun();
    run = current;
    for (const answer of answers) current.answers.send(answer, '\n');
    let create;
    try {
      create = await loadProgram();
    } catch {
      await failedToLoad(current);
      return;
    }
    if (current.over) return;
    let program;
    try {
      program = await create({
        saladorium: {
          readByte: () => current.answers.read(),
          write: (stream, bytes) => show(current, textOf(bytes), 'output'),
          end: (status) => finish(current, endInWords(status, current.output), status),
        },
      });
      const status = await program.ccall('main', 'number', ['number', 'number'], [0, 0],
                                         { async: true });
      finish(current, endInWords(status, current.output), status);
    } catch (error) {
      if (program === undefined) await failedToLoad(current);
      else afterError(current, program, error);
    }
  }

  $('again').addEventListener('click', () => start());
  $('retry').addEventListener('click', () => start());
  tellExercise('page', {
    start, loadProgram, pause: () => pause(false),
    reopen: () => offerReplay(player.replay, player.size),
  });
  if (run === null) start();
})();

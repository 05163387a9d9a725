// @ts-check
// The page's DOM side. The program starts as soon as it loads; its output goes into the
// conversation, a live log that screen readers announce, in a box that scrolls to follow it; the
// answer is typed in the browser's own text field after the question. Beside it the ring is drawn
// from the program's listing and, once the salad is announced, replays the removal step by step
// (replay.js derives the steps from the output). When a run ends, the page says how in words and
// offers a fresh run, the ring and the transcript. The DOM-free logic is in conversation.js and
// replay.js. Everything stays inside this function: the page adds no name to the window.
(() => {
  'use strict';

  const {
    createAnswers, createRingReader, endInWords, hashOf, linkOf, pasteInto, questionIn, textOf,
  } = saladoriumConversation;
  const { replayOf, fullRingSentence, fruitsLeft } = saladoriumReplay;

  /** @type {ElementById} */
  const $ = (id) => document.getElementById(id);
  const log = $('log');
  const screen = $('screen');
  const field = $('answer');
  const form = $('answer-form');
  const notice = $('notice');
  const programFile = 'saladorium.js';

  // The page's only Trusted Types policy: it creates the program's script URL and nothing else;
  // no text ever becomes HTML or script.
  const policy = window.trustedTypes?.createPolicy('saladorium', {
    createScriptURL: (url) => {
      if (url !== programFile) throw new TypeError(`${url} is not the program's script`);
      return url;
    },
  });

  // Loads the program's script (WebAssembly embedded, so the page also works from a file) once
  // and caches the promise, so later runs work offline. A failed load is not cached: Try again
  // retries it.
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

  // Why the program's script failed to load, in words: over HTTP, a HEAD request asks the server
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

  // Maps a trap to the fault kind that saladorium_fault_trapped takes: 0 invalid memory (stack
  // overflow included), 2 arithmetic, 3 illegal instruction. Engines word traps differently
  // ("divide by zero", "Division by zero"), so the message is matched loosely, ignoring case.
  function faultKindOf(trap) {
    if (/divi(de|sion) by zero|integer overflow|unrepresentable/i.test(trap.message)) return 2;
    if (/unreachable|signature mismatch/i.test(trap.message)) return 3;
    return 0;
  }

  // Whether `error` is the program's processor fault: a WebAssembly trap, or the stack check's
  // abort on a stack overflow. Any other error is the page's own.
  function isProcessorFault(error) {
    if (!(error instanceof WebAssembly.RuntimeError)) return false;
    return !/^Aborted\(/.test(error.message) || /stack overflow/i.test(error.message);
  }

  // The current run, and the step its replay opens at.
  let run = null;
  let replayOpensAt = 0;

  // Set when the visitor scrolls after their last answer; the page then stops bringing the
  // answer field into view.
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

  // Appends `text` to the conversation as output or, for `kind` 'echo', as an answer echoed
  // where it was typed; the answer field stays after it (settle, once per burst).
  function show(current, text, kind) {
    if (current.over || text === '') return;
    if (!current.settling) {
      // Follow the output only if the box showed the conversation's end before it.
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

  // After a burst of output: labels the answer field with the question, scrolls the box to its
  // end, and centres the field if it is off screen and the visitor has not scrolled away. Runs
  // once per burst, not per write, since it forces a layout.
  function settle(current) {
    current.settling = false;
    if (current.over) return;
    notice.hidden = true;
    field.setAttribute('aria-label', questionIn(current.written) || 'Your answer');
    if (current.follow) screen.scrollTop = screen.scrollHeight;
    if (!scrolledAway && !onScreen(field)) field.scrollIntoView({ block: 'center' });
  }

  // Shows or hides the answer field and its buttons.
  function offerAnswers(offered) {
    for (const control of [field, $('end-input'), $('stop')]) control.disabled = !offered;
    $('controls').hidden = !offered;
  }

  // Ends `current` once, with `ending` in words: hides the answer field and its buttons, and
  // shows Run again, the ring (if there is a replay) and the transcript, which ends with `ending`.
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
    if (player.replay === null && current.fromForm) {
      $('no-replay').textContent = `No replay of this run, as it made no salad: ${ending}`;
      $('no-replay').hidden = false;
    }
    document.body.dataset.status = status === undefined ? 'page-error' : String(status);
    // A run from the count form keeps the focus in the ring's section, where the visitor is.
    if (!current.fromForm) $('again').focus();
    tellExercise('ended');
  }

  // Stops the run as Ctrl-C stops a console program: the instance, left waiting for input, is
  // dropped.
  function stop(current) {
    if (current.over) return;
    show(current, '^C\n', 'echo');
    finish(current, endInWords(130), 130);
  }

  // Sends the field's text with `ending` (a line end, or '' for Ctrl-D); Ctrl-D on an empty
  // field sends end of input. The page follows the conversation again.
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

  // Pasted lines are sent one by one, as a console takes a paste; the rest stays in the field.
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

  const places = new Map();  // each fruit's drawing, by name
  const ringOrder = [];  // the fruits' names in ring order, as the program listed them
  // Units between rows: the drawing's own, more while a learner picks on a touch screen.
  const drawnRowHeight = 28;
  let rowHeight = drawnRowHeight;
  const drawingWidth = 360;
  const top = 44;

  /**
   * The replay offered and where it stands: the step drawn (0: the full ring), and whether it
   * plays or fills the screen.
   * @type {{ replay: Replay | null, step: number, playing: boolean,
   *          presenting: boolean }}
   */
  const player = { replay: null, step: 0, playing: false, presenting: false };

  // An SVG element `name` with `attributes`, holding `text` if it is given.
  function svgElement(name, attributes, text) {
    const made = document.createElementNS('http://www.w3.org/2000/svg', name);
    for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  // Where fruit `i` of a ring of `ringSize` stands: the ring is a loop, clockwise from the top,
  // down its right side and up its left side.
  function placeOf(i, ringSize) {
    const right = Math.ceil(ringSize / 2);
    const onRight = i < right;
    const row = onRight ? i : ringSize - 1 - i + (right - (ringSize - right)) / 2;
    return { x: onRight ? 205 : 155, y: top + rowHeight * row, onRight };
  }

  // The drawing of fruit `name`, the `i`th of a ring of `ringSize`: a dot on the track (in it
  // the count's number, the pointer's ring round it), its name outward and upright, with its
  // turn once taken; "last" inward beside the last fruit. A taken fruit's dot stands off the
  // track, inward.
  function fruitPlace(name, i, ringSize) {
    const { x, y, onRight } = placeOf(i, ringSize);
    const place = svgElement('g', { class: `fruit ${onRight ? 'right' : 'left'}`,
                                    'data-name': name });
    const body = svgElement('g', { class: 'body' });
    body.append(svgElement('circle', { class: 'pointer', cx: x, cy: y, r: 17 }),
                svgElement('circle', { class: 'dot', cx: x, cy: y, r: 13 }),
                svgElement('rect', {
                  class: 'diamond', x: x - 11, y: y - 11, width: 22, height: 22,
                  transform: `rotate(45 ${x} ${y})`,
                }),
                svgElement('text', { class: 'turn', x, y }));
    const label = svgElement('text', {
      class: 'name', x: onRight ? x + 17 : x - 17, y, 'text-anchor': onRight ? 'start' : 'end',
    }, name);
    label.append(svgElement('tspan', { class: 'turn-of' }));
    place.append(body, svgElement('text', {
      class: 'mark', x: onRight ? x - 18 : x + 18, y, 'text-anchor': onRight ? 'end' : 'start',
    }), label);
    return place;
  }

  // The track through the fruits still in the ring, `names` in ring order: straight along a
  // side, round the bottom from the right side to the left and round the top back.
  function trackThrough(names) {
    const points = names.map((name) => placeOf(ringOrder.indexOf(name), ringOrder.length));
    if (points.length === 0) return '';
    const [first] = points;
    if (points.length === 1) {
      return `M${first.x},${first.y} m0,-17 a17,17 0 1 1 0,34 a17,17 0 1 1 0,-34`;
    }
    const way = (p) => (p.onRight ? 1 : -1);  // down the right side, up the left
    const turn = (a, b) => `C${a.x},${a.y + 40 * way(a)} ${b.x},${b.y - 40 * way(b)} ${b.x},${b.y}`;
    let d = `M${first.x},${first.y}`;
    points.forEach((a, i) => {
      const b = points[(i + 1) % points.length];
      if (a.onRight === b.onRight && (b.y - a.y) * way(a) > 0) {
        d += ` L${b.x},${b.y}`;
      } else if (a.onRight === b.onRight) {
        // Round the ring back to the same side: through the other side, half way.
        const other = { x: a.onRight ? 155 : 205, y: (a.y + b.y) / 2, onRight: !a.onRight };
        d += ` ${turn(a, other)} ${turn(other, b)}`;
      } else {
        d += ` ${turn(a, b)}`;
      }
    });
    return `${d} Z`;
  }

  // Lays the ring out with `rows` units between its rows: its fruits drawn afresh in their
  // new places, the drawing as tall as they need, its lap counter under them.
  function layOut(rows) {
    if (rows === rowHeight) return;
    rowHeight = rows;
    const size = ringOrder.length;
    ringOrder.forEach((name, i) => {
      places.get(name).replaceChildren(...fruitPlace(name, i, size).childNodes);
    });
    const bottom = placeOf(Math.ceil(size / 2) - 1, size).y;
    $('ring-drawing').setAttribute('viewBox', `0 0 ${drawingWidth} ${bottom + 64}`);
    $('ring-drawing').querySelectorAll('.direction')[1].setAttribute('d',
      `M185,${bottom + 24} L175,${bottom + 30} L185,${bottom + 36}`);
    $('laps').setAttribute('y', String(bottom + 54));
  }

  // Clears the ring and returns a reader that redraws it from the output: the listed fruits in
  // ring order, then, once the salad is announced, the replay of the removal.
  function createRing() {
    const drawing = $('ring-fruits');
    const fruits = [];
    const added = [];
    places.clear();
    ringOrder.length = 0;
    drawing.replaceChildren();
    return createRingReader({
      fruit: (name) => fruits.push(name),
      listed: () => {
        ringOrder.push(...fruits);
        fruits.forEach((name, i) => {
          places.set(name, drawing.appendChild(fruitPlace(name, i, fruits.length)));
        });
        $('track').setAttribute('d', trackThrough(fruits));
      },
      added: (name, last) => {
        added.push(name);
        if (last) offerReplay(replayOf(fruits, added), replayOpensAt);
      },
    });
  }

  // ---- The replay ----

  // Owns every timer a transition schedules: each transition cancels them all first, so no walk
  // outlives its step.
  const scheduled = new Set();
  function later(callback, ms) {
    const timer = setTimeout(() => {
      scheduled.delete(timer);
      callback();
    }, ms);
    scheduled.add(timer);
  }
  function cancelScheduled() {
    for (const timer of scheduled) clearTimeout(timer);
    scheduled.clear();
  }

  // Milliseconds per step while playing, by speed. A walk takes at most 60 % of that, and at
  // most an eighth per fruit, so each speed keeps its own pace at any count.
  const paces = { slow: 4000, normal: 2000, fast: 800 };
  const pace = () => paces[$('speed').value] ?? paces.normal;
  const reducedMotion = window.matchMedia('(prefers-reduced-motion: reduce)');
  const stepTold = $('step-told');
  const stepSaid = $('step-said');
  const ringName = 'The ring of the program\'s fruits, drawn clockwise from the top in the ' +
    'order of its list.';
  const replayButtons = ['restart', 'back', 'step', 'play', 'end'];

  // Whether a replay button may be pressed now. Unavailable buttons keep the focus
  // (aria-disabled, not disabled), so the arrow keys go on working from them.
  const enabled = (id) => $(id).getAttribute('aria-disabled') !== 'true';
  function enable(id, on) {
    if (on) $(id).removeAttribute('aria-disabled');
    else $(id).setAttribute('aria-disabled', 'true');
  }

  // Notifies exercise-page.js by events on the document: the page's hooks, a replay offered or
  // cleared, a run's end.
  const tellExercise = (type, detail) =>
    document.dispatchEvent(new CustomEvent(`saladorium-${type}`, { detail }));

  // Empties the replay: nothing scheduled, no steps. The count form stays when `keepForm`.
  function clearReplay({ keepForm = false } = {}) {
    tellExercise('cleared');
    cancelScheduled();
    stopPlaying();
    player.replay = null;
    player.step = 0;
    for (const part of ['replay', 'facts', 'no-replay']) $(part).hidden = true;
    if (!keepForm) $('another').hidden = true;
    $('order').replaceChildren();
    $('order-empty').hidden = false;
    $('laps').textContent = '';
    $('link-told').textContent = '';
    $('ring-drawing').setAttribute('aria-label', ringName);
  }

  // Offers `replay` from step `at` (the full ring unless a link asked for another); nothing
  // if the output fixed no replay.
  function offerReplay(replay, at = 0) {
    if (replay === null) return;
    player.replay = replay;
    $('fact-first').textContent = replay.first;
    $('fact-count').textContent = `${replay.count}, as the program read it`;
    $('another-first').textContent = replay.first;
    anotherFirst = replay.first;
    $('go-to').max = String(replay.steps.length);
    for (const part of ['facts', 'replay', 'another']) $(part).hidden = false;
    goTo(Math.min(at, replay.steps.length), { say: false });
    tellExercise('replay', { listed: ringOrder.slice(), replay, places });
  }

  // Sets the text of `selector` inside `place`.
  const setText = (place, selector, text) => {
    place.querySelector(selector).textContent = text;
  };

  // Draws the ring after step `n` (0: the full ring): the fruits taken off the track, with their
  // turns as "#2" beside their names; the track joining the fruits still in the ring; and,
  // unless `walk` is false, step n's walk with its numbers, the chosen fruit keeping the
  // count's last number and the pointer.
  function drawRing(n, { walk = true } = {}) {
    const { steps } = player.replay;
    const turns = new Map(steps.slice(0, n).map((step, i) => [step.chosen, i + 1]));
    for (const [name, place] of places) {
      const turn = turns.get(name);
      place.classList.remove('counted', 'at', 'chosen', 'last');
      place.classList.toggle('taken', turn !== undefined);
      setText(place, '.turn', '');
      setText(place, '.mark', '');
      const turnText = turn === undefined ? '' : `\u2009#${turn}`;
      if (place.querySelector('.turn-of').textContent !== turnText) {
        setText(place, '.turn-of', turnText);
        fitName(place);
      }
    }
    $('track').setAttribute('d', trackThrough(ringOrder.filter((name) => !turns.has(name))));
    const current = n > 0 && walk ? steps[n - 1] : null;
    showLaps(current);
    for (const { name, number } of current?.counted ?? []) markCounted(name, number);
    if (current !== null) {
      const place = places.get(current.chosen);
      place.classList.remove('counted');
      place.classList.add('chosen', 'at');
      if (current.last) {
        place.classList.add('last');
        setText(place, '.mark', 'last');
      }
    }
    $('order').replaceChildren(...steps.slice(0, n).map((step, i) => {
      const item = document.createElement('li');
      item.textContent = `#${i + 1} ${step.chosen}${step.last ? ' (the last)' : ''}`;
      return item;
    }));
    $('order-empty').hidden = n > 0;
  }

  // Keeps the name of `place` (with its turn) inside the drawing, however wide the visitor's
  // text spacing sets it: a name too long for the room beside its dot is drawn narrower.
  function fitName(place) {
    const label = place.querySelector('.name');
    label.removeAttribute('textLength');
    const x = Number(label.getAttribute('x'));
    const room = (place.classList.contains('right') ? drawingWidth - x : x) - 2;
    if (label.getComputedTextLength() > room) {
      label.setAttribute('textLength', String(room));
      label.setAttribute('lengthAdjust', 'spacingAndGlyphs');
    }
  }

  // The lap counter under the ring: the whole rounds that `step` goes at once, as arithmetic.
  function showLaps(step) {
    $('laps').textContent = step === null || step.rounds === 0 ? '' :
      `${step.rounds} ${step.rounds === 1 ? 'lap' : 'laps'}: ${step.rounds} × ${step.size} = ` +
      `${step.rounds * step.size}`;
  }

  // Marks `name` as counted with `number` in its dot, the pointer on it. A number of three
  // digits is set narrower, to fit the dot.
  function markCounted(name, number) {
    for (const place of places.values()) place.classList.remove('at');
    const place = places.get(name);
    place.classList.add('counted', 'at');
    const text = place.querySelector('.turn');
    text.textContent = String(number);
    if (number >= 100) text.setAttribute('textLength', '21');
    else text.removeAttribute('textLength');
  }

  // The words of step `n` and the controls' states: how many fruits are left, the step in a
  // sentence (the whole walk behind a disclosure when the sentence shortens it), and the ring's
  // name, which names the last fruit only once the replay has reached it.
  function drawWords(n) {
    const { steps } = player.replay;
    const current = n > 0 ? steps[n - 1] : null;
    const size = ringOrder.length;
    $('fruits-left').textContent = current === null ?
      `The full ring: ${size} fruits, before step 1 of ${steps.length}.` :
      `Step ${n} of ${steps.length}: ${fruitsLeft(current.left)}.`;
    stepTold.textContent = current === null ? fullRingSentence(size) : current.sentence;
    $('walk').hidden = current?.walkInFull == null;
    $('walk-in-full').textContent = current?.walkInFull ?? '';
    const last = steps[steps.length - 1].chosen;
    $('ring-drawing').setAttribute('aria-label', n === steps.length ?
      `${ringName} The last fruit was ${last}.` : ringName);
    for (const id of ['restart', 'back']) enable(id, n > 0);
    for (const id of ['step', 'end']) enable(id, n < steps.length);
    const slider = $('go-to');
    slider.value = String(n);
    slider.setAttribute('aria-valuetext', current === null ? 'the full ring' :
      `step ${n} of ${steps.length}`);
  }

  /**
   * Goes to step `n` as one transition: cancels whatever the last one scheduled and stands on
   * step n at once, though its walk may still be drawn. With `walk`, when motion is welcome and
   * the move is one step forward, the count walks fruit by fruit at the speed's pace. `say` is
   * what a screen reader hears: the sentence (true), a short cue ('cue'), or nothing.
   * @param {number} n
   * @param {{ walk?: boolean, say?: boolean | 'cue' }} [options]
   */
  function goTo(n, { walk = false, say = true } = {}) {
    cancelScheduled();
    const from = player.step;
    player.step = n;
    drawWords(n);
    const step = n > 0 ? player.replay.steps[n - 1] : null;
    if (say === 'cue') stepSaid.textContent = step?.cue ?? '';
    else if (say) stepSaid.textContent = stepTold.textContent;
    if (!walk || n !== from + 1 || reducedMotion.matches || step.counted.length === 0) {
      drawRing(n);
      return;
    }
    drawRing(n - 1, { walk: false });
    showLaps(step);
    const each = Math.min(pace() / 8, (pace() * 0.6) / step.counted.length);
    step.counted.forEach(({ name, number }, i) => later(() => markCounted(name, number), each * i));
    later(() => drawRing(n), each * step.counted.length);
  }

  // Play: a step at each beat of the speed chosen, from the step after this one (from the full
  // ring when at the end), each said as a short cue; the replay stops by itself at its end.
  function setPlaying(on) {
    player.playing = on;
    $('play').textContent = on ? 'Pause' : 'Play';
  }
  function stopPlaying() {
    if (player.playing) setPlaying(false);
  }
  function playNext() {
    if (player.step === player.replay.steps.length) {
      setPlaying(false);
      stepSaid.textContent = stepTold.textContent;
      return;
    }
    goTo(player.step + 1, { walk: true, say: 'cue' });
    later(playNext, pace());
  }

  // The replay's controls: each press (and each repeat of a held key) is one transition.
  const moves = {
    restart: () => 0,
    back: () => player.step - 1,
    step: () => player.step + 1,
    end: () => player.replay.steps.length,
  };
  for (const [id, target] of Object.entries(moves)) {
    $(id).addEventListener('click', () => {
      if (player.replay === null || !enabled(id)) return;
      stopPlaying();
      goTo(target(), { walk: id === 'step' });
    });
  }
  $('play').addEventListener('click', () => {
    if (player.replay === null) return;
    if (player.playing) {
      stopPlaying();
      goTo(player.step);
      return;
    }
    if (player.step === player.replay.steps.length) goTo(0, { say: false });
    setPlaying(true);
    playNext();
  });
  // On a new speed, the walk under way is drawn finished, and Play goes on at the new pace.
  $('speed').addEventListener('change', () => {
    if (player.replay === null) return;
    goTo(player.step, { say: false });
    if (player.playing) later(playNext, pace());
  });
  $('go-to').addEventListener('input', () => {
    if (player.replay === null) return;
    stopPlaying();
    goTo(Number($('go-to').value));
  });
  const keyMoves = { ArrowLeft: 'back', ArrowRight: 'step', Home: 'restart', End: 'end' };
  for (const id of replayButtons) {
    $(id).addEventListener('keydown', (event) => {
      const move = keyMoves[event.key];
      if (move === undefined || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      $(move).click();
    });
  }

  // The presentation view: the ring and its controls fill the screen, labels scaled with it;
  // Escape (or the same button) returns.
  function present(on) {
    player.presenting = on;
    $('stage').classList.toggle('presenting', on);
    $('present').textContent = on ? 'Leave presentation' : 'Present';
  }
  $('present').addEventListener('click', () => present(!player.presenting));
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && player.presenting) present(false);
  });

  $('watch').addEventListener('click', () => {
    $('ring').scrollIntoView({ block: 'start' });
    $('play').focus({ preventScroll: true });
  });

  // Copy link: the address of this run at this step, in the address bar and on the clipboard.
  $('copy-link').addEventListener('click', async () => {
    if (player.replay === null) return;
    const { first, count } = player.replay;
    const link = `${location.href.split('#')[0]}#${hashOf(first, String(count), player.step)}`;
    history.replaceState(null, '', link);
    const told = $('link-told');
    try {
      await navigator.clipboard.writeText(link);
      told.textContent = `Link copied: ${link}`;
    } catch {
      told.textContent = `The browser did not let the page copy; the link is in the address ` +
        `bar: ${link}`;
    }
  });

  // Reruns the program with the last replay's first fruit and the typed count, sent as ordinary
  // answers. The form, its count and the focus stay.
  let anotherFirst = null;
  $('another').addEventListener('submit', (event) => {
    event.preventDefault();
    const first = player.replay?.first ?? anotherFirst;
    if (first === null) return;
    const count = $('another-count').value;
    // A blank count would leave the program waiting for one, so nothing is sent.
    if (count.trim() === '') {
      $('no-replay').textContent = 'Type a count first: nothing was sent to the program.';
      $('no-replay').hidden = false;
      return;
    }
    start([first, count], { fromForm: true });
  });

  // ---- Runs ----

  // Reports a failed load and offers Try again; does nothing if the run already ended (stopped
  // while loading).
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

  // Ends `current` after `error` escaped the program: a processor fault goes to the program's
  // fault handler on a fresh stack; any other error is reported as the page's own.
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

  // Resets the page for a fresh run and returns the run's record. A run from the count form
  // leaves the form and the focus where they are.
  function freshRun({ fromForm = false } = {}) {
    for (const part of ['ended', 'failed']) $(part).hidden = true;
    $('status').textContent = '';
    delete document.body.dataset.status;
    log.replaceChildren();
    notice.hidden = false;
    offerAnswers(true);
    field.value = '';
    field.setAttribute('aria-label', 'Your answer');
    clearReplay({ keepForm: fromForm });
    const current = {
      over: false, written: '', output: '', settling: false, follow: true, ring: createRing(),
      answers: null, fromForm,
    };
    current.answers = createAnswers((text) => show(current, text, 'echo'));
    scrolledAway = false;
    if (!fromForm) field.focus({ preventScroll: true });
    return current;
  }

  // Starts a fresh run, queueing `answers` ahead if given: loads the program if needed, creates
  // an instance that reads the run's answers and writes to its conversation, and runs its main
  // to the end. `fromForm`: started from the count form; `openAt`: the step the replay opens at.
  async function start(answers = [], { fromForm = false, openAt = 0 } = {}) {
    const current = freshRun({ fromForm });
    run = current;
    replayOpensAt = openAt;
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

  // Starts the run a link (`#apple/3/10`) asks for: its answers sent as if typed, the replay
  // opened at its step, and a note above the conversation saying what the page did with the
  // link. Returns whether the hash was a run link.
  function startFromLink() {
    const link = linkOf(location.hash);
    const note = $('link-note');
    note.hidden = link === null;
    if (link === null) return false;
    note.textContent = link.told;
    start(link.answers, { openAt: link.step });
    return true;
  }
  window.addEventListener('hashchange', () => {
    startFromLink();
  });

  $('again').addEventListener('click', () => start());
  $('retry').addEventListener('click', () => start());
  tellExercise('page', {
    start, loadProgram,
    // The ring drawn at step `n` of the replay offered, its walk shown when `walk`.
    goTo: (n, walk) => goTo(n, { walk, say: false }),
    stop: () => {
      cancelScheduled();
      stopPlaying();
    },
    reopen: () => offerReplay(player.replay),
    // The ring laid out for picks by touch (`touch`: each fruit's row a target 44 CSS pixels
    // high) or as the replay draws it; the units between its rows.
    layOut: (touch) => {
      $('stage').classList.toggle('tall', touch);
      const wide = $('ring-drawing').getBoundingClientRect().width;
      layOut(touch ? Math.max(drawnRowHeight, Math.ceil((44 * drawingWidth) / wide)) :
        drawnRowHeight);
      return rowHeight;
    },
  });
  if (!startFromLink()) start();
})();

// @ts-check
// The ring's drawing, and its only writer. The ring is a loop, clockwise from the top, down its
// right side and up its left side, each fruit a dot on the track with its name beside it. The
// replay and the exercise describe what is marked (taken fruits and their turns, the count's
// numbers, the pointer, the chosen fruit, the lap counter, and while a learner picks, each
// fruit as a button with its label and its target) and the drawing renders that description
// whole. It schedules nothing: a walk is a sequence of descriptions that its caller times.

import { $, svgElement } from './dom.js';
import { lapsInWords } from './words.js';

/**
 * What the drawing shows. `taken` maps each fruit in the salad to its turn; `counted` are the
 * count's numbers, `at` the fruit the pointer is on, `chosen` the fruit the count stops on
 * (`last` when it is the last fruit); `laps` the whole rounds said at once.
 * @typedef {object} RingMarks
 * @property {Map<string, number>} taken
 * @property {{ name: string, number: number }[]} counted
 * @property {string | null} at
 * @property {string | null} chosen
 * @property {boolean} last
 * @property {{ rounds: number, size: number, count: number } | null} laps
 * @property {string} label the drawing's accessible name
 * @property {Picking | null} picking
 */
/**
 * The ring as buttons for a learner's picks: each fruit's name for a screen reader, the fruits
 * shown by Show me, the wrong pick crossed, the fruit Tab reaches, and whether the rows are
 * grown for a finger.
 * @typedef {{ labels: Map<string, string>, shown: string[], wrong: string | null,
 *             focused: string, tall: boolean }} Picking
 */

// Units between rows: the drawing's own, more while a learner picks on a touch screen.
const drawnRowHeight = 28;
const drawingWidth = 360;
const top = 44;

/** @type {Map<string, SVGGElement>} each fruit's drawing, by name */
const places = new Map();
/** @type {string[]} the fruits' names in ring order, as the program listed them */
const ringOrder = [];
let rowHeight = drawnRowHeight;
const drawing = () => $('ring-drawing');
export const ringName = 'The ring of the program\'s fruits, drawn clockwise from the top in the ' +
  'order of its list.';

/**
 * Where fruit `i` of a ring of `ringSize` stands.
 * @param {number} i
 * @param {number} ringSize
 */
function placeOf(i, ringSize) {
  const right = Math.ceil(ringSize / 2);
  const onRight = i < right;
  const row = onRight ? i : ringSize - 1 - i + (right - (ringSize - right)) / 2;
  return { x: onRight ? 205 : 155, y: top + rowHeight * row, onRight };
}

/**
 * The drawing of fruit `name`, the `i`th of a ring of `ringSize`: a dot on the track (in it the
 * count's number, the pointer's ring round it), its name outward and upright, with its turn
 * once taken; "last" inward beside the last fruit; and the target of a pick, as high as a row.
 * @param {string} name
 * @param {number} i
 * @param {number} ringSize
 */
function fruitPlace(name, i, ringSize) {
  const { x, y, onRight } = placeOf(i, ringSize);
  const place = /** @type {SVGGElement} */ (svgElement('g', {
    class: `fruit ${onRight ? 'right' : 'left'}`, 'data-name': name,
  }));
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
  // "last" follows the name outward, clear of the other column's dots.
  label.append(svgElement('tspan', { class: 'turn-of' }), svgElement('tspan', { class: 'mark' }));
  const hit = svgElement('rect', {
    class: 'hit', x: onRight ? x - 16 : x - 134, y: y - rowHeight / 2, width: 150,
    height: rowHeight,
  });
  place.append(hit, body, svgElement('text', {
    class: 'cross', x: onRight ? x - 18 : x + 18, y, 'text-anchor': onRight ? 'end' : 'start',
  }), label);
  return place;
}

/**
 * The track through the fruits still in the ring, `names` in ring order: straight along a
 * side, round the bottom from the right side to the left and round the top back.
 * @param {string[]} names
 */
function trackThrough(names) {
  const points = names.map((name) => placeOf(ringOrder.indexOf(name), ringOrder.length));
  if (points.length === 0) return '';
  const [first] = points;
  if (points.length === 1) {
    return `M${first.x},${first.y} m0,-17 a17,17 0 1 1 0,34 a17,17 0 1 1 0,-34`;
  }
  /** @param {{ onRight: boolean }} p */
  const way = (p) => (p.onRight ? 1 : -1);  // down the right side, up the left
  /** @typedef {{ x: number, y: number, onRight: boolean }} Point */
  /** @type {(a: Point, b: Point, reach?: number) => string} */
  const turn = (a, b, reach = 40) =>
    `C${a.x},${a.y + reach * way(a)} ${b.x},${b.y - reach * way(b)} ${b.x},${b.y}`;
  const inRing = new Set(names);
  const taken = ringOrder.filter((name) => !inRing.has(name))
    .map((name) => placeOf(ringOrder.indexOf(name), ringOrder.length));
  let d = `M${first.x},${first.y}`;
  // Between sides, the track keeps to its column up to the height where it turns, and round
  // the ring back to the same side it loops in the gap between the columns: never across the
  // dots of taken fruits, which stand off the track inward.
  points.forEach((a, i) => {
    const b = points[(i + 1) % points.length];
    if (a.onRight === b.onRight && (b.y - a.y) * way(a) > 0) {
      d += ` L${b.x},${b.y}`;
    } else if (a.onRight === b.onRight) {
      // A narrow loop in the gap between the columns, clear of both.
      const x = a.onRight ? 185 : 175;
      d += ` ${turn(a, { x, y: a.y, onRight: !a.onRight }, 0)} L${x},${b.y} ` +
        `${turn({ x, y: b.y, onRight: !a.onRight }, b, 0)}`;
    } else {
      // Round the ring's end in a wide curve, or straight across, between the rows, where
      // taken fruits stand beyond.
      const y = a.onRight ? Math.max(a.y, b.y) : Math.min(a.y, b.y);
      const beyond = taken.some((p) => (p.y - y) * way(a) > 0);
      d += ` L${a.x},${y} ${turn({ ...a, y }, { ...b, y }, beyond ? 0 : 40)} L${b.x},${b.y}`;
    }
  });
  return `${d} Z`;
}

// Lays the ring out with `rows` units between its rows: its fruits drawn afresh in their new
// places, the drawing as tall as they need, its lap counter under them.
/** @param {number} rows */
function layOut(rows) {
  if (rows === rowHeight) return;
  rowHeight = rows;
  const size = ringOrder.length;
  ringOrder.forEach((name, i) => {
    places.get(name)?.replaceChildren(...fruitPlace(name, i, size).childNodes);
  });
  const bottom = placeOf(Math.ceil(size / 2) - 1, size).y;
  drawing().setAttribute('viewBox', `0 0 ${drawingWidth} ${bottom + 64}`);
  drawing().querySelectorAll('.direction')[1].setAttribute('d',
    `M185,${bottom + 24} L175,${bottom + 30} L185,${bottom + 36}`);
  $('laps').setAttribute('y', String(bottom + 54));
}

// Draws the ring of `names`, in ring order, as the program listed them; with no names, clears
// it.
/** @param {string[]} names */
export function drawRing(names) {
  const fruits = $('ring-fruits');
  places.clear();
  ringOrder.length = 0;
  fruits.replaceChildren();
  ringOrder.push(...names);
  names.forEach((name, i) => {
    places.set(name, fruits.appendChild(fruitPlace(name, i, names.length)));
  });
  $('track').setAttribute('d', trackThrough(names));
  $('laps').textContent = '';
  $('ring-fruits').classList.remove('picking');
  drawing().setAttribute('role', 'img');
  drawing().setAttribute('aria-label', ringName);
}

/**
 * The ring's rows for picks by touch (`tall`: each fruit's row a target 44 CSS pixels high) or
 * as drawn.
 * @param {boolean} tall
 */
function layOutFor(tall) {
  $('stage').classList.toggle('tall', tall);
  if (!tall) {
    layOut(drawnRowHeight);
    return;
  }
  const wide = drawing().getBoundingClientRect().width;
  layOut(tall ? Math.max(drawnRowHeight, Math.ceil((44 * drawingWidth) / wide)) :
    drawnRowHeight);
}

/**
 * Sets the text of `selector` inside `place`.
 * @param {Element} place
 * @param {string} selector
 * @param {string} text
 */
function setText(place, selector, text) {
  const found = place.querySelector(selector);
  if (found !== null && found.textContent !== text) found.textContent = text;
}

// Keeps the name of `place` (with its turn and "last") inside the drawing, however wide the visitor's
// text spacing sets it: a name too long for the room beside its dot is drawn narrower.
/** @param {Element} place */
function fitName(place) {
  const label = /** @type {SVGTextElement} */ (place.querySelector('.name'));
  label.removeAttribute('textLength');
  const x = Number(label.getAttribute('x'));
  const room = (place.classList.contains('right') ? drawingWidth - x : x) - 2;
  if (label.getComputedTextLength() > room) {
    label.setAttribute('textLength', String(room));
    label.setAttribute('lengthAdjust', 'spacingAndGlyphs');
  }
}

/**
 * Draws one fruit's marks: taken with its turn, its count number (a number of three digits set
 * narrower, to fit the dot), the pointer, chosen, last.
 * @param {string} name
 * @param {SVGGElement} place
 * @param {RingMarks} marks
 * @param {Map<string, number>} numbers
 */
function markFruit(name, place, marks, numbers) {
  const turn = marks.taken.get(name);
  const number = numbers.get(name);
  const chosen = name === marks.chosen;
  place.classList.toggle('taken', turn !== undefined);
  place.classList.toggle('counted', number !== undefined && !chosen);
  place.classList.toggle('at', name === marks.at);
  place.classList.toggle('chosen', chosen);
  place.classList.toggle('last', chosen && marks.last);
  const text = /** @type {Element} */ (place.querySelector('.turn'));
  setText(place, '.turn', number === undefined ? '' : String(number));
  // Three digits are drawn narrower, within the inner edge of the chosen fruit's thick ring
  // (18 units across), their height kept.
  if (number !== undefined && number >= 100) {
    text.setAttribute('textLength', '17');
    text.setAttribute('lengthAdjust', 'spacingAndGlyphs');
  } else {
    text.removeAttribute('textLength');
  }
  const wrong = marks.picking?.wrong === name;
  setText(place, '.cross', wrong ? '✗' : '');
  const turnText = turn === undefined ? '' : `\u2009#${turn}`;
  const lastText = chosen && marks.last ? ' last' : '';
  if (place.querySelector('.turn-of')?.textContent !== turnText ||
      place.querySelector('.mark')?.textContent !== lastText) {
    setText(place, '.turn-of', turnText);
    setText(place, '.mark', lastText);
    fitName(place);
  }
}

/**
 * Makes `place` a button for a pick, or with no `picking` a drawing again.
 * @param {string} name
 * @param {SVGGElement} place
 * @param {Picking | null} picking
 */
function markPicking(name, place, picking) {
  place.classList.toggle('shown', picking?.shown.includes(name) ?? false);
  place.classList.toggle('wrong', picking?.wrong === name);
  if (picking === null) {
    for (const attribute of ['role', 'tabindex', 'aria-label']) place.removeAttribute(attribute);
    return;
  }
  place.setAttribute('role', 'button');
  place.setAttribute('tabindex', name === picking.focused ? '0' : '-1');
  place.setAttribute('aria-label', picking.labels.get(name) ?? name);
}

/**
 * The lap counter under the ring: the laps worded as everywhere else on the page ("38 laps
 * (38 × 26 = 988), then 999 − 988 = 11 more"), drawn narrower where it is wider than the
 * drawing.
 * @param {RingMarks['laps']} laps
 */
function showLaps(laps) {
  const said = laps === null || laps.rounds === 0 ? '' :
    lapsInWords(laps.count, laps.size, laps.rounds);
  const counter = /** @type {SVGTextElement} */ (/** @type {unknown} */ ($('laps')));
  if (counter.textContent === said) return;
  counter.textContent = said;
  counter.removeAttribute('textLength');
  const room = drawingWidth - 8;
  if (said !== '' && counter.getComputedTextLength() > room) {
    counter.setAttribute('textLength', String(room));
    counter.setAttribute('lengthAdjust', 'spacingAndGlyphs');
  }
}

// Renders `marks` whole: every fruit's marks, the track through the fruits still in the ring,
// the lap counter, and the drawing's role and name.
/** @param {RingMarks} marks */
export function render(marks) {
  layOutFor(marks.picking?.tall ?? false);
  const numbers = new Map(marks.counted.map(({ name, number }) => [name, number]));
  for (const [name, place] of places) {
    markFruit(name, place, marks, numbers);
    markPicking(name, place, marks.picking);
  }
  $('track').setAttribute('d', trackThrough(ringOrder.filter((name) => !marks.taken.has(name))));
  showLaps(marks.laps);
  $('ring-fruits').classList.toggle('picking', marks.picking !== null);
  drawing().setAttribute('role', marks.picking === null ? 'img' : 'group');
  drawing().setAttribute('aria-label', marks.label);
}

/**
 * Moves the keyboard's focus to fruit `name`, a button while a learner picks.
 * @param {string} name
 */
export function focusFruit(name) {
  for (const [other, place] of places) place.setAttribute('tabindex', other === name ? '0' : '-1');
  places.get(name)?.focus();
}

/** Takes every fruit out of the Tab order, as at the exercise's end. */
export function unfocusable() {
  for (const place of places.values()) place.setAttribute('tabindex', '-1');
}

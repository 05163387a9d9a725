// @ts-check
// The ring's drawing, and its only writer. The ring is a loop, clockwise from the top, down its
// right side and up its left side, each fruit a dot on the track with its name beside it; while
// a finger picks on a screen too short for that, the loop folds into four columns. The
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
 * shown by Show me, the wrong pick crossed, the fruit Tab reaches, and, for a finger, the
 * room on the screen for the ring (null: the rows as drawn).
 * @typedef {{ labels: Map<string, string>, shown: string[], wrong: string | null,
 *             focused: string, room: Room | null }} Picking
 */
/**
 * The height of the screen in CSS pixels that the ring may take, and the pixels of it that it
 * leaves free where it still fits without them.
 * @typedef {{ height: number, spare: number }} Room
 */
/**
 * How the ring is laid out: in two columns (its two sides) or folded into four, the units
 * between rows, and the top row's height.
 * @typedef {{ columns: 2 | 4, row: number, top: number }} Layout
 */

// Units between rows as drawn; the drawing's width in two columns and folded into four, where
// the columns stand `pitch` apart from the left one's dot at `foldedLeft`, each name between
// its dot and the next column's, with as much room as beside the two columns.
const drawnRowHeight = 28;
const drawingWidth = 360;
const widestDrawn = 368;  // the drawing's widest in CSS pixels in two columns, as style.css has it
const foldedWidth = 729;
const foldedLeft = 30;
const pitch = 184;
// Units above the top row and under the bottom one (the turns, the arrow, the lap counter).
const margins = { 2: { top: 44, bottom: 64 }, 4: { top: 60, bottom: 64 } };
// The smallest scale at which the names are still 12 CSS pixels (they are drawn at 14.5 units),
// and a target's least height in CSS pixels (WCAG 2.5.8) and its most.
const leastScale = 12 / 14.5;
const leastTarget = 24;
const mostTarget = 44;

/** @type {Map<string, SVGGElement>} each fruit's drawing, by name */
const places = new Map();
/** @type {string[]} the fruits' names in ring order, as the program listed them */
const ringOrder = [];
/** @type {Layout} */
let layout = { columns: 2, row: drawnRowHeight, top: margins[2].top };
const drawing = () => $('ring-drawing');
export const ringName = 'The ring of the program\'s fruits, drawn clockwise from the top in the ' +
  'order of its list.';

/**
 * Where fruit `i` of a ring of `ringSize` stands: its dot, its column (0 the first, counted
 * clockwise), whether its name is to the right, and whether its column runs down.
 * @param {number} i
 * @param {number} ringSize
 */
function placeOf(i, ringSize) {
  const per = Math.ceil(ringSize / layout.columns);
  const column = Math.floor(i / per);
  const held = Math.min(per, ringSize - column * per);
  // A column short of fruits is centred on the rows beside it.
  const row = column % 2 === 0 ? i % per : per - 1 - (i % per) - (per - held) / 2;
  const y = layout.top + layout.row * row;
  const down = column % 2 === 0;
  if (layout.columns === 2) return { x: down ? 205 : 155, y, column, onRight: down, down };
  return { x: foldedLeft + (3 - column) * pitch, y, column, onRight: true, down };
}

/** The drawing's width in units for the layout in force. */
const widthNow = () => (layout.columns === 2 ? drawingWidth : foldedWidth);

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
    class: 'hit', x: onRight ? x - 16 : x - 134, y: y - layout.row / 2, width: 150,
    height: layout.row,
  });
  place.append(hit, body, svgElement('text', {
    class: 'cross', x: onRight ? x - 18 : x + 18, y, 'text-anchor': onRight ? 'end' : 'start',
  }), label);
  return place;
}

/** @typedef {{ x: number, y: number, down: boolean }} Point */
/** @param {{ down: boolean }} p */
const way = (p) => (p.down ? 1 : -1);  // down a column, or up it
/**
 * A curve from `a` to `b` leaving and reaching them along their columns, `reach` units out.
 * @type {(a: Point, b: Point, reach?: number) => string}
 */
const turn = (a, b, reach = 40) =>
  `C${a.x},${a.y + reach * way(a)} ${b.x},${b.y - reach * way(b)} ${b.x},${b.y}`;

/**
 * The folded ring's whole loop, through every fruit's place: down and up its columns in turn,
 * round the ends between them, and over the top back to the first. Folded on a short screen,
 * the loop is drawn whole; the fruits taken stand off it as everywhere.
 */
function foldedTrack() {
  const points = ringOrder.map((_, i) => placeOf(i, ringOrder.length));
  let d = `M${points[0].x},${points[0].y}`;
  points.forEach((a, i) => {
    const b = points[(i + 1) % points.length];
    if (a.column === b.column) {
      d += ` L${b.x},${b.y}`;
      return;
    }
    const y = a.down ? Math.max(a.y, b.y) : Math.min(a.y, b.y);
    const far = Math.abs(a.column - b.column) > 1;
    d += ` L${a.x},${y} ${turn({ ...a, y }, { ...b, y }, far ? 64 : 40)} L${b.x},${b.y}`;
  });
  return `${d} Z`;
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
  if (layout.columns === 4) return foldedTrack();
  const inRing = new Set(names);
  const taken = ringOrder.filter((name) => !inRing.has(name))
    .map((name) => placeOf(ringOrder.indexOf(name), ringOrder.length));
  let d = `M${first.x},${first.y}`;
  // Between sides, the track keeps to its column up to the height where it turns, and round
  // the ring back to the same side it loops in the gap between the columns: never across the
  // dots of taken fruits, which stand off the track inward.
  points.forEach((a, i) => {
    const b = points[(i + 1) % points.length];
    if (a.column === b.column && (b.y - a.y) * way(a) > 0) {
      d += ` L${b.x},${b.y}`;
    } else if (a.column === b.column) {
      // A narrow loop in the gap between the columns, clear of both.
      const x = a.onRight ? 185 : 175;
      d += ` ${turn(a, { x, y: a.y, down: !a.down }, 0)} L${x},${b.y} ` +
        `${turn({ x, y: b.y, down: !a.down }, b, 0)}`;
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

// Lays the ring out as `next` says: its fruits drawn afresh in their new places, on the side of
// their names there (their marks are the caller's to draw again), and its frame.
/** @param {Layout} next */
function layOut(next) {
  if (next.columns === layout.columns && next.row === layout.row) return;
  layout = next;
  const size = ringOrder.length;
  ringOrder.forEach((name, i) => {
    const fresh = fruitPlace(name, i, size);
    const place = places.get(name);
    place?.setAttribute('class', fresh.getAttribute('class') ?? '');
    place?.replaceChildren(...fresh.childNodes);
  });
  frame();
}

// Sizes the drawing to the layout in force, as tall and as wide as its fruits need, with its
// arrows on its turns and its lap counter under them.
function frame() {
  const size = ringOrder.length;
  const bottom = placeOf(Math.ceil(size / layout.columns) - 1, size).y;
  const width = widthNow();
  drawing().setAttribute('viewBox', `0 0 ${width} ${bottom + margins[layout.columns].bottom}`);
  // The arrows stand on the curve over the top and on the first turn at the bottom.
  const [over, under] = drawing().querySelectorAll('.direction');
  const first = placeOf(0, size).x;
  const overX = layout.columns === 2 ? 180 : (first + placeOf(size - 1, size).x) / 2;
  const overY = layout.top - (layout.columns === 2 ? 30 : 48);
  const underX = (first + placeOf(Math.ceil(size / layout.columns), size).x) / 2;
  over.setAttribute('d',
    `M${overX - 5},${overY - 6} L${overX + 5},${overY} L${overX - 5},${overY + 6}`);
  under.setAttribute('d',
    `M${underX + 5},${bottom + 24} L${underX - 5},${bottom + 30} L${underX + 5},${bottom + 36}`);
  $('laps').setAttribute('x', String(width / 2));
  $('laps').setAttribute('y', String(bottom + 54));
}

// Draws the ring of `names`, in ring order, as the program listed them; with no names, clears
// it.
/** @param {string[]} names */
export function drawRing(names) {
  const fruits = $('ring-fruits');
  layout = { columns: 2, row: drawnRowHeight, top: margins[2].top };
  $('stage').classList.remove('tall', 'taller');
  drawing().style.removeProperty('--ring-height');
  places.clear();
  ringOrder.length = 0;
  fruits.replaceChildren();
  ringOrder.push(...names);
  names.forEach((name, i) => {
    places.set(name, fruits.appendChild(fruitPlace(name, i, names.length)));
  });
  if (names.length > 0) frame();
  $('track').setAttribute('d', trackThrough(names));
  $('laps').textContent = '';
  $('ring-fruits').classList.remove('picking');
  drawing().setAttribute('role', 'img');
  drawing().setAttribute('aria-label', ringName);
}

/**
 * The layout in `columns` whose rows take the most of `room` CSS pixels of height in `wide`
 * pixels of width, each row a target of 24 to 44 pixels, with its height in pixels (over
 * `room` where even the least rows do not fit); null if the names would not fit the width.
 * @param {2 | 4} columns
 * @param {number} wide
 * @param {number} room
 * @returns {{ layout: Layout, height: number } | null}
 */
function fitted(columns, wide, room) {
  const gaps = Math.ceil(ringOrder.length / columns) - 1;
  const { top, bottom } = margins[columns];
  // Two columns take the width that the page gives the drawing; four the least that fits.
  const widest = Math.min(1, wide / foldedWidth);
  const scale = columns === 2 ? Math.min(wide, widestDrawn) / drawingWidth :
    Math.max(leastScale, Math.min(widest, room / (top + bottom + gaps * drawnRowHeight)));
  if (columns === 4 && scale > widest) return null;
  const least = Math.max(drawnRowHeight, leastTarget / scale);
  const row = Math.min(mostTarget / scale, Math.max(least, (room / scale - top - bottom) / gaps));
  return { layout: { columns, row, top }, height: scale * (top + bottom + gaps * row) };
}

/**
 * Lays the ring out for picks by a finger in `room`: in two columns if they fit, else folded
 * into four, each row as tall a target as fits, leaving the spare pixels free if it can, and
 * marked taller than the screen where neither fits; with no room, as drawn.
 * @param {Room | null} room
 */
function layOutFor(room) {
  $('stage').classList.toggle('tall', room !== null);
  if (room === null) {
    $('stage').classList.remove('taller');
    layOut({ columns: 2, row: drawnRowHeight, top: margins[2].top });
    drawing().style.removeProperty('--ring-height');
    return;
  }
  const wide = $('stage').clientWidth;
  /** @type {(columns: 2 | 4, height: number) => ReturnType<typeof fitted>} */
  const fits = (columns, height) => {
    const fit = fitted(columns, wide, height);
    return fit !== null && fit.height <= height + 0.5 ? fit : null;
  };
  const ample = room.height - room.spare;
  // Where neither fits, two columns of the least targets, and the page scrolls.
  const fit = fits(2, ample) ?? fits(4, ample) ?? fits(2, room.height) ??
    fits(4, room.height) ?? fitted(2, wide, 0);
  if (fit === null) return;
  layOut(fit.layout);
  drawing().style.setProperty('--ring-height', `${fit.height}px`);
  // Taller than the screen, the ring scrolls under the feedback, which stays at the foot.
  $('stage').classList.toggle('taller', fit.height > room.height + 0.5);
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

/**
 * Draws `text` `length` units wide, its glyphs narrowed to fit, or with null at its own width.
 * @param {Element} text
 * @param {number | null} length
 */
function narrowed(text, length) {
  if (length === null) {
    text.removeAttribute('textLength');
    return;
  }
  text.setAttribute('textLength', String(length));
  text.setAttribute('lengthAdjust', 'spacingAndGlyphs');
}

/**
 * The units that the name of `place`, starting at `x`, may take: to the drawing's edge, or,
 * folded, to the marks of the next column on its right.
 * @param {Element} place
 * @param {number} x
 */
function nameRoom(place, x) {
  if (!place.classList.contains('right')) return x - 2;
  const dot = x - 17;
  const inner = layout.columns === 4 && dot < foldedLeft + 3 * pitch;
  return (inner ? dot + pitch - 30 : widthNow()) - x - 2;
}

// Keeps the name of `place` (with its turn and "last") inside the drawing, however wide the visitor's
// text spacing sets it: a name too long for the room beside its dot is drawn narrower.
/** @param {Element} place */
function fitName(place) {
  const label = /** @type {SVGTextElement} */ (place.querySelector('.name'));
  narrowed(label, null);
  const room = nameRoom(place, Number(label.getAttribute('x')));
  if (label.getComputedTextLength() > room) narrowed(label, room);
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
  setText(place, '.turn', number === undefined ? '' : String(number));
  // Three digits are drawn narrower, within the inner edge of the chosen fruit's thick ring
  // (18 units across), their height kept.
  narrowed(/** @type {Element} */ (place.querySelector('.turn')),
           number !== undefined && number >= 100 ? 17 : null);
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
  narrowed(counter, null);
  const room = widthNow() - 8;
  if (said !== '' && counter.getComputedTextLength() > room) narrowed(counter, room);
}

// Renders `marks` whole: every fruit's marks, the track through the fruits still in the ring,
// the lap counter, and the drawing's role and name.
/** @param {RingMarks} marks */
export function render(marks) {
  layOutFor(marks.picking?.room ?? null);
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

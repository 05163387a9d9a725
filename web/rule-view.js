// @ts-check
// The view of a run's working backwards (rule.js): a table of the turns from one fruit left
// upwards, each with the fruits left, where its count began, and a field for the last fruit's
// place, which the learner fills from the bottom of the ring's life up. A cell is taken as soon
// as it is right; a wrong one is told on Enter or on leaving it, once, in the view's polite
// region, and Show me fills it. Once every place is in, the learner names the last fruit. The
// view owns only what it builds inside the container that it is given, schedules nothing, and
// tells its caller which row is chosen so that the ring can draw it (ruleMarks).

import { judgeAsTyped, made } from './dom.js';
import { fruitsLeft } from './replay.js';
import { judgeCell, judgeLast, lastFruitOf, longCountNote, shownCell } from './rule.js';

/** @typedef {import('./rule.js').Row} Row */
/** @typedef {import('./rule.js').Working} Working */
/**
 * What the ring's view draws, in its own shape: the fruits taken with their turns, numbered
 * places, the pointer, the chosen fruit (the last one), no laps and no buttons.
 * @typedef {object} RingMarks
 * @property {Map<string, number>} taken
 * @property {{ name: string, number: number }[]} counted
 * @property {string | null} at
 * @property {string | null} chosen
 * @property {boolean} last
 * @property {null} laps
 * @property {string} label
 * @property {null} picking
 */
/**
 * What the caller hears: a row chosen (its field focused), so that the ring shows it.
 * @typedef {{ onRow?: (row: Row) => void }} RuleHooks
 */

/**
 * What the ring draws for `row`: the fruits taken before its turn with their turns, the places
 * from where its count began up to the last fruit numbered from 0, and the last fruit chosen.
 * @param {Working} working
 * @param {Row} row
 * @returns {RingMarks}
 */
export function ruleMarks(working, row) {
  const taken = new Map([[working.first, 1]]);
  for (const other of working.rows) if (other.turn < row.turn) taken.set(other.taken, other.turn);
  return {
    taken, at: row.from, chosen: working.last, last: true, laps: null, picking: null,
    counted: row.ring.slice(0, row.place + 1).map((name, number) => ({ name, number })),
    label: `The ring with ${fruitsLeft(row.left)}: the count began at ${row.from}, and ` +
      `${working.last} stands at place ${row.place}.`,
  };
}

/**
 * One row of the table: the fruits left, where the count began, the place's field (named
 * `place-N` for N fruits left, closed until the row below is in) and the step once known.
 * @param {Row} row
 */
function rowOf(row) {
  const line = made('tr', { 'data-left': String(row.left) });
  line.append(made('th', { scope: 'row' }, `${row.left}`), made('td', {}, row.from));
  const cell = made('td');
  const label = made('label', { for: `rule-place-${row.left}`, class: 'unseen' },
                     `Place with ${fruitsLeft(row.left)}`);
  const field = made('input', {
    id: `rule-place-${row.left}`, name: `place-${row.left}`, inputmode: 'numeric',
    autocomplete: 'off', size: '4',
  });
  field.disabled = true;
  cell.append(label, field);
  line.append(cell, made('td', { class: 'rule-step' }));
  return { line, field };
}

/**
 * The table's frame for `working`: its caption, its column headings and an empty body.
 * @param {Working} working
 */
function tableOf(working) {
  const table = made('table', { class: 'rule-rows' });
  table.append(made('caption', {}, `Where ${working.last} stood at every turn, counting ` +
    `${working.count}: type each place, from one fruit left upwards.`));
  const head = made('tr');
  for (const title of ['Fruits left', 'Count began at', 'Place', 'The rule']) {
    head.append(made('th', { scope: 'col' }, title));
  }
  table.append(made('thead'), made('tbody'));
  table.tHead?.append(head);
  return table;
}

/**
 * Renders the working of `working` into `container`, replacing what it held, and opens the
 * cell with one fruit left. Returns `focus`, which moves the focus to the field being worked,
 * and `close`, which empties the container; the view keeps nothing outside it.
 * @param {HTMLElement} container
 * @param {Working} working
 * @param {RuleHooks} [hooks]
 * @returns {{ focus: () => void, close: () => void }}
 */
export function renderRule(container, working, hooks = {}) {
  const said = made('p', { class: 'rule-said', role: 'status', 'aria-live': 'polite' });
  const table = tableOf(working);
  const show = made('button', { type: 'button' }, 'Show me');
  const note = longCountNote(working.count, working.rows[working.rows.length - 1].left);
  container.replaceChildren(table, show, said);
  if (note !== null) container.prepend(made('p', { class: 'rule-note' }, note));
  /** @type {View} */
  const view = { container, working, hooks, said, show, lines: working.rows.map(rowOf), at: 0,
    lastField: /** @type {HTMLInputElement | null} */ (null) };
  for (const [i, { line, field }] of view.lines.entries()) {
    table.tBodies[0].append(line);
    wireCell(view, i, field);
  }
  show.addEventListener('click', () => showCell(view));
  openCell(view, 0, false);
  return {
    focus: () => (view.lines[view.at]?.field ?? view.lastField)?.focus(),
    close: () => container.replaceChildren(),
  };
}

/**
 * @typedef {object} View
 * @property {HTMLElement} container
 * @property {Working} working
 * @property {RuleHooks} hooks
 * @property {HTMLElement} said the polite region
 * @property {HTMLButtonElement} show
 * @property {{ line: HTMLTableRowElement, field: HTMLInputElement }[]} lines
 * @property {number} at the row being worked, an index into the working's rows
 * @property {HTMLInputElement | null} lastField the field for the last fruit, once open
 */

/**
 * Says `sentence` once in the view's polite region.
 * @param {View} view
 * @param {string} sentence
 */
const say = (view, sentence) => {
  view.said.textContent = sentence;
};

/**
 * Opens row `i` for typing and tells the caller it is chosen; past the last row, the field for
 * the last fruit opens instead. Moves the focus there when `focus`.
 * @param {View} view
 * @param {number} i
 * @param {boolean} focus
 */
function openCell(view, i, focus) {
  view.at = i;
  if (i === view.lines.length) {
    view.show.hidden = true;
    openLast(view, focus);
    return;
  }
  const { field } = view.lines[i];
  field.disabled = false;
  view.hooks.onRow?.(view.working.rows[i]);
  if (focus) field.focus();
}

/**
 * Judges row `i`'s field as it is typed: a right place is taken at once; a wrong one is told
 * on Enter or on leaving the field, so that a place of two digits is not judged on its first.
 * @param {View} view
 * @param {number} i
 * @param {HTMLInputElement} field
 */
function wireCell(view, i, field) {
  let told = '';  // the value last told wrong: Enter then leaving the field tell it once
  const judge = (/** @type {boolean} */ tell) => {
    if (view.at !== i) return;
    const verdict = judgeCell(view.working.rows[i], field.value);
    if (verdict === null) return;
    if (verdict.kind === 'right') {
      take(view, i, verdict.sentence, false);
    } else if (tell && field.value !== told) {
      told = field.value;
      field.setAttribute('aria-invalid', 'true');
      say(view, verdict.sentence);
    }
  };
  judgeAsTyped(field, judge);
  field.addEventListener('focus', () => view.hooks.onRow?.(view.working.rows[i]));
}

/**
 * Takes row `i` as in: its field closed with the place, its rule shown, `sentence` said, and
 * the next row opened with the focus.
 * @param {View} view
 * @param {number} i
 * @param {string} sentence
 * @param {boolean} shown whether Show me filled it
 */
function take(view, i, sentence, shown) {
  const row = view.working.rows[i];
  const { line, field } = view.lines[i];
  field.value = `${row.place}`;
  field.removeAttribute('aria-invalid');
  field.readOnly = true;
  line.classList.add(shown ? 'shown' : 'right');
  line.querySelector('.rule-step')?.replaceChildren(...stepOf(row));
  say(view, sentence);
  openCell(view, i + 1, true);
}

/**
 * The rule of `row` as the table shows it, in parts that a narrow column breaks between:
 * "(0 + 3)", "mod 5", "= 3".
 * @param {Row} row
 * @returns {(HTMLElement | string)[]}
 */
function stepOf(row) {
  if (row.step === null) return ['the only fruit'];
  const { below, count, left, result } = row.step;
  const parts = [`(${below} + ${count})`, `mod ${left}`, `= ${result}`];
  return parts.flatMap((part, i) => [...(i === 0 ? [] : [' ']), made('span', {}, part)]);
}

/**
 * Show me: fills the row being worked with its place, worked out.
 * @param {View} view
 */
function showCell(view) {
  if (view.at >= view.lines.length) return;
  take(view, view.at, shownCell(view.working.rows[view.at]), true);
}

/**
 * Opens the field for the last fruit's name, judged on Enter or on leaving it.
 * @param {View} view
 * @param {boolean} focus
 */
function openLast(view, focus) {
  const top = view.working.rows[view.working.rows.length - 1];
  const form = made('p', { class: 'rule-last' });
  const label = made('label', { for: 'rule-last-fruit' },
                     `Which fruit is place ${top.place}, counted from ${top.from}? `);
  const field = made('input', { id: 'rule-last-fruit', name: 'last-fruit', autocomplete: 'off' });
  form.append(label, field);
  view.show.before(form);
  view.lastField = field;
  const judge = judgeName(view, field);
  judgeAsTyped(field, (tell) => {
    if (tell) judge();
  });
  if (focus) field.focus();
}

/**
 * The judge of the last fruit's `field`: a wrong name told once; a right one closes the field
 * and says that it is the fruit the program announced last.
 * @param {View} view
 * @param {HTMLInputElement} field
 */
function judgeName(view, field) {
  let told = '';
  return () => {
    const verdict = judgeLast(view.working, field.value);
    if (verdict === null || field.readOnly || field.value === told) return;
    told = field.value;
    if (verdict.kind !== 'right') {
      field.setAttribute('aria-invalid', 'true');
      say(view, verdict.sentence);
      return;
    }
    field.removeAttribute('aria-invalid');
    field.readOnly = true;
    say(view, lastFruitOf(view.working).sentence);
  };
}

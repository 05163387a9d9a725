// @ts-check
// The few DOM helpers that the page's views share: an element by its id, typed by
// globals.d.ts; an HTML or SVG element made from its attributes; and a field judged as it is
// typed.

/** @type {ElementById} */
export const $ = (id) => document.getElementById(id);

/**
 * Gives `element` its `attributes` and, if it is given, `text`; returns it.
 * @template {Element} E
 * @param {E} element
 * @param {Record<string, string | number>} attributes
 * @param {string} [text]
 * @returns {E}
 */
function filled(element, attributes, text) {
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

/**
 * An HTML element `tag` with `attributes`, holding `text` if it is given.
 * @template {keyof HTMLElementTagNameMap} K
 * @param {K} tag
 * @param {Record<string, string | number>} [attributes]
 * @param {string} [text]
 * @returns {HTMLElementTagNameMap[K]}
 */
export const made = (tag, attributes = {}, text = undefined) =>
  filled(document.createElement(tag), attributes, text);

/**
 * An SVG element `name` with `attributes`, holding `text` if it is given.
 * @param {string} name
 * @param {Record<string, string | number>} attributes
 * @param {string} [text]
 */
export const svgElement = (name, attributes, text = undefined) =>
  filled(document.createElementNS('http://www.w3.org/2000/svg', name), attributes, text);

/**
 * Judges `field` as it is typed: `judge(false)` on each input, `judge(true)` on Enter (which
 * submits no form) and on leaving it changed, so that a wrong value is told only once typed.
 * @param {HTMLInputElement} field
 * @param {(tell: boolean) => void} judge
 */
export function judgeAsTyped(field, judge) {
  field.addEventListener('input', () => judge(false));
  field.addEventListener('change', () => judge(true));
  field.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    judge(true);
  });
}

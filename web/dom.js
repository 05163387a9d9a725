// @ts-check
// The few DOM helpers that every view of the page uses: an element by its id, typed by
// globals.d.ts, and an SVG element made from its attributes.

/** @type {ElementById} */
export const $ = (id) => document.getElementById(id);

/**
 * An SVG element `name` with `attributes`, holding `text` if it is given.
 * @param {string} name
 * @param {Record<string, string | number>} attributes
 * @param {string} [text]
 */
export function svgElement(name, attributes, text) {
  const made = document.createElementNS('http://www.w3.org/2000/svg', name);
  for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, String(value));
  if (text !== undefined) made.textContent = text;
  return made;
}

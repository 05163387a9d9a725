// @ts-check
// Run links: the address that gives a run and a step (`#apple/3/10`), an exercise
// (`#apple/3/try`) or the last fruit's working (`#apple/3/rule`), copied from the view it
// opens, and followed when the page opens or its address changes. Following one starts a run like any other, through the app.

import { hashOf, linkOf } from './conversation.js';
import { $, made } from './dom.js';

/** @typedef {import('./app.js').App} App */

/** @type {string | null} the address's link that the run under way came from */
let followed = null;

/**
 * Puts the link of the run of `first` and `count` at `at` (a step, 'try' or 'rule') in the
 * address bar and on the clipboard, and tells how with `tell`.
 * @param {string} first
 * @param {number} count
 * @param {number | 'try' | 'rule'} at
 * @param {(sentence: string) => void} tell
 */
export async function copyLink(first, count, at, tell) {
  const link = `${location.href.split('#')[0]}#${hashOf(first, String(count), at)}`;
  history.replaceState(null, '', link);
  try {
    await navigator.clipboard.writeText(link);
    tell(`Link copied: ${link}`);
  } catch {
    tell(`The browser did not let the page copy; the link is in the address bar: ${link}`);
  }
}

/**
 * Shows `told` in `note`, each of the link's `answers` in it isolated (`bdi`), so that an
 * answer written right to left, or holding a direction's override, turns no other words.
 * @param {HTMLElement} note
 * @param {string} told
 * @param {string[]} answers
 */
function showNote(note, told, answers) {
  /** @type {(string | HTMLElement)[]} */
  const parts = [];
  let from = 0;
  for (const answer of answers) {
    const at = told.indexOf(`“${answer}”`, from);
    if (at < 0) continue;
    parts.push(told.slice(from, at + 1), made('bdi', {}, answer));
    from = at + 1 + answer.length;
  }
  note.replaceChildren(...parts, told.slice(from));
}

/**
 * Starts the run that the address's link asks for: its answers sent as if typed, the replay
 * opened at its step, as an exercise or as the working, and a note above the conversation saying what the page
 * did with the link. Returns whether the address held a run link.
 * @param {App} app
 */
export function followLink(app) {
  const link = linkOf(location.hash);
  const note = $('link-note');
  note.hidden = link === null;
  if (link === null) return false;
  showNote(note, link.told, link.answers);
  followed = location.hash;
  app.start(link.answers, {
    source: 'link', openAt: link.step, exercise: link.exercise, rule: link.rule,
  });
  return true;
}

/**
 * Says anew, once the run from the address's link has its replay of `steps` steps, what the
 * page did with the link: a step past the run's last opens the last.
 * @param {number} steps
 */
export function linkStepsKnown(steps) {
  const link = followed === null ? null : linkOf(followed, steps);
  followed = null;
  if (link !== null) showNote($('link-note'), link.told, link.answers);
}

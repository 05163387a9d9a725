// Loads the Linux program's recorded runs from web/test/linux: the node tests' expected output.
import { readFileSync } from 'node:fs';

// The ring and the salad of the Linux run `name`, as its output gives them, and the answers
// it was given, one a line.
export function linuxRun(name) {
  const lines = readFileSync(new URL(`linux/${name}.out`, import.meta.url), 'latin1').split('\n');
  const first = lines.indexOf(' The fruits in the list are:') + 1;
  const listed = lines.slice(first, lines.indexOf('', first));
  const added = lines.map((line) => /^(\w+) was (added|the last fruit)/.exec(line))
    .filter((match) => match !== null).map((match) => match[1]);
  const answers = readFileSync(new URL(`linux/${name}.in`, import.meta.url), 'latin1')
    .split('\n').slice(0, -1);
  return { listed, added, answers };
}

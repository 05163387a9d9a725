/* The least program that passes over the blanks and line ends before an answer: it reads its
   standard input byte by byte with getc_unlocked and stops at the first other byte. */
#include <stdio.h>

int main(void) {
  int c;
  do {
    c = getc_unlocked(stdin);
  } while (c == ' ' || c == '\t' || c == '\n');
  return c == EOF;
}

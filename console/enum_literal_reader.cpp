// The Latin-1 character classes of the enumeration-literal reader.
#include "console/enum_literal_reader.h"

namespace saladorium {

// 215 and 247 are left out: Latin-1 has the multiplication and division signs there.
bool is_letter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 192 && c <= 214) ||
         (c >= 216 && c <= 246) || (c >= 248 && c <= 255);
}

// 233 becomes 201, but the letters 223 and 255 stay, having no Latin-1 capital.
int fold_to_capital(int c) {
  const bool small = (c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) || (c >= 248 && c <= 254);
  return small ? c - 32 : c;
}

bool is_graphic(int c) {
  return (c >= 32 && c <= 126) || (c >= 128 && c <= 255);
}

}  // namespace saladorium

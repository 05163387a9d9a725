// Stand-ins for the name service in a cross build's static test programs. Its only caller is
// GoogleTest's --gtest_stream_result_to, which the tests never use; glibc's lookup would need
// its shared libraries at run time, and the linker warns of that. With these, glibc's is never
// linked, and a lookup fails as for an unknown name.
#include <netdb.h>

extern "C" int getaddrinfo(const char* /*node*/, const char* /*service*/, const addrinfo* /*hints*/,
                           addrinfo** result) {
  *result = nullptr;
  return EAI_FAIL;
}

extern "C" void freeaddrinfo(addrinfo* /*list*/) {}

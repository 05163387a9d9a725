// The name service, left out of the statically linked test programs of a cross build. The
// only caller is GoogleTest's streaming of results to a network address
// (--gtest_stream_result_to), which the tests never ask for; glibc's own lookup would need,
// at run time, the shared libraries of the glibc that the programs were linked with, and its
// linker warns of that. These definitions stand in for it, so glibc's is never linked: a
// lookup fails as a lookup of an unknown name does.
#include <netdb.h>

extern "C" int getaddrinfo(const char* /*node*/, const char* /*service*/, const addrinfo* /*hints*/,
                           addrinfo** result) {
  *result = nullptr;
  return EAI_FAIL;
}

extern "C" void freeaddrinfo(addrinfo* /*list*/) {}

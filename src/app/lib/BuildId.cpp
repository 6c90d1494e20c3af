/*
 * Finds the GNU build-id note among the executable's own loaded program headers and turns its
 * bytes into lowercase hex. The search runs on the first call and the string is kept for later
 * ones; a WebAssembly build returns an empty string.
 */
#include "app/lib/BuildId.hpp"

#ifndef __EMSCRIPTEN__
#include <elf.h>
#include <link.h>
#endif

#include <cstdio>
#include <cstring>

namespace app {

#ifdef __EMSCRIPTEN__
// A WebAssembly module carries no GNU build-id note.
const std::string& ExecutableBuildId() {
  static const std::string none;
  return none;
}
#else
namespace {

// Note names and descriptors are padded to four bytes: a size of 4 stays 4, while 5 becomes 8.
constexpr size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Called for each loaded object; the first is the executable itself.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
  std::string& id = *static_cast<std::string*>(out);
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // Header addresses are relative to the load base, which is nonzero for a position-independent
    // executable.
    const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
    const unsigned char* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof(note));
      const unsigned char* name = p + sizeof(note);
      const unsigned char* desc = name + Align4(note.n_namesz);
      if (desc + note.n_descsz > end) break;
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        char hex[3];
        for (ElfW(Word) k = 0; k < note.n_descsz; ++k) {
          std::snprintf(hex, sizeof(hex), "%02x", desc[k]);
          id += hex;
        }
        // A nonzero return ends dl_iterate_phdr, so no shared library can append its own id.
        return 1;
      }
      p = desc + Align4(note.n_descsz);
    }
  }
  return 1;  // only the executable is looked at
}

}  // namespace

const std::string& ExecutableBuildId() {
  static const std::string id = [] {
    std::string s;
    dl_iterate_phdr(FindBuildId, &s);
    return s;
  }();
  return id;
}

#endif

}  // namespace app
